/*
 * Shows the document's foreground shapes as scene items that can be dragged.
 * ReplayForegroundShapes reads the shapes from the drawer and passes each one on as a change
 * event, at construction and again on a refresh frame; CreateItem supplies the PixmapGroupItem for
 * a foreground shape. Foreground events put their frame straight into the current item, without
 * touching the shape.
 */
#include <TirvaneBackgroundRemove/DrawingTool/DrawingToolDragImage.h>
#include <TirvaneBackgroundRemove/DrawingTool/PixmapGroupItem.h>

#include <EditCore/Drawer/IDovizIdedDrawer.h>
#include <EditCore/Shapes/ShapeType.h>

#include <glog/logging.h>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneBackgroundRemove {

SP<IDrawingTool> DrawingToolDragImage::Create(QGraphicsView& view,
                                              const SP<DovizIded::IDovizIdedDrawer>& drawer)
{
    return SP<IDrawingTool>(new DrawingToolDragImage(view, drawer));
}

DrawingToolDragImage::DrawingToolDragImage(QGraphicsView& view, const SP<DovizIded::IDovizIdedDrawer>& drawer)
    : DrawingToolBaseShape(view, drawer, DovizIded::IToolsId::BackgroundRemove)
{
    pressOptions = KeepSelectionOnEmptyPress | IgnoreForeignItemPress;
    // The document may already hold a cut-out when the tool is made; the replay brings it in
    // without waiting for a change event.
    ReplayForegroundShapes();
}

DrawingToolDragImage::~DrawingToolDragImage() = default;

ISceneItem* DrawingToolDragImage::CreateItem(const DovizIded::ShapeInfo& record)
{
    // Null means that no item is made, as for an empty record or another shape type. The type is
    // read only after the empty check, and the drawer check guards the dereference below.
    if (record.IsEmpty() || record->GetShapeType() != DovizIded::ShapeTypeForeground || !m_drawer)
        return nullptr;
    return new PixmapGroupItem(m_view, *m_drawer, QPixmap(), record->ToForegroundInfo(), nullptr);
}

void DrawingToolDragImage::HandleForegroundInternal(const DrawerEventForeground& event)
{
    if (auto* item = dynamic_cast<PixmapGroupItem*>(GetCurrentItem()))
        item->SetVideo(event.frame);
}

void DrawingToolDragImage::HandleFrameInternal(const DrawerEventFrame& event)
{
    if (event.kind == FrameRefresh)
        ReplayForegroundShapes();
}

void DrawingToolDragImage::ReplayForegroundShapes()
{
    if (!m_drawer)
        return;
    // A failure ends the replay at that shape and is logged; shapes before it have already been
    // handled.
    try {
        for (const DovizIded::ShapeInfo& shape : m_drawer->GetShapes(DovizIded::ShapeTypeForeground)) {
            DrawerEventShapeItem event;
            // The event gets a clone, so its handler does not share the shape object with the
            // drawer's list.
            event.shapeInfo = DovizIded::ShapeInfo(shape->Clone());
            event.changeKind = ShapeReplay;
            HandleChangeShapeItemInternal(event);
        }
    } catch (const Exception& error) {
        LOG(ERROR) << "The cut-out object could not be read from the document: "
                   << boost::diagnostic_information(error);
    }
}

}  // namespace TirvaneBackgroundRemove
}  // namespace Tirvane
}  // namespace Zelbor
