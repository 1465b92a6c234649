#include "PatchInpainting.h"

#include "TeleaInpainting.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

namespace Zelbor {
namespace RuntimeFx {
namespace Operations {
namespace {

// Patches are PATCH x PATCH pixels around their centre.
constexpr int PATCH_HALF = 3;
constexpr int PATCH = 2 * PATCH_HALF + 1;

// The coarsest scale is the first at which the hole is no deeper than this, or the last whose picture
// still holds a few patches across.
constexpr double COARSEST_DEPTH = 4.0;
constexpr int SMALLEST_SIDE = 4 * PATCH;

// How far from its match a patch looks for a better one at the scales below the coarsest.
constexpr int FINER_REACH = 8;

// Radius of the Telea fill that starts the coarsest scale off.
constexpr double START_RADIUS = 3.0;

// What a pixel is at one scale: to be filled, known (patches may be read from it), or neither.
constexpr std::uint8_t NEITHER_PIXEL = 0;
constexpr std::uint8_t HOLE_PIXEL = 1;
constexpr std::uint8_t KNOWN_PIXEL = 2;

// A fixed-seed generator: the same inputs always give the same fill.
class Generator
{
public:
    std::uint32_t Next()
    {
        m_state ^= m_state << 13;
        m_state ^= m_state >> 7;
        m_state ^= m_state << 17;
        return static_cast<std::uint32_t>(m_state >> 32);
    }
    // A whole number in [-reach, reach].
    int Within(int reach)
    {
        return static_cast<int>(Next() % static_cast<std::uint32_t>(2 * reach + 1)) - reach;
    }

private:
    std::uint64_t m_state = 0x9E3779B97F4A7C15ull;
};

// The picture at one scale and what each of its pixels is.
struct Scale
{
    cv::Mat image;
    cv::Mat role;
};

// The next coarser scale: each pixel stands for a block of two by two. A block with a hole pixel is a
// hole; a block of known pixels alone is known, with their mean colour; any other block is neither.
Scale Halve(const Scale& fine)
{
    const int channels = fine.image.channels();
    Scale coarse;
    coarse.image.create((fine.image.rows + 1) / 2, (fine.image.cols + 1) / 2, fine.image.type());
    coarse.role.create(coarse.image.size(), CV_8U);
    for (int y = 0; y < coarse.image.rows; ++y) {
        std::uint8_t* out = coarse.image.ptr<std::uint8_t>(y);
        std::uint8_t* role = coarse.role.ptr<std::uint8_t>(y);
        for (int x = 0; x < coarse.image.cols; ++x) {
            int sums[3] = {0, 0, 0};
            int known = 0;
            int pixels = 0;
            bool hole = false;
            for (int dy = 0; dy < 2; ++dy) {
                const int fy = 2 * y + dy;
                if (fy >= fine.image.rows)
                    continue;
                const std::uint8_t* in = fine.image.ptr<std::uint8_t>(fy);
                const std::uint8_t* fineRole = fine.role.ptr<std::uint8_t>(fy);
                for (int dx = 0; dx < 2; ++dx) {
                    const int fx = 2 * x + dx;
                    if (fx >= fine.image.cols)
                        continue;
                    ++pixels;
                    hole = hole || fineRole[fx] == HOLE_PIXEL;
                    if (fineRole[fx] != KNOWN_PIXEL)
                        continue;
                    ++known;
                    for (int c = 0; c < channels; ++c)
                        sums[c] += in[fx * channels + c];
                }
            }
            role[x] = hole ? HOLE_PIXEL : (known == pixels ? KNOWN_PIXEL : NEITHER_PIXEL);
            for (int c = 0; c < channels; ++c)
                out[x * channels + c] = static_cast<std::uint8_t>(known ? (sums[c] + known / 2) / known : 0);
        }
    }
    return coarse;
}

// The nearest-patch field of one scale: for every patch that touches the hole (its centre at least half a
// patch from the picture's edge), the centre of the most alike patch wholly on known pixels found so
// far and how unlike the two are (the sum of squared differences).
class PatchField
{
public:
    PatchField(const Scale& scale, Generator& generator) : m_scale(scale), m_generator(generator)
    {
        const cv::Mat known = scale.role == KNOWN_PIXEL;
        cv::erode(known, m_source, cv::Mat::ones(PATCH, PATCH, CV_8U), cv::Point(-1, -1), 1,
                  cv::BORDER_CONSTANT, cv::Scalar(0));
        const cv::Mat hole = scale.role == HOLE_PIXEL;
        cv::Mat touching;
        cv::dilate(hole, touching, cv::Mat::ones(PATCH, PATCH, CV_8U));
        m_width = scale.image.cols;
        m_targetAt.assign(static_cast<std::size_t>(m_width) * static_cast<std::size_t>(scale.image.rows), -1);
        for (int y = PATCH_HALF; y < scale.image.rows - PATCH_HALF; ++y) {
            const std::uint8_t* source = m_source.ptr<std::uint8_t>(y);
            const std::uint8_t* touches = touching.ptr<std::uint8_t>(y);
            for (int x = PATCH_HALF; x < m_width - PATCH_HALF; ++x) {
                if (source[x])
                    m_sources.push_back(y * m_width + x);
                if (touches[x]) {
                    m_targetAt[static_cast<std::size_t>(y * m_width + x)] =
                        static_cast<int>(m_targets.size());
                    m_targets.push_back(y * m_width + x);
                }
            }
        }
        m_matches.assign(m_targets.size(), -1);
        m_costs.assign(m_targets.size(), std::numeric_limits<int>::max());
        m_holeBox = cv::boundingRect(hole);
    }

    bool HasSources() const { return !m_sources.empty(); }

    // Starts every patch from a patch at random, or from the coarser field's match where it has one.
    void Start(const PatchField* coarser)
    {
        for (std::size_t t = 0; t < m_targets.size(); ++t) {
            int match = -1;
            if (coarser) {
                const int x = m_targets[t] % m_width;
                const int y = m_targets[t] / m_width;
                const int from = coarser->MatchAt(x / 2, y / 2);
                if (from >= 0) {
                    const int mx = 2 * (from % coarser->m_width) + (x & 1);
                    const int my = 2 * (from / coarser->m_width) + (y & 1);
                    if (IsSource(mx, my))
                        match = my * m_width + mx;
                }
            }
            m_matches[t] = match >= 0 ? match : AnySource();
        }
    }

    // Works out how unlike each patch is from its match, for the picture as it now stands.
    void Measure()
    {
        for (std::size_t t = 0; t < m_targets.size(); ++t)
            m_costs[t] = Distance(m_targets[t], m_matches[t], std::numeric_limits<int>::max());
    }

    // One sweep of the search: each patch tries its neighbours' matches moved along, then patches at
    // random around its own match, from `reach` away nearer and nearer. Sweeps alternate in direction.
    void Sweep(bool forward, int reach)
    {
        const int count = static_cast<int>(m_targets.size());
        const int step = forward ? 1 : -1;
        for (int i = 0; i < count; ++i) {
            const int t = forward ? i : count - 1 - i;
            const int centre = m_targets[static_cast<std::size_t>(t)];
            const int x = centre % m_width;
            const int y = centre / m_width;
            int best = m_matches[static_cast<std::size_t>(t)];
            int cost = m_costs[static_cast<std::size_t>(t)];
            const int neighbours[2][2] = {{x - step, y}, {x, y - step}};
            for (const auto& neighbour : neighbours) {
                const int from = MatchAt(neighbour[0], neighbour[1]);
                if (from < 0)
                    continue;
                const int mx = from % m_width + (x - neighbour[0]);
                const int my = from / m_width + (y - neighbour[1]);
                Try(centre, mx, my, best, cost);
            }
            for (int radius = reach; radius >= 1; radius /= 2) {
                const int mx = best % m_width + m_generator.Within(radius);
                const int my = best / m_width + m_generator.Within(radius);
                Try(centre, mx, my, best, cost);
            }
            m_matches[static_cast<std::size_t>(t)] = best;
            m_costs[static_cast<std::size_t>(t)] = cost;
        }
    }

    // Each hole pixel becomes the mean of the colours the patches over it propose, a patch weighing the
    // more the more alike its match is (weighed alike when `weighed` is false).
    void Vote(cv::Mat& image, bool weighed) const
    {
        const int channels = image.channels();
        const double area = static_cast<double>(PATCH * PATCH * channels);
        double spread = 1.0;
        if (weighed && !m_costs.empty()) {
            std::vector<int> costs(m_costs);
            const auto at = costs.begin() + static_cast<std::ptrdiff_t>(costs.size() * 3 / 4);
            std::nth_element(costs.begin(), at, costs.end());
            spread = std::max(1.0, static_cast<double>(*at) / area);
        }
        // Sums over the hole's box only.
        const cv::Rect& box = m_holeBox;
        const std::size_t pixels = static_cast<std::size_t>(box.area());
        m_sums.assign(pixels * static_cast<std::size_t>(channels), 0.0f);
        m_weights.assign(pixels, 0.0f);
        std::vector<float>& sums = m_sums;
        std::vector<float>& weights = m_weights;
        for (std::size_t t = 0; t < m_targets.size(); ++t) {
            const double unlike = weighed ? m_costs[t] / area / (2.0 * spread) : 0.0;
            const float weight = static_cast<float>(std::exp(-std::min(unlike, 50.0)));
            const int centre = m_targets[t];
            const int match = m_matches[t];
            const int x = centre % m_width;
            const int y = centre / m_width;
            const int mx = match % m_width;
            const int my = match / m_width;
            for (int dy = -PATCH_HALF; dy <= PATCH_HALF; ++dy) {
                const std::uint8_t* role = m_scale.role.ptr<std::uint8_t>(y + dy);
                const std::uint8_t* from = image.ptr<std::uint8_t>(my + dy);
                for (int dx = -PATCH_HALF; dx <= PATCH_HALF; ++dx) {
                    if (role[x + dx] != HOLE_PIXEL)
                        continue;
                    const std::size_t at =
                        static_cast<std::size_t>((y + dy - box.y) * box.width + x + dx - box.x);
                    weights[at] += weight;
                    const std::uint8_t* colour = from + (mx + dx) * channels;
                    for (int c = 0; c < channels; ++c)
                        sums[at * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)] +=
                            weight * colour[c];
                }
            }
        }
        for (int y = box.y; y < box.y + box.height; ++y) {
            const std::uint8_t* role = m_scale.role.ptr<std::uint8_t>(y);
            std::uint8_t* out = image.ptr<std::uint8_t>(y);
            for (int x = box.x; x < box.x + box.width; ++x) {
                const std::size_t at = static_cast<std::size_t>((y - box.y) * box.width + x - box.x);
                if (role[x] != HOLE_PIXEL || weights[at] <= 0.0f)
                    continue;
                for (int c = 0; c < channels; ++c)
                    out[x * channels + c] = cv::saturate_cast<std::uint8_t>(
                        sums[at * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)] /
                        weights[at]);
            }
        }
    }

private:
    int MatchAt(int x, int y) const
    {
        if (x < 0 || y < 0 || x >= m_width || y >= m_scale.image.rows)
            return -1;
        const int t = m_targetAt[static_cast<std::size_t>(y * m_width + x)];
        return t < 0 ? -1 : m_matches[static_cast<std::size_t>(t)];
    }

    bool IsSource(int x, int y) const
    {
        return x >= 0 && y >= 0 && x < m_width && y < m_scale.image.rows && m_source.at<std::uint8_t>(y, x);
    }

    int AnySource() { return m_sources[m_generator.Next() % m_sources.size()]; }

    void Try(int centre, int x, int y, int& best, int& cost) const
    {
        if (!IsSource(x, y))
            return;
        const int candidate = y * m_width + x;
        if (candidate == best)
            return;
        const int unlike = Distance(centre, candidate, cost);
        if (unlike < cost) {
            cost = unlike;
            best = candidate;
        }
    }

    // The sum of squared differences of the patches at two centres, given up once it reaches `limit`.
    int Distance(int a, int b, int limit) const
    {
        const cv::Mat& image = m_scale.image;
        const int channels = image.channels();
        const int ax = a % m_width - PATCH_HALF;
        const int ay = a / m_width - PATCH_HALF;
        const int bx = b % m_width - PATCH_HALF;
        const int by = b / m_width - PATCH_HALF;
        const int span = PATCH * channels;
        int sum = 0;
        for (int dy = 0; dy < PATCH; ++dy) {
            const std::uint8_t* p = image.ptr<std::uint8_t>(ay + dy) + ax * channels;
            const std::uint8_t* q = image.ptr<std::uint8_t>(by + dy) + bx * channels;
            for (int i = 0; i < span; ++i) {
                const int d = p[i] - q[i];
                sum += d * d;
            }
            if (sum >= limit)
                return sum;
        }
        return sum;
    }

    const Scale& m_scale;
    Generator& m_generator;
    int m_width = 0;
    cv::Mat m_source;
    std::vector<int> m_sources;
    std::vector<int> m_targets;
    std::vector<int> m_targetAt;
    std::vector<int> m_matches;
    std::vector<int> m_costs;
    cv::Rect m_holeBox;
    // What the patches propose for each pixel of the hole's box, and their weights.
    mutable std::vector<float> m_sums;
    mutable std::vector<float> m_weights;
};

}  // namespace

double HoleDepth(const cv::Mat& mask)
{
    const cv::Mat hole = mask != 0;
    if (cv::countNonZero(hole) == 0)
        return 0.0;
    if (cv::countNonZero(hole) == hole.rows * hole.cols)
        return static_cast<double>(std::max(hole.rows, hole.cols));
    cv::Mat distance;
    cv::distanceTransform(hole, distance, cv::DIST_L2, cv::DIST_MASK_3);
    double deepest = 0.0;
    cv::minMaxLoc(distance, nullptr, &deepest);
    return std::min(deepest, static_cast<double>(std::max(hole.rows, hole.cols)));
}

int PatchFillReach(double depth)
{
    return std::min(512, static_cast<int>(std::ceil(2.0 * depth)) + PATCH + 2);
}

cv::Mat BroadHoles(const cv::Mat& mask)
{
    const cv::Mat hole = mask != 0;
    if (cv::countNonZero(hole) == 0)
        return cv::Mat();
    cv::Mat distance;
    cv::distanceTransform(hole, distance, cv::DIST_L2, cv::DIST_MASK_3);
    double deepest = 0.0;
    cv::minMaxLoc(distance, nullptr, &deepest);
    if (deepest <= BROAD_HOLE_DEPTH)
        return cv::Mat();
    cv::Mat labels;
    const int count = cv::connectedComponents(hole, labels, 8, CV_32S);
    std::vector<std::uint8_t> broad(static_cast<std::size_t>(count), 0);
    for (int y = 0; y < hole.rows; ++y) {
        const float* deep = distance.ptr<float>(y);
        const int* label = labels.ptr<int>(y);
        for (int x = 0; x < hole.cols; ++x) {
            if (label[x] > 0 && deep[x] > BROAD_HOLE_DEPTH)
                broad[static_cast<std::size_t>(label[x])] = 255;
        }
    }
    cv::Mat result(hole.size(), CV_8U);
    for (int y = 0; y < hole.rows; ++y) {
        const int* label = labels.ptr<int>(y);
        std::uint8_t* out = result.ptr<std::uint8_t>(y);
        for (int x = 0; x < hole.cols; ++x)
            out[x] = broad[static_cast<std::size_t>(label[x])];
    }
    return result;
}

bool InpaintByPatches(cv::Mat& image, const cv::Mat& hole, const cv::Mat& unread)
{
    CV_Assert(image.depth() == CV_8U && (image.channels() == 1 || image.channels() == 3));
    CV_Assert(hole.type() == CV_8U && hole.size() == image.size());
    if (cv::countNonZero(hole) == 0)
        return true;

    std::vector<Scale> scales(1);
    scales[0].image = image.clone();
    scales[0].role = cv::Mat(image.size(), CV_8U, cv::Scalar(KNOWN_PIXEL));
    if (!unread.empty())
        scales[0].role.setTo(NEITHER_PIXEL, unread);
    scales[0].role.setTo(HOLE_PIXEL, hole);
    double depth = HoleDepth(hole);
    while (depth > COARSEST_DEPTH &&
           std::min(scales.back().image.rows, scales.back().image.cols) >= 2 * SMALLEST_SIDE) {
        scales.push_back(Halve(scales.back()));
        depth /= 2.0;
    }

    Generator generator;
    std::vector<std::unique_ptr<PatchField>> fields;
    for (const Scale& scale : scales)
        fields.push_back(std::make_unique<PatchField>(scale, generator));
    // Scales without a whole patch of known pixels cannot start the fill.
    while (!fields.empty() && !fields.back()->HasSources()) {
        fields.pop_back();
        scales.pop_back();
    }
    if (fields.empty())
        return false;

    const int coarsest = static_cast<int>(scales.size()) - 1;
    for (int level = coarsest; level >= 0; --level) {
        Scale& scale = scales[static_cast<std::size_t>(level)];
        PatchField& field = *fields[static_cast<std::size_t>(level)];
        if (level == coarsest) {
            // Telea's fill is a smooth first guess; the patches then bring the texture in.
            cv::Mat start = scale.role != KNOWN_PIXEL;
            InpaintTelea(scale.image, start, START_RADIUS);
            field.Start(nullptr);
        } else {
            field.Start(fields[static_cast<std::size_t>(level) + 1].get());
            field.Vote(scale.image, false);
        }
        field.Measure();
        const int rounds = level == coarsest ? 5 : (level == 0 ? 1 : 2);
        const int sweeps = level == coarsest ? 2 : 1;
        // Below the coarsest scale the matches come from the scale above; they are only refined near by.
        const int side = std::max(scale.image.cols, scale.image.rows);
        const int reach = level == coarsest ? side : std::min(side, FINER_REACH);
        for (int round = 0; round < rounds; ++round) {
            for (int sweep = 0; sweep < sweeps; ++sweep)
                field.Sweep((round * sweeps + sweep) % 2 == 0, reach);
            field.Vote(scale.image, true);
            if (round + 1 < rounds)
                field.Measure();
        }
    }
    scales[0].image.copyTo(image, hole);
    return true;
}

}  // namespace Operations
}  // namespace RuntimeFx
}  // namespace Zelbor
