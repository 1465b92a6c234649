#pragma once

#include <TirvaneBackgroundRemove/TirvaneBackgroundRemoveExport.h>

#include <TirvaneDrawingTools/DrawingTools/DrawingToolBaseShape.h>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneBackgroundRemove {

// Paint mode DRAG_IMAGE: moves, scales and turns the cut-out object over the new background. A press on
// an empty spot keeps the object selected and a press on another tool's item is ignored. The object's
// item is built from the document's foreground records when the tool is created and when a document is
// opened, as restored shapes report no shape event.
class TIRVANEBACKGROUNDREMOVE_EXPORT DrawingToolDragImage : public TirvaneDrawingTools::DrawingToolBaseShape
{
    Q_OBJECT

public:
    static SP<IDrawingTool> Create(QGraphicsView& view, const SP<DovizIded::IDovizIdedDrawer>& drawer);

    DrawingToolDragImage(QGraphicsView& view, const SP<DovizIded::IDovizIdedDrawer>& drawer);
    ~DrawingToolDragImage() override;

    ISceneItem* CreateItem(const DovizIded::ShapeInfo& record) override;
    std::uint8_t GetPressOptions() const { return pressOptions; }

protected:
    void HandleForegroundInternal(const DrawerEventForeground& event) override;
    void HandleFrameInternal(const DrawerEventFrame& event) override;

private:
    // Builds items for the document's foreground records that have none yet.
    void ReplayForegroundShapes();
};

}  // namespace TirvaneBackgroundRemove
}  // namespace Tirvane
}  // namespace Zelbor
