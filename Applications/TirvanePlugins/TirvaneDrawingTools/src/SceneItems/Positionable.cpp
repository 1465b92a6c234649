/*
 * Places a child item from twelve coefficients, as weighted sums of the sizes of group and item.
 */
#include <TirvaneDrawingTools/SceneItems/Positionable.h>

#include <QGraphicsItemGroup>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneDrawingTools {

Positionable::Positionable(const QGraphicsItemGroup& group, QGraphicsItem& item,
                           const Initializer& initializer)
    : m_group(group), m_item(item), m_initializer(initializer)
{
}

void Positionable::SetPosition() const
{
    const Initializer& k = m_initializer;
    const QRectF g = m_group.boundingRect();
    const QRectF r = m_item.boundingRect();
    // Coefficients 1, 0, 0, 1, -0.5, 0, 0, -0.5 and zero offsets put a 10 x 10 grip on a 200 x 100
    // group from (0, 0) at (195, 95), centred on the bottom right corner.
    const double x =
        g.x() + k[0] * g.width() + k[1] * g.height() + k[4] * r.width() + k[5] * r.height() + k[10];
    const double y =
        g.y() + k[2] * g.width() + k[3] * g.height() + k[6] * r.width() + k[7] * r.height() + k[11];
    m_item.setPos(x, y);
}

void Positionable::SetOrigin() const
{
    const QRectF r = m_item.boundingRect();
    m_item.setTransformOriginPoint(m_initializer[8] * r.width(), m_initializer[9] * r.height());
}

}  // namespace TirvaneDrawingTools
}  // namespace Tirvane
}  // namespace Zelbor
