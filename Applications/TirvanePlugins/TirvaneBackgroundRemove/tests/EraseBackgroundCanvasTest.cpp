// What the document's canvas shows while the user walks the background-removal steps over a real
// document: once the background is removed, and after Apply, the canvas shows the document's frame as it
// is (the removal result), not the step-1 marks with the rest of the picture greyed.
#include <TirvaneBackgroundRemove/UI/EraseBackgroundToolsWidget.h>

#include "../src/UI/Ui_EraseBackgroundToolsWidget.h"
#include "BackgroundRemoveTestSupport.h"
#include "PanelTestSupport.h"

#include <TirvaneUtil/UI/CanvasItem.h>

#include <EditCore/Drawer/IDovizIdedDrawer.h>
#include <EditCore/Painters/SettingsPainterSelSmoothRemoveBackgroundSelect.h>

#include <ImageQt/Images/ImageUtils.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <memory>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneBackgroundRemove {
namespace {

using namespace Testing;
using DovizIded::IDovizIdedBrush;

constexpr int MAX = DovizIded::PainterConstants::MAX_POS;

class EraseBackgroundCanvasTest : public ::testing::Test
{
protected:
    EraseBackgroundCanvasTest() : panel(registry)
    {
        panel.resize(400, 700);
        panel.show();
    }
    ~EraseBackgroundCanvasTest() override { panel.SetWorkspaceController({}); }

    Ui_EraseBackgroundToolsWidget& Ui() { return panel.Ui(); }
    // Object marks in the middle, background marks round the rim, the rest unmarked, as the tool's brushes
    // leave them; then the panel opens the document.
    void MarkAndOpen()
    {
        ApplyMarks(*stage.drawer, [](int x, int y) -> std::uint8_t {
            if (x >= 50 && x < 70 && y >= 35 && y < 55)
                return IDovizIdedBrush::INDEX_SELECT_FOREGROUND;
            if (x < 8 || y < 8 || x >= 112 || y >= 82)
                return IDovizIdedBrush::INDEX_SELECT_BACKGROUND;
            return 0;
        });
        panel.SetWorkspaceController(stage.controller);
        Settle();
    }
    // What an edge brush does when it is chosen: the selection is prepared for edge refinement.
    void PrepareEdges()
    {
        SP<DovizIded::ISettingsPainter> painter =
            DovizIded::SettingsPainterSelSmoothRemoveBackgroundSelect::Create();
        painter->SetCurrentTool(DovizIded::IToolsId::BackgroundRemove);
        stage.drawer->SetSettingsPainter(painter, nullptr);
        stage.drawer->PaintStart(MAX, MAX);
        stage.drawer->PaintStop(MAX, MAX, true);
    }
    // The canvas shows the document's current frame, pixel for pixel.
    ::testing::AssertionResult CanvasShowsTheDocument()
    {
        const QImage shown = Util::ImageUtils::FrameToImage(stage.canvas->GetCurrentFrame());
        const QImage document = Util::ImageUtils::FrameToImage(stage.drawer->GetVideo());
        if (shown.isNull() || shown != document)
            return ::testing::AssertionFailure() << "the canvas shows another picture than the document's";
        return ::testing::AssertionSuccess();
    }

    DocumentStage stage;
    std::shared_ptr<ClickingPaintTool> registry = std::make_shared<ClickingPaintTool>();
    EraseBackgroundToolsWidget panel;
};

TEST_F(EraseBackgroundCanvasTest, StepThreeAndApplyShowTheDocumentsFrameWithoutTheMarks)
{
    MarkAndOpen();
    Ui().adjustEdgesBtn->click();
    Settle();
    PrepareEdges();
    Ui().removeBackgroundBtn->click();
    SettleUntil([this] { return Ui().stackedWidget->currentIndex() == 2 && CanvasShowsTheDocument(); });
    ASSERT_EQ(Ui().stackedWidget->currentIndex(), 2);
    EXPECT_TRUE(CanvasShowsTheDocument()) << "transparent background";

    // Over white the greyed, unmarked pixels would show beside white background marks.
    Ui().toolButtonColor1->click();
    SettleUntil([this] {
        return Util::ImageUtils::FrameToImage(stage.drawer->GetVideo()).pixel(30, 30) ==
                   qRgb(255, 255, 255) &&
               CanvasShowsTheDocument();
    });
    ASSERT_EQ(Util::ImageUtils::FrameToImage(stage.drawer->GetVideo()).pixel(30, 30), qRgb(255, 255, 255));
    EXPECT_TRUE(CanvasShowsTheDocument()) << "white background";
    EXPECT_EQ(Util::ImageUtils::FrameToImage(stage.canvas->GetCurrentFrame()).pixel(30, 30),
              qRgb(255, 255, 255))
        << "an unmarked pixel of the background";

    Ui().applyToolButton->click();
    SettleUntil([this] { return Ui().stackedWidget->currentIndex() == 0 && CanvasShowsTheDocument(); });
    ASSERT_EQ(Ui().stackedWidget->currentIndex(), 0);
    EXPECT_TRUE(CanvasShowsTheDocument()) << "applied";
}

}  // namespace
}  // namespace TirvaneBackgroundRemove
}  // namespace Tirvane
}  // namespace Zelbor
