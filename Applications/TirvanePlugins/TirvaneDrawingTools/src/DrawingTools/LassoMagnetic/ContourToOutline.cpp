#include <TirvaneDrawingTools/DrawingTools/LassoMagnetic/ContourToOutline.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <vector>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneDrawingTools {
namespace {

void AppendOutlinePoint(QPolygon& outline, const QPoint& point)
{
    if (outline.isEmpty() || outline.last() != point)
        outline.append(point);
}

qint64 SquaredDistance(const QPoint& a, const QPoint& b)
{
    const qint64 dx = qint64(a.x()) - b.x();
    const qint64 dy = qint64(a.y()) - b.y();
    return dx * dx + dy * dy;
}

// The only pin within squared distance 8 of the point that is nearer than every other pin; a pin
// 3 px or more away in x or y is at least 9 away, so only the 5x5 window around the point is searched.
const QPoint* NearestPin(const PinPoints& pins, const QPoint& point)
{
    constexpr qint64 PULL_DISTANCE = 8;
    const QPoint* nearest = nullptr;
    qint64 best = std::numeric_limits<qint64>::max();
    bool ambiguous = false;
    for (int x = point.x() - 2; x <= point.x() + 2; ++x) {
        for (auto it = pins.lower_bound(QPoint(x, point.y() - 2));
             it != pins.end() && it->x() == x && it->y() <= point.y() + 2; ++it) {
            const qint64 d = SquaredDistance(point, *it);
            if (d < best) {
                best = d;
                nearest = &*it;
                ambiguous = false;
            } else if (d == best) {
                ambiguous = true;
            }
        }
    }
    return nearest && best <= PULL_DISTANCE && !ambiguous ? nearest : nullptr;
}

// Appends, in pin order, every pin that lies inside the segment (ends excluded). Only the segment's
// whole-pixel points can be pins: they lie a g-th of the segment apart, g the greatest common divisor of
// its extents, so most short edges of a drawn outline hold none. A few of them are each looked up;
// many (a long straight edge) are found by searching the pins in the segment's box.
void AppendPinsOnSegment(QPolygon& outline, const PinPoints& pins, const Helper::Segment& segment)
{
    constexpr qint64 MAX_LOOKUPS = 32;
    const qint64 g =
        std::gcd(std::abs(qint64(segment.direction.x())), std::abs(qint64(segment.direction.y())));
    if (g <= 1)
        return;
    if (g - 1 <= MAX_LOOKUPS) {
        const QPoint step(int(segment.direction.x() / g), int(segment.direction.y() / g));
        // Walked along the step, the points come in pin order when the step goes right, or straight down.
        const bool inOrder = step.x() > 0 || (step.x() == 0 && step.y() > 0);
        for (qint64 k = 1; k < g; ++k) {
            const QPoint p = segment.origin + step * int(inOrder ? k : g - k);
            if (pins.count(p))
                AppendOutlinePoint(outline, p);
        }
        return;
    }
    const QPoint end = segment.End();
    const int minX = qMin(segment.origin.x(), end.x()), maxX = qMax(segment.origin.x(), end.x());
    const int minY = qMin(segment.origin.y(), end.y()), maxY = qMax(segment.origin.y(), end.y());
    auto it = pins.lower_bound(QPoint(minX, minY));
    while (it != pins.end() && it->x() <= maxX) {
        if (it->y() < minY) {
            it = pins.lower_bound(QPoint(it->x(), minY));
            continue;
        }
        if (it->y() > maxY) {
            if (it->x() == std::numeric_limits<int>::max())
                break;
            it = pins.lower_bound(QPoint(it->x() + 1, minY));
            continue;
        }
        if (segment.Contains(*it) && !segment.IsEnd(*it))
            AppendOutlinePoint(outline, *it);
        ++it;
    }
}

void RemoveSpikes(QPolygon& outline)
{
    if (outline.size() >= 3) {
        int i = outline.size() - 2;
        while (i >= 1) {
            if (outline[i - 1] == outline[i + 1]) {
                outline.remove(i + 1);
                outline.remove(i - 1);
                i -= 2;
            } else {
                i -= 1;
            }
        }
    }
    if (outline.size() >= 4 && outline[1] == outline.last()) {
        QPolygon cut;
        cut.append(outline[0]);
        for (int k = 2; k <= outline.size() - 2; ++k)
            cut.append(outline[k]);
        outline = cut;
    }
    if (outline.size() >= 4 && outline[0] == outline[outline.size() - 2]) {
        QPolygon cut;
        for (int k = 1; k <= outline.size() - 3; ++k)
            cut.append(outline[k]);
        cut.append(outline.last());
        outline = cut;
    }
}

// Puts every key point that lies inside an edge into the first edge holding it, unless it is an end of
// that edge or already there; the points of one edge follow each other from its first point on. Edges
// are found through a uniform grid of their boxes, so the work grows with the points, not their product.
void InsertKeyPoints(QPolygon& outline, const QPolygon& keyPoints)
{
    const int m = outline.size();
    if (m == 0 || keyPoints.isEmpty())
        return;
    auto edge = [&](int e) { return Helper::Segment(outline[e], outline[e + 1 == m ? 0 : e + 1]); };
    std::vector<QRect> boxes;
    boxes.reserve(size_t(m));
    QRect all;
    qint64 sizes = 0;
    for (int e = 0; e < m; ++e) {
        const QPoint a = outline[e], b = outline[e + 1 == m ? 0 : e + 1];
        boxes.emplace_back(QPoint(qMin(a.x(), b.x()), qMin(a.y(), b.y())),
                           QPoint(qMax(a.x(), b.x()), qMax(a.y(), b.y())));
        all = e == 0 ? boxes.back() : all.united(boxes.back());
        sizes += qMax(boxes.back().width(), boxes.back().height());
    }
    const double cell = std::max({1.0, std::sqrt(double(all.width()) * all.height() / m), double(sizes) / m});
    const int columns = std::max(1, int(all.width() / cell) + 1);
    const int rows = std::max(1, int(all.height() / cell) + 1);
    auto column = [&](int x) { return std::min(columns - 1, int((qint64(x) - all.left()) / cell)); };
    auto row = [&](int y) { return std::min(rows - 1, int((qint64(y) - all.top()) / cell)); };
    std::vector<std::vector<int>> cells(size_t(columns) * rows);
    for (int e = 0; e < m; ++e)
        for (int r = row(boxes[size_t(e)].top()); r <= row(boxes[size_t(e)].bottom()); ++r)
            for (int c = column(boxes[size_t(e)].left()); c <= column(boxes[size_t(e)].right()); ++c)
                cells[size_t(r) * columns + c].push_back(e);

    std::vector<std::vector<QPoint>> inserted(static_cast<size_t>(m));
    for (const QPoint& key : keyPoints) {
        if (!all.contains(key))
            continue;
        int first = m;
        for (const int e : cells[size_t(row(key.y())) * columns + column(key.x())])
            if (e < first && edge(e).Contains(key))
                first = e;
        if (first == m || edge(first).IsEnd(key))
            continue;
        std::vector<QPoint>& onEdge = inserted[size_t(first)];
        if (std::find(onEdge.begin(), onEdge.end(), key) == onEdge.end())
            onEdge.push_back(key);
    }

    QPolygon result;
    result.reserve(m + int(keyPoints.size()));
    for (int e = 0; e < m; ++e) {
        const QPoint start = outline[e];
        result.append(start);
        std::vector<QPoint>& onEdge = inserted[size_t(e)];
        auto distance = [&start](const QPoint& p) {
            const qint64 dx = qint64(p.x()) - start.x(), dy = qint64(p.y()) - start.y();
            return dx * dx + dy * dy;
        };
        std::sort(onEdge.begin(), onEdge.end(),
                  [&distance](const QPoint& a, const QPoint& b) { return distance(a) < distance(b); });
        for (const QPoint& p : onEdge)
            result.append(p);
    }
    outline = result;
}

// Drops closing repeats, spikes and doubled points, inserts the key points lying on the edges and empties
// an outline narrower or lower than 3 px.
QPolygon FinishOutline(QPolygon outline, const QPolygon& keyPoints);

}  // namespace

QPolygon ContourToOutline(const std::vector<Proc::Geometry::Point<int>>& contour, const PinPoints& pins,
                          QPolygon& keyPoints)
{
    QPolygon outline;
    const int n = int(contour.size());
    for (int i = 0; i < n; ++i) {
        const QPoint p(contour[i].x, contour[i].y);
        if (pins.count(p)) {
            AppendOutlinePoint(outline, p);
            continue;
        }
        const auto& prevSource = contour[i == 0 ? n - 1 : i - 1];
        const auto& nextSource = contour[i == n - 1 ? 0 : i + 1];
        const QPoint prev(prevSource.x, prevSource.y), next(nextSource.x, nextSource.y);
        if (const QPoint* pin = NearestPin(pins, p)) {
            AppendOutlinePoint(outline, *pin);
        } else {
            const qint64 turn = (qint64(next.x()) - p.x()) * (qint64(prev.x()) - p.x()) +
                                (qint64(next.y()) - p.y()) * (qint64(prev.y()) - p.y());
            if (turn >= 0 && (outline.isEmpty() || outline.last() != p)) {
                outline.append(p);
                keyPoints.append(p);
            }
        }
        AppendPinsOnSegment(outline, pins, Helper::Segment(p, next));
    }
    return FinishOutline(outline, keyPoints);
}

QPolygon RingToOutline(const QPolygon& ring, const PinPoints& pins, QPolygon& keyPoints)
{
    QPolygon outline;
    const int n = ring.size();
    for (int i = 0; i < n; ++i) {
        const QPoint& p = ring[i];
        if (pins.count(p)) {
            AppendOutlinePoint(outline, p);
        } else if (const QPoint* pin = NearestPin(pins, p)) {
            AppendOutlinePoint(outline, *pin);
        } else if (outline.isEmpty() || outline.last() != p) {
            outline.append(p);
            keyPoints.append(p);
        }
        AppendPinsOnSegment(outline, pins, Helper::Segment(p, ring[i == n - 1 ? 0 : i + 1]));
    }
    return FinishOutline(outline, keyPoints);
}

namespace {

QPolygon FinishOutline(QPolygon outline, const QPolygon& keyPoints)
{
    while (!outline.isEmpty() && outline.last() == outline.first())
        outline.removeLast();
    RemoveSpikes(outline);

    QPolygon collapsed;
    for (const QPoint& point : outline)
        AppendOutlinePoint(collapsed, point);
    outline = collapsed;

    InsertKeyPoints(outline, keyPoints);

    const QRect bounds = outline.boundingRect();
    if (outline.isEmpty() || bounds.width() < 3 || bounds.height() < 3)
        return {};
    return outline;
}

}  // namespace

}  // namespace TirvaneDrawingTools
}  // namespace Tirvane
}  // namespace Zelbor
