#include <TirvaneDrawingTools/DrawingTools/LassoMagnetic/MergeOutlines.h>

#include <TirvaneDrawingTools/DrawingTools/LassoMagnetic/Helper.h>
#include <TirvaneDrawingTools/DrawingTools/LassoMagnetic/PolygonSection.h>

// The outlines' points are whole pixels: the overlay works on them as they are, without rescaling every
// point to integers first. The geometry library is used by this file alone in the library.
#define BOOST_GEOMETRY_NO_ROBUSTNESS
// The geometry library's overlay leaves values it never reads uninitialised on some paths.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <boost/geometry.hpp>
#include <boost/geometry/geometries/box.hpp>
#include <boost/geometry/geometries/multi_polygon.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/geometries/polygon.hpp>
#pragma GCC diagnostic pop

#include <algorithm>
#include <functional>
#include <queue>
#include <tuple>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneDrawingTools {
namespace {

namespace bg = boost::geometry;
using MergePoint = bg::model::d2::point_xy<double>;
using MergePolygon = bg::model::polygon<MergePoint>;
using MergeRing = MergePolygon::ring_type;
using MergeRegion = bg::model::multi_polygon<MergePolygon>;
using MergeBox = bg::model::box<MergePoint>;

// Whether going from a over b to c turns back on the line of a and b (or stands still).
bool TurnsBack(const QPoint& a, const QPoint& b, const QPoint& c)
{
    const qint64 ux = qint64(b.x()) - a.x(), uy = qint64(b.y()) - a.y();
    const qint64 vx = qint64(c.x()) - b.x(), vy = qint64(c.y()) - b.y();
    return ux * vy == uy * vx && ux * vx + uy * vy <= 0;
}

// The ring without repeated points and without out-and-back runs, which rounding crossings to whole
// pixels can leave in a section and which the geometry library does not accept.
QPolygon WithoutSpikes(const QPolygon& ring)
{
    QPolygon kept;
    kept.reserve(ring.size());
    for (const QPoint& p : ring) {
        if (!kept.isEmpty() && kept.last() == p)
            continue;
        while (kept.size() >= 2 && TurnsBack(kept[kept.size() - 2], kept.last(), p))
            kept.removeLast();
        if (kept.isEmpty() || kept.last() != p)
            kept.append(p);
    }
    // Where the ring closes: its last and first points.
    for (bool changed = true; changed && kept.size() >= 3;) {
        changed = false;
        if (kept.last() == kept.first()) {
            kept.removeLast();
            changed = true;
        } else if (TurnsBack(kept[kept.size() - 2], kept.last(), kept.first())) {
            kept.removeLast();
            changed = true;
        } else if (TurnsBack(kept.last(), kept.first(), kept[1])) {
            kept.removeFirst();
            changed = true;
        }
    }
    return kept;
}

MergeRegion SimpleRegion(const QPolygon& ring)
{
    MergePolygon polygon;
    polygon.outer().reserve(size_t(ring.size()) + 1);
    for (const QPoint& p : ring)
        polygon.outer().emplace_back(p.x(), p.y());
    polygon.outer().push_back(polygon.outer().front());
    bg::correct(polygon);
    return MergeRegion{polygon};
}

// A region with the bounding box of each of its polygons and of all of them.
struct BoxedRegion
{
    MergeRegion polygons;
    std::vector<MergeBox> boxes;
    MergeBox box;
    size_t points = 0;
};

MergeBox EmptyBox()
{
    MergeBox box;
    bg::assign_inverse(box);
    return box;
}

BoxedRegion Boxed(MergeRegion region)
{
    BoxedRegion boxed;
    boxed.box = EmptyBox();
    boxed.boxes.reserve(region.size());
    for (const MergePolygon& polygon : region) {
        boxed.boxes.push_back(bg::return_envelope<MergeBox>(polygon.outer()));
        bg::expand(boxed.box, boxed.boxes.back());
        boxed.points += polygon.outer().size();
        for (const MergeRing& hole : polygon.inners())
            boxed.points += hole.size();
    }
    boxed.polygons = std::move(region);
    return boxed;
}

// Whether the boxes share a point (touching counts).
bool Meet(const MergeBox& a, const MergeBox& b)
{
    return a.min_corner().x() <= b.max_corner().x() && b.min_corner().x() <= a.max_corner().x() &&
           a.min_corner().y() <= b.max_corner().y() && b.min_corner().y() <= a.max_corner().y();
}

// Moves the polygons of `from` whose boxes meet `box` into `near`, the others into `far`.
void SplitByBox(BoxedRegion& from, const MergeBox& box, MergeRegion& near, MergeRegion& far)
{
    for (size_t i = 0; i < from.polygons.size(); ++i)
        (Meet(from.boxes[i], box) ? near : far).push_back(std::move(from.polygons[i]));
}

enum class Combine
{
    Union,
    Difference,
    ExclusiveOr,
};

// Combines two regions as the geometry library would, giving it only the polygons whose boxes meet the
// other region's box. A polygon whose box is apart from the other region's box comes through whole (a
// cut removes nothing from it; the other region's such polygons are simply dropped by a cut), and it
// overlaps nothing the library returns, since the polygons of one region never overlap.
BoxedRegion CombineRegions(BoxedRegion a, BoxedRegion b, Combine combine)
{
    if (b.polygons.empty())
        return a;
    if (a.polygons.empty())
        return combine == Combine::Difference ? a : b;
    MergeRegion nearA, nearB, result;
    SplitByBox(a, b.box, nearA, result);
    if (combine == Combine::Difference) {
        for (size_t i = 0; i < b.polygons.size(); ++i)
            if (Meet(b.boxes[i], a.box))
                nearB.push_back(std::move(b.polygons[i]));
    } else {
        SplitByBox(b, a.box, nearB, result);
    }
    MergeRegion combined;
    if (nearA.empty() || nearB.empty()) {
        combined = std::move(nearA);
        if (combine != Combine::Difference)
            combined.insert(combined.end(), std::make_move_iterator(nearB.begin()),
                            std::make_move_iterator(nearB.end()));
    } else if (combine == Combine::Union) {
        bg::union_(nearA, nearB, combined);
    } else if (combine == Combine::Difference) {
        bg::difference(nearA, nearB, combined);
    } else {
        bg::sym_difference(nearA, nearB, combined);
    }
    result.insert(result.end(), std::make_move_iterator(combined.begin()),
                  std::make_move_iterator(combined.end()));
    return Boxed(std::move(result));
}

// The inside of a closed outline by the odd rule: its simple sections joined by exclusive or, always the
// two smallest first, so that the few large sections take part in few operations.
BoxedRegion OutlineRegion(QPolygon outline)
{
    if (outline.size() < 3)
        return {};
    std::vector<BoxedRegion> parts;
    using Entry = std::pair<size_t, size_t>;  // points, part
    std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> smallest;
    for (const OutlineSection& section : PolygonSection(outline, true).second) {
        const QPolygon ring = WithoutSpikes(section.first);
        if (ring.size() >= 3 && Helper::GetPolygonArea2(ring) != 0) {
            smallest.emplace(size_t(ring.size()), parts.size());
            parts.push_back(Boxed(SimpleRegion(ring)));
        }
    }
    if (parts.empty())
        return {};
    while (smallest.size() > 1) {
        const size_t a = smallest.top().second;
        smallest.pop();
        const size_t b = smallest.top().second;
        smallest.pop();
        BoxedRegion joined = CombineRegions(std::move(parts[a]), std::move(parts[b]), Combine::ExclusiveOr);
        parts[a] = BoxedRegion();
        parts[b] = BoxedRegion();
        smallest.emplace(joined.points, parts.size());
        parts.push_back(std::move(joined));
    }
    return std::move(parts[smallest.top().second]);
}

// The ring's points rounded to whole pixels, without the closing point and repeats, from its topmost and
// then leftmost point on.
QPolygon PixelRing(const MergeRing& ring)
{
    QPolygon points;
    points.reserve(int(ring.size()));
    for (const MergePoint& p : ring) {
        const QPoint rounded(qRound(p.x()), qRound(p.y()));
        if (points.isEmpty() || points.last() != rounded)
            points.append(rounded);
    }
    while (points.size() > 1 && points.last() == points.first())
        points.removeLast();
    if (points.isEmpty())
        return points;
    const auto first = std::min_element(points.begin(), points.end(), [](const QPoint& a, const QPoint& b) {
        return std::make_tuple(a.y(), a.x()) < std::make_tuple(b.y(), b.x());
    });
    std::rotate(points.begin(), first, points.end());
    return points;
}

struct RegionBoundary
{
    QPolygon ring;
    int level;
};

}  // namespace

std::vector<FlaggedOutline> MergeOutlines(const std::vector<FlaggedOutline>& outlines, bool minus0,
                                          const QRect& bounds)
{
    BoxedRegion combined;
    for (const auto& [outline, minus] : outlines) {
        if (minus != minus0 && combined.polygons.empty())
            continue;
        combined = CombineRegions(std::move(combined), OutlineRegion(outline),
                                  minus == minus0 ? Combine::Union : Combine::Difference);
    }
    MergeRegion region = std::move(combined.polygons);
    if (region.empty() || bounds.isEmpty())
        return {};

    bool inside = true;
    for (const MergePolygon& polygon : region)
        for (const MergePoint& p : polygon.outer())
            inside = inside && p.x() >= bounds.left() && p.x() <= bounds.right() && p.y() >= bounds.top() &&
                     p.y() <= bounds.bottom();
    if (!inside) {
        const MergeBox frame(MergePoint(bounds.left(), bounds.top()),
                             MergePoint(bounds.right(), bounds.bottom()));
        MergeRegion clipped;
        bg::intersection(region, frame, clipped);
        region = std::move(clipped);
    }

    // An island in a hole lies inside the outer boundary of the polygon with that hole: its level is twice
    // the number of outer boundaries around it.
    std::vector<MergeBox> envelopes;
    envelopes.reserve(region.size());
    for (const MergePolygon& polygon : region)
        envelopes.push_back(bg::return_envelope<MergeBox>(polygon.outer()));
    std::vector<RegionBoundary> boundaries;
    for (size_t i = 0; i < region.size(); ++i) {
        const MergePolygon& polygon = region[i];
        if (polygon.outer().empty())
            continue;
        const MergePoint& probe = polygon.outer().front();
        int level = 0;
        for (size_t k = 0; k < region.size(); ++k)
            if (k != i && bg::covered_by(probe, envelopes[k]) && bg::within(probe, region[k].outer()))
                level += 2;
        boundaries.push_back({PixelRing(polygon.outer()), level});
        for (const MergeRing& hole : polygon.inners())
            boundaries.push_back({PixelRing(hole), level + 1});
    }
    std::stable_sort(
        boundaries.begin(), boundaries.end(), [](const RegionBoundary& a, const RegionBoundary& b) {
            const QPoint& p = a.ring.isEmpty() ? QPoint() : a.ring.front();
            const QPoint& q = b.ring.isEmpty() ? QPoint() : b.ring.front();
            return std::make_tuple(a.level, p.y(), p.x()) < std::make_tuple(b.level, q.y(), q.x());
        });

    std::vector<FlaggedOutline> result;
    result.reserve(boundaries.size());
    for (RegionBoundary& boundary : boundaries)
        if (boundary.ring.size() >= 3)
            result.emplace_back(std::move(boundary.ring), boundary.level % 2 ? !minus0 : minus0);
    return result;
}

}  // namespace TirvaneDrawingTools
}  // namespace Tirvane
}  // namespace Zelbor
