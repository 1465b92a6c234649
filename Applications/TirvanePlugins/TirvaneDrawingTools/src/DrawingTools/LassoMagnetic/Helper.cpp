#include <TirvaneDrawingTools/DrawingTools/LassoMagnetic/Helper.h>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneDrawingTools {
namespace Helper {

qint64 GetPolygonArea2(const QPolygon& polygon)
{
    const int n = polygon.size();
    if (n == 0)
        return 0;
    qint64 sum = 0;
    QPoint previous = polygon[n - 1];
    for (const QPoint& point : polygon) {
        sum += qint64(point.x() - previous.x()) * (qint64(point.y()) + previous.y());
        previous = point;
    }
    return sum;
}

bool GetPolygonOrientation(const QPolygon& polygon)
{
    return GetPolygonOrientation(GetPolygonArea2(polygon));
}

}  // namespace Helper
}  // namespace TirvaneDrawingTools
}  // namespace Tirvane
}  // namespace Zelbor
