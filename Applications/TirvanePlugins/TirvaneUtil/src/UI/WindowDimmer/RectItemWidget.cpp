/*
 * Gives the place and the visible shape of a live widget in another widget's coordinates, going
 * through global screen coordinates. Both queries return an empty result for a missing or hidden
 * widget and share MapRectToParent for the geometry.
 */
#include <TirvaneUtil/UI/WindowDimmer/RectItemWidget.h>

#include <QBitmap>
#include <QPixmap>
#include <QWidget>

namespace Zelbor {
namespace Tirvane {

RectItemWidget::RectItemWidget(QWidget* widget) : m_widget(widget) {}

QRect RectItemWidget::GetRectInParentCoords(QWidget* target) const
{
    if (!m_widget || !m_widget->isVisible())
        return QRect();
    return MapRectToParent(target);
}

QRect RectItemWidget::MapRectToParent(QWidget* target) const
{
    if (!m_widget)
        return QRect();
    QRect bounds = m_widget->visibleRegion().boundingRect();
    const QPoint origin = target ? target->mapToGlobal(QPoint(0, 0)) : QPoint(0, 0);
    bounds.moveTopLeft(m_widget->mapToGlobal(bounds.topLeft()) - origin);
    return bounds;
}

QRegion RectItemWidget::GetVisibleRegionInParentCoords(QWidget* target) const
{
    if (!m_widget || !m_widget->isVisible())
        return QRegion();
    const QRect bounds = MapRectToParent(target);
    if (bounds.isEmpty())
        return QRegion();
    const QBitmap mask = m_widget->grab(m_widget->rect()).mask();
    // A picture without transparency has no mask: the whole rectangle shows.
    if (mask.isNull())
        return QRegion(bounds);
    // The grabbed picture can have more pixels than the widget has units, 200x80 for 100x40 at a
    // pixel ratio of 2, so the mask is brought to the size of the bounds before it is moved there.
    QRegion region(QBitmap(mask.scaled(bounds.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation)));
    region.translate(bounds.topLeft());
    return region;
}

}  // namespace Tirvane
}  // namespace Zelbor
