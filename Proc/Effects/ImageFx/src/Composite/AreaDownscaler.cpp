#include "Composite/AreaDownscaler.h"

#include "Effects/RowBands.h"
#include "Kernels/CpuDispatch.h"

#include <opencv2/core/hal/intrin.hpp>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>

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

#if IMAGEFX_AVX2_DISPATCH && CV_SIMD128
// Four bytes at p as the low word of a vector.
IMAGEFX_TARGET_AVX2 __m128i LoadPixel(const std::uint8_t* p)
{
    std::int32_t word;
    std::memcpy(&word, p, sizeof word);
    return _mm_cvtsi32_si128(word);
}

// One pixel of each of two rows, packed side by side as [first row | second row], widened to floats.
IMAGEFX_TARGET_AVX2 __m256 PixelPair(__m128i interleaved)
{
    return _mm256_cvtepi32_ps(_mm256_cvtepu8_epi32(interleaved));
}

// The running horizontal sums of one result pixel over up to four source rows, two rows to a 256-bit
// vector (one pixel of each, its four channels), each tap added in order as the 128-bit code adds it.
class PassedPixel
{
public:
    IMAGEFX_TARGET_AVX2 PassedPixel(const std::uint8_t* const* upper, const std::uint8_t* const* lower,
                                    int pairs, const std::int32_t* source, const float* weights, int first,
                                    int end)
        : m_upper(upper),
          m_lower(lower),
          m_pairs(pairs),
          m_source(source),
          m_weights(weights),
          m_k(first),
          m_end(end)
    {
        m_passed[0] = _mm256_setzero_ps();
        m_passed[1] = _mm256_setzero_ps();
    }

    // Whether the next four taps are neighbouring pixels, summed from one load of their 16 bytes.
    bool HasGroup() const { return m_k + 4 <= m_end && m_source[m_k + 3] == m_source[m_k] + 3; }

    IMAGEFX_TARGET_AVX2 void AddGroup()
    {
        const __m256 weight[4] = {_mm256_set1_ps(m_weights[m_k]), _mm256_set1_ps(m_weights[m_k + 1]),
                                  _mm256_set1_ps(m_weights[m_k + 2]), _mm256_set1_ps(m_weights[m_k + 3])};
        const std::int64_t at = std::int64_t{m_source[m_k]} * 4;
        for (int p = 0; p < m_pairs; ++p) {
            const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(m_upper[p] + at));
            const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(m_lower[p] + at));
            const __m128i low = _mm_unpacklo_epi32(a, b);   // pixels 0 and 1 of both rows
            const __m128i high = _mm_unpackhi_epi32(a, b);  // pixels 2 and 3
            __m256 sum = m_passed[p];
            sum = _mm256_add_ps(sum, _mm256_mul_ps(PixelPair(low), weight[0]));
            sum = _mm256_add_ps(sum, _mm256_mul_ps(PixelPair(_mm_srli_si128(low, 8)), weight[1]));
            sum = _mm256_add_ps(sum, _mm256_mul_ps(PixelPair(high), weight[2]));
            m_passed[p] = _mm256_add_ps(sum, _mm256_mul_ps(PixelPair(_mm_srli_si128(high, 8)), weight[3]));
        }
        m_k += 4;
    }

    // The taps left after the groups, one at a time.
    IMAGEFX_TARGET_AVX2 void AddRest()
    {
        for (; m_k < m_end; ++m_k) {
            const __m256 weight = _mm256_set1_ps(m_weights[m_k]);
            const std::int64_t at = std::int64_t{m_source[m_k]} * 4;
            for (int p = 0; p < m_pairs; ++p) {
                const __m128i both =
                    _mm_unpacklo_epi32(LoadPixel(m_upper[p] + at), LoadPixel(m_lower[p] + at));
                m_passed[p] = _mm256_add_ps(m_passed[p], _mm256_mul_ps(PixelPair(both), weight));
            }
        }
    }

    // Adds the rows' sums times their weights, in the order of the rows, to the result pixel's sums.
    IMAGEFX_TARGET_AVX2 void AddTo(float* sum, const float* rowWeights, int count) const
    {
        __m128 total = _mm_loadu_ps(sum);
        for (int r = 0; r < count; ++r) {
            const __m256 pair = m_passed[r / 2];
            const __m128 row = r % 2 == 0 ? _mm256_castps256_ps128(pair) : _mm256_extractf128_ps(pair, 1);
            total = _mm_add_ps(total, _mm_mul_ps(row, _mm_set1_ps(rowWeights[r])));
        }
        _mm_storeu_ps(sum, total);
    }

private:
    const std::uint8_t* const* m_upper;
    const std::uint8_t* const* m_lower;
    int m_pairs;
    const std::int32_t* m_source;
    const float* m_weights;
    int m_k;
    int m_end;
    __m256 m_passed[2];
};

// AreaDownscaler's horizontal passes of count (1 to 4) source rows: the same products and sums, in the
// same order, as the 128-bit code, with half the vector operations; two result pixels are summed side by
// side so that their chains of additions overlap. Without fused multiply-add: the same bytes.
IMAGEFX_TARGET_AVX2 void AddPassedRowPairs(const std::uint8_t* const* in, const float* rowWeights, int count,
                                           const std::int32_t* source, const float* weights,
                                           const std::int32_t* first, std::uint32_t width, float* sums)
{
    const int pairs = (count + 1) / 2;
    const std::uint8_t* upper[2];
    const std::uint8_t* lower[2];
    for (int p = 0; p < pairs; ++p) {
        upper[p] = in[2 * p];
        // An odd last row is paired with itself; the copy is not summed.
        lower[p] = 2 * p + 1 < count ? in[2 * p + 1] : in[2 * p];
    }
    std::uint32_t x = 0;
    for (; x + 2 <= width; x += 2) {
        PassedPixel a(upper, lower, pairs, source, weights, first[x], first[x + 1]);
        PassedPixel b(upper, lower, pairs, source, weights, first[x + 1], first[x + 2]);
        while (a.HasGroup() && b.HasGroup()) {
            a.AddGroup();
            b.AddGroup();
        }
        while (a.HasGroup())
            a.AddGroup();
        a.AddRest();
        while (b.HasGroup())
            b.AddGroup();
        b.AddRest();
        a.AddTo(sums + std::size_t{x} * 4, rowWeights, count);
        b.AddTo(sums + std::size_t{x + 1} * 4, rowWeights, count);
    }
    for (; x < width; ++x) {
        PassedPixel a(upper, lower, pairs, source, weights, first[x], first[x + 1]);
        while (a.HasGroup())
            a.AddGroup();
        a.AddRest();
        a.AddTo(sums + std::size_t{x} * 4, rowWeights, count);
    }
}
#endif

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
#if IMAGEFX_AVX2_DISPATCH
            const bool avx2 = CpuDispatch::HasAvx2();
#else
            const bool avx2 = false;
#endif
            for (std::uint32_t y = first; y < end; ++y) {
                std::fill(sums.begin(), sums.end(), 0.f);
                const int rowsEnd = m_rows.first[y + 1];
                for (int j = m_rows.first[y]; j < rowsEnd;) {
                    // Groups of rows as even as they come (9 rows go as 3, 3 and 3) for the 128-bit code,
                    // which passes each row on its own; the AVX2 code passes rows two at a time, an odd
                    // group's last row with a copy of itself, so there whole groups of four come first
                    // (9 rows go as 4, 4 and 1: five passes of two rows instead of six). Each row's pass is
                    // added to the sums in the order of the rows either way: the same bytes.
                    const int left = rowsEnd - j;
                    const int groups = (left + ROWS_AT_ONCE - 1) / ROWS_AT_ONCE;
                    const int count = avx2 ? std::min(left, ROWS_AT_ONCE) : (left + groups - 1) / groups;
                    const std::uint8_t* in[ROWS_AT_ONCE];
                    float rowWeights[ROWS_AT_ONCE];
                    for (int r = 0; r < count; ++r) {
                        in[r] = source + m_rows.source[static_cast<std::size_t>(j + r)] * stride;
                        rowWeights[r] = m_rows.weight[static_cast<std::size_t>(j + r)];
                    }
#if IMAGEFX_AVX2_DISPATCH
                    if (avx2) {
                        AddPassedRowPairs(in, rowWeights, count, m_columns.source.data(),
                                          m_columns.weight.data(), m_columns.first.data(), width,
                                          sums.data());
                        j += count;
                        continue;
                    }
#endif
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
