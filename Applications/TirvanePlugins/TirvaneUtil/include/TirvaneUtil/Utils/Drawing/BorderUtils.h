#pragma once

#include <TirvaneUtil/TirvaneUtilExport.h>

#include <QColor>

class QGraphicsView;
class QPainter;
class QStyleOptionGraphicsItem;
class QWidget;

namespace Zelbor {
namespace Tirvane {
namespace BorderUtils {

// The dashed selection border of scene items: a light dashed line with a dark edge on both sides,
// Thickness device pixels wide whatever the zoom.
TIRVANEUTIL_EXPORT extern const double Thickness;
TIRVANEUTIL_EXPORT extern const QColor Color;
TIRVANEUTIL_EXPORT extern const QColor OutlineColor;

// Draws the border of the exposed part of an item from its paint. With a view, an edge of the item that
// lies wholly outside the viewport is moved out to the item's own bounds, so that no line runs along the
// edge of the exposed area.
TIRVANEUTIL_EXPORT void PaintBorder(QPainter* painter, const QStyleOptionGraphicsItem* option,
                                    QWidget* widget, QGraphicsView* view);

}  // namespace BorderUtils
}  // namespace Tirvane
}  // namespace Zelbor
