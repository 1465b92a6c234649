/*
 * Converts an offset to polar form, with the angle in degrees from -180 to 180: (0, 5) gives 90
 * and 5.
 */
#include <TirvaneDrawingTools/SceneItems/PolarPoint.h>

#include <cmath>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneDrawingTools {

PolarPoint::PolarPoint(const QPointF& offset)
    : angle(std::atan2(offset.y(), offset.x()) * 180.0 / M_PI), radius(std::hypot(offset.x(), offset.y()))
{
}

}  // namespace TirvaneDrawingTools
}  // namespace Tirvane
}  // namespace Zelbor
