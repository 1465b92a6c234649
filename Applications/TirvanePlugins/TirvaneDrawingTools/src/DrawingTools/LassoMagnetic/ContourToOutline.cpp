#include <TirvaneDrawingTools/DrawingTools/LassoMagnetic/ContourToOutline.h>

#include <limits>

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

// Appends, in pin order, every pin that lies inside the segment (ends excluded).
void AppendPinsOnSegment(QPolygon& outline, const PinPoints& pins, const Helper::Segment& segment)
{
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

void InsertKeyPoints(QPolygon& outline, const QPolygon& keyPoints)
{
    for (const QPoint& key : keyPoints) {
        const int m = outline.size();
        for (int j = 1; j <= m; ++j) {
            const Helper::Segment edge(outline[j - 1], outline[j == m ? 0 : j]);
            if (!edge.Contains(key))
                continue;
            if (!edge.IsEnd(key))
                outline.insert(j, key);
            break;
        }
    }
}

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

}  // namespace TirvaneDrawingTools
}  // namespace Tirvane
}  // namespace Zelbor
