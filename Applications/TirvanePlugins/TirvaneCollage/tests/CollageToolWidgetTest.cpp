// The collage panel on a real document with the collage drawing tool: choosing and removing layouts,
// remembered settings, following the document, leaving the tool, usage events, the settings page and
// the panel's life beside its documents.
#include "CollageTestSupport.h"

#include <TirvaneCollage/UI/CollageToolWidget.h>
#include <TirvaneCollage/UI/ModelCollage.h>

#include <TirvaneUtil/UI/ColorPicker/ColorPickerWidget.h>
#include <TirvaneUtil/UI/Sliders/LinearConversionSlider.h>
#include <TirvaneUtil/Utils/DocumentWork.h>
#include <TirvaneUtil/Utils/SettingsName.h>

#include <AppFrame/Application/Application.h>
#include <AppFrame/Settings/SettingsManager.h>

#include <EditCore/Statistics/IStatisticsEventHandler.h>

#include <FormatInfo/Serialization/SerializerString.h>

#include <Testing/GalleryPanelAccess.h>
#include <Testing/MemoryPreferences.h>
#include <Testing/QuestionAnswer.h>
#include <Testing/ScopedUserFolders.h>

#include <QCursor>
#include <QLabel>
#include <QListView>
#include <QPointer>
#include <QScrollBar>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QtTest/QTest>

#include <string>
#include <utility>
#include <vector>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneCollage {
namespace {

using Statistics = DovizIded::IStatisticsEventHandler;

// The layout's name is appended to make the preference key, so each layout remembers its own
// settings. For the two-cell layout the key ends in "LastSettingsPresetTwoCells1".
const std::string KEY_PREFIX = "Zelbor::Tirvane::TirvaneCollage::CollageToolWidget_LastSettingsPreset";

// Gives a record in the text form the panel reads back from its preferences, so a test can plant
// remembered settings without going through the settings page.
std::string Serialized(const DovizIded::CollageInfo& info)
{
    const SP<RudidUtil::SerializerString> writer = RudidUtil::SerializerString::Create();
    info.Serialize(writer);
    return writer->ToString();
}

// The cast gives null for a plain QApplication and the result is dereferenced at once, so the test
// program must have created an App::Application before a test gets here.
App::Application& Application()
{
    return *qobject_cast<App::Application*>(QCoreApplication::instance());
}

// Joins a live panel to the fixture's document and records what the panel emits. Tests drive it by
// clicks or direct calls, then compare the recorded signals with what the document holds. The two
// sides settle at different times: signals can be read straight after a click, while the
// document's answer has to be waited for.
class CollagePanelTest : public CollageDocument, protected Testing::GalleryPanelAccess
{
protected:
    // The memory preferences go in before the base set-up and before the panel is built, so no
    // remembered setting of the real application can reach a test.
    void SetUp() override
    {
        m_savedPreferences = Application().GetSettingsManager();
        Application().SetSettingsManager(preferences);
        CollageDocument::SetUp();
        // A failed ASSERT in the base set-up returns from that function alone. Without this check
        // the panel would be built on a document that may not be ready.
        if (HasFatalFailure())
            return;
        MakePanel();
    }

    // The panel goes first, while its document and the memory preferences still exist. The
    // application's own settings manager comes back last, when nothing of the test can write to
    // it.
    void TearDown() override
    {
        panel.reset();
        CollageDocument::TearDown();
        Application().SetSettingsManager(m_savedPreferences);
    }

    // Also called in the middle of tests to get a fresh panel. Reset the old one first: the
    // assignment builds the new panel before it destroys the old, and both would be on the
    // document together. The recorded signals carry over, so tests clear them where they matter.
    void MakePanel()
    {
        panel = std::make_unique<CollageToolWidget>(document->registry);
        panel->resize(260, 800);
        panel->SetWorkspaceController(document->document);
        panel->show();
        // Connected after the controller is set, so whatever the panel emits while it takes the
        // document is not recorded.
        QObject::connect(
            panel.get(), &CollageToolWidget::setCollage,
            [this](const DovizIded::CollageInfo& info, bool finished) { sent.emplace_back(info, finished); });
        // Adding the bool counts the requests that carry true; a false one leaves the count as it
        // was.
        QObject::connect(panel.get(), &CollageToolWidget::setWorkspaceFocus,
                         [this](bool focus) { focusBack += focus; });
        QObject::connect(panel.get(), &CollageToolWidget::disableCompareButtons,
                         [this](bool state) { compare.push_back(state); });
        // Each apply is a rendering on the panel's work.
        QObject::connect(&panel->Work(), &DocumentWork::busyChanged, [this](bool busy) { applied += busy; });
        Settle();
    }

    // Reads the current pointer on every call, so the gallery helpers follow a panel that was
    // replaced. It is null between a reset and the next MakePanel.
    QWidget* PanelWidget() const override { return panel.get(); }
    bool ResetEnabled() const { return Child<QToolButton>("btnReset")->isEnabled(); }

    // A click on the layout's cell, as the user clicks it (on its settings button when asked).
    void ClickLayout(const char* preset, bool settings = false)
    {
        const QModelIndex row = Row(preset);
        ASSERT_TRUE(row.isValid()) << preset;
        // The rectangle below is relative to the viewport. A row scrolled out of view would give a
        // point outside it, and the click would miss the cell.
        List()->scrollTo(row);
        const QRect cell = List()->visualRect(row);
        // The settings point lies 18 pixels in from the right edge and 18 down from the top. For a
        // cell at (0, 0) of 100 x 100 pixels, topRight() is (99, 0) and the click lands on (81,
        // 18).
        const QPoint point = settings ? cell.topRight() + QPoint(-18, 18) : cell.center();
        QTest::mouseClick(List()->viewport(), Qt::LeftButton, Qt::NoModifier, point);
        Settle();
    }

    std::vector<DovizIded::ShapeInfo> Collages() const
    {
        return Drawer()->GetShapes(DovizIded::ShapeTypeCollage);
    }
    // An empty name stands for no collage, so a wait for a named preset cannot be met by a
    // document without one.
    std::string DocumentPreset() const
    {
        const std::vector<DovizIded::ShapeInfo> collages = Collages();
        return collages.empty() ? std::string() : collages.front()->name;
    }
    // Looks at the document alone. The panel may not have heard of the change yet; use
    // WaitForShownLayout where a late event would disturb the next steps.
    bool WaitForPreset(const std::string& preset)
    {
        return WaitFor([&] { return DocumentPreset() == preset; });
    }
    // The document holds the layout and its event has reached the tool, and with it the panel: the
    // event comes later than the document holds the layout, and would otherwise meet the steps after.
    bool WaitForShownLayout(const std::string& preset, std::size_t cells)
    {
        // The second wait is skipped when the first one times out, so a missing layout costs one
        // timeout and not two.
        return WaitForPreset(preset) &&
               WaitFor([&] { return VisibleCells() == cells && tool->GetCollageItem(); });
    }
    // The collage gone and the photo back.
    bool WaitForTheWork()
    {
        // Holds at once when nothing is rendering. It shows that no work is left, not that any was
        // done; the count in applied shows that.
        return WaitFor([&] { return !panel->Work().IsBusy(); });
    }
    bool WaitForThePhoto()
    {
        // Both conditions are needed. After an apply the collage record is gone too, but the image
        // keeps the canvas size; 600 x 400 tells that the photo itself is back.
        return WaitFor([&] { return Collages().empty() && document->ImageSize() == QSize(600, 400); });
    }

    // Hands the record straight to the panel's handler. The document is not changed, so the test
    // sees the panel's reaction to the event by itself.
    void ShapeEvent(const DovizIded::ShapeInfoBase& record)
    {
        DovizIded::IDrawerEventHandler::DrawerEventShapeItem event;
        event.shapeInfo = DovizIded::ShapeInfo(record);
        panel->HandleChangeShapeItem(event);
        Settle();
    }

    LinearConversionSlider* SliderOf(const char* name) const { return Child<LinearConversionSlider>(name); }

    // Owned by the fixture and not by the panel, so what one panel stores is there for the next
    // one in the same test.
    std::shared_ptr<Testing::MemoryPreferences> preferences = std::make_shared<Testing::MemoryPreferences>();
    std::unique_ptr<CollageToolWidget> panel;
    // The layouts the panel sent, in order. The bool is the signal's finished flag: false for a
    // preview while a slider moves, true for a settled choice.
    std::vector<std::pair<DovizIded::CollageInfo, bool>> sent;
    std::vector<bool> compare;
    int focusBack = 0;
    // Counts the starts of work, not the ends, so it can be checked right after an apply while the
    // rendering still runs.
    int applied = 0;

private:
    // Holds the application's manager while the test's own is in place, so that TearDown can put
    // the same one back.
    std::shared_ptr<App::ISettingsManager> m_savedPreferences;
};

TEST_F(CollagePanelTest, ALayoutIsPutInAndTakenOutByItsCell)
{
    EXPECT_EQ(List()->model()->rowCount(), 10);
    EXPECT_FALSE(ResetEnabled());

    ClickLayout("TwoCells1");
    ASSERT_FALSE(sent.empty());
    EXPECT_TRUE(sent.back().second);
    EXPECT_TRUE(sent.back().first.IsSaved());
    EXPECT_EQ(sent.back().first.name, "TwoCells1");
    EXPECT_EQ(sent.back().first.id, -1);
    ASSERT_TRUE(WaitForShownLayout("TwoCells1", 2));
    EXPECT_TRUE(ResetEnabled());
    EXPECT_EQ(SelectedPreset(), "TwoCells1");

    // The same cell works as a switch: a second click sends a record that is no longer saved,
    // still marked finished, and the document drops the collage on it.
    ClickLayout("TwoCells1");
    ASSERT_FALSE(sent.empty());
    EXPECT_FALSE(sent.back().first.IsSaved());
    EXPECT_TRUE(sent.back().second);
    EXPECT_TRUE(WaitFor([&] { return Collages().empty(); }));
    EXPECT_EQ(SelectedPreset(), "");
    EXPECT_FALSE(ResetEnabled());
    // One request over both clicks together, as the count is not cleared between them.
    EXPECT_EQ(focusBack, 1);
}

TEST_F(CollagePanelTest, ClickingAnotherLayoutReplacesTheCollageAndResetRemovesIt)
{
    ClickLayout("TwoCells1");
    ASSERT_TRUE(WaitForPreset("TwoCells1"));
    // Nothing takes the first layout out beforehand: the click on another cell has to exchange the
    // two by itself.
    ClickLayout("FourCells1");
    ASSERT_TRUE(WaitForPreset("FourCells1"));
    EXPECT_EQ(SelectedPreset(), "FourCells1");
    Child<QToolButton>("btnReset")->click();
    EXPECT_TRUE(WaitFor([&] { return Collages().empty(); }));
    EXPECT_FALSE(ResetEnabled());
}

TEST_F(CollagePanelTest, RememberedSettingsAreReplayedAndUnreadableOnesDropped)
{
    DovizIded::CollageInfo remembered = TwoCellsLayout();
    remembered.RenderingSettings().Width = 0.37;
    remembered.RenderingSettings().Radius = 0.5;
    // An id that must not come back. The checks below expect -1 in what is sent, so a remembered
    // record lends its settings but not its identity.
    remembered.id = 55;
    // The width is what the click should send: 0.37 from the readable record, and 0.2, the
    // layout's own, when the text is cut off or is no record at all. kept tells whether the entry
    // is still in the preferences afterwards.
    const struct
    {
        std::string text;
        double width;
        bool kept;
    } cases[] = {
        {Serialized(remembered), 0.37, true},
        {"{\"Width\": 0.6, \"Rows\": ", 0.2, false},
        {"not a record", 0.2, false},
    };
    const std::string key = KEY_PREFIX + "TwoCells1";
    for (const auto& stored : cases) {
        // A panel of its own: the gallery keeps the last layout applied.
        panel.reset();
        MakePanel();
        // Planted after the panel is built, so the panel has to look the settings up when the
        // layout is chosen.
        preferences->strings[key] = stored.text;
        sent.clear();
        ClickLayout("TwoCells1");
        ASSERT_FALSE(sent.empty());
        EXPECT_NEAR(sent.back().first.RenderingSettings().Width, stored.width, 1e-9) << stored.text;
        EXPECT_EQ(sent.back().first.id, -1) << stored.text;
        EXPECT_EQ(sent.back().first.RenderingSettings().Cells.size(), 2u);
        // The click itself must have erased an unreadable entry, so that it is not tried again the
        // next time; the readable one stays.
        EXPECT_EQ(preferences->strings.count(key) != 0, stored.kept) << stored.text;
        ASSERT_TRUE(WaitForPreset("TwoCells1"));
        // Taken out again for the next case.
        ClickLayout("TwoCells1");
        ASSERT_TRUE(WaitForThePhoto());
    }
}

TEST_F(CollagePanelTest, AppliedLayoutStaysInTheImageAndCanBeChosenAgain)
{
    const QSize photo = document->ImageSize();
    ClickLayout("TwoCells1");
    ASSERT_TRUE(WaitForPreset("TwoCells1"));
    // The canvas arrives as a change of image size. Both the size and the step count below are
    // taken after it, or the comparison after the apply would start from the photo.
    ASSERT_TRUE(WaitFor([&] { return document->ImageSize() != photo; }));
    const QSize canvas = document->ImageSize();
    const unsigned steps = Drawer()->GetStepCount();
    panel->OnApply();
    ASSERT_TRUE(WaitFor([&] { return Collages().empty(); }));
    ASSERT_TRUE(WaitForTheWork());
    EXPECT_EQ(applied, 1);
    EXPECT_EQ(SelectedPreset(), "");
    // The apply is one step more, and the layout's removal does not take the rendered canvas away.
    EXPECT_TRUE(WaitFor([&] { return Drawer()->GetStepCount() == steps + 1; }));
    EXPECT_EQ(document->ImageSize(), canvas);
    sent.clear();
    ClickLayout("TwoCells1");
    ASSERT_FALSE(sent.empty());
    EXPECT_TRUE(sent.back().first.IsSaved());
    EXPECT_TRUE(WaitForPreset("TwoCells1"));
}

// Yes to applying the collage on leaving the tool returns with the collage still rendering, under the busy
// cursor; the tool asked for (the latest, when another is clicked meanwhile) opens once the rendering has
// ended, and a layout clicked meanwhile is not taken. The rendering lands as one step with the canvas and
// the photos: one undo gives back the photo, one redo the applied collage.
TEST_F(CollagePanelTest, ApplyOnLeavingRendersOffTheInterfaceThreadAsOneUndoStep)
{
    // The undo engine is asked directly, so the test can also check that nothing is left to undo
    // or redo on either side of the one step.
    const SP<DovizIded::IDovizIdedUndoBase> undo = document->document->GetUndoEngine();
    // The history position before the layout goes in. One undo after the apply has to land exactly
    // here.
    const int opened = Drawer()->GetCurrentPosition();
    ClickLayout("TwoCells1");
    ASSERT_TRUE(WaitForShownLayout("TwoCells1", 2));
    Testing::Answer yes;
    yes.press = QStringLiteral("Yes");
    // The answer has to be waiting before the request: the question is asked and answered inside
    // OnRequestToolChange, and yes.asked is read as soon as it returns.
    Testing::AnswerNextBox(yes);
    RequestResponse response;
    response.toolId = DovizIded::IToolsId::Crop;
    panel->OnRequestToolChange(response);
    EXPECT_TRUE(yes.asked);
    EXPECT_FALSE(response.accepted) << "the crop tool waits for the rendering";
    // This and the cursor are checked before any wait, while the rendering the request started is
    // still under way.
    EXPECT_TRUE(panel->Work().IsBusy());
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::BusyCursor);
    sent.clear();
    // Calls the panel's slot directly, so the refusal tested is the panel's own and does not
    // depend on whether a mouse click gets through.
    panel->OnListClicked(Row("FourCells1"));
    EXPECT_TRUE(sent.empty()) << "no layout while the collage renders";
    RequestResponse meanwhile;
    meanwhile.toolId = DovizIded::IToolsId::Border;
    // A second request during the rendering replaces the first. Crop was asked for, then Border,
    // and the list of clicks below holds Border alone.
    panel->OnRequestToolChange(meanwhile);
    EXPECT_FALSE(meanwhile.accepted) << "nothing asked, the border tool waits too";
    EXPECT_TRUE(bus.toolClicks.empty());

    ASSERT_TRUE(WaitForTheWork());
    EXPECT_EQ(bus.toolClicks, (std::vector<std::pair<int, int>>{{DovizIded::IToolsId::Border, 0}}))
        << "the latest tool asked for is clicked once the collage is rendered";
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(applied, 1);
    EXPECT_TRUE(Collages().empty());
    const QSize collage = document->ImageSize();
    EXPECT_NE(collage, QSize(600, 400));
    const int appliedAt = Drawer()->GetCurrentPosition();

    // A single undo goes from the applied collage to the opening position. If the layout, its
    // canvas or the rendering were steps of their own, it would stop in between and CanUndo would
    // still hold.
    undo->Undo();
    EXPECT_EQ(Drawer()->GetCurrentPosition(), opened);
    EXPECT_EQ(document->ImageSize(), QSize(600, 400));
    EXPECT_FALSE(undo->CanUndo());
    undo->Redo();
    EXPECT_EQ(Drawer()->GetCurrentPosition(), appliedAt);
    EXPECT_EQ(document->ImageSize(), collage);
    EXPECT_TRUE(Collages().empty());
    EXPECT_FALSE(undo->CanRedo());
}

TEST_F(CollagePanelTest, ShapeEventsMoveTheSelectionOnlyForTheCollage)
{
    ClickLayout("TwoCells1");
    ASSERT_TRUE(WaitForShownLayout("TwoCells1", 2));
    sent.clear();

    // Two records the panel must ignore: the right shape type with another tool, then the right
    // tool with another shape type. Either one passing the filter would move the selection away
    // from TwoCells1.
    DovizIded::CollageInfo otherTool = FourCells();
    otherTool.SetCurrentTool(DovizIded::IToolsId::Border);
    ShapeEvent(otherTool);
    DovizIded::TranscalableImageInfo otherType(DovizIded::IToolsId::Collage);
    ShapeEvent(otherType);
    EXPECT_EQ(SelectedPreset(), "TwoCells1");

    ShapeEvent(FourCells());
    EXPECT_EQ(SelectedPreset(), "FourCells1");
    // Following the document must not send the layout back to it, or an event would cause a new
    // change, and with it another event.
    EXPECT_TRUE(sent.empty());

    // A record that is not saved means the collage was taken out, so the selection and the reset
    // button go, although the record still names a layout.
    DovizIded::CollageInfo hidden = FourCells();
    hidden.SetSaved(false);
    ShapeEvent(hidden);
    EXPECT_EQ(SelectedPreset(), "");
    EXPECT_FALSE(ResetEnabled());
}

TEST_F(CollagePanelTest, UndoBringingBackAnotherLayoutMovesTheSelection)
{
    ClickLayout("TwoCells1");
    ASSERT_TRUE(WaitForPreset("TwoCells1"));
    ClickLayout("FourCells1");
    ASSERT_TRUE(WaitForPreset("FourCells1"));
    document->document->GetUndoEngine()->Undo();
    ASSERT_TRUE(WaitForPreset("TwoCells1"));
    // A wait of its own: the document holds the earlier layout before its event reaches the panel.
    EXPECT_TRUE(WaitFor([&] { return SelectedPreset() == "TwoCells1"; }));
}

TEST_F(CollagePanelTest, ActivationDisablesCompareAndTakesTheCollageMode)
{
    panel->OnCurrentToolsChanged(DovizIded::IToolsId::Crop);
    EXPECT_TRUE(compare.empty());
    panel->OnCurrentToolsChanged(DovizIded::IToolsId::Collage);
    // The crop notice before it left no entry, so the single true comes from the collage tool
    // becoming current.
    EXPECT_EQ(compare, std::vector<bool>{true});
    EXPECT_NE(
        dynamic_cast<DrawingToolCollage*>(document->registry->GetDrawingToolForCurrentPaintMode(false).get()),
        nullptr);
}

TEST_F(CollagePanelTest, LeavingWithACollageAsks)
{
    // A null suffix means that no usage event may be sent. Cancel is such a case: it refuses the
    // change, starts no rendering and leaves the layout in place.
    const struct
    {
        const char* press;
        const std::string* suffix;
        bool accepted;
        int applies;
        bool removed;
    } cases[] = {
        {"Yes", &Statistics::SUFFIX_APPLIED, true, 1, true},
        {"No", &Statistics::SUFFIX_RESETED, true, 0, true},
        {"Cancel", nullptr, false, 0, false},
    };
    for (const auto& answer : cases) {
        ClickLayout("TwoCells1");
        // The panel has heard the layout's event: heard after the answer (a loaded machine), it would
        // choose the layout again and meet the checks below.
        ASSERT_TRUE(WaitForShownLayout("TwoCells1", 2)) << answer.press;
        // Cleared after the layout is in, so the counts below belong to the answer and not to the
        // click that chose the layout.
        document->statistics.events.clear();
        applied = 0;
        compare.clear();
        const unsigned steps = Drawer()->GetStepCount();
        Testing::Answer reply;
        reply.press = QString::fromLatin1(answer.press);
        Testing::AnswerNextBox(reply);
        // No tool is named here, and with Yes the request is accepted at once. The request for the
        // crop tool in the test above is held back until the rendering ends.
        RequestResponse response;
        panel->OnRequestToolChange(response);
        Settle();
        EXPECT_TRUE(reply.asked);
        EXPECT_EQ(response.accepted, answer.accepted) << answer.press;
        EXPECT_EQ(applied, answer.applies) << answer.press;
        if (answer.suffix) {
            ASSERT_EQ(document->statistics.events.size(), 1u) << answer.press;
            EXPECT_EQ(document->statistics.events.front().first, Statistics::NAME_COLLAGE + *answer.suffix);
            EXPECT_EQ(compare, std::vector<bool>{false});
        } else {
            EXPECT_TRUE(document->statistics.events.empty());
        }
        EXPECT_EQ(SelectedPreset(), answer.removed ? "" : "TwoCells1") << answer.press;
        if (answer.applies) {
            // Rendered as one step more; the next layout goes on the rendered canvas.
            EXPECT_TRUE(WaitFor([&] { return Collages().empty() && Drawer()->GetStepCount() == steps + 1; }));
            ASSERT_TRUE(WaitForTheWork()) << answer.press;
            EXPECT_NE(document->ImageSize(), QSize(600, 400));
            // The layout, its canvas and the apply are one change: one undo gives back the photo.
            document->document->GetUndoEngine()->Undo();
            EXPECT_FALSE(document->document->GetUndoEngine()->CanUndo()) << answer.press;
        } else if (!answer.removed) {
            EXPECT_EQ(DocumentPreset(), "TwoCells1");
            // Cancel left the collage standing, so the test takes it out by its cell.
            ClickLayout("TwoCells1");
        }
        // Every case has to end on the bare photo. With a collage still there, the next click on
        // TwoCells1 would take it out and not put it in.
        ASSERT_TRUE(WaitForThePhoto()) << answer.press;
    }
}

TEST_F(CollagePanelTest, LeavingWithoutACollageOrHiddenAsksNothing)
{
    RequestResponse response;
    panel->OnRequestToolChange(response);
    EXPECT_TRUE(response.accepted);
    EXPECT_EQ(compare, std::vector<bool>{false});

    ClickLayout("TwoCells1");
    ASSERT_TRUE(WaitForPreset("TwoCells1"));
    compare.clear();
    // A hidden panel stays out of the change: no question, no signal for the compare buttons, and
    // the collage remains in the document.
    panel->hide();
    panel->OnRequestToolChange(response);
    EXPECT_TRUE(response.accepted);
    EXPECT_TRUE(compare.empty());
    EXPECT_EQ(DocumentPreset(), "TwoCells1");
}

TEST_F(CollagePanelTest, UsageEventsTruncateSpacingAndRounding)
{
    // The fractions are reported as whole percents, cut and not rounded: 0.999 gives 99. 0.29
    // gives 28 because 0.29 * 100 is 28.999999999999996 in double arithmetic.
    const struct
    {
        double width;
        double radius;
        const char* spacing;
        const char* rounding;
    } cases[] = {
        {0.37, 0.5, "37", "50"},
        {0.999, 0.0, "99", "0"},
        {0.29, 1.0, "28", "100"},
    };
    for (const auto& record : cases) {
        panel.reset();
        MakePanel();
        DovizIded::CollageInfo info = TwoCellsLayout();
        info.RenderingSettings().Width = record.width;
        info.RenderingSettings().Radius = record.radius;
        ShapeEvent(info);
        // The event that filled the panel comes first; clearing here leaves the one record that
        // SendStatistics adds.
        document->statistics.events.clear();
        panel->SendStatistics(true);
        ASSERT_EQ(document->statistics.events.size(), 1u);
        const auto& event = document->statistics.events.front();
        EXPECT_EQ(event.first, Statistics::NAME_COLLAGE + Statistics::SUFFIX_APPLIED);
        EXPECT_EQ(event.second.at(Statistics::KEY_SPACING), record.spacing) << record.width;
        EXPECT_EQ(event.second.at(Statistics::KEY_ROUNDING), record.rounding) << record.radius;
        // The layout keeps its opaque white colour in these cases, and that is reported as the
        // "no" value.
        EXPECT_EQ(event.second.at(Statistics::KEY_COLOR), Statistics::VAL_NO);
        EXPECT_EQ(event.second.at(Statistics::KEY_COLLAGE_NAME), "TwoCells1");
    }
}

TEST_F(CollagePanelTest, EachWheelStepScrollsByTwentyFive)
{
    QScrollBar* bar = List()->verticalScrollBar();
    // A range set by hand keeps the result independent of how tall the gallery happens to be.
    bar->setRange(0, 1000);
    bar->setSliderPosition(500);
    // The direction counts and not the size of the turn. From 500, -120 goes to 525, -15 to 550,
    // 240 back to 525 and 1 back to 500.
    for (const auto& step : std::vector<std::pair<int, int>>{{-120, 525}, {-15, 550}, {240, 525}, {1, 500}}) {
        QWheelEvent wheel(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, step.first), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(List()->viewport(), &wheel);
        EXPECT_EQ(bar->sliderPosition(), step.second) << step.first;
    }
}

// The settings page

TEST_F(CollagePanelTest, SettingsOpenWithTheCurrentLayoutAndItsControls)
{
    // The row is made current without a click, so no layout is in the document yet: opening the
    // settings has to put it in.
    List()->setCurrentIndex(Row("TwoCells1"));
    panel->OnSettingsOpened();
    ASSERT_TRUE(WaitForPreset("TwoCells1"));
    ASSERT_FALSE(sent.empty());
    EXPECT_TRUE(sent.front().second);
    EXPECT_EQ(Page(), 1);
    auto* spacing = SliderOf("sliderWidth");
    auto* rounding = SliderOf("sliderRadius");
    ASSERT_NE(spacing, nullptr);
    ASSERT_NE(rounding, nullptr);
    ASSERT_NE(Child<ColorPickerWidgetLabeled>("color"), nullptr);
    // The slider works in hundredths, so the layout's width of 0.2 shows as 20.
    EXPECT_EQ(static_cast<AbstractSliderWidget*>(spacing)->GetValue(), 20);
    std::vector<std::string> order;
    auto* layout =
        Child<QWidget>("pageSettings")->findChild<QVBoxLayout*>(QStringLiteral("verticalLayoutSettings"));
    // Each item's widget is used without a check, so this loop relies on the layout holding
    // widgets and no spacers.
    for (int i = 0; i < layout->count(); ++i)
        order.push_back(layout->itemAt(i)->widget()->objectName().toStdString());
    EXPECT_EQ(order, (std::vector<std::string>{"color", "sliderWidth", "sliderRadius"}));

    // Again for the same layout: the same controls; for another, new ones.
    QPointer<LinearConversionSlider> kept = spacing;
    panel->OnBackClicked();
    panel->OnSettingsOpened();
    // Compares addresses: reopening for the same layout must keep the very same slider, not build
    // an equal one.
    EXPECT_EQ(SliderOf("sliderWidth"), kept.data());
    panel->OnBackClicked();
    ClickLayout("FourCells1", true);
    ASSERT_TRUE(WaitForPreset("FourCells1"));
    EXPECT_EQ(Page(), 1);
    // QPointer turns null when its object is destroyed, which proves that the old slider is gone.
    // The raw pointer in spacing must not be used from here on.
    EXPECT_TRUE(kept.isNull());
    EXPECT_NE(SliderOf("sliderWidth"), nullptr);
}

TEST_F(CollagePanelTest, SlidersPreviewWhileMovingAndStoreOnRelease)
{
    ClickLayout("TwoCells1");
    ASSERT_TRUE(WaitForPreset("TwoCells1"));
    // A click on the settings button of a layout already in the document opens its page; it does
    // not take the layout out as a click on the cell would.
    ClickLayout("TwoCells1", true);
    ASSERT_EQ(Page(), 1);
    sent.clear();
    auto* spacing = SliderOf("sliderWidth");
    ASSERT_NE(spacing, nullptr);
    spacing->ApplySliderValue(37);
    ASSERT_GE(sent.size(), 2u);
    // Checks every entry but the last: with three sent, i runs over 0 and 1. At least one preview
    // must come before the finished value.
    for (std::size_t i = 0; i + 1 < sent.size(); ++i)
        EXPECT_FALSE(sent[i].second);
    EXPECT_TRUE(sent.back().second);
    EXPECT_NEAR(sent.back().first.RenderingSettings().Width, 0.37, 1e-9);
    EXPECT_TRUE(WaitFor([&] {
        const auto collages = Collages();
        return !collages.empty() &&
               std::abs(collages.front()->ToCollageInfo().RenderingSettings().Width - 0.37) < 1e-9;
    }));

    sent.clear();
    // The picker's signal is raised directly, without its dialog. A colour has no preview, so one
    // change gives exactly one finished layout.
    emit Child<ColorPickerWidgetLabeled>("color")->GetColorPicker()->colorChanged(QColor(Qt::red));
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_TRUE(sent.back().second);

    // Filling the controls from a record sends nothing.
    sent.clear();
    DovizIded::CollageInfo record = TwoCellsLayout();
    record.RenderingSettings().Width = 0.2;
    panel->SetupControls(record);
    EXPECT_TRUE(sent.empty());
    // The slider stood at 37 before, so 20 shows that the controls really were filled while
    // nothing was sent.
    EXPECT_EQ(static_cast<AbstractSliderWidget*>(spacing)->GetValue(), 20);
}

TEST_F(CollagePanelTest, CancelRestoresBackKeepsOkRemembers)
{
    const auto width = [&] {
        const auto collages = Collages();
        // -1 matches none of the widths waited for, so a moment without a collage cannot pass for
        // a result.
        return collages.empty() ? -1.0 : collages.front()->ToCollageInfo().RenderingSettings().Width;
    };
    ClickLayout("TwoCells1");
    ASSERT_TRUE(WaitForPreset("TwoCells1"));

    ClickLayout("TwoCells1", true);
    SliderOf("sliderWidth")->ApplySliderValue(50);
    // The preview must reach the document before Cancel. The width was 0.2 before the slider
    // moved, so without this wait the check for 0.2 below could hold on the old value.
    ASSERT_TRUE(WaitFor([&] { return std::abs(width() - 0.5) < 1e-9; }));
    Child<QToolButton>("btnCancel")->click();
    EXPECT_EQ(Page(), 0);
    EXPECT_TRUE(WaitFor([&] { return std::abs(width() - 0.2) < 1e-9; }));

    ClickLayout("TwoCells1", true);
    SliderOf("sliderWidth")->ApplySliderValue(60);
    Child<QToolButton>("btnBack")->click();
    EXPECT_EQ(Page(), 0);
    EXPECT_TRUE(WaitFor([&] { return std::abs(width() - 0.6) < 1e-9; }));

    // The slider is not touched this time: OK has to remember the 0.6 that Back left in the
    // document.
    ClickLayout("TwoCells1", true);
    Child<QToolButton>("btnOk")->click();
    EXPECT_EQ(Page(), 0);
    const std::string key = KEY_PREFIX + "TwoCells1";
    ASSERT_EQ(preferences->strings.count(key), 1u);
    DovizIded::CollageInfo stored;
    stored.Deserialize(RudidUtil::SerializerString::Create(preferences->strings[key]));
    EXPECT_EQ(stored.id, -1);
    EXPECT_EQ(stored.name, "TwoCells1");
    EXPECT_NEAR(stored.RenderingSettings().Width, 0.6, 1e-9);
}

TEST_F(CollagePanelTest, RememberedSettingsSurviveARestart)
{
    // Declared first and so destroyed last: the settings files of this test stay within these
    // folders until its stores are gone.
    Testing::ScopedUserFolders folders;
    auto store =
        std::make_shared<App::SettingsManager>(QStringLiteral("CollageRestart"), QStringLiteral("Zelbor"));
    Application().SetSettingsManager(store);
    panel.reset();
    MakePanel();
    ClickLayout("TwoCells1");
    ASSERT_TRUE(WaitForPreset("TwoCells1"));
    ClickLayout("TwoCells1", true);
    SliderOf("sliderWidth")->ApplySliderValue(45);
    Child<QToolButton>("btnOk")->click();
    // Taken out before the restart, so that the click on the new panel chooses the layout and does
    // not remove it.
    ClickLayout("TwoCells1");
    ASSERT_TRUE(WaitFor([&] { return Collages().empty(); }));

    // The panel, the application and the local pointer let go of the first store before a second
    // one opens under the same names. The second is a separate object, so 0.45 can reach it only
    // through what was written to disk.
    panel.reset();
    Application().SetSettingsManager(preferences);
    store.reset();
    Application().SetSettingsManager(
        std::make_shared<App::SettingsManager>(QStringLiteral("CollageRestart"), QStringLiteral("Zelbor")));
    MakePanel();
    sent.clear();
    ClickLayout("TwoCells1");
    ASSERT_FALSE(sent.empty());
    EXPECT_NEAR(sent.back().first.RenderingSettings().Width, 0.45, 1e-9);
    EXPECT_EQ(sent.back().first.id, -1);
    panel.reset();
    // The file store is released here, while its folders still exist. TearDown then puts the
    // application's own manager back.
    Application().SetSettingsManager(preferences);
}

TEST_F(CollagePanelTest, ALanguageChangeRetranslatesFormAndControls)
{
    ClickLayout("TwoCells1");
    ASSERT_TRUE(WaitForPreset("TwoCells1"));
    ClickLayout("TwoCells1", true);
    // The translator answers with "context|text", so the checks see which context a text is looked
    // up in. The form uses the bare class name, the controls built in code the name with its
    // namespaces.
    Testing::ContextMarkingTranslator translator(
        {QStringLiteral("Collage Presets"), QStringLiteral("Spacing:")});
    QCoreApplication::installTranslator(&translator);
    Settle();
    EXPECT_EQ(Child<QLabel>("labelCollagePresets")->text(),
              QStringLiteral("CollageToolWidget|Collage Presets"));
    bool captioned = false;
    // The caption is found by its text among the slider's labels, so one match is enough.
    for (const QLabel* label : SliderOf("sliderWidth")->findChildren<QLabel*>())
        captioned |= label->text().contains(
            QStringLiteral("Zelbor::Tirvane::TirvaneCollage::CollageToolWidget|Spacing:"));
    EXPECT_TRUE(captioned);
    // Removed while it still exists and with the events settled, so the panel has taken the change
    // back before the translator goes out of scope.
    QCoreApplication::removeTranslator(&translator);
    Settle();
}

TEST_F(CollagePanelTest, APanelLeavesItsDocumentsWhenItGoes)
{
    // Another document's statistics replace the first one's.
    Testing::ToolPanelDocument other(200, 100);
    panel->SetWorkspaceController(other.document);
    std::vector<Statistics*> handlers;
    panel->PerformForEachEventHandler([&](Statistics* handler) { handlers.push_back(handler); });
    // Exactly one handler: the second document's was added and the first one's dropped. If both
    // stayed, each usage event would be counted twice.
    EXPECT_EQ(handlers, std::vector<Statistics*>{&other.statistics});
    // Back on the first document, so the panel is destroyed while attached to the one that goes on
    // changing below.
    panel->SetWorkspaceController(document->document);

    // A destroyed panel hears nothing more from a live document.
    panel.reset();
    // The bus reaches the drawing tool without the panel. A subscription left behind would now
    // call into the destroyed panel, so two layouts in a row arriving normally is what is tested.
    bus.setCollage(TwoCellsLayout(), true);
    ASSERT_TRUE(WaitForPreset("TwoCells1"));
    bus.setCollage(FourCells(), true);
    EXPECT_TRUE(WaitForPreset("FourCells1"));
}

}  // namespace
}  // namespace TirvaneCollage
}  // namespace Tirvane
}  // namespace Zelbor
