// The copy-and-paste panel on a real document: the trim of pasted pictures, pasting from the Edit menu
// and from a file, the question before leaving with a pending image, the apply before a save, loading a
// record into the controls, the outline policy of the edition, and the Edit buttons.
#include "CopyPasteTestSupport.h"

#include "../src/UI/Ui_CopyPasteToolWidget.h"

#include <TirvaneCopyPaste/CopyPasteOptions.h>
#include <TirvaneCopyPaste/DrawingTools/DrawingToolPaste.h>
#include <TirvaneCopyPaste/UI/CopyPasteToolWidget.h>

#include <TirvaneUtil/UI/SceneItems/IShapeGroup.h>
#include <TirvaneUtil/Utils/StyleProvider.h>

#include <EditCore/Statistics/IStatisticsEventHandler.h>

#include <Testing/QuestionAnswer.h>

#include <QAction>
#include <QGraphicsItem>
#include <QPainter>
#include <QStackedWidget>
#include <QTemporaryDir>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneCopyPaste {
namespace {

using Statistics = DovizIded::IStatisticsEventHandler;

// Adds a panel wired to the fixture's document. The panel starts hidden, and tests that need it as
// the current tool call Show first.
class CopyPasteToolWidgetTest : public CopyPasteDocument
{
protected:
    void SetUp() override
    {
        CopyPasteDocument::SetUp();
        // The panel takes the document's registry, so the base SetUp has to run first.
        panel = std::make_unique<CopyPasteToolWidget>(document->registry);
        panel->SetWorkspaceController(document->document);
    }
    void TearDown() override
    {
        // The chooser is static and would otherwise carry over into the next test. The panel then
        // goes before the document whose registry it was given.
        CopyPasteToolWidget::SetFileChooser(nullptr);
        panel.reset();
        CopyPasteDocument::TearDown();
    }

    // The panel shown as the window shows the current tool's panel.
    void Show()
    {
        panel->show();
        panel->OnCurrentToolsChanged(DovizIded::IToolsId::CopyPaste);
        Settle();
    }

    // Pastes as the Edit menu does and waits until the paste tool holds the new image as its current item.
    void PasteAndWait(const QImage& picture)
    {
        // The position is a fraction of the picture, so (0.5, 0.5) is its centre.
        panel->OnPasteImage(QPixmap::fromImage(picture), QPointF(0.5, 0.5));
        // A fatal assertion in a helper returns from the helper only; the calling test runs on
        // after a failed wait.
        ASSERT_TRUE(WaitFor([&] {
            auto* tool = dynamic_cast<DrawingToolPaste*>(
                document->registry->GetDrawingToolForCurrentPaintMode(true).get());
            // The shape reaches the document before the tool has an item for it, so the size alone
            // is not enough. The ids are compared to be sure that the current item belongs to this
            // image and not to an earlier one.
            const std::vector<DovizIded::ShapeInfo> pasted = Pasted();
            auto* current = tool ? dynamic_cast<IShapeGroup*>(tool->GetCurrentItem()) : nullptr;
            return pasted.size() == 1 && current && current->GetSettings().id == pasted.front()->id;
        }));
    }

    Ui_CopyPasteToolWidget& Form() const { return panel->Form(); }
    int Page() const { return Form().stackedWidget->currentIndex(); }

    // A member, so it is already listening when SetUp builds the panel.
    CopyPasteProbe bus;
    std::unique_ptr<CopyPasteToolWidget> panel;
};

// Draws on a fully transparent canvas. The fill is needed because a new QImage holds undefined
// pixels.
QImage Picture(int width, int height, const std::function<void(QPainter&)>& draw)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    draw(painter);
    return image;
}

TEST_F(CopyPasteToolWidgetTest, APastedPictureIsCutToItsVisiblePixels)
{
    struct Case
    {
        const char* name;
        QImage picture;
        QSize expected;  // empty: nothing pasted
        // Whether the trim must hand back the very frame it was given instead of a new one.
        bool same;
    } const cases[] = {
        {"opaque corners, hole inside",
         Picture(30, 20,
                 [](QPainter& p) {
                     p.fillRect(0, 0, 30, 20, Qt::red);
                     // Clear mode erases what lies below. In the default mode a transparent fill
                     // would leave the red as it is and there would be no hole.
                     p.setCompositionMode(QPainter::CompositionMode_Clear);
                     p.fillRect(10, 5, 10, 10, Qt::transparent);
                 }),
         QSize(30, 20), true},
        {"transparent margins", Picture(30, 20, [](QPainter& p) { p.fillRect(4, 3, 11, 7, Qt::red); }),
         QSize(11, 7), false},
        {"one visible pixel", Picture(30, 20, [](QPainter& p) { p.fillRect(17, 9, 1, 1, Qt::red); }),
         QSize(1, 1), false},
        {"fully transparent", Picture(30, 20, [](QPainter&) {}), QSize(), false},
        {"no alpha at all", QImage(30, 20, QImage::Format_RGB32), QSize(30, 20), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SP<Proc::IDataVideo> frame = Util::ImageUtils::ImageToFrame(c.picture);
        const SP<Proc::IDataVideo> trimmed = CopyPasteToolWidget::TrimToVisible(*Drawer(), frame);
        // A default QSize is empty and stands for a null result, so there is no frame left to
        // measure.
        if (c.expected.isEmpty()) {
            EXPECT_FALSE(trimmed);
            continue;
        }
        ASSERT_TRUE(trimmed);
        // Compares addresses, not pixels: a picture with nothing to cut must come back as the same
        // object.
        EXPECT_EQ(trimmed.get() == frame.get(), c.same);
        EXPECT_EQ(QSize(int(trimmed->GetFrameInfo()->width), int(trimmed->GetFrameInfo()->height)),
                  c.expected);
        // The picture without alpha is never filled, so its colour is undefined and only its size
        // is checked. In the others the first pixel must be red: for the margins case the cut has
        // to start exactly at (4, 3).
        if (c.picture.hasAlphaChannel()) {
            EXPECT_EQ(Util::ImageUtils::FrameToImage(trimmed).pixelColor(0, 0), QColor(Qt::red));
        }
    }

    // A fully transparent paste adds nothing.
    Show();
    // Index 3 is the fully transparent row, so keep this in step with the order of the table.
    panel->OnPasteImage(QPixmap::fromImage(cases[3].picture), QPointF(0.5, 0.5));
    Settle();
    EXPECT_TRUE(Pasted().empty());
}

TEST_F(CopyPasteToolWidgetTest, PastingWhileAnotherToolIsOnAsksForTheSwitchAndARefusalPastesNothing)
{
    // Hidden panel, refused switch.
    panel->OnPasteImage(
        QPixmap::fromImage(Picture(10, 10, [](QPainter& p) { p.fillRect(0, 0, 10, 10, Qt::red); })),
        QPointF(0.5, 0.5));
    Settle();
    // With no onClick set, the request is recorded and nothing shows the panel, so the picture is
    // not pasted.
    EXPECT_EQ(bus.clicks, (std::vector<std::pair<int, int>>{{5, 2}}));
    EXPECT_TRUE(Pasted().empty());

    // The switch shows the panel, which then pastes.
    bus.onClick = [this](int, int) { Show(); };
    panel->hide();
    panel->OnPasteImage(
        QPixmap::fromImage(Picture(10, 10, [](QPainter& p) { p.fillRect(0, 0, 10, 10, Qt::red); })),
        QPointF(0.25, 0.5));
    ASSERT_TRUE(WaitFor([&] { return Pasted().size() == 1; }));
    // The refused paste asked for 0.5. One image at 0.25 shows that only the second picture
    // arrived and that the first was not kept for later.
    EXPECT_NEAR(Pasted().front()->position.x, 0.25, 1e-9);
    // The new image's shape event brings the paste mode.
    EXPECT_TRUE(WaitFor([&] { return document->registry->GetActiveMode() == PaintTools::PASTE_IMAGE; }));
}

TEST_F(CopyPasteToolWidgetTest, ADocumentWithAPendingImageOpensOnTheSettingsWithOneItem)
{
    // A restored session: the pasted image is in the document before the tool is first used.
    AddPasted(Picture(10, 10, [](QPainter& p) { p.fillRect(0, 0, 10, 10, Qt::red); }));
    ASSERT_TRUE(WaitFor([&] { return Pasted().size() == 1; }));
    // SetUp handed over the document while it was still empty. Handing it over again makes the
    // panel meet a document that already has its image.
    panel->SetWorkspaceController(document->document);
    EXPECT_TRUE(panel->IsPasteMode());
    Show();
    EXPECT_EQ(Page(), 1);
    EXPECT_EQ(document->registry->GetActiveMode(), PaintTools::PASTE_IMAGE);
    auto* tool =
        dynamic_cast<DrawingToolPaste*>(document->registry->GetDrawingToolForCurrentPaintMode(true).get());
    ASSERT_NE(tool, nullptr);
    // Waits for the first item, then lets further events through and counts again, so that a
    // second item made late for the same image would fail the test.
    EXPECT_TRUE(WaitFor([&] { return tool->GetItems().size() == 1; }));
    Settle();
    EXPECT_EQ(tool->GetItems().size(), 1u);
}

TEST_F(CopyPasteToolWidgetTest, LeavingWithAPendingImageAsks)
{
    // One row per way out. Apply and Reset both leave no pending image, but only Reset counts as
    // canceled; Cancel keeps the image and refuses the change; reason 3 is accepted without a
    // question and the image stays pending.
    struct Case
    {
        const char* name;
        QString press;
        int reason;
        bool asked;
        bool accepted;
        size_t pendingAfter;
        int canceledEvents;
    } const cases[] = {
        {"Apply", QStringLiteral("Apply"), 0, true, true, 0, 0},
        {"Reset", QStringLiteral("Reset"), 0, true, true, 0, 1},
        {"Cancel", QStringLiteral("Cancel"), 0, true, false, 1, 0},
        {"the document's own change", QStringLiteral("Cancel"), 3, false, true, 1, 0},
    };
    Show();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Apply and Reset consume the image, so the next row needs a new one. The last row runs on
        // the image that Cancel left behind, which makes the order of the rows matter.
        if (Pasted().empty())
            PasteAndWait(Picture(10, 10, [](QPainter& p) { p.fillRect(0, 0, 10, 10, Qt::red); }));
        ASSERT_TRUE(panel->IsPasteMode());
        // Cleared after the paste, so that only events caused by the request are counted.
        bus.tracked.clear();
        Zelbor::Testing::Answer answer;
        answer.press = c.press;
        // The answer has to be waiting before the request that raises the question.
        if (c.asked)
            Zelbor::Testing::AnswerNextBox(answer);
        RequestResponse response;
        response.toolId = DovizIded::IToolsId::Crop;
        response.reason = c.reason;
        panel->OnRequestToolChange(response);
        Settle();
        EXPECT_EQ(answer.asked, c.asked);
        if (c.asked) {
            EXPECT_EQ(answer.title, QStringLiteral("Attention"));
            EXPECT_EQ(answer.text,
                      QStringLiteral("<b>Would you like to paste your current image?</b><br>The image "
                                     "will be pasted if you leave."));
        }
        EXPECT_EQ(response.accepted, c.accepted);
        EXPECT_TRUE(WaitFor([&] { return Pasted().size() == c.pendingAfter; }));
        int canceled = 0;
        // The event name is the tool's name with the canceled suffix appended.
        for (const auto& event : bus.tracked)
            canceled += event.first == Statistics::NAME_COPYPASTE + Statistics::SUFFIX_CANCELED;
        EXPECT_EQ(canceled, c.canceledEvents);
    }
}

TEST_F(CopyPasteToolWidgetTest, ASaveWhileTheSettingsShowAppliesFirst)
{
    Show();
    PasteAndWait(Picture(10, 10, [](QPainter& p) { p.fillRect(0, 0, 10, 10, Qt::white); }));
    ASSERT_TRUE(WaitFor([&] { return Page() == 1; }));
    panel->OnSaveFileBefore();
    EXPECT_TRUE(WaitFor([&] { return Pasted().empty(); }));
    // An empty list would also follow from a dropped image. The white pixel at (100, 50), the
    // centre of the 200 x 100 picture, shows that the image was really applied.
    EXPECT_EQ(ImagePixel(100, 50), QColor(Qt::white));
}

TEST_F(CopyPasteToolWidgetTest, AnEarlierImageThatStaysKeepsTheNewPasteOutAndTellsTheUser)
{
    Show();
    PasteAndWait(Picture(10, 10, [](QPainter& p) { p.fillRect(0, 0, 10, 10, Qt::white); }));
    // The paste tool no longer hears the apply: the pending image stays.
    auto* tool =
        dynamic_cast<DrawingToolPaste*>(document->registry->GetDrawingToolForCurrentPaintMode(true).get());
    ASSERT_NE(tool, nullptr);
    // The id, object and slot text have to match the tool's own registration for this to cut it
    // off. The panel's apply then finds no one to carry it out.
    Util::ObjectsConnector::unregisterReceiver(IObjectsConnectorID::PASTE_IMAGE_APPLIED, tool,
                                               SLOT(OnApplyPaste()));
    // Created only now, so it collects nothing from the first paste.
    Testing::BusProbe window;
    panel->OnPasteImage(
        QPixmap::fromImage(Picture(20, 20, [](QPainter& p) { p.fillRect(0, 0, 20, 20, Qt::red); })),
        QPointF(0.5, 0.5));
    Settle();
    EXPECT_EQ(Pasted().size(), 1u);
    ASSERT_EQ(window.thrown.size(), 1u);
    // Only a part of the message is compared, so the rest of the wording may change.
    EXPECT_NE(window.thrown[0].find("could not be applied"), std::string::npos);
}

TEST_F(CopyPasteToolWidgetTest, LoadingARecordSetsTheControls)
{
    DovizIded::PixmapInfo record(DovizIded::IToolsId::CopyPaste);
    auto& rendering = record.RenderingSettings();
    // Offsets (2, 1) select angleBottomLeft, and (1, 0) further down selects angleRight.
    rendering.shadowOffsetX = 2;
    rendering.shadowOffsetY = 1;
    panel->Setup(record);
    EXPECT_TRUE(Form().angleBottomLeft->isChecked());
    // Offsets (0, 0): the earlier button stays checked.
    rendering.shadowOffsetX = 0;
    rendering.shadowOffsetY = 0;
    panel->Setup(record);
    EXPECT_TRUE(Form().angleBottomLeft->isChecked());
    rendering.shadowOffsetX = 1;
    rendering.shadowOffsetY = 0;
    panel->Setup(record);
    EXPECT_TRUE(Form().angleRight->isChecked());

    // The opacity slider: 15 % at least; a value that maps back to the same position does not move it.
    Form().opacitySlider->SetValue(40);
    rendering.opacity = 111;  // 40 % maps to 111
    panel->Setup(record);
    EXPECT_EQ(Form().opacitySlider->GetValue(), 40);
    // The record may hold 0, but the slider stops at its lower end, 15.
    rendering.opacity = 0;
    panel->Setup(record);
    EXPECT_EQ(Form().opacitySlider->GetValue(), 15);
    // Setting the slider directly ends at 15 as well, so the limit does not depend on Setup.
    Form().opacitySlider->SetValue(3);
    EXPECT_EQ(Form().opacitySlider->GetValue(), 15);

    rendering.isRectangular = false;
    panel->Setup(record);
    // The panel is never shown in this test, so isVisible would be false for every control.
    // isHidden tells whether this one was hidden itself.
    EXPECT_TRUE(Form().roundinframe->isHidden());

    // The default outline colour.
    CopyPasteToolWidget fresh(document->registry);
    EXPECT_EQ(fresh.Form().colorPicker->GetColor(), QColor(QStringLiteral("#3E97FF")));
    const Proc::Color& outline = fresh.GetPixmapInfo().RenderingSettings().outlineColor;
    EXPECT_EQ(outline, Proc::Color(0x3E, 0x97, 0xFF, 255));
}

// Each row gives a slider position and the thickness it must yield: 50 gives 0.1 for the first
// edition, 100 gives 100.0 for the second.
TEST_F(CopyPasteToolWidgetTest, TheThicknessSliderFollowsTheEditionsOutlinePolicy)
{
    struct Case
    {
        const char* edition;
        int position;
        double value;
    } const cases[] = {{"Glimmora", 50, 0.1}, {"Snapwell", 100, 100.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.edition);
        const StyleProvider::Options options = StyleProvider::OptionsForConfig(c.edition);
        // The options are passed as a pointer to a local of this loop pass, so they are set just
        // for the construction and cleared before the local ends. The slider is read after that
        // and must still follow them.
        CopyPasteOptions::SetOptions(&options);
        CopyPasteToolWidget made(document->registry);
        CopyPasteOptions::SetOptions(nullptr);
        // The qualified call picks the base slider's SetValue, which takes a position, while
        // GetValue returns the thickness worked out from it.
        made.Form().thicknessSlider->AbstractSliderWidget::SetValue(c.position);
        EXPECT_DOUBLE_EQ(made.Form().thicknessSlider->GetValue(), c.value);
        // The row's position is the end of the range: 50 steps further, at 100 or 150, the
        // thickness must not grow.
        made.Form().thicknessSlider->AbstractSliderWidget::SetValue(c.position + 50);
        EXPECT_DOUBLE_EQ(made.Form().thicknessSlider->GetValue(), c.value);
    }
}

TEST_F(CopyPasteToolWidgetTest, CopyAndCutAreDisabledWhileThePanelIsHidden)
{
    // SetUp leaves the panel hidden, and this test never calls Show. The paste button is held to
    // the same rule.
    EXPECT_FALSE(Form().copyButton->isEnabled());
    EXPECT_FALSE(Form().cutButton->isEnabled());
    EXPECT_FALSE(Form().pasteButton->isEnabled());
}

TEST_F(CopyPasteToolWidgetTest, AnUnreadableFileShowsItsMessageAndPastesNothing)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("broken.png"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The file exists and is named like a picture, so opening succeeds and the failure comes from
    // decoding its content.
    file.write("not a picture");
    file.close();
    // Captured by value, because the static chooser outlives the local path until TearDown clears
    // it.
    CopyPasteToolWidget::SetFileChooser([path](QWidget*) { return path; });
    Show();
    Zelbor::Testing::Answer answer;
    answer.press = QStringLiteral("OK");
    Zelbor::Testing::AnswerNextBox(answer);
    panel->PasteImageFromFile();
    Settle();
    EXPECT_TRUE(answer.asked);
    EXPECT_EQ(answer.title, QStringLiteral("Can't open file"));
    EXPECT_EQ(answer.text, QStringLiteral("Can't open chosen file"));
    EXPECT_TRUE(Pasted().empty());
    // Read from the document's statistics, not from the bus probe. A failed file must not count as
    // a paste click, and the picture pasted below then brings the count to exactly 1.
    EXPECT_EQ(document->statistics.Count(Statistics::NAME_COPYPASTE_BUTTON_CLICK), 0u);

    // A picture file is pasted at the visible centre and counted.
    const QString picture = folder.filePath(QStringLiteral("picture.png"));
    ASSERT_TRUE(Picture(12, 8, [](QPainter& p) { p.fillRect(0, 0, 12, 8, Qt::red); }).save(picture));
    CopyPasteToolWidget::SetFileChooser([picture](QWidget*) { return picture; });
    panel->PasteImageFromFile();
    ASSERT_TRUE(WaitFor([&] { return Pasted().size() == 1; }));
    EXPECT_EQ(document->statistics.Count(Statistics::NAME_COPYPASTE_BUTTON_CLICK), 1u);
}

TEST_F(CopyPasteToolWidgetTest, WithoutADocumentTheStatisticsDoNothing)
{
    // An empty weak pointer leaves the panel with no controller to lock, so the calls below have
    // to cope without statistics.
    panel->SetWorkspaceController(std::weak_ptr<IWorkspaceController>());
    EXPECT_NO_THROW(panel->TrackCopyPasteClicked(MenuActionType::Copy));
    EXPECT_NO_THROW(panel->TrackPipetteClicked());
    // The panel is shown first, so the selection is handled as on a visible panel.
    panel->show();
    EXPECT_NO_THROW(panel->OnShapeItemSelected(3));
}

}  // namespace
}  // namespace TirvaneCopyPaste
}  // namespace Tirvane
}  // namespace Zelbor
