/*
 * Wraps the image-and-outline group in a second scene item. A Qt graphics item holds a single
 * graphics effect, so the two levels let opacity sit on this one and the drop shadow on the inner
 * one.
 */
#include <TirvaneCopyPaste/SceneItems/OutlinedPixmapItem.h>
#include <TirvaneCopyPaste/SceneItems/OutlinedPixmapItemImpl.h>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneCopyPaste {

OutlinedPixmapItem::OutlinedPixmapItem(ISceneItem* owner, QGraphicsView& view)
    : SceneGraphicsItemT(owner), m_impl(new OutlinedPixmapItemImpl(owner, view))
{
    addToGroup(m_impl);
    setFlag(QGraphicsItem::ItemStacksBehindParent, true);
    m_impl->setFlag(QGraphicsItem::ItemStacksBehindParent, true);
}

OutlinedPixmapItem::~OutlinedPixmapItem() = default;

QRectF OutlinedPixmapItem::boundingRect() const
{
    // Geometry is asked of the inner item on each call, so nothing here needs refreshing when the
    // image changes.
    return mapFromItem(m_impl, m_impl->boundingRect()).boundingRect();
}

QPainterPath OutlinedPixmapItem::shape() const
{
    return mapFromItem(m_impl, m_impl->shape());
}

}  // namespace TirvaneCopyPaste
}  // namespace Tirvane
}  // namespace Zelbor
