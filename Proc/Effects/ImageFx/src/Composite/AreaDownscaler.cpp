#include "Composite/AreaDownscaler.h"

#include "Effects/RowBands.h"

#include <opencv2/core/hal/intrin.hpp>

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace Zelbor {
namespace Proc {

namespace {

// Below this scale (output over input) on both sides the resizer averages areas.
constexpr double AREA_BELOW = 0.5;
// Source rows passed horizontally at once.
constexpr int ROWS_AT_ONCE = 4;

// The scale as the resizer takes it: the inverse of the output-to-input ratio.
double ScaleOf(std::uint32_t sourceSize, std::uint32_t size)
{
    return 1.0 / (static_cast<double>(size) / sourceSize);
}

}  // namespace

bool AreaDownscaler::IsGeneralArea(std::uint32_t sourceWidth, std::uint32_t sourceHeight, std::uint32_t width,
                                   std::uint32_t height)
{
#if !CV_SIMD128
    // Only the vector code below sums as the resizer does.
    return false;
#endif
    if (width == 0 || height == 0)
        return false;
    if (!(static_cast<double>(width) / sourceWidth < AREA_BELOW &&
          static_cast<double>(height) / sourceHeight < AREA_BELOW))
        return false;
    // Whole-number scales on both sides take the resizer's fast path instead.
    const double scaleX = ScaleOf(sourceWidth, width);
    const double scaleY = ScaleOf(sourceHeight, height);
    const bool wholeX = std::abs(scaleX - std::lround(scaleX)) < DBL_EPSILON;
    const bool wholeY = std::abs(scaleY - std::lround(scaleY)) < DBL_EPSILON;
    return !(wholeX && wholeY);
}

AreaDownscaler::Side AreaDownscaler::MakeSide(std::uint32_t sourceSize, std::uint32_t size)
{
    // Each result cell covers scale source pixels: the ones inside whole, the partial ones at its edges
    // (more than 1/1000 in) by their share; weights over the cell's width.
    const double scale = ScaleOf(sourceSize, size);
    Side side;
    side.first.reserve(size + 1);
    const auto add = [&](int at, double weight) {
        side.source.push_back(at);
        side.weight.push_back(static_cast<float>(weight));
    };
    for (std::uint32_t i = 0; i < size; ++i) {
        side.first.push_back(static_cast<std::int32_t>(side.source.size()));
        const double from = i * scale;
        const double to = from + scale;
        const double cell = std::min(scale, sourceSize - from);
        int whole1 = static_cast<int>(std::ceil(from));
        int whole2 = static_cast<int>(std::floor(to));
        whole2 = std::min(whole2, static_cast<int>(sourceSize) - 1);
        whole1 = std::min(whole1, whole2);
        if (whole1 - from > 1e-3)
            add(whole1 - 1, (whole1 - from) / cell);
        for (int s = whole1; s < whole2; ++s)
            add(s, 1.0 / cell);
        if (to - whole2 > 1e-3)
            add(whole2, std::min(std::min(to - whole2, 1.), cell) / cell);
    }
    side.first.push_back(static_cast<std::int32_t>(side.source.size()));
    return side;
}

#if CV_SIMD128
template <int N>
void AreaDownscaler::AddPassedRows(const std::uint8_t* const* in, const float* rowWeights,
                                   const Side& columns, std::uint32_t width, float* sums)
{
    const std::int32_t* source = columns.source.data();
    const float* weights = columns.weight.data();
    const std::int32_t* first = columns.first.data();
    for (std::uint32_t x = 0; x < width; ++x) {
        // One independent sum per source row, each tap added in order.
        cv::v_float32x4 passed[N];
        for (auto& p : passed)
            p = cv::v_setzero_f32();
        int k = first[x];
        // Four taps of neighbouring pixels at a time: one load of their 16 bytes, widened together.
        for (; k + 4 <= first[x + 1] && source[k + 3] == source[k] + 3; k += 4) {
            const cv::v_float32x4 weight[4] = {cv::v_setall_f32(weights[k]), cv::v_setall_f32(weights[k + 1]),
                                               cv::v_setall_f32(weights[k + 2]),
                                               cv::v_setall_f32(weights[k + 3])};
            const std::int64_t at = std::int64_t{source[k]} * 4;
            for (int r = 0; r < N; ++r) {
                cv::v_uint16x8 halves[2];
                cv::v_expand(cv::v_load(in[r] + at), halves[0], halves[1]);
                for (int h = 0; h < 2; ++h) {
                    cv::v_uint32x4 pixels[2];
                    cv::v_expand(halves[h], pixels[0], pixels[1]);
                    for (int q = 0; q < 2; ++q)
                        passed[r] = passed[r] +
                                    cv::v_cvt_f32(cv::v_reinterpret_as_s32(pixels[q])) * weight[2 * h + q];
                }
            }
        }
        for (; k < first[x + 1]; ++k) {
            const cv::v_float32x4 weight = cv::v_setall_f32(weights[k]);
            const std::int64_t at = std::int64_t{source[k]} * 4;
            for (int r = 0; r < N; ++r) {
                const cv::v_float32x4 pixel =
                    cv::v_cvt_f32(cv::v_reinterpret_as_s32(cv::v_load_expand_q(in[r] + at)));
                passed[r] = passed[r] + pixel * weight;
            }
        }
        float* sum = sums + std::size_t{x} * 4;
        cv::v_float32x4 total = cv::v_load(sum);
        for (int r = 0; r < N; ++r)
            total = total + passed[r] * cv::v_setall_f32(rowWeights[r]);
        cv::v_store(sum, total);
    }
}
#endif

AreaDownscaler::AreaDownscaler(std::uint32_t sourceWidth, std::uint32_t sourceHeight, std::uint32_t width,
                               std::uint32_t height)
    : m_width(width),
      m_height(height),
      m_columns(MakeSide(sourceWidth, width)),
      m_rows(MakeSide(sourceHeight, height))
{
}

void AreaDownscaler::Shrink(const std::uint8_t* source, std::int64_t stride, std::uint8_t* target,
                            std::int64_t targetStride) const
{
#if CV_SIMD128
    const std::uint32_t width = m_width;
    RowBands::ForEach(
        m_height, std::uint64_t{width} * 64, [&](std::uint32_t, std::uint32_t first, std::uint32_t end) {
            // The sums of a result row, four channels a pixel: each source row's horizontal pass times its
            // weight, added in the order of the rows.
            std::vector<float> sums(std::size_t{width} * 4);
            for (std::uint32_t y = first; y < end; ++y) {
                std::fill(sums.begin(), sums.end(), 0.f);
                const int rowsEnd = m_rows.first[y + 1];
                for (int j = m_rows.first[y]; j < rowsEnd;) {
                    // Groups of rows as even as they come: 9 rows go as 3, 3 and 3.
                    const int left = rowsEnd - j;
                    const int groups = (left + ROWS_AT_ONCE - 1) / ROWS_AT_ONCE;
                    const int count = (left + groups - 1) / groups;
                    const std::uint8_t* in[ROWS_AT_ONCE];
                    float rowWeights[ROWS_AT_ONCE];
                    for (int r = 0; r < count; ++r) {
                        in[r] = source + m_rows.source[static_cast<std::size_t>(j + r)] * stride;
                        rowWeights[r] = m_rows.weight[static_cast<std::size_t>(j + r)];
                    }
                    switch (count) {
                        case 1:
                            AddPassedRows<1>(in, rowWeights, m_columns, width, sums.data());
                            break;
                        case 2:
                            AddPassedRows<2>(in, rowWeights, m_columns, width, sums.data());
                            break;
                        case 3:
                            AddPassedRows<3>(in, rowWeights, m_columns, width, sums.data());
                            break;
                        default:
                            AddPassedRows<ROWS_AT_ONCE>(in, rowWeights, m_columns, width, sums.data());
                            break;
                    }
                    j += count;
                }
                std::uint8_t* out = target + static_cast<std::int64_t>(y) * targetStride;
                std::uint32_t x = 0;
                for (; x + 4 <= width; x += 4) {
                    cv::v_int32x4 rounded[4];
                    for (int q = 0; q < 4; ++q)
                        rounded[q] = cv::v_round(
                            cv::v_load(&sums[std::size_t{x + static_cast<std::uint32_t>(q)} * 4]));
                    cv::v_store(out + std::size_t{x} * 4, cv::v_pack_u(cv::v_pack(rounded[0], rounded[1]),
                                                                       cv::v_pack(rounded[2], rounded[3])));
                }
                for (std::size_t i = std::size_t{x} * 4; i < std::size_t{width} * 4; ++i)
                    out[i] = static_cast<std::uint8_t>(std::clamp<long>(std::lrint(sums[i]), 0, 255));
            }
        });
#else
    (void)source;
    (void)stride;
    (void)target;
    (void)targetStride;
#endif
}

}  // namespace Proc
}  // namespace Zelbor
