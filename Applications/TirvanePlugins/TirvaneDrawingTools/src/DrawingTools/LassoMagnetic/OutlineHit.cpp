/*
 * Scores the points and closed sides of the outlines in one pass and keeps the lowest score. Both
 * kinds compete for the same running best, so a side has to beat the points already seen.
 */
#include "DrawingTools/LassoMagnetic/OutlineHit.h"

#include <QVector2D>

#include <cmath>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneDrawingTools {

OutlineHit::Hit OutlineHit::Nearest(const std::vector<QPolygon>& outlines, const QPoint& cursor)
{
    Hit hit;
    const QVector2D c(cursor);
    for (size_t i = 0; i < outlines.size(); ++i) {
        const QPolygon& outline = outlines[i];
        const int count = outline.size();
        for (int j = 0; j < count; ++j) {
            const QVector2D b(outline[j]);
            const double d = double(c.distanceToPoint(b));
            if (d < hit.distance)
                hit = Hit{d, false, int(i), j};
            const QVector2D a(outline[j == 0 ? count - 1 : j - 1]);
            const QVector2D ab = b - a;
            const double length = double(ab.length());
            // Equal neighbours, or the lone point of an outline, give a side without direction,
            // and the divisions below would be by zero.
            if (length < 1e-5)
                continue;
            const double t = double(QVector2D::dotProduct(ab, c - a)) / (length * length);
            if (t < 0.1 || t > 0.9)
                continue;
            const QVector2D u = ab / float(length);
            const QVector2D ac = c - a;
            // From (0,0) to (100,0), a cursor at (50,4) scores 8 and takes the side; at (12,8) the
            // side scores 16 and loses to the first point at about 14.4.
            const double e = 2.0 * std::abs(double(u.x()) * ac.y() - double(u.y()) * ac.x());
            if (e < hit.distance)
                hit = Hit{e, true, int(i), j};
        }
    }
    return hit;
}

}  // namespace TirvaneDrawingTools
}  // namespace Tirvane
}  // namespace Zelbor
