// The border panel on a real document with the border drawing tool: choosing, removing and applying
// presets, remembered settings, the settings page, leaving the tool, scrolling and the panel's life beside
// its documents.
#include "BorderDocument.h"

#include <TirvaneBorder/DrawingTool/DrawingToolBorder.h>
#include <TirvaneBorder/RudidPlugin.h>
#include <TirvaneBorder/SceneItems/BorderItem.h>
#include <TirvaneBorder/UI/BorderWidget.h>

#include <TirvaneUtil/UI/ColorPicker/ColorPickerWidget.h>
#include <TirvaneUtil/UI/Gallery/PresetGalleryModel.h>
#include <TirvaneUtil/UI/Sliders/LinearConversionSlider.h>
#include <TirvaneUtil/Utils/DocumentWork.h>

#include <TirvanePluginsInt/PaintTools.h>

#include <AppFrame/Application/Application.h>

#include <EditCore/Shapes/ShapeType.h>

#include <FormatInfo/Serialization/SerializerString.h>

#include <Testing/GalleryPanelAccess.h>
#include <Testing/MemoryPreferences.h>
#include <Testing/QuestionAnswer.h>
#include <Testing/ToolPanelDocument.h>

#include <QCursor>
#include <QLabel>
#include <QListView>
#include <QScrollBar>
#include <QStackedWidget>
#include <QToolButton>
#include <QWheelEvent>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneBorder {
namespace {

// Runs the border panel against a real document and follows a choice from the click in the list to
// the record in the document and the item on the scene. A click makes the panel emit setBorder,
// which the fixture collects in sent; the document changes later, through events, so tests wait
// for it instead of reading it at once. Applying draws the border into the photo as background
// work, whose start the fixture counts in applied. Preferences are replaced by an in-memory store,
// so remembered settings can be inspected and planted. Tests that need a fresh panel reset it and
// call MakePanel again on the same document.
const std::string KEY_PREFIX = "Zelbor::Tirvane::TirvaneBorder::BorderWidget_LastSettingsPreset";

// Needs the running application object to be an App::Application; for another type the cast gives
// null and there is nothing to dereference.
App::Application& Application()
{
    return *qobject_cast<App::Application*>(QCoreApplication::instance());
}

// Joins the document with access to the panel's controls and puts the panel between them. What the
// panel sends and what the document holds are kept apart, so a test can tell a signal from its
// effect.
class BorderPanelTest : public BorderDocument, protected Testing::GalleryPanelAccess
{
protected:
    void SetUp() override
    {
        // Kept so that TearDown can hand the application its own settings back. The swap comes
        // before the document and the panel are made, so both only meet the in-memory store.
        m_savedPreferences = Application().GetSettingsManager();
        Application().SetSettingsManager(preferences);
        BorderDocument::SetUp();
        // Makes the border tool the active one before the panel is attached to the document.
        document->registry->ConfigurePainter(PaintTools::BORDER);
        Settle();
        MakePanel();
    }

    void TearDown() override
    {
        // The panel goes first, while the document and registry it was attached to still exist;
        // the application's settings return last, when nothing of the test can write to them.
        panel.reset();
        BorderDocument::TearDown();
        Application().SetSettingsManager(m_savedPreferences);
    }

    // Also serves to replace a panel in mid-test. The connections belong to the panel that sends
    // them and end with it, so each new panel has to be connected here again.
    void MakePanel()
    {
        panel = std::make_unique<BorderWidget>(document->registry);
        panel->resize(260, 900);
        panel->SetWorkspaceController(document->document);
        panel->show();
        QObject::connect(
            panel.get(), &BorderWidget::setBorder,
            [this](const DovizIded::BorderInfo& info, bool finished) { sent.emplace_back(info, finished); });
        // Each apply is a drawing on the panel's work.
        QObject::connect(&panel->Work(), &DocumentWork::busyChanged, [this](bool busy) { applied += busy; });
        Settle();
    }

    // Looked up on each call, so it follows a replaced panel; it is null between a reset and the
    // next MakePanel.
    QWidget* PanelWidget() const override { return panel.get(); }

    // The values index the points array in ClickPreset, so both have to keep the same order.
    enum Where
    {
        Middle,
        Settings,
        Apply,
        Cancel
    };
    // A click on the preset's cell as the user clicks it: its middle or one of its buttons; the events it
    // leaves are handled unless told otherwise.
    void ClickPreset(const char* preset, Where where = Middle, bool settle = true)
    {
        const QModelIndex row = Row(preset);
        // A fatal assertion leaves only this helper; the calling test goes on, and its own checks
        // then fail as well.
        ASSERT_TRUE(row.isValid()) << preset;
        // Comes before visualRect, whose result depends on the scroll position; a click outside
        // the viewport would reach no cell.
        List()->scrollTo(row);
        const QRect cell = List()->visualRect(row);
        const QPoint points[] = {cell.center(), cell.topRight() + QPoint(-30, 24),
                                 QPoint(cell.left() + 50, cell.bottom() - 20),
                                 QPoint(cell.right() - 57, cell.bottom() - 20)};
        QTest::mouseClick(List()->viewport(), Qt::LeftButton, Qt::NoModifier, points[where]);
        // Left out when a test wants to see the state right after the click, before queued events
        // have moved the work on.
        if (settle)
            Settle();
    }
    bool WaitForTheWork()
    {
        return WaitFor([&] { return !panel->Work().IsBusy(); });
    }

    // An empty string stands for a document without a border, so a comparison with a preset name
    // is simply false then.
    std::string DocumentPreset() const
    {
        const std::vector<DovizIded::ShapeInfo> borders = Borders();
        return borders.empty() ? std::string() : borders.front()->name;
    }
    double DocumentWidth() const
    {
        const std::vector<DovizIded::ShapeInfo> borders = Borders();
        // The -1.0 keeps a missing border apart from a border of width 0.
        return borders.empty() ? -1.0 : borders.front()->ToBorderInfo().RenderingSettings().Width;
    }
    bool WaitForPreset(const std::string& preset)
    {
        return WaitFor([&] { return DocumentPreset() == preset; });
    }

    // Gives null when the settings page has no such slider, which is how tests see that a shape
    // lacks a setting.
    LinearConversionSlider* SliderOf(const char* name) const { return Child<LinearConversionSlider>(name); }

    std::shared_ptr<Testing::MemoryPreferences> preferences = std::make_shared<Testing::MemoryPreferences>();
    std::unique_ptr<BorderWidget> panel;
    // Each emitted record with its finished flag, in the order sent. Tests clear it before an
    // action to see only what that action sends.
    std::vector<std::pair<DovizIded::BorderInfo, bool>> sent;
    // Grows by busyChanged(true) only, as false adds 0, so one drawing counts once however long it
    // takes.
    int applied = 0;

private:
    std::shared_ptr<App::ISettingsManager> m_savedPreferences;
};

TEST_F(BorderPanelTest, APresetIsPutInAndTakenOutByItsCell)
{
    EXPECT_EQ(List()->model()->rowCount(), 9);
    EXPECT_EQ(List()->model()->index(0, 0).data(PresetGalleryModel::PreviewSizeRole).toSize().width(), 210);
    ClickPreset("BorderSimple");
    ASSERT_FALSE(sent.empty());
    EXPECT_TRUE(sent.back().second);
    EXPECT_TRUE(sent.back().first.IsSaved());
    ASSERT_TRUE(WaitForPreset("BorderSimple"));
    EXPECT_EQ(SelectedPreset(), "BorderSimple");

    // The second click on the chosen preset is a removal: the same signal goes out, finished, but
    // with a record that is no longer saved, and the list loses its selection.
    ClickPreset("BorderSimple");
    EXPECT_FALSE(sent.back().first.IsSaved());
    EXPECT_TRUE(sent.back().second);
    EXPECT_TRUE(WaitFor([&] { return Borders().empty(); }));
    EXPECT_EQ(SelectedPreset(), "");
}

TEST_F(BorderPanelTest, ConfirmedSettingsComeBackOthersKeepTheFile)
{
    ClickPreset("BorderSimple");
    ASSERT_TRUE(WaitForPreset("BorderSimple"));
    ClickPreset("BorderSimple", Settings);
    ASSERT_EQ(Page(), 1);
    SliderOf("sliderWidth")->ApplySliderValue(45);
    // Slider steps are hundredths, so 45 arrives as 0.45. Waiting for the document makes sure that
    // the value confirmed next has gone all the way through.
    ASSERT_TRUE(WaitFor([&] { return std::abs(DocumentWidth() - 0.45) < 1e-9; }));
    // Confirming is what writes the preset's settings to the preferences, under the prefix
    // followed by the preset's name.
    Child<QToolButton>("btnOk")->click();
    EXPECT_EQ(Page(), 0);
    ASSERT_EQ(preferences->strings.count(KEY_PREFIX + "BorderSimple"), 1u);

    // Another preset: the file's values; back to the first: the confirmed ones, as a new shape.
    ClickPreset("Border2D");
    ASSERT_TRUE(WaitForPreset("Border2D"));
    EXPECT_NEAR(sent.back().first.RenderingSettings().Width, 0.5, 1e-9);
    // A new panel has no memory of the old one, so the 0.45 below can only come from the
    // preferences.
    panel.reset();
    MakePanel();
    sent.clear();
    ClickPreset("BorderSimple");
    ASSERT_FALSE(sent.empty());
    EXPECT_NEAR(sent.back().first.RenderingSettings().Width, 0.45, 1e-9);
    // An id of -1 marks a record not yet in the document: the remembered settings come back
    // without the identity of the shape they were saved from.
    EXPECT_EQ(sent.back().first.id, -1);
    EXPECT_TRUE(WaitForPreset("BorderSimple"));
}

TEST_F(BorderPanelTest, UnreadableRememberedSettingsGiveThePresetAndAreDropped)
{
    // Cut off in the middle of the text. Its 0.9 differs from the preset's 0.3, so a half-read
    // record would show in the width sent.
    preferences->strings[KEY_PREFIX + "BorderSimple"] = "{\"Width\": 0.9, \"BorderShape\": ";
    ClickPreset("BorderSimple");
    ASSERT_FALSE(sent.empty());
    EXPECT_NEAR(sent.back().first.RenderingSettings().Width, 0.3, 1e-9);
    EXPECT_EQ(sent.back().first.id, -1);
    // Removing the entry spares the next choice of the preset the same failed read.
    EXPECT_EQ(preferences->strings.count(KEY_PREFIX + "BorderSimple"), 0u);
}

TEST_F(BorderPanelTest, SlidersPreviewWhileMovingBackKeepsCancelRestores)
{
    ClickPreset("BorderSimple");
    ASSERT_TRUE(WaitForPreset("BorderSimple"));
    ClickPreset("BorderSimple", Settings);
    ASSERT_EQ(Page(), 1);
    // The simple border has no inner width: the record keeps its own.
    EXPECT_EQ(SliderOf("sliderWidthExtra"), nullptr);
    // Taken from the document before the slider moves, to show that a setting without a slider is
    // passed on unchanged.
    const double widthExtra = Borders().front()->ToBorderInfo().RenderingSettings().WidthExtra;
    sent.clear();
    SliderOf("sliderWidth")->ApplySliderValue(60);
    // At least one preview and the final record: all but the last are unfinished. The loop
    // compares i + 1 with the size, so it would also stay within bounds for an empty list.
    ASSERT_GE(sent.size(), 2u);
    for (std::size_t i = 0; i + 1 < sent.size(); ++i)
        EXPECT_FALSE(sent[i].second);
    EXPECT_TRUE(sent.back().second);
    EXPECT_DOUBLE_EQ(sent.back().first.RenderingSettings().WidthExtra, widthExtra);
    ASSERT_TRUE(WaitFor([&] { return std::abs(DocumentWidth() - 0.6) < 1e-9; }));
    Child<QToolButton>("btnBack")->click();
    EXPECT_EQ(Page(), 0);
    // Gives a late change the chance to arrive, so that the width is known to have stayed and not
    // merely not yet changed.
    Settle();
    EXPECT_NEAR(DocumentWidth(), 0.6, 1e-9);

    ClickPreset("BorderSimple", Settings);
    SliderOf("sliderWidth")->ApplySliderValue(20);
    ASSERT_TRUE(WaitFor([&] { return std::abs(DocumentWidth() - 0.2) < 1e-9; }));
    // Cancel goes back to the 0.6 that held when the page was opened this time, not to the
    // preset's 0.3.
    Child<QToolButton>("btnCancel")->click();
    EXPECT_EQ(Page(), 0);
    EXPECT_TRUE(WaitFor([&] { return std::abs(DocumentWidth() - 0.6) < 1e-9; }));
}

TEST_F(BorderPanelTest, ApplyAreaBurnsTheBorderInAndThePresetCanComeAgain)
{
    ClickPreset("BorderSimple");
    ASSERT_TRUE(WaitForPreset("BorderSimple"));
    // The item appears on the scene only after the document's own event, so the record alone does
    // not show that everything is in place.
    ASSERT_TRUE(WaitFor([&] { return ItemsOnScene() == 1; }));
    document->statistics.events.clear();
    sent.clear();
    // Taken after the border was chosen, so the comparison below counts only the step that
    // applying adds.
    const unsigned steps = document->Drawer()->GetStepCount();
    ClickPreset("BorderSimple", Apply);
    EXPECT_EQ(applied, 1);
    ASSERT_EQ(document->statistics.events.size(), 1u);
    EXPECT_EQ(document->statistics.events.front().first,
              "NAME_BORDER" + DovizIded::IStatisticsEventHandler::SUFFIX_APPLIED);
    // The rendering takes the border out of the document: one step; what follows it shows nothing.
    for (const auto& record : sent)
        EXPECT_FALSE(record.first.IsSaved());
    // This border lies outside the picture, so drawing it in enlarges the 600 by 400 photo; a
    // changed size together with no border record means that it has become part of the pixels.
    EXPECT_TRUE(WaitFor([&] { return Borders().empty() && document->ImageSize() != QSize(600, 400); }));
    ASSERT_TRUE(WaitForTheWork());
    Settle();
    EXPECT_EQ(document->Drawer()->GetStepCount(), steps + 1);
    const QSize framed = document->ImageSize();
    EXPECT_EQ(SelectedPreset(), "");

    sent.clear();
    ClickPreset("BorderSimple");
    ASSERT_FALSE(sent.empty());
    EXPECT_TRUE(sent.back().first.IsSaved());
    EXPECT_TRUE(WaitForPreset("BorderSimple"));
    // Choosing again puts a new border around the framed photo without drawing it in, so the size
    // stays.
    EXPECT_EQ(document->ImageSize(), framed);
}

// The apply area's click returns with the border still being drawn into the photo, under the busy cursor;
// a preset clicked meanwhile is not taken. The drawing lands as one step with the choice: one undo gives back
// the photo without a border, one redo the framed photo.
TEST_F(BorderPanelTest, ApplyDrawsTheBorderOffTheInterfaceThreadAsOneUndoStep)
{
    const SP<DovizIded::IDovizIdedUndoBase> undo = document->document->GetUndoEngine();
    // The position before a preset is chosen. The undo must land here and not between the choice
    // and its application.
    const int opened = document->Drawer()->GetCurrentPosition();
    ClickPreset("BorderSimple");
    ASSERT_TRUE(WaitForPreset("BorderSimple"));
    ASSERT_TRUE(WaitFor([&] { return ItemsOnScene() == 1; }));
    // Not settled, so the drawing is caught while it is still running.
    ClickPreset("BorderSimple", Apply, false);
    EXPECT_TRUE(panel->Work().IsBusy());
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::BusyCursor);
    sent.clear();
    // Calls the handler directly, because sending a click through the event loop could let the
    // work finish first.
    panel->OnListClicked(Row("Corner"));
    EXPECT_TRUE(sent.empty()) << "no preset while the border is drawn";

    ASSERT_TRUE(WaitForTheWork());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(applied, 1);
    EXPECT_TRUE(Borders().empty());
    const QSize framed = document->ImageSize();
    EXPECT_NE(framed, QSize(600, 400));
    const int framedAt = document->Drawer()->GetCurrentPosition();

    undo->Undo();
    EXPECT_EQ(document->Drawer()->GetCurrentPosition(), opened);
    EXPECT_EQ(document->ImageSize(), QSize(600, 400));
    EXPECT_TRUE(Borders().empty());
    // Nothing is left to undo after a single step, which shows that choosing the preset did not
    // leave an entry of its own.
    EXPECT_FALSE(undo->CanUndo());
    undo->Redo();
    EXPECT_EQ(document->Drawer()->GetCurrentPosition(), framedAt);
    EXPECT_EQ(document->ImageSize(), framed);
    EXPECT_FALSE(undo->CanRedo());
}

TEST_F(BorderPanelTest, AHiddenRecordArrivingAfterANewChoiceKeepsTheNewBorder)
{
    ClickPreset("BorderSimple");
    ASSERT_TRUE(WaitForPreset("BorderSimple"));
    ASSERT_TRUE(WaitFor([&] { return ItemsOnScene() == 1; }));
    // Applied, and another preset chosen before the document's event about the hidden record comes in.
    panel->OnApply();
    ASSERT_TRUE(WaitForTheWork());
    const QModelIndex corner = Row("Corner");
    // Selects the row and calls the handler as a click would, but without handling events, so the
    // report about the applied border is still on its way.
    List()->setCurrentIndex(corner);
    panel->OnListClicked(corner);
    ASSERT_TRUE(WaitFor([&] {
        const std::vector<DovizIded::ShapeInfo> borders = Borders();
        return !borders.empty() && borders.front()->name == "Corner" &&
               document->ImageSize() != QSize(600, 400);
    }));
    // Several rounds let that late report come in; taking it for the new border would clear the
    // selection or remove the record.
    for (int i = 0; i < 5; ++i)
        Settle();
    const std::vector<DovizIded::ShapeInfo> borders = Borders();
    ASSERT_EQ(borders.size(), 1u);
    EXPECT_EQ(borders.front()->name, "Corner");
    EXPECT_TRUE(borders.front()->IsSaved());
    EXPECT_EQ(SelectedPreset(), "Corner");
    // The scene follows the document's events, later on a busy machine.
    EXPECT_TRUE(WaitFor([&] { return ItemsOnScene() == 1; })) << ItemsOnScene();
}

TEST_F(BorderPanelTest, CancelAreaDropsTheBorder)
{
    // A preset drawn inside the picture. Cancelling counts as a reset in the statistics and starts
    // no drawing, so applied stays 0.
    ClickPreset("Rect");
    ASSERT_TRUE(WaitForPreset("Rect"));
    document->statistics.events.clear();
    ClickPreset("Rect", Cancel);
    EXPECT_EQ(applied, 0);
    ASSERT_EQ(document->statistics.events.size(), 1u);
    EXPECT_EQ(document->statistics.events.front().first,
              "NAME_BORDER" + DovizIded::IStatisticsEventHandler::SUFFIX_RESETED);
    EXPECT_TRUE(WaitFor([&] { return Borders().empty(); }));
    EXPECT_EQ(document->ImageSize(), QSize(600, 400));
}

// Leaving with a border asks: Cancel keeps the tool and the border; Yes draws the border in, and the tool
// asked for opens once it is drawn.
TEST_F(BorderPanelTest, LeavingWithABorderAsksAndCancelKeepsTheTool)
{
    RequestResponse response;
    // Without a border there is nothing to ask, and the change is accepted at once.
    panel->OnRequestToolChange(response);
    EXPECT_TRUE(response.accepted);

    ClickPreset("BorderSimple");
    ASSERT_TRUE(WaitForPreset("BorderSimple"));
    Testing::Answer answer;
    answer.press = QStringLiteral("Cancel");
    // Has to be arranged before the request, as the question holds up the call until it is
    // answered.
    Testing::AnswerNextBox(answer);
    // Reuses the response accepted above, so the panel has to set it to refused explicitly and not
    // just leave it alone.
    panel->OnRequestToolChange(response);
    EXPECT_TRUE(answer.asked);
    EXPECT_EQ(answer.text, QStringLiteral("Would you like to apply the selected border?"));
    EXPECT_FALSE(response.accepted);
    EXPECT_EQ(DocumentPreset(), "BorderSimple");
    EXPECT_EQ(SelectedPreset(), "BorderSimple");

    Testing::Answer yes;
    yes.press = QStringLiteral("Yes");
    Testing::AnswerNextBox(yes);
    RequestResponse again;
    again.toolId = DovizIded::IToolsId::Crop;
    panel->OnRequestToolChange(again);
    // Yes still refuses this request, since the photo is not finished; the panel asks for the tool
    // itself, through the bus, when the drawing is done.
    EXPECT_FALSE(again.accepted) << "the crop tool waits for the drawing";
    EXPECT_EQ(applied, 1);
    EXPECT_TRUE(WaitFor([&] { return Borders().empty() && document->ImageSize() != QSize(600, 400); }));
    ASSERT_TRUE(WaitForTheWork());
    EXPECT_EQ(bus.toolClicks, (std::vector<std::pair<int, int>>{{DovizIded::IToolsId::Crop, 0}}))
        << "clicked once the border is drawn";
    RequestResponse afterwards;
    afterwards.toolId = DovizIded::IToolsId::Crop;
    panel->OnRequestToolChange(afterwards);
    EXPECT_TRUE(afterwards.accepted) << "nothing left to ask about";
}

TEST_F(BorderPanelTest, EachWheelStepScrollsByThirtyFive)
{
    QScrollBar* bar = List()->verticalScrollBar();
    // A range set by hand keeps the expected positions independent of the list's contents, and
    // starting at 500 leaves room both ways.
    bar->setRange(0, 1000);
    bar->setSliderPosition(500);
    const struct
    {
        QPoint delta;
        int position;
    } steps[] = {{{0, -120}, 535}, {{0, -15}, 570}, {{0, 240}, 535}, {{120, 0}, 500}, {{-120, 0}, 465}};
    for (const auto& step : steps) {
        QWheelEvent wheel(QPointF(10, 10), QPointF(10, 10), QPoint(), step.delta, Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(List()->viewport(), &wheel);
        EXPECT_EQ(bar->sliderPosition(), step.position) << step.delta.x() << "," << step.delta.y();
    }
}

TEST_F(BorderPanelTest, ALanguageChangeRetranslatesFormAndControls)
{
    ClickPreset("BorderSimple");
    ASSERT_TRUE(WaitForPreset("BorderSimple"));
    ClickPreset("BorderSimple", Settings);
    ASSERT_NE(SliderOf("sliderWidth"), nullptr);
    // Puts the context in front of the two given texts. The form's label and the slider's caption
    // are translated under different contexts, so the checks below show that each was renewed by
    // its own route.
    Testing::ContextMarkingTranslator translator({QStringLiteral("Settings"), QStringLiteral("Width")});
    QCoreApplication::installTranslator(&translator);
    Settle();
    EXPECT_EQ(Child<QLabel>("lblSettings")->text(), QStringLiteral("BorderWidget|Settings"));
    bool captioned = false;
    for (const QLabel* label : SliderOf("sliderWidth")->findChildren<QLabel*>())
        captioned |=
            label->text().contains(QStringLiteral("Zelbor::Tirvane::TirvaneBorder::BorderWidget|Width"));
    EXPECT_TRUE(captioned);
    // Taken out again before the local translator ends, with the events of this second language
    // change handled while the panel still exists.
    QCoreApplication::removeTranslator(&translator);
    Settle();
}

TEST_F(BorderPanelTest, APanelLeavesItsDocumentsWhenItGoes)
{
    Testing::ToolPanelDocument other(200, 100);
    // Moving to another document has to drop the first one's statistics handler, so exactly one
    // handler is left, that of the new document.
    panel->SetWorkspaceController(other.document);
    std::vector<DovizIded::IStatisticsEventHandler*> handlers;
    panel->PerformForEachEventHandler(
        [&](DovizIded::IStatisticsEventHandler* handler) { handlers.push_back(handler); });
    EXPECT_EQ(handlers, std::vector<DovizIded::IStatisticsEventHandler*>{&other.statistics});
    panel->SetWorkspaceController(document->document);

    // With the panel gone, a border sent over the bus must still reach the document, and no
    // connection may lead back to the destroyed panel.
    panel.reset();
    DovizIded::BorderInfo border(DovizIded::IToolsId::Border);
    border.name = "BorderSimple";
    bus.setBorder(border, true);
    EXPECT_TRUE(WaitForPreset("BorderSimple"));
}

}  // namespace
}  // namespace TirvaneBorder
}  // namespace Tirvane
}  // namespace Zelbor
