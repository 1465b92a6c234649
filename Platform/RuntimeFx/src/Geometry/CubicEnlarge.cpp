#include "CubicEnlarge.h"

#include <opencv2/core/hal/intrin.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace Zelbor {
namespace RuntimeFx {
namespace Geometry {
namespace {

// Kernel weights in Q14 (16384 is 1.0); filtered rows in Q6; the vertical products' high halves in Q4.
constexpr int WEIGHT_BITS = 14;
constexpr int WEIGHT_ONE = 1 << WEIGHT_BITS;
constexpr int ROW_BITS = 6;
constexpr int HORIZONTAL_SHIFT = WEIGHT_BITS - ROW_BITS;
constexpr int SUM_BITS = ROW_BITS + WEIGHT_BITS - 16;
// Half of the last bit, and the four truncated products' mean loss of half a Q4 unit each.
constexpr int SUM_ROUNDING = (1 << (SUM_BITS - 1)) + 2;

// Output rows per stripe at least: stripes share the source rows at their edges, which each filters anew.
constexpr int MIN_STRIPE_ROWS = 64;

struct Taps
{
    std::array<int, 4> index;    // source pixel of each tap, edges replicated
    std::array<int, 4> weights;  // Q14, summing to WEIGHT_ONE
};

// OpenCV's cubic weights (A = -0.75) of the four source pixels around output position i of n made from
// sourceSize pixels, with pixel centres at half-integers as cv::resize places them.
Taps TapsAt(int i, int n, int sourceSize)
{
    const double scale = static_cast<double>(sourceSize) / n;
    float f = static_cast<float>((i + 0.5) * scale - 0.5);
    const int first = static_cast<int>(std::floor(f));
    f -= static_cast<float>(first);
    constexpr float A = -0.75f;
    const float c0 = ((A * (f + 1) - 5 * A) * (f + 1) + 8 * A) * (f + 1) - 4 * A;
    const float c1 = ((A + 2) * f - (A + 3)) * f * f + 1;
    const float c2 = ((A + 2) * (1 - f) - (A + 3)) * (1 - f) * (1 - f) + 1;
    Taps taps;
    taps.weights[0] = static_cast<int>(std::lround(c0 * WEIGHT_ONE));
    taps.weights[1] = static_cast<int>(std::lround(c1 * WEIGHT_ONE));
    taps.weights[2] = static_cast<int>(std::lround(c2 * WEIGHT_ONE));
    taps.weights[3] = WEIGHT_ONE - taps.weights[0] - taps.weights[1] - taps.weights[2];
    for (int k = 0; k < 4; ++k)
        taps.index[static_cast<std::size_t>(k)] = std::clamp(first - 1 + k, 0, sourceSize - 1);
    return taps;
}

// One source row filtered across into Q6 values, channels interleaved as in the target.
template <int CN>
void FilterRow(const std::uint8_t* source, const std::vector<Taps>& columns, std::int16_t* row)
{
    const int width = static_cast<int>(columns.size());
    int x = 0;
#if CV_SIMD128
    if (CN == 4) {
        // Two output pixels at a time, each the four weighted source pixels in 32-bit lanes.
        const cv::v_int32x4 rounding = cv::v_setall_s32(1 << (HORIZONTAL_SHIFT - 1));
        const auto pixel = [&](const Taps& t) {
            cv::v_int32x4 sum = rounding;
            for (int k = 0; k < 4; ++k) {
                const cv::v_int32x4 p =
                    cv::v_reinterpret_as_s32(cv::v_load_expand_q(source + 4 * t.index[k]));
                sum += p * cv::v_setall_s32(t.weights[k]);
            }
            return cv::v_shr<HORIZONTAL_SHIFT>(sum);
        };
        for (; x + 2 <= width; x += 2)
            cv::v_store(row + 4 * x, cv::v_pack(pixel(columns[x]), pixel(columns[x + 1])));
    }
#endif
    for (; x < width; ++x) {
        const Taps& t = columns[static_cast<std::size_t>(x)];
        for (int c = 0; c < CN; ++c) {
            int sum = 1 << (HORIZONTAL_SHIFT - 1);
            for (int k = 0; k < 4; ++k)
                sum += source[CN * t.index[static_cast<std::size_t>(k)] + c] *
                       t.weights[static_cast<std::size_t>(k)];
            row[CN * x + c] = static_cast<std::int16_t>(sum >> HORIZONTAL_SHIFT);
        }
    }
}

// One output row from four filtered rows and their Q14 weights.
void BlendRows(const std::array<const std::int16_t*, 4>& rows, const std::array<int, 4>& weights, int length,
               std::uint8_t* target)
{
    int i = 0;
#if CV_SIMD128
    std::array<cv::v_int16x8, 4> w;
    for (int k = 0; k < 4; ++k)
        w[static_cast<std::size_t>(k)] =
            cv::v_setall_s16(static_cast<std::int16_t>(weights[static_cast<std::size_t>(k)]));
    const cv::v_int16x8 rounding = cv::v_setall_s16(SUM_ROUNDING);
    for (; i + 8 <= length; i += 8) {
        cv::v_int16x8 sum = rounding;
        for (int k = 0; k < 4; ++k)
            sum += cv::v_mul_hi(cv::v_load(rows[static_cast<std::size_t>(k)] + i),
                                w[static_cast<std::size_t>(k)]);
        cv::v_pack_u_store(target + i, cv::v_shr<SUM_BITS>(sum));
    }
#endif
    for (; i < length; ++i) {
        int sum = SUM_ROUNDING;
        for (std::size_t k = 0; k < 4; ++k)
            sum += (rows[k][i] * weights[k]) >> 16;
        target[i] = static_cast<std::uint8_t>(std::clamp(sum >> SUM_BITS, 0, 255));
    }
}

template <int CN>
void Enlarge(const cv::Mat& source, cv::Mat& target)
{
    std::vector<Taps> columns(static_cast<std::size_t>(target.cols));
    for (int x = 0; x < target.cols; ++x)
        columns[static_cast<std::size_t>(x)] = TapsAt(x, target.cols, source.cols);
    const int length = target.cols * CN;
    const int stripes =
        std::max(1, std::min(target.rows / MIN_STRIPE_ROWS, 4 * std::max(1, cv::getNumThreads())));
    cv::parallel_for_(
        cv::Range(0, target.rows),
        [&](const cv::Range& range) {
            // The four filtered rows last made, each in the slot of its source row's index modulo 4: the
            // rows one output row needs are consecutive, so never two in one slot.
            std::vector<std::int16_t> cache(static_cast<std::size_t>(length) * 4);
            std::array<int, 4> cached = {-1, -1, -1, -1};
            for (int y = range.start; y < range.end; ++y) {
                const Taps t = TapsAt(y, target.rows, source.rows);
                std::array<const std::int16_t*, 4> rows;
                for (std::size_t k = 0; k < 4; ++k) {
                    const int r = t.index[k];
                    const auto slot = static_cast<std::size_t>(r & 3);
                    std::int16_t* row = cache.data() + slot * static_cast<std::size_t>(length);
                    if (cached[slot] != r) {
                        FilterRow<CN>(source.ptr<std::uint8_t>(r), columns, row);
                        cached[slot] = r;
                    }
                    rows[k] = row;
                }
                BlendRows(rows, t.weights, length, target.ptr<std::uint8_t>(y));
            }
        },
        stripes);
}

}  // namespace

bool EnlargeCubic(const cv::Mat& source, cv::Mat& target)
{
    if (source.depth() != CV_8U || source.type() != target.type() || source.empty() ||
        target.cols < source.cols || target.rows < source.rows)
        return false;
    switch (source.channels()) {
        case 1:
            Enlarge<1>(source, target);
            return true;
        case 2:
            Enlarge<2>(source, target);
            return true;
        case 3:
            Enlarge<3>(source, target);
            return true;
        case 4:
            Enlarge<4>(source, target);
            return true;
        default:
            return false;
    }
}

}  // namespace Geometry
}  // namespace RuntimeFx
}  // namespace Zelbor
