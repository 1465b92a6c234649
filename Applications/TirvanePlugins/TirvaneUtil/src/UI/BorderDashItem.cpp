/*
 * Draws a dashed line around the scene's edge, visible only inside the collected region.
 */
#include <TirvaneUtil/UI/BorderDashItem.h>

#include <TirvaneUtil/UI/UIDefaultValue.h>

#include <QGraphicsScene>
#include <QPainter>
#include <QPen>

namespace Zelbor {
namespace Tirvane {

BorderDashItem::BorderDashItem()
{
    setZValue(UIDefaultValue::ZValue::BorderDash);
}

void BorderDashItem::ResetRegion(const QRegion& region)
{
    m_region = region;
}

void BorderDashItem::AddRegion(const QRegion& region)
{
    m_region = m_region.united(region);
}

QRectF BorderDashItem::boundingRect() const
{
    // Covers the whole scene because paint outlines the scene rectangle; empty outside a scene.
    return scene() ? scene()->sceneRect() : QRectF();
}

void BorderDashItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    if (!scene())
        return;
    painter->save();
    QPen pen(QBrush(Qt::black), 1.5, Qt::CustomDashLine, Qt::SquareCap, Qt::BevelJoin);
    // Keeps the width at 1.5 pixels at any zoom. Dash lengths count in pen widths, so 3 means 4.5
    // pixels before the square caps.
    pen.setCosmetic(true);
    pen.setDashPattern({3, 3});
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    painter->setClipRegion(m_region, Qt::ReplaceClip);
    painter->drawRect(scene()->sceneRect());
    painter->restore();
}

}  // namespace Tirvane
}  // namespace Zelbor
