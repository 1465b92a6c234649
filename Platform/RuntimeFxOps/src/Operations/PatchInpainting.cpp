#include "PatchInpainting.h"

#include <opencv2/core/utility.hpp>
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

// Over-relaxed sweeps of the membrane over the listed pixels (indices y * width + x of a real-valued
// picture of one to three channels): each moves towards the mean of its neighbours within the picture.
void RelaxMembrane(cv::Mat& values, const std::vector<int>& pixels, double relax, int sweeps)
{
    const int channels = values.channels();
    const int width = values.cols;
    const int height = values.rows;
    const std::ptrdiff_t step = static_cast<std::ptrdiff_t>(values.step1());
    float* data = values.ptr<float>();
    for (int sweep = 0; sweep < sweeps; ++sweep) {
        for (const int p : pixels) {
            const int x = p % width;
            const int y = p / width;
            float* v = data + y * step + x * channels;
            float sums[3] = {0.0f, 0.0f, 0.0f};
            int around = 0;
            const auto add = [&](const float* neighbour) {
                for (int c = 0; c < channels; ++c)
                    sums[c] += neighbour[c];
                ++around;
            };
            if (x > 0)
                add(v - channels);
            if (x + 1 < width)
                add(v + channels);
            if (y > 0)
                add(v - step);
            if (y + 1 < height)
                add(v + step);
            for (int c = 0; c < channels; ++c)
                v[c] += static_cast<float>(relax * (sums[c] / static_cast<float>(around) - v[c]));
        }
    }
}

// Holes no wider than this are relaxed at their own scale alone; wider ones start from the membrane
// worked out at half the size, which a few sweeps then smooth at this one.
constexpr int DIRECT_MEMBRANE_EXTENT = 24;
constexpr int REFINING_SWEEPS = 24;
constexpr double REFINING_RELAXATION = 1.5;

// Fills the pixels of a real-valued picture (one to three channels) under the non-zero bytes of `unknown`
// with the smoothest surface over the pixels around them: each becomes the mean of its neighbours within
// the picture, a membrane stretched over the known pixels. A gradient goes on through the hole as it
// runs around it, with no seams where fronts from different sides meet (as Telea's streaks have).
void FillSmoothly(cv::Mat& values, const cv::Mat& unknown)
{
    const int width = values.cols;
    const int height = values.rows;
    const int channels = values.channels();
    std::vector<int> pixels;
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* at = unknown.ptr<std::uint8_t>(y);
        for (int x = 0; x < width; ++x)
            if (at[x])
                pixels.push_back(y * width + x);
    }
    if (pixels.empty() || static_cast<int>(pixels.size()) == width * height)
        return;
    const cv::Rect box = cv::boundingRect(unknown);
    const int extent = std::max(box.width, box.height);
    if (extent > DIRECT_MEMBRANE_EXTENT) {
        // At half the size a block is known where any of its pixels is, with their mean.
        const cv::Size half((width + 1) / 2, (height + 1) / 2);
        cv::Mat coarse(half, values.type(), cv::Scalar::all(0.0));
        cv::Mat coarseUnknown(half, CV_8U, cv::Scalar(0));
        for (int y = 0; y < half.height; ++y) {
            float* out = coarse.ptr<float>(y);
            for (int x = 0; x < half.width; ++x) {
                float sums[3] = {0.0f, 0.0f, 0.0f};
                int known = 0;
                for (int fy = 2 * y; fy < std::min(2 * y + 2, height); ++fy) {
                    const std::uint8_t* hidden = unknown.ptr<std::uint8_t>(fy);
                    const float* in = values.ptr<float>(fy);
                    for (int fx = 2 * x; fx < std::min(2 * x + 2, width); ++fx) {
                        if (hidden[fx])
                            continue;
                        for (int c = 0; c < channels; ++c)
                            sums[c] += in[fx * channels + c];
                        ++known;
                    }
                }
                if (known == 0)
                    coarseUnknown.at<std::uint8_t>(y, x) = 1;
                for (int c = 0; c < channels; ++c)
                    out[x * channels + c] = known ? sums[c] / static_cast<float>(known) : 0.0f;
            }
        }
        FillSmoothly(coarse, coarseUnknown);
        cv::Mat up;
        cv::resize(coarse, up, cv::Size(2 * half.width, 2 * half.height), 0.0, 0.0, cv::INTER_LINEAR);
        for (const int p : pixels) {
            const float* from = up.ptr<float>(p / width) + (p % width) * channels;
            float* to = values.ptr<float>(p / width) + (p % width) * channels;
            std::copy(from, from + channels, to);
        }
        RelaxMembrane(values, pixels, REFINING_RELAXATION, REFINING_SWEEPS);
        return;
    }
    // A narrow hole starts from the mean of the known pixels next to it and relaxes until settled.
    double sums[3] = {0.0, 0.0, 0.0};
    int count = 0;
    for (const int p : pixels) {
        const int x = p % width;
        const int y = p / width;
        const int neighbours[4][2] = {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
        for (const auto& n : neighbours) {
            if (n[0] < 0 || n[1] < 0 || n[0] >= width || n[1] >= height ||
                unknown.at<std::uint8_t>(n[1], n[0]))
                continue;
            const float* v = values.ptr<float>(n[1]) + n[0] * channels;
            for (int c = 0; c < channels; ++c)
                sums[c] += v[c];
            ++count;
        }
    }
    for (const int p : pixels) {
        float* v = values.ptr<float>(p / width) + (p % width) * channels;
        for (int c = 0; c < channels; ++c)
            v[c] = static_cast<float>(count ? sums[c] / count : 0.0);
    }
    RelaxMembrane(values, pixels, 2.0 / (1.0 + std::sin(CV_PI / (extent + 1))), 4 * extent + 20);
}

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
        m_voteWeights.resize(m_targets.size());
        for (std::size_t t = 0; t < m_targets.size(); ++t) {
            const double unlike = weighed ? m_costs[t] / area / (2.0 * spread) : 0.0;
            m_voteWeights[t] = static_cast<float>(std::exp(-std::min(unlike, 50.0)));
        }
        // Each pixel of the hole gathers what the patches over it propose, rows of the hole's box in
        // parallel: the patches read known pixels alone, and the sums run in the same order however the
        // rows are shared out.
        const cv::Rect& box = m_holeBox;
        cv::parallel_for_(cv::Range(box.y, box.y + box.height), [&](const cv::Range& rows) {
            for (int y = rows.start; y < rows.end; ++y) {
                const std::uint8_t* role = m_scale.role.ptr<std::uint8_t>(y);
                std::uint8_t* out = image.ptr<std::uint8_t>(y);
                for (int x = box.x; x < box.x + box.width; ++x) {
                    if (role[x] != HOLE_PIXEL)
                        continue;
                    float sums[3] = {0.0f, 0.0f, 0.0f};
                    float weights = 0.0f;
                    for (int dy = -PATCH_HALF; dy <= PATCH_HALF; ++dy) {
                        const int cy = y - dy;
                        if (cy < 0 || cy >= image.rows)
                            continue;
                        const int* targets = m_targetAt.data() + static_cast<std::ptrdiff_t>(cy) * m_width;
                        for (int dx = -PATCH_HALF; dx <= PATCH_HALF; ++dx) {
                            const int cx = x - dx;
                            if (cx < 0 || cx >= m_width || targets[cx] < 0)
                                continue;
                            const std::size_t t = static_cast<std::size_t>(targets[cx]);
                            const int match = m_matches[t];
                            const float weight = m_voteWeights[t];
                            const std::uint8_t* colour = image.ptr<std::uint8_t>(match / m_width + dy) +
                                                         (match % m_width + dx) * channels;
                            for (int c = 0; c < channels; ++c)
                                sums[c] += weight * colour[c];
                            weights += weight;
                        }
                    }
                    if (weights <= 0.0f)
                        continue;
                    for (int c = 0; c < channels; ++c)
                        out[x * channels + c] = cv::saturate_cast<std::uint8_t>(sums[c] / weights);
                }
            }
        });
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
    // How much each patch's proposal weighs in the vote.
    mutable std::vector<float> m_voteWeights;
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

namespace {

// Smooth layers are worked out at a quarter of the size and blurred by a pixel there, which leaves film
// grain and fine texture out of them.
constexpr int LAYER_REDUCTION = 4;
constexpr double LAYER_BLUR = 1.0;
// How far around the hole (in pixels of the reduced size) its surroundings must be smooth, and how far
// their smooth layer may lie from a plane through it for them to count as smooth: further, an edge or a
// shape runs there, which the patches carry on better.
constexpr int SMOOTH_RING = 3;
constexpr double SMOOTH_RING_DEVIATION = 6.0;

// The smooth layer of an 8-bit image of one or three channels at the reduced size: its pixel (x, y)
// stands for the block of pixels from (LAYER_REDUCTION x, LAYER_REDUCTION y).
struct SmoothLayer
{
    // The blocks' mean colours of the pixels that count, blurred, each block weighed by how many count
    // (real-valued, the image's channels).
    cv::Mat colours;
    // 255 where every pixel of the block counts.
    cv::Mat whole;
    // 255 where a pixel of the block is in the hole.
    cv::Mat touched;
};

// The smooth layer of the pixels that are neither in the hole nor unread (either may be empty).
SmoothLayer SmoothLayerOf(const cv::Mat& image, const cv::Mat& hole, const cv::Mat& unread)
{
    const int channels = image.channels();
    const cv::Size reduced((image.cols + LAYER_REDUCTION - 1) / LAYER_REDUCTION,
                           (image.rows + LAYER_REDUCTION - 1) / LAYER_REDUCTION);
    cv::Mat sums(reduced, CV_32FC(channels), cv::Scalar::all(0.0));
    cv::Mat weights(reduced, CV_32F, cv::Scalar(0.0));
    SmoothLayer layer;
    layer.touched = cv::Mat::zeros(reduced, CV_8U);
    for (int y = 0; y < image.rows; ++y) {
        const std::uint8_t* in = image.ptr<std::uint8_t>(y);
        const std::uint8_t* hidden = hole.empty() ? nullptr : hole.ptr<std::uint8_t>(y);
        const std::uint8_t* skipped = unread.empty() ? nullptr : unread.ptr<std::uint8_t>(y);
        float* sum = sums.ptr<float>(y / LAYER_REDUCTION);
        float* weight = weights.ptr<float>(y / LAYER_REDUCTION);
        std::uint8_t* hit = layer.touched.ptr<std::uint8_t>(y / LAYER_REDUCTION);
        for (int x = 0; x < image.cols; ++x) {
            const int block = x / LAYER_REDUCTION;
            if (hidden && hidden[x]) {
                hit[block] = 255;
                continue;
            }
            if (skipped && skipped[x])
                continue;
            for (int c = 0; c < channels; ++c)
                sum[block * channels + c] += in[x * channels + c];
            weight[block] += 1.0f;
        }
    }
    // Blocks at the right and bottom may be cut short by the image's edge.
    layer.whole.create(reduced, CV_8U);
    for (int y = 0; y < reduced.height; ++y) {
        const int rows = std::min(LAYER_REDUCTION, image.rows - y * LAYER_REDUCTION);
        for (int x = 0; x < reduced.width; ++x) {
            const int cols = std::min(LAYER_REDUCTION, image.cols - x * LAYER_REDUCTION);
            layer.whole.at<std::uint8_t>(y, x) =
                weights.at<float>(y, x) >= static_cast<float>(rows * cols) ? 255 : 0;
        }
    }
    cv::GaussianBlur(sums, sums, cv::Size(), LAYER_BLUR);
    cv::GaussianBlur(weights, weights, cv::Size(), LAYER_BLUR);
    layer.colours.create(reduced, CV_32FC(channels));
    for (int y = 0; y < reduced.height; ++y) {
        const float* sum = sums.ptr<float>(y);
        const float* weight = weights.ptr<float>(y);
        float* out = layer.colours.ptr<float>(y);
        for (int x = 0; x < reduced.width; ++x)
            for (int c = 0; c < channels; ++c)
                out[x * channels + c] = weight[x] > 1e-3f ? sum[x * channels + c] / weight[x] : 0.0f;
    }
    return layer;
}

// Whether the wholly known blocks near the hole are smooth: a plane (least squares) lies close to their
// colours.
bool SmoothAround(const SmoothLayer& layer)
{
    const int channels = layer.colours.channels();
    cv::Mat ring;
    cv::dilate(layer.touched, ring, cv::Mat::ones(2 * SMOOTH_RING + 1, 2 * SMOOTH_RING + 1, CV_8U));
    ring &= layer.whole;
    cv::Matx33d normal = cv::Matx33d::zeros();
    cv::Matx33d right = cv::Matx33d::zeros();
    int points = 0;
    for (int y = 0; y < ring.rows; ++y) {
        const std::uint8_t* in = ring.ptr<std::uint8_t>(y);
        const float* v = layer.colours.ptr<float>(y);
        for (int x = 0; x < ring.cols; ++x) {
            if (!in[x])
                continue;
            const double row[3] = {static_cast<double>(x), static_cast<double>(y), 1.0};
            for (int i = 0; i < 3; ++i) {
                for (int j = 0; j < 3; ++j)
                    normal(i, j) += row[i] * row[j];
                for (int c = 0; c < channels; ++c)
                    right(i, c) += row[i] * v[x * channels + c];
            }
            ++points;
        }
    }
    cv::Matx33d plane;
    if (points < 16 || !cv::solve(normal, right, plane, cv::DECOMP_SVD))
        return false;
    for (int y = 0; y < ring.rows; ++y) {
        const std::uint8_t* in = ring.ptr<std::uint8_t>(y);
        const float* v = layer.colours.ptr<float>(y);
        for (int x = 0; x < ring.cols; ++x) {
            if (!in[x])
                continue;
            for (int c = 0; c < channels; ++c) {
                const double fitted = plane(0, c) * x + plane(1, c) * y + plane(2, c);
                if (std::abs(fitted - v[x * channels + c]) > SMOOTH_RING_DEVIATION)
                    return false;
            }
        }
    }
    return true;
}

// Adds to the hole's pixels the difference of two smooth layers of the image's reduced size (`to` less
// `from`), bilinear between the centres of the reduced pixels.
void ShiftSmoothLayer(const cv::Mat& to, const cv::Mat& from, const cv::Mat& hole, cv::Mat& image)
{
    const cv::Mat shift = to - from;
    cv::Mat full;
    cv::resize(shift, full, cv::Size(shift.cols * LAYER_REDUCTION, shift.rows * LAYER_REDUCTION), 0.0, 0.0,
               cv::INTER_LINEAR);
    const int channels = image.channels();
    const cv::Rect box = cv::boundingRect(hole);
    for (int y = box.y; y < box.y + box.height; ++y) {
        const std::uint8_t* hidden = hole.ptr<std::uint8_t>(y);
        const float* by = full.ptr<float>(y);
        std::uint8_t* out = image.ptr<std::uint8_t>(y);
        for (int x = box.x; x < box.x + box.width; ++x) {
            if (!hidden[x])
                continue;
            for (int c = 0; c < channels; ++c) {
                const int i = x * channels + c;
                out[i] = cv::saturate_cast<std::uint8_t>(out[i] + by[i]);
            }
        }
    }
}

// Fills the hole from patches of the rest of the image, coarse to fine (see InpaintByPatches).
bool FillFromPatches(cv::Mat& image, const cv::Mat& hole, const cv::Mat& unread)
{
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
            // The membrane over the pixels next to the hole is a smooth first guess that reads nothing
            // further out (Telea's streaks meet in seams and reach past a thin ring); the patches then
            // bring the texture in.
            cv::Mat start = scale.role != KNOWN_PIXEL;
            cv::Mat values;
            scale.image.convertTo(values, CV_32F);
            FillSmoothly(values, start);
            cv::Mat guess;
            values.convertTo(guess, scale.image.type());
            guess.copyTo(scale.image, start);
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

}  // namespace

bool InpaintByPatches(cv::Mat& image, const cv::Mat& hole, const cv::Mat& unread)
{
    CV_Assert(image.depth() == CV_8U && (image.channels() == 1 || image.channels() == 3));
    CV_Assert(hole.type() == CV_8U && hole.size() == image.size());
    if (cv::countNonZero(hole) == 0)
        return true;
    // Around a smooth hole the patches come from no further around it than it is deep, and only the
    // texture they bring (the grain) is kept: the smooth layer under it becomes the membrane over the
    // smooth layer around, so that no seam or outline shows in it.
    const cv::Rect box = cv::boundingRect(hole);
    const int reach = static_cast<int>(std::ceil(HoleDepth(hole))) + 2 * PATCH;
    const cv::Rect near =
        cv::Rect(box.x - reach, box.y - reach, box.width + 2 * reach, box.height + 2 * reach) &
        cv::Rect(cv::Point(), image.size());
    cv::Mat nearImage = image(near);
    const cv::Mat nearHole = hole(near);
    const cv::Mat nearUnread = unread.empty() ? cv::Mat() : unread(near);
    SmoothLayer around = SmoothLayerOf(nearImage, nearHole, nearUnread);
    if (!SmoothAround(around))
        return FillFromPatches(image, hole, unread);
    if (!FillFromPatches(nearImage, nearHole, nearUnread))
        return FillFromPatches(image, hole, unread);
    FillSmoothly(around.colours, around.whole == 0);
    const SmoothLayer filled = SmoothLayerOf(nearImage, cv::Mat(), nearUnread);
    ShiftSmoothLayer(around.colours, filled.colours, nearHole, nearImage);
    return true;
}

}  // namespace Operations
}  // namespace RuntimeFx
}  // namespace Zelbor
