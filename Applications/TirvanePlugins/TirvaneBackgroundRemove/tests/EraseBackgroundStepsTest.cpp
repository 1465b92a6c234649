// The background-removal panel over a real document: the three steps as the user walks them and as undo,
// redo, Apply and Reset move the document; the step-1 selection kept while the edges are adjusted; the
// question before work is lost on a tool change; the background choices, the edge sliders and the
// errors of an unreadable background picture.
#include <TirvaneBackgroundRemove/UI/EraseBackgroundToolsWidget.h>
#include <TirvaneBackgroundRemove/UI/SelectStepSettings.h>

#include "../src/UI/Ui_EraseBackgroundToolsWidget.h"
#include "BackgroundRemoveTestSupport.h"
#include "PanelTestSupport.h"

#include <TirvaneUtil/DrawingTools/IPaintTool.h>
#include <TirvaneUtil/Workspace/WorkspaceController.h>

#include <TirvanePluginsInt/IObjectsConnectorID.h>
#include <TirvanePluginsInt/PaintTools.h>

#include <EditCore/Document/IDovizIded.h>
#include <EditCore/Drawer/IDovizIdedDrawer.h>
#include <EditCore/History/IDovizIdedUndoBase.h>
#include <EditCore/Packages/BackgroundSettings.h>
#include <EditCore/Painters/SettingsPainterSelBrushForegroundRemoveBackground.h>
#include <EditCore/Painters/SettingsPainterSelSmoothRemoveBackgroundSelect.h>
#include <EditCore/Shapes/ForegroundInfo.h>
#include <EditCore/Shapes/LassoInfo.h>
#include <EditCore/Shapes/ShapeType.h>
#include <EditCore/Statistics/IStatisticsEventHandler.h>

#include <ImageQt/Images/ImageUtils.h>

#include <QtBridge/Bus/ObjectsConnector.h>

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneBackgroundRemove {
namespace {

using namespace Testing;
using Stats = DovizIded::IStatisticsEventHandler;
constexpr int MAX = DovizIded::PainterConstants::MAX_POS;

// The events a statistics handler is sent, once-only ones marked.
class StepStatistics : public DovizIded::IStatisticsEventHandler
{
public:
    void TrackEventString(const std::string& name, const DovizIded::ParamListString& parameters) override
    {
        events.push_back({name, parameters, false});
    }
    void TrackOnceEventString(const std::string& name, const DovizIded::ParamListString& parameters) override
    {
        events.push_back({name, parameters, true});
    }
    void ResetCache() override {}
    int Count(const std::string& name) const
    {
        return int(
            std::count_if(events.begin(), events.end(), [&name](const Event& e) { return e.name == name; }));
    }

    struct Event
    {
        std::string name;
        DovizIded::ParamListString parameters;
        bool once;
    };
    std::vector<Event> events;
};

class ThrowProbe : public QObject
{
    Q_OBJECT

public:
    ThrowProbe()
    {
        Util::ObjectsConnector::registerReceiver(
            TirvaneInt::IObjectsConnectorID::THROW, this,
            SLOT(OnThrow(const DovizIded::ICoreEventHandler::ThrowEvent&)));
    }
    std::vector<DovizIded::ICoreEventHandler::ThrowEvent> events;

public slots:
    void OnThrow(const DovizIded::ICoreEventHandler::ThrowEvent& event) { events.push_back(event); }
};

// Counts the document's frame events (new steps, moves) as they leave the core.
class FrameCounter : public DovizIded::IDrawerEventHandler
{
public:
    void HandleUndo(const DrawerEventUndo&) override {}
    void HandleFrame(const DrawerEventFrame&) override { ++frames; }
    void HandleChangeToSave(const DrawerEventChangeToSave&) override {}
    void HandleFrameTemporary(const DrawerEventFrameTemporary&) override {}
    void HandleForeground(const DrawerEventForeground&) override {}
    void HandleToolIdChange(const DrawerEventToolIdChange&) override {}
    void HandleChangeShapeItem(const DrawerEventShapeItem&) override {}

    std::atomic<int> frames{0};
};

// A document of a 120 x 90 grey picture with a red square (40..79, 25..64), whose statistics go to a
// recorder.
struct StepDocument
{
    StepDocument()
    {
        StartRuntime();
        DovizIded::IDovizIded::Initializer initializer;
        initializer.sessionId = "steps";
        initializer.filePath = "picture.png";
        initializer.tempFolder = ioPath(folder.path().toStdString() + "/");
        QImage picture(120, 90, QImage::Format_ARGB32);
        picture.fill(qRgb(128, 128, 128));
        for (int y = 25; y < 65; ++y)
            for (int x = 40; x < 80; ++x)
                picture.setPixel(x, y, qRgb(220, 30, 30));
        initializer.initialFrame = Util::ImageUtils::ImageToFrame(picture);
        initializer.imageSource = DovizIded::ImageSourceDrop;
        controller =
            std::make_shared<WorkspaceController>(&statistics, DovizIded::IDovizIded::Create(initializer));
        drawer = controller->GetTirvaneDrawer();
    }

    // Object marks inside the square, background marks round the picture's rim, as the tool's brushes
    // leave them.
    void MarkObject()
    {
        ApplyMarks(*drawer, [](int x, int y) -> std::uint8_t {
            if (x >= 50 && x < 70 && y >= 35 && y < 55)
                return DovizIded::IDovizIdedBrush::INDEX_SELECT_FOREGROUND;
            if (x < 8 || y < 8 || x >= 112 || y >= 82)
                return DovizIded::IDovizIdedBrush::INDEX_SELECT_BACKGROUND;
            return 0;
        });
        // The marks as this tool's brush painted them.
        SP<DovizIded::ISettingsPainter> painter =
            DovizIded::SettingsPainterSelBrushForegroundRemoveBackground::Create();
        painter->SetCurrentTool(DovizIded::IToolsId::BackgroundRemove);
        DovizIded::MaskInfo::MaskInfoEx record = drawer->GetMaskInfo(-1);
        record.SetSettingsPainter(painter);
        const SP<Proc::IDataVideo> mask = drawer->GetSelectionMask(-1);
        // The object: the whole square is found from the marks.
        const Proc::Plane plane = mask->GetPlane(0);
        for (int y = 25; y < 65; ++y)
            for (int x = 40; x < 80; ++x)
                if (plane.data[std::ptrdiff_t(y) * plane.stride + x] == 0)
                    plane.data[std::ptrdiff_t(y) * plane.stride + x] =
                        DovizIded::IDovizIdedBrush::INDEX_SELECT_FOUND;
        drawer->SetSelectionMask(mask, record);
    }

    // What the edge brushes do when they are chosen: the selection is prepared for edge refinement.
    void PrepareEdges()
    {
        SP<DovizIded::ISettingsPainter> painter =
            DovizIded::SettingsPainterSelSmoothRemoveBackgroundSelect::Create();
        painter->SetCurrentTool(DovizIded::IToolsId::BackgroundRemove);
        drawer->SetSettingsPainter(painter, nullptr);
        drawer->PaintStart(MAX, MAX);
        drawer->PaintStop(MAX, MAX, true);
    }

    // The selection's values row by row (empty without a selection).
    std::vector<std::uint8_t> MaskBytes() const
    {
        const SP<Proc::IDataVideo> mask = drawer->GetSelectionMask(-1);
        std::vector<std::uint8_t> bytes;
        if (!mask)
            return bytes;
        const auto plane = static_cast<const Proc::IDataVideo&>(*mask).GetPlane(0);
        for (std::uint32_t y = 0; y < plane.rows; ++y)
            bytes.insert(bytes.end(), plane.GetOffsetPtr(0, y), plane.GetOffsetPtr(0, y) + plane.widthBytes);
        return bytes;
    }

    QImage Picture() const
    {
        return Util::ImageUtils::FrameToImage(drawer->GetCurrentFrame())
            .convertToFormat(QImage::Format_ARGB32);
    }

    std::vector<int> Pixel(int x, int y) const
    {
        const SP<Proc::IDataVideo> frame = drawer->GetCurrentFrame();
        const QImage image = Util::ImageUtils::FrameToImage(frame);
        const QRgb p = image.pixel(x, y);
        return {qRed(p), qGreen(p), qBlue(p), qAlpha(p)};
    }

    QTemporaryDir folder;
    StepStatistics statistics;
    std::shared_ptr<IWorkspaceController> controller;
    SP<DovizIded::IDovizIdedDrawer> drawer;
};

class EraseBackgroundStepsTest : public ::testing::Test
{
protected:
    EraseBackgroundStepsTest() : panel(registry)
    {
        panel.resize(400, 700);
        panel.show();
    }
    ~EraseBackgroundStepsTest() override { panel.SetWorkspaceController({}); }

    Ui_EraseBackgroundToolsWidget& Ui() { return panel.Ui(); }
    int Page() { return Ui().stackedWidget->currentIndex(); }
    // Lets the re-posted drawer events reach the panel.
    void Open()
    {
        panel.SetWorkspaceController(d.controller);
        Settle();
    }
    // Walks the user from the marks to step 3.
    void ToStepThree()
    {
        d.MarkObject();
        Open();
        Ui().adjustEdgesBtn->click();
        Settle();
        d.PrepareEdges();
        Ui().removeBackgroundBtn->click();
        Settle();
    }
    // From marks already made and shown: adjust edges, then remove the background.
    void ToStepThreeFromTheMarks()
    {
        Ui().adjustEdgesBtn->click();
        Settle();
        d.PrepareEdges();
        Settle();
        Ui().removeBackgroundBtn->click();
        Settle();
    }
    // Answers the next modal box with the button of that role, keeping its texts.
    void AnswerNextBox(QMessageBox::StandardButton answer)
    {
        QTimer::singleShot(0, [this, answer] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            boxTexts = QStringList{box->windowTitle(), box->text(), box->button(QMessageBox::Ok)->text()};
            boxButtons.clear();
            for (QAbstractButton* button : box->buttons())
                if (!button->isHidden())
                    boxButtons.append(button->text());
            boxButtons.sort();
            box->button(answer)->click();
        });
    }

    StepDocument d;
    std::shared_ptr<Tirvane::Testing::ClickingPaintTool> registry =
        std::make_shared<Tirvane::Testing::ClickingPaintTool>();
    EraseBackgroundToolsWidget panel;
    QStringList boxTexts;
    // The sorted texts of the buttons the box shows.
    QStringList boxButtons;
};

TEST_F(EraseBackgroundStepsTest, TheStepsFollowTheUserAndTheDocument)
{
    d.MarkObject();
    Open();
    EXPECT_EQ(Page(), 0);
    EXPECT_FALSE(Ui().backButton->isVisible()) << "page 0 has no back button";
    EXPECT_TRUE(Ui().adjustEdgesBtn->isEnabled());
    EXPECT_TRUE(Ui().resetSelectionButton->isEnabled());

    // 0 -> 1: a snapshot of the selection, edge mode, the step-1 event once.
    Ui().adjustEdgesBtn->click();
    Settle();
    EXPECT_EQ(Page(), 1);
    EXPECT_EQ(Ui().captionLabel->text(), QStringLiteral("2. Adjust edges"));
    ASSERT_NE(panel.GetSelectStepSettings(), nullptr);
    EXPECT_TRUE(panel.GetSelectStepSettings()->lasso.empty());
    EXPECT_EQ(panel.GetSelectStepSettings()->index, d.drawer->GetSelectionIndex());
    EXPECT_EQ(d.statistics.Count(Stats::NAME_BACKGROUND_RM_STEP1 + Stats::SUFFIX_APPLIED), 1);
    d.PrepareEdges();
    EXPECT_TRUE(panel.IsEdgeAdjusted());
    EXPECT_EQ(panel.GetCurrentStepMode(), EraseBackgroundToolsWidget::AdjustEdges);

    // 1 -> 2: the drag mode and the current choice (none yet: transparent) applied at once.
    const std::vector<int> photo = d.Pixel(2, 2);
    const unsigned before = d.drawer->GetStepCount();
    registry->activated.clear();
    Ui().removeBackgroundBtn->click();
    SettleUntil([&] { return Page() == 2 && d.Pixel(2, 2)[3] == 0; });
    EXPECT_EQ(Page(), 2);
    EXPECT_EQ(Ui().captionLabel->text(), QStringLiteral("3. Remove background"));
    EXPECT_EQ(registry->activated, std::vector<std::string>{PaintTools::DRAG_IMAGE});
    EXPECT_EQ(d.drawer->GetStepCount(), before + 1);
    ASSERT_TRUE(d.drawer->GetSettingsCore(-1).GetBackgroundSettings());
    EXPECT_EQ(d.drawer->GetSettingsCore(-1).GetBackgroundSettings()->GetColor(),
              Proc::Color(255, 255, 255, 0));
    EXPECT_EQ(d.Pixel(2, 2)[3], 0) << "well outside the object";
    EXPECT_EQ(d.Pixel(60, 45), (std::vector<int>{220, 30, 30, 255})) << "well inside, where it was";
    EXPECT_EQ(panel.GetCurrentStepMode(), EraseBackgroundToolsWidget::RemoveBackground);
    EXPECT_EQ(d.statistics.Count(Stats::NAME_BACKGROUND_RM_STEP2 + Stats::SUFFIX_APPLIED), 1);

    // White: the package's next step (it takes the place of the transparent one); the document's colour
    // checks its button.
    Ui().toolButtonColor1->click();
    SettleUntil([&] { return d.Pixel(2, 2) == std::vector<int>{255, 255, 255, 255}; });
    EXPECT_EQ(d.drawer->GetStepCount(), before + 1);
    EXPECT_EQ(d.Pixel(2, 2), (std::vector<int>{255, 255, 255, 255}));
    EXPECT_TRUE(Ui().toolButtonColor1->isChecked());
    EXPECT_FALSE(Ui().adaptSlider->isEnabled()) << "a colour does not adapt";

    // Undo moves the panel to the edge step without applying anything again; redo back to step 3.
    d.controller->GetUndoEngine()->Undo();
    SettleUntil([&] { return Page() == 1; });
    EXPECT_EQ(Page(), 1) << "the edge step";
    ASSERT_TRUE(d.controller->GetUndoEngine()->CanRedo()) << "nothing was re-applied";
    d.controller->GetUndoEngine()->Redo();
    SettleUntil([&] { return Page() == 2; });
    EXPECT_EQ(Page(), 2);
    EXPECT_TRUE(Ui().toolButtonColor1->isChecked());

    // Reset: back to before the removal, the reset event with the step on the panel's handlers; undone,
    // the removal is back.
    Ui().resetToolButton->click();
    SettleUntil([&] { return !panel.IsBackgroundRemoved() && Page() != 2; });
    EXPECT_FALSE(panel.IsBackgroundRemoved());
    EXPECT_NE(Page(), 2);
    EXPECT_EQ(d.statistics.Count(Stats::NAME_BACKGROUND_RM + Stats::SUFFIX_RESETED), 1);
    d.controller->GetUndoEngine()->Undo();
    SettleUntil([&] { return Page() == 2 && panel.IsBackgroundRemoved(); });
    ASSERT_EQ(Page(), 2) << "the reset undone";

    // Apply: the document leaves the removal and its marks, the panel returns to step 1. The user's one
    // undo takes the whole removal back, with the steps of its edges, to the photo as it was; one redo
    // brings the result again.
    Ui().applyToolButton->click();
    SettleUntil([&] { return Page() == 0 && !panel.IsBackgroundRemoved(); });
    EXPECT_EQ(Page(), 0);
    EXPECT_FALSE(panel.IsBackgroundRemoved());
    EXPECT_FALSE(d.drawer->HasMarks({})) << "the old marks go with the apply";
    EXPECT_EQ(d.statistics.Count(Stats::NAME_BACKGROUND_RM_STEP3 + Stats::SUFFIX_APPLIED), 1);
    const std::vector<int> applied = d.Pixel(2, 2);
    d.controller->GetUndoEngine()->Undo();
    SettleUntil([&] { return Page() == 0 && d.Pixel(2, 2) == photo; });
    EXPECT_EQ(Page(), 0) << "undo takes the removal back to the selection step";
    EXPECT_FALSE(panel.IsBackgroundRemoved());
    EXPECT_NE(d.Pixel(2, 2), applied);
    EXPECT_EQ(d.Pixel(2, 2), photo) << "the photo as it was";
    d.controller->GetUndoEngine()->Redo();
    SettleUntil([&] { return Page() == 0 && d.Pixel(2, 2) == applied; });
    EXPECT_EQ(Page(), 0) << "redo brings the applied result";
    EXPECT_EQ(d.Pixel(2, 2), applied);
    EXPECT_FALSE(d.controller->GetUndoEngine()->CanRedo());
}

TEST_F(EraseBackgroundStepsTest, BackToTheFirstStepRestoresTheSelectionOnlyAfterAdjustedEdges)
{
    d.MarkObject();
    Open();
    const SP<Proc::IDataVideo> marks = d.drawer->GetSelectionMask(-1);
    Ui().adjustEdgesBtn->click();
    Settle();
    // Without adjusted edges going back restores nothing.
    unsigned steps = d.drawer->GetStepCount();
    Ui().backButton->click();
    Settle();
    EXPECT_EQ(Page(), 0);
    EXPECT_EQ(d.drawer->GetStepCount(), steps);

    Ui().adjustEdgesBtn->click();
    Settle();
    d.PrepareEdges();
    steps = d.drawer->GetStepCount();
    Ui().backButton->click();
    Settle();
    EXPECT_EQ(Page(), 0);
    EXPECT_EQ(d.drawer->GetStepCount(), steps + 1) << "one restoring step";
    d.MarkObject();

    // A snapshot with lasso outlines: they come back in order, as one undo step.
    auto snapshot = std::make_unique<EraseBackgroundToolsWidget::SelectStepSettings>();
    DovizIded::LassoInfo lasso(DovizIded::IToolsId::BackgroundRemove);
    DovizIded::LassoInfoDetails::Lasso outline;
    outline.points = {{10, 10, true}, {30, 10, true}, {30, 30, true}};
    lasso.RenderingSettings().lassos = {outline};
    snapshot->lasso = {DovizIded::ShapeInfo(lasso), DovizIded::ShapeInfo(lasso)};
    Ui().stackedWidget->setCurrentIndex(1);
    panel.SetSelectStepSettings(std::move(snapshot));
    d.PrepareEdges();
    steps = d.drawer->GetStepCount();
    ASSERT_TRUE(panel.IsEdgeAdjusted());
    Ui().backButton->click();
    SettleUntil([this] { return d.drawer->GetShapes(DovizIded::ShapeTypeLasso).size() == 2; });
    EXPECT_EQ(d.drawer->GetShapes(DovizIded::ShapeTypeLasso).size(), 2u);
    d.controller->GetUndoEngine()->Undo();
    SettleUntil([this] { return d.drawer->GetShapes(DovizIded::ShapeTypeLasso).empty(); });
    EXPECT_TRUE(d.drawer->GetShapes(DovizIded::ShapeTypeLasso).empty()) << "one undo takes them all";

    // Without a snapshot (a project stored without one) the selection stays as it is, as a step-1
    // selection.
    d.MarkObject();
    Ui().stackedWidget->setCurrentIndex(1);
    panel.SetSelectStepSettings(nullptr);
    d.PrepareEdges();
    ASSERT_TRUE(panel.IsEdgeAdjusted());
    steps = d.drawer->GetStepCount();
    Ui().backButton->click();
    Settle();
    EXPECT_EQ(Page(), 0);
    EXPECT_EQ(d.drawer->GetStepCount(), steps + 1);
    EXPECT_FALSE(panel.IsEdgeAdjusted());
    EXPECT_TRUE(d.drawer->HasMarks({}));
}

TEST_F(EraseBackgroundStepsTest, BackFromTheRemovalToTheFirstStepGivesTheMarksAndThePictureBack)
{
    d.MarkObject();
    Open();
    const std::vector<std::uint8_t> marks = d.MaskBytes();
    const QImage original = d.Picture();
    ASSERT_FALSE(marks.empty());

    ToStepThreeFromTheMarks();
    ASSERT_EQ(Page(), 2);
    ASSERT_TRUE(panel.IsBackgroundRemoved());

    // Back to the edges, then, without painting there, back to the marks.
    Ui().backButton->click();
    Settle();
    EXPECT_EQ(Page(), 1);
    EXPECT_FALSE(panel.IsBackgroundRemoved());
    Ui().backButton->click();
    Settle();
    EXPECT_EQ(Page(), 0);
    EXPECT_EQ(panel.GetCurrentStepMode(), EraseBackgroundToolsWidget::Select);
    EXPECT_FALSE(panel.IsEdgeAdjusted());
    EXPECT_TRUE(d.MaskBytes() == marks) << "the marks made in the first step";
    EXPECT_TRUE(Ui().adjustEdgesBtn->isEnabled());
    EXPECT_TRUE(d.Picture() == original) << "the picture as it was";

    // The marks lead on again.
    Ui().adjustEdgesBtn->click();
    Settle();
    EXPECT_EQ(Page(), 1);
}

TEST_F(EraseBackgroundStepsTest, OnlyARealEmptySegmentationResultSaysNothingWasFound)
{
    int boxes = 0;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&boxes, this] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            ++boxes;
            boxTexts = QStringList{box->windowTitle(), box->text(), box->buttons().front()->text()};
            box->buttons().front()->click();
        }
    });
    closer.start(10);

    // The panel's own re-sync of a new document is no result.
    panel.SetAutoSegmentationPending(true);
    Open();
    EXPECT_EQ(boxes, 0);

    d.MarkObject();
    Settle();
    panel.SetAutoSegmentationPending(true);
    d.drawer->ApplyEffectsSettings();
    // The box comes with the frame of the result: once it has been answered, no second one follows.
    SettleUntil([&boxes] { return boxes > 0; });
    Settle();
    EXPECT_EQ(boxes, 1);
    EXPECT_EQ(boxTexts, (QStringList{"Attention", "AutoSegmentation did not find objects.", "Ok"}));
    EXPECT_FALSE(panel.IsAutoSegmentationPending());
    EXPECT_TRUE(d.drawer->HasMarks({})) << "the selection is kept";
    d.drawer->ApplyEffectsSettings();
    Settle();
    EXPECT_EQ(boxes, 1) << "a second frame shows nothing";
}

TEST_F(EraseBackgroundStepsTest, LeavingTheToolAsksBeforeWorkIsLost)
{
    Open();
    RequestResponse nothing;
    panel.OnRequestToolChange(nothing);
    EXPECT_TRUE(nothing.accepted) << "nothing painted, no lasso: no question";

    d.MarkObject();
    Settle();
    struct Case
    {
        int reason;
        const char* text;
    };
    for (const Case& c : {Case{0, "Leaving the tab leads to loss of selection."},
                          Case{2, "Pasting the image leads to loss of selection."}}) {
        RequestResponse response;
        response.reason = c.reason;
        AnswerNextBox(QMessageBox::Cancel);
        panel.OnRequestToolChange(response);
        EXPECT_EQ(boxTexts, (QStringList{"Attention", c.text, "Continue"}));
        EXPECT_EQ(boxButtons, (QStringList{"Cancel", "Continue"})) << "each button once";
        EXPECT_FALSE(response.accepted) << "Cancel vetoes";
        EXPECT_TRUE(d.drawer->HasMarks({})) << "and keeps the selection";
    }

    panel.SetWorkspaceController({});
    d.statistics.events.clear();
    ToStepThree();
    ASSERT_EQ(Page(), 2);
    for (const Case& c : {Case{0, "Leaving the tab will discard all changes."},
                          Case{2, "Pasting the image will discard all changes."}}) {
        RequestResponse response;
        response.reason = c.reason;
        AnswerNextBox(QMessageBox::Cancel);
        panel.OnRequestToolChange(response);
        EXPECT_EQ(boxTexts, (QStringList{"Attention", c.text, "Continue"}));
        EXPECT_FALSE(response.accepted);
        EXPECT_TRUE(panel.IsBackgroundRemoved());
    }
    RequestResponse leave;
    AnswerNextBox(QMessageBox::Ok);
    panel.OnRequestToolChange(leave);
    Settle();
    EXPECT_TRUE(leave.accepted);
    EXPECT_FALSE(panel.IsBackgroundRemoved());
    EXPECT_EQ(Page(), 0);
    EXPECT_EQ(d.statistics.Count(Stats::NAME_BACKGROUND_RM + Stats::SUFFIX_RESETED), 1);

    // Without a document the change is allowed.
    panel.SetWorkspaceController({});
    RequestResponse none;
    panel.OnRequestToolChange(none);
    EXPECT_TRUE(none.accepted);
}

TEST_F(EraseBackgroundStepsTest, BackgroundChoicesAndTheirErrors)
{
    ToStepThree();
    ASSERT_EQ(Page(), 2);
    ThrowProbe probe;

    // A picture that cannot be read: one THROW naming only the file; the document is unchanged.
    const unsigned steps = d.drawer->GetStepCount();
    const QString broken = d.folder.filePath(QStringLiteral("broken.jpg"));
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a picture");
    file.close();
    panel.OnBackgroundFileChanged(broken, ImageLibraryWidget::Library);
    ASSERT_EQ(probe.events.size(), 1u);
    EXPECT_EQ(probe.events[0].eventName, Stats::NAME_FILE_OPEN_ERROR);
    EXPECT_EQ(probe.events[0].params,
              (std::map<std::string, std::string>{{Stats::KEY_FILE_NAME, broken.toStdString()}}));
    EXPECT_EQ(d.drawer->GetStepCount(), steps);
    panel.OnBackgroundFileChanged(QString(), ImageLibraryWidget::File);
    EXPECT_EQ(probe.events.size(), 1u) << "an empty pick does nothing";

    // A picture picked twice applies twice; its preview shows on the image button.
    FrameCounter counter;
    d.controller->RegisterDrawerEventHandler(&counter);
    const QString green = d.folder.filePath(QStringLiteral("green.png"));
    QImage picture(300, 200, QImage::Format_ARGB32);
    picture.fill(qRgb(0, 200, 0));
    ASSERT_TRUE(picture.save(green));
    panel.OnBackgroundFileChanged(green, ImageLibraryWidget::Library);
    Settle();
    panel.OnBackgroundFileChanged(green, ImageLibraryWidget::Library);
    Settle();
    EXPECT_EQ(counter.frames, 2);
    EXPECT_EQ(d.Pixel(2, 2), (std::vector<int>{0, 200, 0, 255}));
    EXPECT_TRUE(Ui().toolButtonImage->isVisible());
    EXPECT_TRUE(Ui().toolButtonImage->isChecked());
    EXPECT_TRUE(Ui().adaptSlider->isEnabled()) << "an image background adapts";
    // The preview button while that picture is the background does nothing.
    Ui().toolButtonImage->click();
    Settle();
    EXPECT_EQ(counter.frames, 2);
    EXPECT_EQ(probe.events.size(), 1u);

    // The picker's colour over the image replaces it.
    emit Ui().colorPicker->toggledColorButton(true);
    Settle();
    EXPECT_EQ(counter.frames, 3);
    EXPECT_EQ(d.drawer->GetSettingsCore(-1).GetBackgroundSettings()->GetImagePath(), "");
    EXPECT_EQ(d.drawer->GetSettingsCore(-1).GetBackgroundSettings()->GetColor(),
              Proc::Color(0xB3, 0x8D, 0xF7));
    EXPECT_FALSE(Ui().adaptSlider->isEnabled());
    d.controller->UnregisterDrawerEventHandler(&counter);
}

// Colours picked one after another before the document's frame for the first comes back: each one is
// applied, the last one is the document's background and its button stays checked.
TEST_F(EraseBackgroundStepsTest, ColoursPickedBeforeTheFrameComesBackAreEachApplied)
{
    ToStepThree();
    ASSERT_EQ(Page(), 2);
    ASSERT_EQ(d.drawer->GetSettingsCore(-1).GetBackgroundSettings()->GetColor(),
              Proc::Color(255, 255, 255, 0));
    struct Case
    {
        std::vector<QAbstractButton*> clicks;
        Proc::Color background;
        std::vector<int> corner;
    };
    const Case cases[] = {
        {{Ui().toolButtonColor1, Ui().toolButtonTransparent}, Proc::Color(255, 255, 255, 0), {}},
        {{Ui().toolButtonColor3, Ui().toolButtonColor1, Ui().toolButtonTransparent},
         Proc::Color(255, 255, 255, 0),
         {}},
        {{Ui().toolButtonColor1, Ui().toolButtonColor3, Ui().toolButtonColor1},
         Proc::Color(255, 255, 255, 255),
         {255, 255, 255, 255}},
    };
    for (size_t index = 0; index < std::size(cases); ++index) {
        const Case& c = cases[index];
        for (QAbstractButton* button : c.clicks)
            button->click();
        Settle();
        EXPECT_EQ(d.drawer->GetSettingsCore(-1).GetBackgroundSettings()->GetColor(), c.background) << index;
        EXPECT_TRUE(c.clicks.back()->isChecked()) << index;
        if (c.corner.empty())
            EXPECT_EQ(d.Pixel(2, 2)[3], 0) << index;
        else
            EXPECT_EQ(d.Pixel(2, 2), c.corner) << index;
    }
}

TEST_F(EraseBackgroundStepsTest, AnEdgeSliderDragIsOneStepThatKeepsTheBackground)
{
    ToStepThree();
    Ui().toolButtonColor3->click();
    Settle();
    const unsigned steps = d.drawer->GetStepCount();
    const std::vector<DovizIded::ShapeInfo> objects = d.drawer->GetShapes(DovizIded::ShapeTypeForeground);
    ASSERT_EQ(objects.size(), 1u);
    const double x = objects[0]->position.x;

    Ui().morphSlider->SetValue(-2);
    panel.OnEffectProcess(-2);
    Ui().morphSlider->SetValue(-3);
    panel.OnEffectProcess(-3);
    panel.OnEffectStop();
    panel.OnEffectStop();
    Settle();
    EXPECT_EQ(d.drawer->GetStepCount(), steps + 1) << "one step for the drag";
    EXPECT_EQ(d.drawer->GetSettingsCore(-1).GetBackgroundSettings()->GetColor(), Proc::Color(0, 0, 0, 255));
    const std::vector<DovizIded::ShapeInfo> moved = d.drawer->GetShapes(DovizIded::ShapeTypeForeground);
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_DOUBLE_EQ(moved[0]->position.x, x);
    EXPECT_EQ(moved[0]->ToForegroundInfo().RenderingSettings().edgeShift, -3);
    EXPECT_EQ(Page(), 2);
    EXPECT_EQ(Ui().morphSlider->GetValue(), -3);
}

TEST_F(EraseBackgroundStepsTest, SavingAppliesAPendingRemovalAndANewDocumentStartsOver)
{
    ToStepThree();
    ASSERT_TRUE(panel.IsBackgroundRemoved());
    panel.OnSaveFileBefore();
    SettleUntil([this] { return !panel.IsBackgroundRemoved() && Page() == 0; });
    EXPECT_FALSE(panel.IsBackgroundRemoved());
    EXPECT_EQ(Page(), 0);

    Ui().stackedWidget->setCurrentIndex(2);
    const unsigned steps = d.drawer->GetStepCount();
    panel.OnPushWorkspaceController();
    EXPECT_EQ(Page(), 0);
    EXPECT_EQ(d.drawer->GetStepCount(), steps) << "no side effects";
    EXPECT_EQ(panel.SelectionType(), 0);
    panel.SetAutoSegmentationPending(true);
    EXPECT_EQ(panel.SelectionType(), -2);
    panel.SetAutoSegmentationPending(false);
}

}  // namespace
}  // namespace TirvaneBackgroundRemove
}  // namespace Tirvane
}  // namespace Zelbor

#include "EraseBackgroundStepsTest.moc"
