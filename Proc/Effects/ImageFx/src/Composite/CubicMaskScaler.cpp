#include "Composite/CubicMaskScaler.h"

#include "Effects/RowBands.h"
#include "Kernels/CpuDispatch.h"

#include <opencv2/core/hal/intrin.hpp>

#include <algorithm>
#include <cmath>
#include <utility>

namespace Zelbor {
namespace Proc {

namespace {

constexpr int COEFFICIENT_BITS = 11;
constexpr float COEFFICIENT_SCALE = 1 << COEFFICIENT_BITS;
// Samples of the resizer's vertical pass per vector step (16-bit lanes of 128-bit registers).
constexpr std::uint32_t VECTOR_SAMPLES = 8;

// The four weights of the cubic kernel (a = -0.75) at fraction x, in 2^-11 units rounded to even, as
// the resizer forms them in single precision.
void CubicWeights(float x, std::int16_t* weights)
{
    constexpr float A = -0.75f;
    float c[4];
    c[0] = ((A * (x + 1) - 5 * A) * (x + 1) + 8 * A) * (x + 1) - 4 * A;
    c[1] = ((A + 2) * x - (A + 3)) * x * x + 1;
    c[2] = ((A + 2) * (1 - x) - (A + 3)) * (1 - x) * (1 - x) + 1;
    c[3] = 1.f - c[0] - c[1] - c[2];
    for (int k = 0; k < 4; ++k) {
        const long rounded = std::lrint(c[k] * COEFFICIENT_SCALE);
        weights[k] = static_cast<std::int16_t>(std::clamp<long>(rounded, -32768, 32767));
    }
}

// The source position of output index i: its integer part and fraction, in single precision.
std::pair<int, float> SourcePosition(std::uint32_t i, double scale)
{
    const float position = static_cast<float>((i + 0.5) * scale - 0.5);
    const int whole = static_cast<int>(std::floor(position));
    return {whole, position - static_cast<float>(whole)};
}

#if IMAGEFX_AVX2_DISPATCH
// The vertical pass of CubicMaskScaler::Row over samples 0 .. end - 1 (a multiple of 16), eight samples a
// vector: the same single-precision products and sums in the same order (no fused multiply-add), the same
// rounding and packing. Returns the samples done.
IMAGEFX_TARGET_AVX2 std::uint32_t VerticalWide(const float* const* rows, const float* b, std::uint32_t end,
                                               std::uint8_t* out)
{
    const __m256 v0 = _mm256_set1_ps(b[0]), v1 = _mm256_set1_ps(b[1]), v2 = _mm256_set1_ps(b[2]),
                 v3 = _mm256_set1_ps(b[3]);
    std::uint32_t x = 0;
    for (; x + 16 <= end; x += 16) {
        __m128i rounded[4];
        for (int h = 0; h < 2; ++h) {
            const std::uint32_t at = x + 8 * static_cast<std::uint32_t>(h);
            const __m256 last = _mm256_mul_ps(_mm256_loadu_ps(rows[3] + at), v3);
            const __m256 third = _mm256_add_ps(_mm256_mul_ps(_mm256_loadu_ps(rows[2] + at), v2), last);
            const __m256 second = _mm256_add_ps(_mm256_mul_ps(_mm256_loadu_ps(rows[1] + at), v1), third);
            const __m256i sum =
                _mm256_cvtps_epi32(_mm256_add_ps(_mm256_mul_ps(_mm256_loadu_ps(rows[0] + at), v0), second));
            rounded[2 * h] = _mm256_castsi256_si128(sum);
            rounded[2 * h + 1] = _mm256_extracti128_si256(sum, 1);
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x),
                         _mm_packus_epi16(_mm_packs_epi32(rounded[0], rounded[1]),
                                          _mm_packs_epi32(rounded[2], rounded[3])));
    }
    return x;
}

// The horizontal pass over one block of eight output columns: the block's sixteen source bytes shuffled
// into each column's four taps, widened and multiplied by their weights in pairs, the pairs added. The
// sums are integers, the same in any order.
IMAGEFX_TARGET_AVX2 void HorizontalBlock(const std::uint8_t* in, const std::uint8_t* taps,
                                         const std::int16_t (*weights)[16], float* out)
{
    const __m256i bytes = _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in)));
    const __m256i shuffled =
        _mm256_shuffle_epi8(bytes, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(taps)));
    const __m256i zero = _mm256_setzero_si256();
    const __m256i first = _mm256_madd_epi16(_mm256_unpacklo_epi8(shuffled, zero),
                                            _mm256_loadu_si256(reinterpret_cast<const __m256i*>(weights[0])));
    const __m256i second =
        _mm256_madd_epi16(_mm256_unpackhi_epi8(shuffled, zero),
                          _mm256_loadu_si256(reinterpret_cast<const __m256i*>(weights[1])));
    _mm256_storeu_ps(out, _mm256_cvtepi32_ps(_mm256_hadd_epi32(first, second)));
}
#endif

}  // namespace

CubicMaskScaler::CubicMaskScaler(const std::uint8_t* source, std::int32_t stride, std::uint32_t sourceWidth,
                                 std::uint32_t sourceHeight, std::uint32_t width, std::uint32_t height,
                                 std::vector<float>& passed)
    : m_sourceHeight(sourceHeight),
      m_width(width),
      m_columns(std::size_t{width} * 4),
      m_columnWeights(std::size_t{width} * 4),
      m_firstRow(height),
      m_rowWeights(std::size_t{height} * 4)
{
    // Grown only, never cleared: the horizontal passes below write every sample, band by band on all
    // threads.
    if (passed.size() < std::size_t{sourceHeight} * width)
        passed.resize(std::size_t{sourceHeight} * width);
    m_passed = passed.data();
    // The scales as the resizer takes them: the inverse of the output-to-input ratio.
    const double scaleX = 1.0 / (static_cast<double>(width) / sourceWidth);
    const double scaleY = 1.0 / (static_cast<double>(height) / sourceHeight);
    const int lastColumn = static_cast<int>(sourceWidth) - 1;
    for (std::uint32_t x = 0; x < width; ++x) {
        const auto [column, fraction] = SourcePosition(x, scaleX);
        for (int k = 0; k < 4; ++k)
            m_columns[std::size_t{x} * 4 + k] = std::clamp(column - 1 + k, 0, lastColumn);
        CubicWeights(fraction, &m_columnWeights[std::size_t{x} * 4]);
    }
    for (std::uint32_t y = 0; y < height; ++y) {
        const auto [row, fraction] = SourcePosition(y, scaleY);
        m_firstRow[y] = row - 1;
        CubicWeights(fraction, &m_rowWeights[std::size_t{y} * 4]);
    }
    if (CpuDispatch::HasAvx2()) {
        // In each 128-bit lane, columns 4 * lane + 0, 1 take bytes 0 .. 7 (widened by the low unpack),
        // columns 4 * lane + 2, 3 bytes 8 .. 15 (the high unpack), four taps each.
        m_blocks.resize(width / 8);
        for (std::uint32_t b = 0; b < width / 8; ++b) {
            Block& block = m_blocks[b];
            const std::uint32_t x0 = 8 * b;
            const std::int32_t first = m_columns[std::size_t{x0} * 4];
            const std::int32_t last = m_columns[std::size_t{x0 + 7} * 4 + 3];
            block.first =
                last - first < 16 && first + 16 <= static_cast<std::int32_t>(sourceWidth) ? first : -1;
            for (std::uint32_t i = 0; i < 8; ++i) {
                const std::uint32_t lane = i / 4, within = i % 4;
                for (std::uint32_t k = 0; k < 4; ++k) {
                    const std::size_t tap = std::size_t{x0 + i} * 4 + k;
                    block.taps[16 * lane + 4 * within + k] =
                        static_cast<std::uint8_t>(m_columns[tap] - first);
                    block.weights[within / 2][8 * lane + 4 * (within % 2) + k] = m_columnWeights[tap];
                }
            }
        }
    }
    RowBands::ForEach(sourceHeight, width, [&](std::uint32_t, std::uint32_t first, std::uint32_t end) {
        for (std::uint32_t y = first; y < end; ++y)
            Horizontal(source + static_cast<std::ptrdiff_t>(y) * stride, &m_passed[std::size_t{y} * width]);
    });
}

void CubicMaskScaler::Horizontal(const std::uint8_t* in, float* out) const
{
    const auto one = [&](std::uint32_t x) {
        const std::int32_t* columns = &m_columns[std::size_t{x} * 4];
        const std::int16_t* weights = &m_columnWeights[std::size_t{x} * 4];
        out[x] = static_cast<float>(in[columns[0]] * weights[0] + in[columns[1]] * weights[1] +
                                    in[columns[2]] * weights[2] + in[columns[3]] * weights[3]);
    };
    std::uint32_t x = 0;
#if IMAGEFX_AVX2_DISPATCH
    for (const Block& block : m_blocks) {
        if (block.first >= 0)
            HorizontalBlock(in + block.first, block.taps, block.weights, out + x);
        else
            for (std::uint32_t i = 0; i < 8; ++i)
                one(x + i);
        x += 8;
    }
#endif
    for (; x < m_width; ++x)
        one(x);
}

void CubicMaskScaler::Row(std::uint32_t y, std::uint8_t* out) const
{
    const int lastRow = static_cast<int>(m_sourceHeight) - 1;
    const float* rows[4];
    for (int k = 0; k < 4; ++k) {
        const int row = std::clamp(m_firstRow[y] + k, 0, lastRow);
        rows[k] = &m_passed[static_cast<std::size_t>(row) * m_width];
    }
    // The resizer's vector body sums in single precision (weights over 2^22, each product added to the
    // sum of the ones after it, rounded to even); its last width % 8 samples sum in integers.
    const std::int16_t* w = &m_rowWeights[std::size_t{y} * 4];
    constexpr float SCALE = 1.f / (COEFFICIENT_SCALE * COEFFICIENT_SCALE);
    const float b0 = w[0] * SCALE, b1 = w[1] * SCALE, b2 = w[2] * SCALE, b3 = w[3] * SCALE;
    const std::uint32_t body = m_width - m_width % VECTOR_SAMPLES;
    std::uint32_t x = 0;
#if IMAGEFX_AVX2_DISPATCH
    if (CpuDispatch::HasAvx2()) {
        const float weights[4] = {b0, b1, b2, b3};
        x = VerticalWide(rows, weights, body, out);
    }
#endif
#if CV_SIMD128
    // Sixteen samples a step, the same sums as below in the same order; packing limits them to bytes.
    const cv::v_float32x4 v0 = cv::v_setall_f32(b0), v1 = cv::v_setall_f32(b1), v2 = cv::v_setall_f32(b2),
                          v3 = cv::v_setall_f32(b3);
    for (; x + 16 <= body; x += 16) {
        cv::v_int32x4 rounded[4];
        for (int q = 0; q < 4; ++q) {
            const std::uint32_t at = x + 4 * static_cast<std::uint32_t>(q);
            const cv::v_float32x4 last = cv::v_load(rows[3] + at) * v3;
            const cv::v_float32x4 third = cv::v_load(rows[2] + at) * v2 + last;
            const cv::v_float32x4 second = cv::v_load(rows[1] + at) * v1 + third;
            rounded[q] = cv::v_round(cv::v_load(rows[0] + at) * v0 + second);
        }
        cv::v_store(out + x,
                    cv::v_pack_u(cv::v_pack(rounded[0], rounded[1]), cv::v_pack(rounded[2], rounded[3])));
    }
#endif
    for (; x < body; ++x) {
        const float last = rows[3][x] * b3;
        const float third = rows[2][x] * b2 + last;
        const float second = rows[1][x] * b1 + third;
        const float sum = rows[0][x] * b0 + second;
        out[x] = static_cast<std::uint8_t>(std::clamp<long>(std::lrint(sum), 0, 255));
    }
    constexpr int SHIFT = 2 * COEFFICIENT_BITS;
    for (; x < m_width; ++x) {
        std::int32_t sum = 0;
        for (int k = 0; k < 4; ++k)
            sum += static_cast<std::int32_t>(rows[k][x]) * w[k];
        out[x] = static_cast<std::uint8_t>(std::clamp((sum + (1 << (SHIFT - 1))) >> SHIFT, 0, 255));
    }
}

}  // namespace Proc
}  // namespace Zelbor
