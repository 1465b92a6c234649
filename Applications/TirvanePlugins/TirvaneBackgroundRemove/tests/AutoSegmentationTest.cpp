// The "AutoSegmentation" button of the background-removal panel on a real document with a generated
// "DeepSegmentor512" model (bright pixels are the object, Testing/SegmentationTestModel.h) in the
// downloaded-libraries folder: the segmentation it starts, the selection it leaves, the message when nothing
// is found, and the panel while the result is pending.
#include <TirvaneBackgroundRemove/UI/EraseBackgroundToolsWidget.h>

#include <TirvaneUtil/Utils/AutoSegmentation.h>

#include "BackgroundRemoveTestSupport.h"
#include "PanelTestSupport.h"

#include <EditCore/Drawer/BrushConstants.h>
#include <EditCore/History/IDovizIdedUndoBase.h>
#include <EditCore/Shapes/LassoInfo.h>

#include <PathHelper/ResourcePaths.h>

#include <Testing/SegmentationTestModel.h>
#include <Testing/TemporaryAppData.h>

#include <gtest/gtest.h>

#include <QCursor>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTest>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneBackgroundRemove {
namespace {

using namespace Testing;

// A dark 120 x 90 picture, with a bright square at [40, 80) x [25, 65) when square.
QImage Picture(bool square)
{
    QImage picture(120, 90, QImage::Format_ARGB32);
    picture.fill(qRgb(20, 24, 28));
    if (square)
        for (int y = 25; y < 65; ++y)
            for (int x = 40; x < 80; ++x)
                picture.setPixel(x, y, qRgb(235, 230, 225));
    return picture;
}

class AutoSegmentationTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_appData = new Zelbor::Testing::TemporaryAppData(QCoreApplication::organizationName(),
                                                          QCoreApplication::applicationName());
    }
    static void TearDownTestSuite()
    {
        delete s_appData;
        s_appData = nullptr;
    }

    // Writes the model into the libraries folder; the reason when it cannot.
    static std::string WriteModel()
    {
        const std::string folder = RudidUtil::GetDownloadableResourcesPath(RudidUtil::Libraries);
        EXPECT_EQ(folder.rfind(s_appData->GetPath(), 0), 0u) << folder;
        return Zelbor::Testing::WriteSegmentationModel(folder);
    }
    static void RemoveModel()
    {
        QFile::remove(QString::fromStdString(RudidUtil::GetDownloadableResourcesPath(RudidUtil::Libraries) +
                                             "/DeepSegmentor512.dat"));
    }

    // A shown panel on a document of the picture, with the model written or not.
    // Lets the frame events of earlier changes reach the panel.
    static void Settle() { QTest::qWait(300); }
    void Open(bool square, bool model = true)
    {
        if (model) {
            const std::string unavailable = WriteModel();
            if (!unavailable.empty())
                GTEST_SKIP() << unavailable;
        } else {
            RemoveModel();
        }
        document = std::make_unique<StatisticsDocument>(Picture(square), &statistics);
        panel = std::make_unique<EraseBackgroundToolsWidget>(registry);
        panel->resize(400, 700);
        panel->show();
        panel->SetWorkspaceController(document->controller);
        Settle();
    }
    Ui_EraseBackgroundToolsWidget& Ui() { return panel->Ui(); }
    int MarkAt(int x, int y) const
    {
        const SP<Proc::IDataVideo> mask = document->drawer->GetSelectionMask(-1);
        return mask ? static_cast<const Proc::IDataVideo&>(*mask).GetPlane(0).GetOffsetPtr(
                          0, std::uint32_t(y))[x]
                    : -1;
    }
    // Clicks the button and waits until the panel handled the result.
    bool Segment()
    {
        Ui().autoSegmentationButton->click();
        return WaitFor([this] { return !panel->IsAutoSegmentationPending(); });
    }

    static Zelbor::Testing::TemporaryAppData* s_appData;
    FreshPreferences preferences;
    RecordingStatistics statistics;
    std::shared_ptr<ClickingPaintTool> registry = std::make_shared<ClickingPaintTool>();
    std::unique_ptr<StatisticsDocument> document;
    std::unique_ptr<EraseBackgroundToolsWidget> panel;
};

Zelbor::Testing::TemporaryAppData* AutoSegmentationTest::s_appData = nullptr;

TEST_F(AutoSegmentationTest, TheButtonHandsOverTheNeuralSegmentationOfTheLibrariesFolder)
{
    const Proc::SettingsEffectSegmentation settings = AutoSegmentation::Settings();
    EXPECT_EQ(settings.Mode, 0);
    EXPECT_EQ(std::vector<int>({settings.Value1, settings.Value2, settings.Value3, settings.MorphologySize}),
              std::vector<int>({255, 0, 255, 0}));
    EXPECT_FALSE(settings.Flag1);
    EXPECT_TRUE(settings.Flag2);
    EXPECT_EQ(settings.Parameter, RudidUtil::GetDownloadableResourcesPath(RudidUtil::Libraries));
    EXPECT_EQ(QFileInfo(QString::fromStdString(settings.Parameter)).fileName(), QStringLiteral("libraries"));
}

TEST_F(AutoSegmentationTest, ABrightSquareBecomesTheObjectAsOneStepWithoutAMessage)
{
    Open(true);
    ASSERT_TRUE(Ui().autoSegmentationButton->isEnabled());
    Ui().adjustEdgesBtn->setEnabled(false);
    const unsigned steps = document->drawer->GetStepCount();
    BoxWatcher boxes;

    ASSERT_TRUE(Segment());

    EXPECT_TRUE(boxes.seen.empty());
    EXPECT_EQ(document->drawer->GetStepCount(), steps + 1);
    for (const auto& [x, y] : std::vector<std::pair<int, int>>{{45, 30}, {60, 45}, {74, 59}})
        EXPECT_EQ(MarkAt(x, y), DovizIded::BrushConstants::INDEX_SELECT_FOREGROUND) << x << "," << y;
    for (const auto& [x, y] : std::vector<std::pair<int, int>>{{2, 2}, {30, 45}, {90, 45}, {60, 80}})
        EXPECT_EQ(MarkAt(x, y), DovizIded::BrushConstants::INDEX_SELECT_BACKGROUND) << x << "," << y;
    EXPECT_TRUE(Ui().adjustEdgesBtn->isEnabled());
    EXPECT_EQ(panel->SelectionType(), 0);
    const auto started =
        statistics.Named(DovizIded::IStatisticsEventHandler::NAME_BACKGROUND_RM_AUTO_SELECTION);
    ASSERT_EQ(started.size(), 1u);
    EXPECT_TRUE(started[0].once);
    EXPECT_TRUE(started[0].parameters.empty());

    document->controller->GetUndoEngine()->Undo();
    EXPECT_FALSE(document->drawer->HasMarks({})) << "one undo takes the selection back";
}

// The segmentation runs off the interface thread: the click returns under the busy cursor with the answer
// pending and the panel's progress moving under a button that is off, so a second click meanwhile is
// refused where the user sees it and starts nothing; the answer is the same selection as one step, and
// the button is on again, the progress gone.
TEST_F(AutoSegmentationTest, TheSegmentationRunsOffTheInterfaceThreadAsOneStep)
{
    Open(true);
    const unsigned steps = document->drawer->GetStepCount();
    EXPECT_FALSE(Ui().autoSegmentationProgress->isVisible());
    Ui().autoSegmentationButton->click();
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::BusyCursor);
    EXPECT_TRUE(panel->IsAutoSegmentationPending());
    EXPECT_TRUE(Ui().autoSegmentationProgress->isVisible());
    EXPECT_FALSE(Ui().autoSegmentationButton->isEnabled());
    // What would change the selection meanwhile is off; the brushes and their size are not.
    EXPECT_FALSE(Ui().smoothContourSlider->isEnabled());
    EXPECT_FALSE(Ui().selectionTabWidget->isTabEnabled(1));
    EXPECT_TRUE(Ui().selectionTabWidget->isTabEnabled(0));
    EXPECT_TRUE(Ui().brushWidget->isEnabled());
    EXPECT_TRUE(Ui().brushBackgroundButton->isEnabled());
    // A check of its model meanwhile does not turn it on.
    Ui().autoSegmentationButton->HandleStatus({DownloadInfo::Done, 0});
    EXPECT_FALSE(Ui().autoSegmentationButton->isEnabled());
    Ui().autoSegmentationButton->click();
    panel->OnAutoSegmentationClicked();
    ASSERT_TRUE(WaitFor([this] { return !panel->IsAutoSegmentationPending(); }));
    ASSERT_TRUE(WaitFor([] { return QApplication::overrideCursor() == nullptr; }));
    Settle();
    EXPECT_FALSE(Ui().autoSegmentationProgress->isVisible());
    EXPECT_TRUE(Ui().autoSegmentationButton->isEnabled());
    EXPECT_TRUE(Ui().smoothContourSlider->isEnabled());
    EXPECT_TRUE(Ui().selectionTabWidget->isTabEnabled(1));
    EXPECT_EQ(document->drawer->GetStepCount(), steps + 1);
    EXPECT_EQ(MarkAt(60, 45), DovizIded::BrushConstants::INDEX_SELECT_FOREGROUND);
    EXPECT_EQ(MarkAt(2, 2), DovizIded::BrushConstants::INDEX_SELECT_BACKGROUND);
    EXPECT_EQ(statistics.Named(DovizIded::IStatisticsEventHandler::NAME_BACKGROUND_RM_AUTO_SELECTION).size(),
              1u);
}

TEST_F(AutoSegmentationTest, NothingFoundSaysSoOnceAndKeepsTheSelection)
{
    Open(false);
    ApplyMarks(*document->drawer, [](int x, int) -> std::uint8_t {
        return x < 5 ? DovizIded::BrushConstants::INDEX_SELECT_FOREGROUND : 0;
    });
    Settle();
    const unsigned steps = document->drawer->GetStepCount();
    BoxWatcher boxes;

    ASSERT_TRUE(Segment());

    // The answer's box comes after the segmentation's end; a second would come soon after it.
    ASSERT_TRUE(WaitFor([&boxes] { return !boxes.seen.empty(); }));
    Settle();
    ASSERT_EQ(boxes.seen.size(), 1u);
    EXPECT_EQ(boxes.seen[0], (QStringList{"Attention", "AutoSegmentation did not find objects.", "Ok"}));
    EXPECT_EQ(document->drawer->GetStepCount(), steps);
    EXPECT_EQ(MarkAt(2, 10), DovizIded::BrushConstants::INDEX_SELECT_FOREGROUND);
    EXPECT_EQ(MarkAt(50, 10), 0);

    // A later new-step frame is no answer any more.
    DovizIded::IDrawerEventHandler::DrawerEventFrame again;
    again.kind = DovizIded::IDrawerEventHandler::FrameNewStep;
    panel->HandleFrame(again);
    QApplication::processEvents();
    EXPECT_EQ(boxes.seen.size(), 1u);
}

// A search that fails (a damaged model) reports its error and gives no answer: once its work has ended
// nothing is pending, and a later new-step frame is not taken for "nothing found".
TEST_F(AutoSegmentationTest, ASearchThatFailsLeavesNoAnswerPending)
{
    Open(true);
    QFile model(QString::fromStdString(RudidUtil::GetDownloadableResourcesPath(RudidUtil::Libraries) +
                                       "/DeepSegmentor512.dat"));
    ASSERT_TRUE(model.open(QIODevice::WriteOnly | QIODevice::Truncate));
    model.write("not a model");
    model.close();
    const unsigned steps = document->drawer->GetStepCount();
    BoxWatcher boxes;

    ASSERT_TRUE(Segment()) << "still pending after its work ended";
    ASSERT_TRUE(WaitFor([] { return QApplication::overrideCursor() == nullptr; }));
    DovizIded::IDrawerEventHandler::DrawerEventFrame later;
    later.kind = DovizIded::IDrawerEventHandler::FrameNewStep;
    panel->HandleFrame(later);
    Settle();
    EXPECT_TRUE(boxes.seen.empty());
    EXPECT_EQ(document->drawer->GetStepCount(), steps);
    EXPECT_TRUE(Ui().autoSegmentationButton->isEnabled());
}

// The panel's own made-up frame event of a new document is kind 0 too; it is never taken as "nothing
// found".
TEST_F(AutoSegmentationTest, TheMadeUpFrameOfANewDocumentIsNoAnswer)
{
    Open(false);
    BoxWatcher boxes;
    StatisticsDocument second(Picture(false), &statistics);
    panel->SetAutoSegmentationPending(true);
    panel->SetWorkspaceController(second.controller);
    EXPECT_FALSE(panel->IsAutoSegmentationPending()) << "a segmentation belongs to its document";
    panel->SetAutoSegmentationPending(true);
    Settle();
    EXPECT_TRUE(boxes.seen.empty());
}

TEST_F(AutoSegmentationTest, WhilePendingTheSelectionTypeIsMinusTwoAndResetDoesNothing)
{
    Open(true);
    ApplyMarks(*document->drawer, [](int x, int) -> std::uint8_t {
        return x < 5 ? DovizIded::BrushConstants::INDEX_SELECT_FOREGROUND : 0;
    });
    Settle();
    panel->SetAutoSegmentationPending(true);
    EXPECT_EQ(panel->SelectionType(), -2);
    const unsigned steps = document->drawer->GetStepCount();
    panel->OnResetSelectionButtonClicked();
    EXPECT_EQ(document->drawer->GetStepCount(), steps);
    EXPECT_EQ(MarkAt(2, 10), DovizIded::BrushConstants::INDEX_SELECT_FOREGROUND);
    panel->SetAutoSegmentationPending(false);
    EXPECT_EQ(panel->SelectionType(), 0);
}

// A lasso change of the tool brings the panel back to its selection step, unless a segmentation is
// pending: its answer decides the selection then.
TEST_F(AutoSegmentationTest, WhilePendingLassoChangesAreIgnored)
{
    Open(true);
    DovizIded::LassoInfo lasso(DovizIded::IToolsId::BackgroundRemove);
    DovizIded::LassoInfoDetails::Lasso outline;
    outline.points = {{10, 10, true}, {30, 10, true}, {30, 30, true}};
    lasso.RenderingSettings().lassos = {outline};
    using Handler = DovizIded::IDrawerEventHandler;
    QSignalSpy contours(panel.get(), &EraseBackgroundToolsWidget::updateContours);
    for (const bool pending : {true, false}) {
        for (const std::int32_t kind : {Handler::ShapeAdded, Handler::ShapeChanged, Handler::ShapeRemoved}) {
            Handler::DrawerEventShapeItem event;
            event.shapeInfo = DovizIded::ShapeInfo(lasso);
            event.changeKind = kind;
            panel->SetAutoSegmentationPending(pending);
            contours.clear();
            panel->HandleChangeShapeItem(event);
            QApplication::processEvents();
            EXPECT_EQ(contours.count(), pending ? 0 : 1) << "pending " << pending << ", change " << kind;
            EXPECT_EQ(panel->IsAutoSegmentationPending(), pending);
        }
    }
    panel->SetAutoSegmentationPending(false);
}

TEST_F(AutoSegmentationTest, WithoutTheModelTheButtonIsDisabledAndSegmentsNothing)
{
    Open(true, false);
    EXPECT_FALSE(Ui().autoSegmentationButton->isEnabled());
    const unsigned steps = document->drawer->GetStepCount();
    Ui().autoSegmentationButton->click();
    QApplication::processEvents();
    EXPECT_FALSE(panel->IsAutoSegmentationPending());
    EXPECT_EQ(document->drawer->GetStepCount(), steps);
    EXPECT_TRUE(
        statistics.Named(DovizIded::IStatisticsEventHandler::NAME_BACKGROUND_RM_AUTO_SELECTION).empty());
}

}  // namespace
}  // namespace TirvaneBackgroundRemove
}  // namespace Tirvane
}  // namespace Zelbor
