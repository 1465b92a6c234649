#pragma once

#include <TirvaneDrawingTools/TirvaneDrawingToolsExport.h>

#include <QPoint>
#include <QPolygon>

#include <limits>
#include <vector>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneDrawingTools {

// Which point or side of the magnetic lasso's closed outlines lies nearest the cursor, for the point to
// drag or the side to put a new point on. A point counts by its distance; a side counts only where the
// cursor falls on its middle part (0.1 to 0.9 of its length), by twice the distance across it. The first
// of equally near ones wins.
class TIRVANEDRAWINGTOOLS_EXPORT OutlineHit
{
public:
    struct Hit
    {
        double distance = std::numeric_limits<double>::max();
        // A side: the side that ends at the point index.
        bool onSide = false;
        int outline = -1;
        int index = -1;
    };

    // outlines: each outline's points in order. No hit (outline -1) without points.
    static Hit Nearest(const std::vector<QPolygon>& outlines, const QPoint& cursor);
};

}  // namespace TirvaneDrawingTools
}  // namespace Tirvane
}  // namespace Zelbor
