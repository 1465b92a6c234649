// The tools on a real document and scene: a selection-brush stroke previewed by patches until its frame,
// a freehand lasso that selects a square, the right click on that selection, and a slider gesture that
// previews on the canvas and ends as one step, then a clear of the selection as one step.
#include "BusProbe.h"
#include "DrawingToolsTestSupport.h"

#include <TirvaneDrawingTools/DrawingTools/DrawingToolBaseBrush.h>
#include <TirvaneDrawingTools/DrawingTools/DrawingToolBaseBrushEffect.h>
#include <TirvaneDrawingTools/DrawingTools/DrawingToolBaseLasso.h>
#include <TirvaneDrawingTools/DrawingTools/DrawingToolLassoPolygonImplT.h>
#include <TirvaneDrawingTools/SceneItems/Patch/PatchItemBase.h>
#include <TirvaneDrawingTools/SceneItems/PixmapItem.h>

#include <EditCore/Effects/VibranceSettings.h>
#include <EditCore/Painters/SettingsBrush.h>
#include <EditCore/Painters/SettingsPainterOneInputEffectStub.h>
#include <EditCore/Painters/SettingsPainterSelBrush.h>
#include <EditCore/Painters/SettingsPainterSelLasso.h>

#include <PictureParams/ImplRudidNames.h>

#include <MediaCore/Frames/IFactoryDataVideo.h>
#include <MediaCore/PixelFormats/PixFmtDescription.h>
#include <MediaRuntime/Runtime/CoreManager.h>

#include <cstring>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneDrawingTools {
namespace {

using namespace Testing;

class SelectionBrush : public DrawingToolBaseBrush
{
public:
    using DrawingToolBaseBrush::DrawingToolBaseBrush;
    void updateCursor() override {}
};

class AdjustBrush : public DrawingToolBaseBrushEffect
{
public:
    AdjustBrush(QGraphicsView& view, const SP<DovizIded::IDovizIdedDrawer>& drawer)
        : DrawingToolBaseBrushEffect(view, drawer, "DocumentAdjustBrush")
    {
    }
    void updateCursor() override {}
};

using Lasso = DrawingToolLassoPolygonImplT<DrawingToolBaseLasso>;

// Registers a tool with the document's drawer events for its life in the test.
template <class Tool>
struct Listening
{
    Listening(DocumentStage& stage, const SP<Tool>& tool) : stage(stage), tool(tool)
    {
        stage.controller->RegisterDrawerEventHandler(tool.get());
    }
    // The destructor's body runs before the members are released, so the tool is still alive when
    // it is unregistered. The stage is held by reference and must outlive this object, which
    // should not be copied, as each copy would unregister the tool again.
    ~Listening() { stage.controller->UnregisterDrawerEventHandler(tool.get()); }
    DocumentStage& stage;
    SP<Tool> tool;
};

std::uint8_t MaskAt(const SP<Proc::IDataVideo>& mask, int x, int y)
{
    const SP<const Proc::IDataVideo> frame = mask;
    return *frame->GetPlane(0).GetOffsetPtr(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y));
}

SP<DovizIded::SettingsBrush> Brush(std::uint32_t size)
{
    SP<DovizIded::SettingsBrush> brush(new DovizIded::SettingsBrush());
    brush->SetSize(size);
    brush->SetTargetIndex(DovizIded::SettingsBrush::PLAIN_SELECTION);
    return brush;
}

// Follows one stroke from press to release: patches stand in for the result while the stroke is
// drawn, and they go once the document has caught up. The selection mask is read after that.
TEST(DocumentDrawingTest, ASelectionBrushStrokeShowsPatchesUntilItsFrame)
{
    DocumentStage stage;
    stage.drawer->SetBrush(Brush(10));
    stage.drawer->SetSettingsPainter(DovizIded::SettingsPainterSelBrush::Create(), nullptr);
    Listening<SelectionBrush> brush(stage, SP<SelectionBrush>(new SelectionBrush(stage.view, stage.drawer)));
    QMouseEvent press =
        Mouse(QEvent::MouseButtonPress, stage.At(QPointF(20, 20)), Qt::LeftButton, Qt::LeftButton);
    ASSERT_TRUE(brush.tool->HandleMousePressEvent(&press));
    QMouseEvent move = Mouse(QEvent::MouseMove, stage.At(QPointF(40, 25)), Qt::NoButton, Qt::LeftButton);
    brush.tool->HandleMouseMoveEvent(&move);
    // Kept as a reference, because the wait after the release watches this same list become empty.
    const PatchList& patches = brush.tool->GetPatchList();
    ASSERT_GE(patches.GetItemCount(), 1u);
    for (const auto& patch : patches.GetItems()) {
        auto* item = dynamic_cast<PixmapItem*>(patch->GetItem());
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->scene(), &stage.scene);
        EXPECT_FALSE(item->pixmap().isNull());
        // Every patch lies at its bounds around the stroke.
        const QRectF at(item->pos(), QSizeF(item->pixmap().size()));
        // The stroke runs from (20,20) to (40,25), and the allowed area adds 15 on each side: x
        // from 5 to 55 and y from 5 to 40. That leaves room beyond the brush size of 10.
        EXPECT_TRUE(QRectF(5, 5, 50, 35).contains(at)) << at.x() << "," << at.y();
    }
    QMouseEvent release =
        Mouse(QEvent::MouseButtonRelease, stage.At(QPointF(40, 25)), Qt::LeftButton, Qt::NoButton);
    brush.tool->HandleMouseReleaseEvent(&release);
    // The patches need not be gone when the release returns, so their end is waited for.
    EXPECT_TRUE(WaitFor([&] { return patches.GetItemCount() == 0; }));
    const SP<Proc::IDataVideo> mask = stage.drawer->GetSelectionMask(-1);
    ASSERT_TRUE(mask);
    // The stroke passes x = 30 at y = 22.5, so this pixel lies in its middle, while (100,80) is
    // far from it.
    EXPECT_NE(MaskAt(mask, 30, 22), 0);
    EXPECT_EQ(MaskAt(mask, 100, 80), 0);
}

TEST(DocumentDrawingTest, AFreehandLassoSelectsTheSquareItCircles)
{
    DocumentStage stage;
    stage.drawer->SetSettingsPainter(DovizIded::SettingsPainterSelLasso::Create(), nullptr);
    BusProbe window;
    SP<Lasso> lasso(new Lasso(stage.view, stage.drawer));
    QMouseEvent press =
        Mouse(QEvent::MouseButtonPress, stage.At(QPointF(30, 30)), Qt::LeftButton, Qt::LeftButton);
    lasso->HandleMousePressEvent(&press);
    // After the single press the moves carry no held button, and no release or second click
    // follows. The path ends at (30,40), 10 away from where it began, and the tool has to be idle
    // then, so the moves alone must have closed the outline.
    for (const QPointF& p : {QPointF(55, 30), QPointF(80, 30), QPointF(80, 50), QPointF(80, 70),
                             QPointF(55, 70), QPointF(30, 70), QPointF(30, 50), QPointF(30, 40)}) {
        QMouseEvent move = Mouse(QEvent::MouseMove, stage.At(p), Qt::NoButton, Qt::NoButton);
        lasso->HandleMouseMoveEvent(&move);
    }
    ASSERT_TRUE(lasso->IsIdle());
    const SP<Proc::IDataVideo> mask = stage.drawer->GetSelectionMask(-1);
    ASSERT_TRUE(mask);
    // The circled square spans x from 30 to 80 and y from 30 to 70. The second point is 5 inside
    // its lower left corner, so a selection that cuts corners would show; (55,80) is 10 below the
    // lower edge.
    EXPECT_NE(MaskAt(mask, 55, 50), 0);
    EXPECT_NE(MaskAt(mask, 35, 65), 0);
    EXPECT_EQ(MaskAt(mask, 10, 10), 0);
    EXPECT_EQ(MaskAt(mask, 100, 80), 0);
    EXPECT_EQ(MaskAt(mask, 55, 80), 0);

    // A right press inside the selection reports 2 and one outside reports 0. Comparing the whole
    // list also proves that each press sends exactly one message, and the idle check afterwards
    // proves that no new outline was begun.
    for (const auto& c : {std::make_pair(QPointF(55, 50), 2), std::make_pair(QPointF(10, 10), 0)}) {
        window.clickedInside.clear();
        QMouseEvent right =
            Mouse(QEvent::MouseButtonPress, stage.At(c.first), Qt::RightButton, Qt::RightButton);
        lasso->HandleMousePressEvent(&right);
        EXPECT_EQ(window.clickedInside, std::vector<int>{c.second});
    }
    EXPECT_TRUE(lasso->IsIdle());
}

// A selection of the picture's top half.
SP<Proc::IDataVideo> TopHalf(int width, int height)
{
    Conf::FrameInfo info;
    info.width = width;
    info.height = height;
    SP<Proc::IDataVideo> mask =
        Core::CoreManager::Instance().GetDataVideoFFFactory()->CreateDataVideo(Proc::PIX_FMT_GRAY8, &info);
    const Proc::Plane plane = mask->GetPlane(0);
    // A gray pixel is one byte, so width bytes fill a row. Each row gets its own pointer, as rows
    // may be stored further apart than their width. For a height of 90 the rows 0 to 44 are
    // selected; an odd height leaves the middle row out.
    for (int y = 0; y < height; ++y)
        std::memset(plane.GetOffsetPtr(0, static_cast<std::uint32_t>(y)), y < height / 2 ? 255 : 0, width);
    return mask;
}

DovizIded::SettingsEffectMaskBlender Vibrance(int strength)
{
    Proc::SettingsEffectVibrance vibrance;
    vibrance.Strength = strength;
    SP<DovizIded::VibranceSettings> effect(new DovizIded::VibranceSettings(vibrance));
    effect->SetImplName(Proc::ImplRudidNames::OPENCV);
    DovizIded::SettingsEffectMaskBlender blender;
    blender.WholeImageWithoutSelection = true;
    blender.Effects = {effect};
    return blender;
}

// Runs one gesture from start through two values to stop, then clears the selection. The picture
// and the step count are taken beforehand, so later checks are relative to them and do not depend
// on how many steps a new document has.
TEST(DocumentDrawingTest, ASliderGesturePreviewsOnTheCanvasAndEndsAsOneStep)
{
    DocumentStage stage;
    // The selection is handed over together with the painter, before the tool exists, so that the
    // gesture finds it in place.
    stage.drawer->SetSettingsPainter(DovizIded::SettingsPainterOneInputEffectStub::Create(),
                                     TopHalf(120, 90));
    ASSERT_TRUE(stage.drawer->GetSelectionMask(-1));
    BusProbe panel;
    SP<AdjustBrush> tool(new AdjustBrush(stage.view, stage.drawer));
    const QImage before = Util::ImageUtils::FrameToImage(stage.drawer->GetCurrentFrame());
    const unsigned steps = stage.drawer->GetStepCount();

    emit panel.adjustersSettingsChangeStarted();
    emit panel.adjustersSettingsChangeInProcess(Vibrance(60));
    // The preview arrives later than the message, so the canvas is polled until it shows a frame
    // that differs from the picture before the gesture. There may be no frame yet, hence the test
    // of the pointer first.
    EXPECT_TRUE(WaitFor([&] {
        const SP<Proc::IDataVideo>& shown = stage.canvas->GetCurrentFrame();
        return shown && Util::ImageUtils::FrameToImage(shown) != before;
    }));
    // The second value is followed by the stop at once, without waiting for its preview. The whole
    // gesture must still add a single step.
    emit panel.adjustersSettingsChangeInProcess(Vibrance(80));
    emit panel.adjustersSettingsChangeStopped();
    // The tool is free as soon as the stop has been delivered, while the step itself may take
    // longer and is waited for.
    EXPECT_FALSE(tool->IsEffectActive());
    EXPECT_TRUE(WaitFor([&] { return stage.drawer->GetStepCount() == steps + 1; }));
    const QImage after = Util::ImageUtils::FrameToImage(stage.drawer->GetCurrentFrame());
    // Limited to the selected top half.
    EXPECT_NE(after.pixel(60, 10), before.pixel(60, 10));
    // Row 10 is among the selected rows 0 to 44 and must change; row 80 is not and must keep its
    // value.
    EXPECT_EQ(after.pixel(60, 80), before.pixel(60, 80));

    // The clear counts as a step of its own, the second since the start, and leaves no mask at all
    // rather than an empty one.
    emit panel.clearSelection();
    EXPECT_TRUE(WaitFor([&] { return stage.drawer->GetStepCount() == steps + 2; }));
    EXPECT_FALSE(stage.drawer->GetSelectionMask(-1));
    // Failures in a tool are reported over the bus and not thrown at the caller, so without this
    // check one could go unnoticed.
    EXPECT_TRUE(panel.thrown.empty());
}

}  // namespace
}  // namespace TirvaneDrawingTools
}  // namespace Tirvane
}  // namespace Zelbor
