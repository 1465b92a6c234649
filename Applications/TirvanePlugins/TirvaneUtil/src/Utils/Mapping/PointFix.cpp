/*
 * Maps a point with a one-unit correction on each axis where it lies beyond the reference, applied
 * only when m11 exceeds 1.
 */
#include <TirvaneUtil/Utils/Mapping/PointFix.h>

namespace Zelbor {
namespace Tirvane {

QPointF GetPointPositionFix(const QPointF& reference, const QTransform& transform, const QPointF& point)
{
    const double shift = transform.m11() > 1 ? 1.0 : 0.0;
    return QPointF(reference.x() < point.x() ? shift : 0.0, reference.y() < point.y() ? shift : 0.0);
}

QPointF FixMapPointHack(const QPointF& reference, const QTransform& transform, const QPointF& point)
{
    const QPointF fix = GetPointPositionFix(reference, transform, point);
    // At scale 2, with reference 0 and point 5, this gives 6 * 2 - 1 = 11 instead of 10.
    return transform.map(point + fix) - fix;
}

}  // namespace Tirvane
}  // namespace Zelbor
