// The magic wand over a recording drawer: a right click only reports whether it lies inside the selection,
// a left click starts the painter's run, and its cursor and tip.
#include "AdjustTestSupport.h"
#include "BusProbe.h"
#include "DrawingToolsTestSupport.h"

#include <TirvaneAdjust/DrawingTool/DrawingToolWand.h>

#include <ImageQt/Images/ImageUtils.h>

#include <gtest/gtest.h>

#include <QImage>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneAdjust {
namespace {

using namespace Testing;
using Calls = std::vector<std::string>;

// A selection mask of the view stage's scene whose left half is selected.
SP<Proc::IDataVideo> LeftHalfMask()
{
    // The selected columns are 0 to 99 and hold grey level 1, the rest 0. So x = 20 lies inside
    // the selection and x = 150 outside it, though still within the picture.
    QImage mask(200, 150, QImage::Format_Grayscale8);
    // QImage does not clear its memory, so without the fill the right half would hold undefined
    // values.
    mask.fill(0);
    for (int y = 0; y < mask.height(); ++y)
        for (int x = 0; x < mask.width() / 2; ++x)
            mask.setPixel(x, y, qRgb(1, 1, 1));
    return Util::ImageUtils::ImageToFrame(mask);
}

// The tool is built in the constructor's body, after the runtime has started and the bus probe
// exists, and is destroyed before both the drawer and the probe.
struct WandStage : ViewStage
{
    WandStage() : drawer(new AdjustDrawer())
    {
        StartRuntime();
        tool = SP<DrawingToolWand>(new DrawingToolWand(view, drawer));
    }
    bool Press(const QPointF& at, Qt::MouseButton button)
    {
        // The pressed button is passed twice, as the cause of the event and as the one held, as Qt
        // does for a press.
        QMouseEvent event = Mouse(QEvent::MouseButtonPress, At(at), button, button);
        return tool->HandleMousePressEvent(&event);
    }

    BusProbe panel;
    SP<AdjustDrawer> drawer;
    SP<DrawingToolWand> tool;
};

// Inside the selection the report is 2, and 0 in the other cases. At x = -30 the click lies left
// of the mask, where there is no pixel to look up, and without a mask there is nothing to look in;
// both count as outside.
TEST(DrawingToolWandTest, ARightClickReportsWhetherItLiesInsideTheSelectionAndNeverPaints)
{
    const struct
    {
        const char* name;
        bool withMask;
        QPointF at;
        int reported;
    } cases[] = {
        {"inside the selection", true, {20, 20}, 2},
        {"outside the selection", true, {150, 20}, 0},
        {"outside the image", true, {-30, 20}, 0},
        {"without a selection", false, {20, 20}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WandStage stage;
        if (c.withMask)
            stage.drawer->mask = LeftHalfMask();
        stage.Press(c.at, Qt::RightButton);
        // The comparison with a one-element list also checks that a click reports exactly once.
        EXPECT_EQ(stage.panel.clickedInside, std::vector<int>{c.reported});
        EXPECT_EQ(stage.drawer->calls, Calls{});
        EXPECT_FALSE(stage.tool->IsPainting());
    }
}

TEST(DrawingToolWandTest, ALeftClickStartsTheRunAtTheClickedPoint)
{
    WandStage stage;
    // The point (30,40) lies in the selected half, so the empty report list below shows that the
    // left button, not the position, keeps the click from being reported.
    stage.drawer->mask = LeftHalfMask();
    EXPECT_TRUE(stage.Press(QPointF(30, 40), Qt::LeftButton));
    EXPECT_EQ(stage.drawer->calls, Calls{"PaintStart(30,40)"});
    EXPECT_TRUE(stage.panel.clickedInside.empty());
    QMouseEvent release = Mouse(QEvent::MouseButtonRelease, stage.At(QPointF(30, 40)), Qt::LeftButton);
    EXPECT_TRUE(stage.tool->HandleMouseReleaseEvent(&release));
    // Looks at the last call alone, so other calls recorded between the start and the stop do not
    // matter here.
    EXPECT_EQ(stage.drawer->calls.back(), "PaintStop(30,40,false)");
}

TEST(DrawingToolWandTest, CursorAndTip)
{
    WandStage stage;
    stage.tool->updateCursor();
    // Pixmaps have no comparison of their own, so both are turned into images first.
    EXPECT_EQ(stage.view.viewport()->cursor().pixmap().toImage(),
              stage.tool->GetCursorImage(1.0, IDrawingTool::CursorPlus).toImage());
    EXPECT_EQ(stage.tool->GetDescription(),
              QStringLiteral("The Magic Wand tool allows you to select areas of similar colors with a single "
                             "click. Use tolerance to control the range of colors selected with one click."));
    EXPECT_EQ(stage.tool->GetSettingsName(), "DrawingToolWandToolTip");
    // The tool is first narrowed to its drawing tool interface and then cast across, the way code
    // that holds just that interface would find the tip provider.
    EXPECT_NE(dynamic_cast<IToolTipProvider*>(static_cast<IDrawingTool*>(stage.tool.get())), nullptr);
}

}  // namespace
}  // namespace TirvaneAdjust
}  // namespace Tirvane
}  // namespace Zelbor
