#include <TirvaneDrawingTools/DrawingTools/LassoMagnetic/PolygonSection.h>

#include <TirvaneDrawingTools/DrawingTools/LassoMagnetic/Helper.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <tuple>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneDrawingTools {
namespace {

struct CrossingRecord
{
    int edge;
    QPoint point;
};

// Edge k (1 … n) of a closed outline runs from point k−1 to point k (point 0 for k = n).
Helper::Segment OutlineEdge(const QPolygon& outline, int k)
{
    return Helper::Segment(outline[k - 1], outline[k == outline.size() ? 0 : k]);
}

// Calls visit(a, b) once for every pair of boxes a < b that meet. A uniform grid over the boxes' extent
// (cells about as large as the average box, at least the size that gives one box per cell) keeps this
// near linear for the short edges of traced and drawn outlines.
template <typename Visit>
void ForEachMeetingBoxPair(const std::vector<QRect>& boxes, Visit&& visit)
{
    const int n = int(boxes.size());
    if (n < 2)
        return;
    int minX = boxes.front().left(), minY = boxes.front().top();
    int maxX = boxes.front().right(), maxY = boxes.front().bottom();
    qint64 sizes = 0;
    for (const QRect& box : boxes) {
        minX = std::min(minX, box.left());
        minY = std::min(minY, box.top());
        maxX = std::max(maxX, box.right());
        maxY = std::max(maxY, box.bottom());
        sizes += qMax(box.width(), box.height());
    }
    const QRect all(QPoint(minX, minY), QPoint(maxX, maxY));
    const double area = double(all.width()) * all.height();
    const double cell = std::max({1.0, std::sqrt(area / n), double(sizes) / n});
    const int columns = std::max(1, int(all.width() / cell) + 1);
    const int rows = std::max(1, int(all.height() / cell) + 1);
    const double perCell = 1.0 / cell;
    const int left = all.left(), top = all.top();
    auto column = [=](int x) { return std::min(columns - 1, int(double(qint64(x) - left) * perCell)); };
    auto row = [=](int y) { return std::min(rows - 1, int(double(qint64(y) - top) * perCell)); };

    // Boxes per cell as one flat array: counts, offsets, then the box numbers.
    std::vector<int> offsets(size_t(columns) * rows + 1, 0);
    for (const QRect& box : boxes)
        for (int r = row(box.top()); r <= row(box.bottom()); ++r)
            for (int c = column(box.left()); c <= column(box.right()); ++c)
                ++offsets[size_t(r) * columns + c + 1];
    for (size_t cell = 1; cell < offsets.size(); ++cell)
        offsets[cell] += offsets[cell - 1];
    std::vector<int> cellBoxes(size_t(offsets.back()));
    std::vector<int> fill(offsets.begin(), offsets.end() - 1);
    for (int k = 0; k < n; ++k)
        for (int r = row(boxes[k].top()); r <= row(boxes[k].bottom()); ++r)
            for (int c = column(boxes[k].left()); c <= column(boxes[k].right()); ++c)
                cellBoxes[size_t(fill[size_t(r) * columns + c]++)] = k;

    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            const size_t cell = size_t(r) * columns + c;
            for (int a = offsets[cell]; a < offsets[cell + 1]; ++a) {
                for (int b = a + 1; b < offsets[cell + 1]; ++b) {
                    const int i = std::min(cellBoxes[a], cellBoxes[b]);
                    const int k = std::max(cellBoxes[a], cellBoxes[b]);
                    const QRect& first = boxes[size_t(i)];
                    const QRect& second = boxes[size_t(k)];
                    const int left = std::max(first.left(), second.left());
                    const int top = std::max(first.top(), second.top());
                    if (left > std::min(first.right(), second.right()) ||
                        top > std::min(first.bottom(), second.bottom()))
                        continue;
                    // Visit the pair only in the cell of its common box's top-left corner.
                    if (column(left) != c || row(top) != r)
                        continue;
                    visit(i, k);
                }
            }
        }
    }
}

QRect SegmentBox(const QPoint& a, const QPoint& b)
{
    return QRect(QPoint(qMin(a.x(), b.x()), qMin(a.y(), b.y())),
                 QPoint(qMax(a.x(), b.x()), qMax(a.y(), b.y())));
}

// Calls visit(i, k) once for every pair of edges i < k whose bounding boxes meet, skipping neighbours
// (k = i + 1) but pairing the first edge with the closing one.
template <typename Visit>
void ForEachCandidatePair(const QPolygon& outline, Visit&& visit)
{
    const int n = outline.size();
    std::vector<QRect> boxes(static_cast<size_t>(n));
    for (int k = 1; k <= n; ++k)
        boxes[size_t(k - 1)] = SegmentBox(outline[k - 1], outline[k == n ? 0 : k]);
    ForEachMeetingBoxPair(boxes, [&](int a, int b) {
        if (b != a + 1)
            visit(a + 1, b + 1);
    });
}

}  // namespace

void AddSelfIntersectionPoints(QPolygon& outline)
{
    const int n = outline.size();
    if (n <= 2)
        return;
    std::vector<CrossingRecord> records;
    ForEachCandidatePair(outline, [&](int i, int k) {
        const Helper::Segment first = OutlineEdge(outline, i);
        const Helper::Segment second = OutlineEdge(outline, k);
        if (const auto crossing = first & second) {
            if (!first.IsEnd(*crossing))
                records.push_back({i, *crossing});
            if (!second.IsEnd(*crossing))
                records.push_back({k, *crossing});
        }
    });
    if (records.empty())
        return;

    const Helper::PointComparer less;
    auto distance = [&](const CrossingRecord& record) {
        const QPoint start = outline[record.edge - 1];
        const qint64 dx = qint64(record.point.x()) - start.x(), dy = qint64(record.point.y()) - start.y();
        return dx * dx + dy * dy;
    };
    std::sort(records.begin(), records.end(), [&](const CrossingRecord& a, const CrossingRecord& b) {
        if (a.edge != b.edge)
            return a.edge < b.edge;
        const qint64 da = distance(a), db = distance(b);
        if (da != db)
            return da < db;
        return less(a.point, b.point);
    });
    records.erase(std::unique(records.begin(), records.end(),
                              [](const CrossingRecord& a, const CrossingRecord& b) {
                                  return a.edge == b.edge && a.point == b.point;
                              }),
                  records.end());

    QPolygon result;
    result.reserve(n + int(records.size()));
    size_t next = 0;
    for (int k = 0; k < n; ++k) {
        result.append(outline[k]);
        // Points of edge k + 1 follow its first point.
        while (next < records.size() && records[next].edge == k + 1)
            result.append(records[next++].point);
    }
    outline = result;
}

OutlineSections PolygonSection(QPolygon& outline, bool orientation)
{
    AddSelfIntersectionPoints(outline);

    // Equal points sort next to each other: each run of two or more is a repeated point with its own
    // number, and its length is how often the outline visits it.
    const int n = outline.size();
    // Sorted by x, then y, then index, as (x, y, index) triples side by side in memory.
    std::vector<std::tuple<int, int, int>> sorted(static_cast<size_t>(n));
    for (int k = 0; k < n; ++k)
        sorted[size_t(k)] = std::make_tuple(outline.at(k).x(), outline.at(k).y(), k);
    std::sort(sorted.begin(), sorted.end());
    std::vector<int> order(static_cast<size_t>(n));
    for (int k = 0; k < n; ++k)
        order[size_t(k)] = std::get<2>(sorted[size_t(k)]);
    OutlineSections result;
    std::vector<int> repeatedId(n, -1);
    std::vector<int> remaining;
    for (int first = 0; first < n;) {
        int last = first + 1;
        while (last < n && outline.at(order[last]) == outline.at(order[first]))
            ++last;
        if (last - first > 1) {
            for (int k = first; k < last; ++k)
                repeatedId[order[k]] = int(remaining.size());
            remaining.push_back(last - first);
            result.first.append(outline[order[first]]);
        }
        first = last;
    }
    if (remaining.empty()) {
        result.second.emplace_back(outline, Helper::GetPolygonOrientation(outline));
        return result;
    }

    using Piece = std::vector<int>;
    std::deque<Piece> queue;
    queue.emplace_back(outline.size());
    for (int k = 0; k < outline.size(); ++k)
        queue.front()[k] = k;
    while (!queue.empty()) {
        const Piece cur = std::move(queue.front());
        queue.pop_front();
        const int m = int(cur.size());
        int i = 0;
        while (i < m && (repeatedId[cur[i]] < 0 || remaining[repeatedId[cur[i]]] <= 1))
            ++i;
        if (i == m) {
            QPolygon section;
            section.reserve(m);
            for (const int index : cur)
                section.append(outline.at(index));
            const qint64 area2 = Helper::GetPolygonArea2(section);
            if (m >= 3 && area2 != 0)
                result.second.emplace_back(section, Helper::GetPolygonOrientation(area2));
            continue;
        }
        const int id = repeatedId[cur[i]];
        int j = m - 1;
        while (repeatedId[cur[j]] != id)
            --j;
        --remaining[id];
        Piece outer(cur.begin(), cur.begin() + i + 1);
        outer.insert(outer.end(), cur.begin() + j + 1, cur.end());
        queue.push_back(std::move(outer));
        queue.emplace_back(cur.begin() + i + 1, cur.begin() + j + 1);
    }

    auto rectArea = [](const QPolygon& polygon) {
        const QRect bounds = polygon.boundingRect();
        return qint64(bounds.width()) * bounds.height();
    };
    std::stable_sort(result.second.begin(), result.second.end(),
                     [&](const OutlineSection& a, const OutlineSection& b) {
                         if (a.second != b.second)
                             return a.second == orientation;
                         return rectArea(a.first) > rectArea(b.first);
                     });
    return result;
}

std::vector<QPoint> CrossingsBetweenOutlines(const std::vector<QPolygon>& outlines)
{
    // Edge i of an outline runs from its point i back to point i - 1 (the last point for i = 0).
    std::vector<QRect> boxes;
    std::vector<std::pair<int, int>> edges;
    for (int o = 0; o < int(outlines.size()); ++o) {
        const QPolygon& outline = outlines[size_t(o)];
        for (int i = 0; i < outline.size(); ++i) {
            boxes.push_back(SegmentBox(outline[i], outline[i == 0 ? outline.size() - 1 : i - 1]));
            edges.emplace_back(o, i);
        }
    }
    auto segment = [&](const std::pair<int, int>& edge) {
        const QPolygon& outline = outlines[size_t(edge.first)];
        const int i = edge.second;
        return Helper::Segment(outline[i], outline[i == 0 ? outline.size() - 1 : i - 1]);
    };
    std::vector<QPoint> crossings;
    ForEachMeetingBoxPair(boxes, [&](int a, int b) {
        if (edges[size_t(a)].first == edges[size_t(b)].first)
            return;
        // Measured along the edge of the earlier outline.
        if (edges[size_t(a)].first > edges[size_t(b)].first)
            std::swap(a, b);
        if (const auto crossing = segment(edges[size_t(a)]) & segment(edges[size_t(b)]))
            crossings.push_back(*crossing);
    });
    return crossings;
}

}  // namespace TirvaneDrawingTools
}  // namespace Tirvane
}  // namespace Zelbor
