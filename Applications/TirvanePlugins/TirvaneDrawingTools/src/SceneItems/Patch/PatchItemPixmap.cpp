/*
 * Shows a painted patch as a pixmap item, with its top left corner at the patch's left and top in
 * scene coordinates. The base holds the item before this body runs, and its destructor takes it
 * out again.
 */
#include <TirvaneDrawingTools/SceneItems/Patch/PatchItemPixmap.h>

#include <TirvaneDrawingTools/SceneItems/PixmapItem.h>

#include <ImageQt/Images/ImageUtils.h>

#include <QGraphicsScene>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneDrawingTools {

PatchItemPixmap::PatchItemPixmap(QGraphicsScene& scene,
                                 const DovizIded::IDovizIdedDrawerPainter::PaintPatch& patch,
                                 const Util::ImageUtils& imageUtils)
    : PatchItemBase(scene, new PixmapItem(nullptr, imageUtils.FrameToPixmap(patch.frame), nullptr))
{
    m_scene.addItem(m_item.get());
    m_item->setPos(static_cast<double>(patch.left), static_cast<double>(patch.top));
}

}  // namespace TirvaneDrawingTools
}  // namespace Tirvane
}  // namespace Zelbor
