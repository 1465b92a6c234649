#pragma once

#include <TirvaneUtil/TirvaneUtilExport.h>

#include <QPointF>
#include <QTransform>

namespace Zelbor {
namespace Tirvane {

// When the view is zoomed in (horizontal scale above 1), a point right of or below the reference point is
// mapped as if it were one image unit further out: the shift is (1, 0), (0, 1) or (1, 1), else (0, 0).
TIRVANEUTIL_EXPORT QPointF GetPointPositionFix(const QPointF& reference, const QTransform& transform,
                                               const QPointF& point);
// The transform's mapping of the point moved by that shift, moved back by it.
TIRVANEUTIL_EXPORT QPointF FixMapPointHack(const QPointF& reference, const QTransform& transform,
                                           const QPointF& point);

}  // namespace Tirvane
}  // namespace Zelbor
