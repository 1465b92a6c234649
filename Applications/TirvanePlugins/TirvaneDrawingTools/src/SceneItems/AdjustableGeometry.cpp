/*
 * Gives a widget the size of a group's bounds multiplied by the view's zoom, at a stored position
 * that is not scaled. SetPos only records the position; it takes effect at the next
 * AdjustGeometryToGroup.
 */
#include <TirvaneDrawingTools/SceneItems/AdjustableGeometry.h>

#include <QGraphicsItemGroup>
#include <QGraphicsView>
#include <QGraphicsWidget>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneDrawingTools {

AdjustableGeometry::AdjustableGeometry(const QGraphicsItemGroup& group, QGraphicsWidget& widget,
                                       QGraphicsView& view)
    : m_group(group), m_widget(widget), m_view(view)
{
}

void AdjustableGeometry::AdjustGeometryToGroup() const
{
    // The horizontal scale serves both axes: at 0.5, a 400 x 200 group gives 200 x 100.
    const double zoom = m_view.transform().m11();
    m_widget.setGeometry(QRectF(m_position, m_group.boundingRect().size() * zoom));
}

void AdjustableGeometry::SetPos(const QPointF& position)
{
    m_position = position;
}

}  // namespace TirvaneDrawingTools
}  // namespace Tirvane
}  // namespace Zelbor
