#pragma once

#include <TirvaneDrawingTools/TirvaneDrawingToolsExport.h>

#include <QPoint>
#include <QPointF>
#include <QPolygon>
#include <QtGlobal>

#include <optional>
#include <utility>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneDrawingTools {

class PointButtonItem;

namespace Helper {

// Exact integer geometry of lasso outlines. Coordinates are image pixels; every product is formed in
// 64-bit arithmetic, so outlines of large panoramas (differences far beyond 32 768 px) keep exact signs.
template <typename Point>
class SegmentT
{
public:
    SegmentT() = default;
    SegmentT(const Point& from, const Point& to) : origin(from), direction(to - from) {}

    Point End() const { return origin + direction; }

    bool IsEnd(const Point& p) const { return p == origin || p == End(); }

    bool Contains(const Point& p) const
    {
        if ((qint64(origin.x()) - p.x()) * direction.y() != (qint64(origin.y()) - p.y()) * direction.x())
            return false;
        const int x1 = origin.x(), x2 = origin.x() + direction.x();
        const int y1 = origin.y(), y2 = origin.y() + direction.y();
        return p.x() >= qMin(x1, x2) && p.x() <= qMax(x1, x2) && p.y() >= qMin(y1, y2) &&
               p.y() <= qMax(y1, y2);
    }

    // Side value of p against the segment's line: zero on the line, its sign tells the side.
    qint64 operator()(const Point& p) const
    {
        return (qint64(origin.x()) - p.x()) * direction.y() - (qint64(origin.y()) - p.y()) * direction.x();
    }

    // The point at parameter t along the segment.
    Point operator>>(double t) const
    {
        return origin + Point(qRound(direction.x() * t), qRound(direction.y() * t));
    }

    // Parallel test; also true when either segment is a single point.
    bool operator||(const SegmentT& other) const
    {
        return qint64(other.direction.y()) * direction.x() == qint64(other.direction.x()) * direction.y();
    }

    // Side values of the other segment's first and second point against this segment's line.
    std::pair<qint64, qint64> operator[](const SegmentT& other) const
    {
        return {(*this)(other.origin), (*this)(other.End())};
    }

    // Crossing point of the two closed segments, measured along this one; touching counts, parallel,
    // collinear and single-point segments give nothing.
    std::optional<Point> operator&(const SegmentT& other) const
    {
        if (*this || other)
            return std::nullopt;
        const auto [sQ, sQE] = (*this)[other];
        if (sQ != 0 && sQE != 0 && (sQ < 0) == (sQE < 0))
            return std::nullopt;
        const auto [tP, tPD] = other[*this];
        if (tP != 0 && tPD != 0 && (tP < 0) == (tPD < 0))
            return std::nullopt;
        if (tP == 0)
            return origin;
        if (tPD == 0)
            return End();
        return *this >> (double(tP) / double(tP - tPD));
    }

    Point origin;
    Point direction;
};

using Segment = SegmentT<QPoint>;

// x first, then y.
template <typename Point>
struct PointComparerT
{
    bool operator()(const Point& a, const Point& b) const
    {
        return a.x() < b.x() || (a.x() == b.x() && a.y() < b.y());
    }
};

using PointComparer = PointComparerT<QPoint>;

// Minus twice the signed area (negative for an outline running clockwise on screen).
TIRVANEDRAWINGTOOLS_EXPORT qint64 GetPolygonArea2(const QPolygon& polygon);
inline bool GetPolygonOrientation(qint64 area2)
{
    return area2 < 0;
}
TIRVANEDRAWINGTOOLS_EXPORT bool GetPolygonOrientation(const QPolygon& polygon);

// Centres the button on the scene point at a constant size on screen; zoomed in, a point right of or
// below the scene's centre moves the button one scene pixel further out, as the outline is drawn.
TIRVANEDRAWINGTOOLS_EXPORT void FixPositionBtn(const QPointF& point, PointButtonItem* button);

}  // namespace Helper
}  // namespace TirvaneDrawingTools
}  // namespace Tirvane
}  // namespace Zelbor
