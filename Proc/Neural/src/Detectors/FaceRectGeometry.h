#pragma once

// The arithmetic of the face-rectangle cascade, apart from its models and frames: candidate boxes,
// their suppression and calibration, the picture pyramid and the final grouping.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

namespace Zelbor {
namespace Proc {
namespace Neural {
namespace FaceRect {

// One candidate. fx1..fy2 hold the predicted edge offsets (in box sizes) as a network gives them and the
// precise edges after calibration. index is the position in the list the candidate was numbered in, and
// the group number in the final grouping (-1 for none).
struct RectInfo
{
    std::int32_t x1 = 0;
    std::int32_t x2 = 0;
    std::int32_t y1 = 0;
    std::int32_t y2 = 0;
    double fx1 = 0.0;
    double fx2 = 0.0;
    double fy1 = 0.0;
    double fy2 = 0.0;
    double score = 0.0;
    std::int64_t index = 0;
};

enum NmsMode : int
{
    Union = 0,  // overlap over the union of the two areas
    Min = 1,    // overlap over the smaller area
};

struct Size
{
    int width = 0;
    int height = 0;

    bool operator==(const Size& other) const { return width == other.width && height == other.height; }
};

// The score keeps and suppression thresholds of the three stages.
constexpr double PROPOSAL_SCORE = 0.6;
constexpr double STAGE_SCORE = 0.7;
constexpr int SMALLEST_LEVEL = 13;
constexpr int LONGEST_WORK_SIDE = 640;

// The size the picture is worked at: the longer side brought to 640 when it is longer.
inline Size WorkSize(std::uint32_t width, std::uint32_t height)
{
    const std::uint32_t longest = std::max(width, height);
    if (longest <= static_cast<std::uint32_t>(LONGEST_WORK_SIDE))
        return {static_cast<int>(width), static_cast<int>(height)};
    const double s = 640.0 / longest;
    return {static_cast<int>(width * s + 0.5), static_cast<int>(height * s + 0.5)};
}

// The pyramid levels of a work picture and the scale of each: shrinking by 0.709 while the smaller side
// stays 13 or more.
inline std::vector<std::pair<Size, float>> PyramidLevels(int width, int height)
{
    std::vector<std::pair<Size, float>> levels;
    float scale = 1.0f;
    Size size{static_cast<int>(width + 0.5), static_cast<int>(height + 0.5)};
    while (std::min(size.width, size.height) >= SMALLEST_LEVEL) {
        levels.emplace_back(size, scale);
        scale = scale * 0.709f;
        const double wide = scale;
        size = {static_cast<int>(width * wide + 0.5), static_cast<int>(height * wide + 0.5)};
    }
    return levels;
}

// The width of the proposal network's score map for a level of this width.
inline std::uint32_t ScoreMapWidth(int levelWidth)
{
    return ((static_cast<std::uint32_t>(levelWidth) - 4u) >> 1) - 3u;
}

// The candidates of one level's proposal output: five planes (score, left, top, right, bottom offset)
// of whole cells; a cell scoring 0.6 or more gives a 12 x 12 box at the level, mapped back by scale.
inline std::vector<RectInfo> Proposals(const std::vector<float>& planes, int levelWidth, float scale)
{
    std::vector<RectInfo> candidates;
    const std::size_t n = planes.size() / 5;
    const std::uint32_t q = ScoreMapWidth(levelWidth);
    if (q == 0)
        return candidates;
    for (std::size_t i = 0; i < n; ++i) {
        const double score = planes[i];
        if (!(score >= PROPOSAL_SCORE))
            continue;
        const auto row = static_cast<float>(i / q);
        const auto col = static_cast<float>(i % q);
        RectInfo rect;
        rect.x1 = static_cast<std::int32_t>(2 * col / scale);
        rect.x2 = static_cast<std::int32_t>((2 * col + 12) / scale);
        rect.y1 = static_cast<std::int32_t>(2 * row / scale);
        rect.y2 = static_cast<std::int32_t>((2 * row + 12) / scale);
        rect.fx1 = planes[n + i];
        rect.fy1 = planes[2 * n + i];
        rect.fx2 = planes[3 * n + i];
        rect.fy2 = planes[4 * n + i];
        rect.score = score;
        rect.index = static_cast<std::int64_t>(candidates.size());
        candidates.push_back(rect);
    }
    return candidates;
}

// The candidates that survive, highest score first: each kept one drops the later ones it overlaps by
// threshold or more. Every index must be the candidate's position in list.
inline std::vector<RectInfo> NMS(const std::vector<RectInfo>& list, double threshold, NmsMode mode)
{
    std::vector<std::int32_t> areas(list.size());
    for (std::size_t i = 0; i < list.size(); ++i)
        areas[i] = (list[i].x2 - list[i].x1) * (list[i].y2 - list[i].y1);
    std::vector<RectInfo> queue = list;
    std::stable_sort(queue.begin(), queue.end(),
                     [](const RectInfo& a, const RectInfo& b) { return a.score > b.score; });
    std::vector<std::int64_t> kept;
    while (!queue.empty()) {
        const RectInfo top = queue.front();
        kept.push_back(top.index);
        std::vector<RectInfo> next;
        for (std::size_t k = 1; k < queue.size(); ++k) {
            const RectInfo& e = queue[k];
            const std::int32_t iw = std::max(0, std::min(top.x2, e.x2) - std::max(top.x1, e.x1));
            const std::int32_t ih = std::max(0, std::min(top.y2, e.y2) - std::max(top.y1, e.y1));
            const std::int32_t inter = iw * ih;
            const std::int32_t a = areas[static_cast<std::size_t>(top.index)];
            const std::int32_t b = areas[static_cast<std::size_t>(e.index)];
            const std::int32_t denominator = mode == Union ? a + b - inter : std::min(a, b);
            if (denominator == 0)
                continue;
            const float ratio = static_cast<float>(inter) / static_cast<float>(denominator);
            if (threshold > static_cast<double>(ratio))
                next.push_back(e);
        }
        queue = std::move(next);
    }
    std::vector<RectInfo> result;
    result.reserve(kept.size());
    for (const std::int64_t index : kept)
        result.push_back(list[static_cast<std::size_t>(index)]);
    return result;
}

// Suppression at 0.7, then the predicted offsets turned into precise edges.
inline void CalibrateRects(std::vector<RectInfo>& list, NmsMode mode)
{
    list = NMS(list, 0.7, mode);
    for (RectInfo& rect : list) {
        const std::int32_t bw = rect.x2 - rect.x1 + 1;
        const std::int32_t bh = rect.y2 - rect.y1 + 1;
        rect.fx1 = rect.x1 + rect.fx1 * bw;
        rect.fx2 = rect.x2 + rect.fx2 * bw;
        rect.fy1 = rect.y1 + rect.fy1 * bh;
        rect.fy2 = rect.y2 + rect.fy2 * bh;
    }
}

// The precise box made square around its centre, to the larger side or to the smaller one.
inline void Square(RectInfo& rect, bool toLarger)
{
    const double bw = rect.fx2 - rect.fx1;
    const double bh = rect.fy2 - rect.fy1;
    const double m = toLarger ? std::max(bw, bh) : std::min(bw, bh);
    rect.fx1 = rect.fx1 + (bw - m) * 0.5;
    rect.fy1 = rect.fy1 + (bh - m) * 0.5;
    rect.fx2 = rect.fx1 + m;
    rect.fy2 = rect.fy1 + m;
}

// The final box of a candidate on a width x height work picture, in the input's pixels (factor).
inline void FinalBox(RectInfo& rect, int width, int height, double factor)
{
    Square(rect, true);
    if (rect.fx1 < 0)
        rect.fx1 = 0;
    if (rect.fy1 < 0)
        rect.fy1 = 0;
    if (rect.fx2 > width)
        rect.fx2 = width - 1;
    if (rect.fy2 > height)
        rect.fy2 = height - 1;
    Square(rect, false);
    rect.x1 = static_cast<std::int32_t>(rect.fx1 * factor);
    rect.x2 = static_cast<std::int32_t>(rect.fx2 * factor);
    rect.y1 = static_cast<std::int32_t>(rect.fy1 * factor);
    rect.y2 = static_cast<std::int32_t>(rect.fy2 * factor);
    rect.index = -1;
}

// Whether b covers more than half of a's own area.
inline bool IsOverlappingRect(const RectInfo& a, const RectInfo& b)
{
    const std::int32_t iw = std::min(a.x2, b.x2) - std::max(a.x1, b.x1);
    if (iw <= 0)
        return false;
    const std::int32_t ih = std::min(a.y2, b.y2) - std::max(a.y1, b.y1);
    if (ih <= 0)
        return false;
    const std::int32_t area = (a.x2 - a.x1) * (a.y2 - a.y1);
    return static_cast<double>(iw * ih) / static_cast<double>(area) > 0.5;
}

// One averaged box (x1, y1, x2, y2) per group of overlapping candidates, in group order: a candidate
// joins the group of the first earlier one it overlaps.
struct Box
{
    std::int32_t x1, y1, x2, y2;
    bool operator==(const Box& o) const { return x1 == o.x1 && y1 == o.y1 && x2 == o.x2 && y2 == o.y2; }
};

inline std::vector<Box> Group(std::vector<RectInfo>& list)
{
    struct Sum
    {
        std::int64_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        std::int64_t count = 0;
    };
    std::vector<Sum> groups;
    for (std::size_t i = 0; i < list.size(); ++i) {
        RectInfo& rect = list[i];
        std::size_t joined = groups.size();
        for (std::size_t j = 0; j < i; ++j) {
            if (IsOverlappingRect(rect, list[j])) {
                joined = static_cast<std::size_t>(list[j].index);
                break;
            }
        }
        if (joined == groups.size())
            groups.emplace_back();
        Sum& sum = groups[joined];
        sum.x1 += rect.x1;
        sum.y1 += rect.y1;
        sum.x2 += rect.x2;
        sum.y2 += rect.y2;
        ++sum.count;
        rect.index = static_cast<std::int64_t>(joined);
    }
    std::vector<Box> boxes;
    for (const Sum& sum : groups) {
        boxes.push_back(
            {static_cast<std::int32_t>(sum.x1 / sum.count), static_cast<std::int32_t>(sum.y1 / sum.count),
             static_cast<std::int32_t>(sum.x2 / sum.count), static_cast<std::int32_t>(sum.y2 / sum.count)});
    }
    return boxes;
}

}  // namespace FaceRect
}  // namespace Neural
}  // namespace Proc
}  // namespace Zelbor
