/*
 * Cuts a contour at its frame border points, smooths each stretch and joins the results without
 * doubling shared points. SmoothContourImpl first spaces a stretch evenly: Resample walks its
 * segments, and Thicken adds points until there are twice as many as kernel taps. Each point then
 * becomes the Gaussian mean of its neighbours, is rounded, and replaces its predecessor where the
 * line runs straight. The minimum number of points is what lets a single wrap or mirroring bring
 * an index back into range.
 */
#include <ImageFxInt/SmoothContour.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iterator>
#include <list>
#include <map>

namespace Zelbor {
namespace Proc {

namespace {

using PointI = Geometry::Point<int>;
using PointD = Geometry::Point<double>;

// The lowest strength that smooths: from -9 down the Gaussian has no width.
constexpr int MIN_STRENGTH = -8;

double Distance(const PointI& a, const PointI& b)
{
    // 64-bit differences: coordinates far apart must not overflow the squares.
    const auto dx = static_cast<double>(static_cast<std::int64_t>(b.x) - a.x);
    const auto dy = static_cast<double>(static_cast<std::int64_t>(b.y) - a.y);
    return std::sqrt(dx * dx + dy * dy);
}

double Distance(const PointD& a, const PointD& b)
{
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    return std::sqrt(dx * dx + dy * dy);
}

// The normalised Gaussian of a level: level + 11 taps rounded up to odd, width 1 + level / 10.
std::vector<double> MakeKernel(int level)
{
    // level % 2 is -1 for negative odd levels, hence the added 2 and second remainder. Level 1
    // gives 1 + 11 + 1 = 13 taps and level -9 gives -9 + 11 + 1 = 3; an odd size leaves a middle
    // tap.
    const int size = level + 11 + (level % 2 + 2) % 2;
    const double sigma = 1.0 + 0.1 * level;
    const int half = (size - 1) / 2;
    std::vector<double> weights(static_cast<std::size_t>(size));
    double sum = 0.0;
    for (int i = 0; i < size; ++i) {
        const double d = i - half;
        weights[static_cast<std::size_t>(i)] = std::exp(-0.5 * d * d / (sigma * sigma));
        sum += weights[static_cast<std::size_t>(i)];
    }
    const double scale = 1.0 / sum;
    for (double& weight : weights)
        weight *= scale;
    return weights;
}

// Points every `step` along each segment: its start and the points in between, never its end.
std::vector<PointD> Resample(const std::vector<PointI>& stretch, double step, bool closed)
{
    std::vector<PointD> result;
    auto addSegment = [&](const PointI& from, const PointI& to) {
        // A segment of length 10 with step 4 gets 3 points, at 0, 1/3 and 2/3 of its way. One of
        // length 0 gets none, so repeated points vanish here.
        const auto count = static_cast<long long>(std::ceil(Distance(from, to) / step) + 0.1);
        const auto dx = static_cast<double>(static_cast<std::int64_t>(to.x) - from.x);
        const auto dy = static_cast<double>(static_cast<std::int64_t>(to.y) - from.y);
        for (long long k = 0; k < count; ++k) {
            const auto t = static_cast<double>(k);
            const auto c = static_cast<double>(count);
            result.emplace_back(dx * t / c + from.x, t * dy / c + from.y);
        }
    };
    for (std::size_t j = 1; j < stretch.size(); ++j)
        addSegment(stretch[j - 1], stretch[j]);
    if (closed)
        addSegment(stretch.back(), stretch.front());
    return result;
}

// Splits the longest segment in two until there are `target` points; ties go to the segment entered
// first, and the halves of a split come after the segments of their length already there.
std::vector<PointD> Thicken(const std::vector<PointD>& points, std::size_t target, bool closed)
{
    using Nodes = std::list<PointD>;
    // A list, because the map holds iterators to the segment starts and these must survive
    // insertions.
    Nodes nodes;
    std::multimap<double, Nodes::iterator, std::greater<double>> segments;
    const std::size_t m = points.size();
    for (std::size_t j = 1; j < m; ++j) {
        const auto node = nodes.insert(nodes.end(), points[j - 1]);
        segments.emplace(Distance(points[j - 1], points[j]), node);
    }
    const auto last = nodes.insert(nodes.end(), points[m - 1]);
    if (closed) {
        segments.emplace(Distance(points[m - 1], points[0]), last);
        // This copy of the first point gives the closing segment an end node to halve towards; it
        // is not counted in m and goes away after the loop.
        nodes.push_back(points[0]);
    }

    for (std::size_t added = m; added < target; ++added) {
        const auto longest = segments.begin();
        // The length is read before the erase, which invalidates longest. Between points at 0 and
        // 10 the first two splits add 5 and then 2.5.
        const double half = longest->first / 2.0;
        const Nodes::iterator node = longest->second;
        segments.erase(longest);
        const PointD& next = *std::next(node);
        const auto middle =
            nodes.insert(std::next(node), PointD((node->x + next.x) / 2.0, (node->y + next.y) / 2.0));
        segments.emplace(half, node);
        segments.emplace(half, middle);
    }
    if (closed)
        nodes.pop_back();
    return std::vector<PointD>(nodes.begin(), nodes.end());
}

// Whether q continues the line from a through b.
bool IsCollinear(const PointI& a, const PointI& b, const PointI& q)
{
    // The cross product is also 0 when b equals a or q, so a repeated point is dropped like one on
    // a straight line.
    const std::int64_t qx = static_cast<std::int64_t>(q.x) - a.x;
    const std::int64_t qy = static_cast<std::int64_t>(q.y) - a.y;
    const std::int64_t bx = static_cast<std::int64_t>(b.x) - a.x;
    const std::int64_t by = static_cast<std::int64_t>(b.y) - a.y;
    return qx * by == qy * bx;
}

int Round(double value)
{
    return static_cast<int>(value + 0.5);
}

std::vector<PointI> SmoothContourImpl(const std::vector<PointI>& stretch, int level, bool closed)
{
    const std::size_t n = stretch.size();
    if (n < 3)
        return stretch;

    const std::vector<double> weights = MakeKernel(level);
    const auto size = static_cast<std::ptrdiff_t>(weights.size());
    const std::ptrdiff_t half = (size - 1) / 2;

    double perimeter = 0.0;
    for (std::size_t j = 1; j < n; ++j)
        perimeter += Distance(stretch[j - 1], stretch[j]);
    if (closed)
        perimeter += Distance(stretch[n - 1], stretch[0]);
    // A zero perimeter would make the step 0, and Resample divides by it.
    if (!(perimeter > 0.0))
        return stretch;
    const double step = perimeter / static_cast<double>(closed ? n : n - 1);

    std::vector<PointD> points = Resample(stretch, step, closed);
    if (points.size() < 2)
        return stretch;
    const auto target = static_cast<std::size_t>(2 * size);
    if (points.size() < target)
        points = Thicken(points, target, closed);

    const auto m = static_cast<std::ptrdiff_t>(points.size());
    std::vector<PointI> result;
    result.reserve(points.size());
    for (std::ptrdiff_t j = 0; j < m; ++j) {
        PointD sum;
        for (std::ptrdiff_t k = -half; k <= half; ++k) {
            std::ptrdiff_t index = j - k;
            if (closed) {
                if (index < 0)
                    index += m;
                else if (index >= m)
                    index -= m;
            } else if (index < 0) {
                // Mirrors at the first point: index -2 reads point 2.
                index = k - j;
            } else if (index >= m) {
                index = j + k;
            }
            sum += points[static_cast<std::size_t>(index)] * weights[static_cast<std::size_t>(half + k)];
        }
        const PointI q(Round(sum.x), Round(sum.y));
        // The test does not run across the join, so a closed result may keep a last point that
        // lies on the line back to its start.
        if (result.size() >= 2 && IsCollinear(result[result.size() - 2], result.back(), q))
            result.pop_back();
        result.push_back(q);
    }
    return result;
}

bool IsOnBorder(const PointI& point, const Conf::FrameInfo& frame)
{
    // The last column is width - 1, so 99 in a frame 100 wide; points outside the frame do not
    // count as border points.
    const std::int64_t right = static_cast<std::int64_t>(static_cast<std::int32_t>(frame.width)) - 1;
    const std::int64_t bottom = static_cast<std::int64_t>(static_cast<std::int32_t>(frame.height)) - 1;
    return point.x == 0 || point.y == 0 || point.x == right || point.y == bottom;
}

}  // namespace

std::vector<PointI> SmoothContour(const std::vector<PointI>& contour, const Conf::FrameInfo& frame,
                                  int strength, bool closed)
{
    if (strength == 0 || strength < MIN_STRENGTH)
        return contour;
    // Strength 1 gives level 0, with 11 taps and width 1; strength -8 gives level -9, with 3 taps
    // and width 0.1. Strength -9 would divide by a width of 0.
    const int level = strength - 1;

    std::vector<std::vector<PointI>> stretches(1);
    for (const PointI& point : contour) {
        stretches.back().push_back(point);
        // A border point ends one stretch and starts the next. Points A b c D with b and c on the
        // border give A b, b c and c D; the two-point stretch b c is too short to be smoothed,
        // which keeps border runs as they were.
        if (IsOnBorder(point, frame))
            stretches.emplace_back(1, point);
    }
    if (stretches.size() == 1)
        return SmoothContourImpl(contour, level, closed);

    if (closed) {
        std::vector<PointI>& first = stretches.front();
        // The last stretch runs on through the closing point into the first, so both are smoothed
        // as one. The emptied first stretch is skipped below.
        stretches.back().insert(stretches.back().end(), first.begin(), first.end());
        first.clear();
    }

    std::vector<PointI> result;
    for (const std::vector<PointI>& stretch : stretches) {
        if (stretch.empty())
            continue;
        const std::vector<PointI> smoothed = SmoothContourImpl(stretch, level, false);
        auto from = smoothed.begin();
        // Smoothing can move the end of a stretch, so the shared border point is skipped only if
        // it would really appear twice.
        if (!result.empty() && from != smoothed.end() && result.back() == *from)
            ++from;
        result.insert(result.end(), from, smoothed.end());
    }
    if (result.size() > 1 && result.back() == result.front())
        result.pop_back();
    return result;
}

}  // namespace Proc
}  // namespace Zelbor
