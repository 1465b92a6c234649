#include <MediaCore/Frames/CubicEnlarge.h>

#include <BaseRuntime/Util/CpuFeatures.h>

#include <opencv2/core/hal/intrin.hpp>

// The vertical step has an AVX2 form, compiled for it inside the baseline build and called only where
// the processor runs it.
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define CUBIC_ENLARGE_AVX2 1
#include <immintrin.h>
#else
#define CUBIC_ENLARGE_AVX2 0
#endif

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace Zelbor {
namespace Proc {
namespace {

using Taps = CubicEnlarger::Taps;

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

// Two Q14 weights as the 16-bit pair (low, high) of a 32-bit word, for pairwise multiply-adds.
std::int32_t WeightPair(int low, int high)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint16_t>(low)) |
                                     static_cast<std::uint32_t>(static_cast<std::uint16_t>(high)) << 16);
}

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
    taps.pairs = {WeightPair(taps.weights[0], taps.weights[1]), WeightPair(taps.weights[2], taps.weights[3])};
    return taps;
}

// One source row filtered across into Q6 values, channels interleaved as in the target. source holds the
// row followed by at least 4 readable bytes; row has room for one value beyond the row's.
template <int CN>
void FilterRow(const std::uint8_t* source, const std::vector<Taps>& columns, std::int16_t* row)
{
    const int width = static_cast<int>(columns.size());
    int x = 0;
#if CV_SIMD128
    if (CN >= 3) {
        // Each tap's pixel read as four bytes (three-byte pixels take a neighbour's byte, whose lane is
        // dropped): the channels of taps 0 and 1, then 2 and 3, side by side in 16-bit lanes, each pair
        // multiplied and added with its two weights at once.
        const cv::v_int32x4 rounding = cv::v_setall_s32(1 << (HORIZONTAL_SHIFT - 1));
        const auto read = [&](int index) {
            std::uint32_t word;
            std::memcpy(&word, source + CN * index, sizeof(word));
            return word;
        };
        // Enlarging, neighbouring output pixels mostly share their four source pixels: those are read and
        // arranged once for the run of pixels that share them.
        cv::v_int16x8 a0, b0;
        const std::array<int, 4>* arranged = nullptr;
        for (; x < width; ++x) {
            const Taps& t = columns[static_cast<std::size_t>(x)];
            if (arranged == nullptr || (*arranged)[0] != t.index[0] || (*arranged)[1] != t.index[1] ||
                (*arranged)[2] != t.index[2] || (*arranged)[3] != t.index[3]) {
                const cv::v_uint8x16 bytes(cv::v_reinterpret_as_u8(
                    cv::v_uint32x4(read(t.index[0]), read(t.index[1]), read(t.index[2]), read(t.index[3]))));
                cv::v_uint16x8 first, second;
                cv::v_expand(bytes, first, second);
                cv::v_int16x8 a1, b1;
                cv::v_zip(cv::v_reinterpret_as_s16(first),
                          cv::v_reinterpret_as_s16(cv::v_rotate_right<4>(first)), a0, a1);
                cv::v_zip(cv::v_reinterpret_as_s16(second),
                          cv::v_reinterpret_as_s16(cv::v_rotate_right<4>(second)), b0, b1);
                arranged = &t.index;
            }
            const cv::v_int32x4 sum =
                cv::v_dotprod(a0, cv::v_reinterpret_as_s16(cv::v_setall_s32(t.pairs[0]))) +
                cv::v_dotprod(b0, cv::v_reinterpret_as_s16(cv::v_setall_s32(t.pairs[1]))) + rounding;
            const cv::v_int16x8 values = cv::v_pack(cv::v_shr<HORIZONTAL_SHIFT>(sum), rounding);
            // Four values stored, the fourth of a three-byte pixel overwritten by the next pixel's.
            cv::v_store_low(row + CN * x, values);
        }
    }
#endif
    for (; x < width; ++x) {
        const Taps& t = columns[static_cast<std::size_t>(x)];
        for (int c = 0; c < CN; ++c) {
            int sum = 1 << (HORIZONTAL_SHIFT - 1);
            for (std::size_t k = 0; k < 4; ++k)
                sum += source[CN * t.index[k] + c] * t.weights[k];
            row[CN * x + c] = static_cast<std::int16_t>(sum >> HORIZONTAL_SHIFT);
        }
    }
}

#if CUBIC_ENLARGE_AVX2
// The vertical step sixteen values at a time, the same operations as the 128-bit loop below; returns
// where it stopped.
__attribute__((target("avx2"))) int WeighRowsAvx2(const std::array<const std::int16_t*, 4>& rows,
                                                  const std::array<int, 4>& weights, int length,
                                                  std::uint8_t* target)
{
    const std::int16_t* r0 = rows[0];
    const std::int16_t* r1 = rows[1];
    const std::int16_t* r2 = rows[2];
    const std::int16_t* r3 = rows[3];
    const __m256i w0 = _mm256_set1_epi16(static_cast<short>(weights[0]));
    const __m256i w1 = _mm256_set1_epi16(static_cast<short>(weights[1]));
    const __m256i w2 = _mm256_set1_epi16(static_cast<short>(weights[2]));
    const __m256i w3 = _mm256_set1_epi16(static_cast<short>(weights[3]));
    const __m256i rounding = _mm256_set1_epi16(SUM_ROUNDING);
    int i = 0;
    for (; i + 16 <= length; i += 16) {
        const __m256i first = _mm256_add_epi16(
            _mm256_mulhi_epi16(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(r0 + i)), w0),
            _mm256_mulhi_epi16(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(r1 + i)), w1));
        const __m256i second = _mm256_add_epi16(
            _mm256_mulhi_epi16(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(r2 + i)), w2),
            _mm256_mulhi_epi16(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(r3 + i)), w3));
        const __m256i sum =
            _mm256_srai_epi16(_mm256_add_epi16(_mm256_add_epi16(rounding, first), second), SUM_BITS);
        // Packing works within 128-bit halves: the two halves' eight bytes brought together.
        const __m256i bytes = _mm256_permute4x64_epi64(_mm256_packus_epi16(sum, sum), 0xD8);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(target + i), _mm256_castsi256_si128(bytes));
    }
    return i;
}

#endif

// One output row from four filtered rows and their Q14 weights.
void WeighRows(const std::array<const std::int16_t*, 4>& rows, const std::array<int, 4>& weights, int length,
               std::uint8_t* target)
{
    int i = 0;
#if CUBIC_ENLARGE_AVX2
    if (Core::HasAvx2())
        i = WeighRowsAvx2(rows, weights, length, target);
#endif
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

// The row buffers of the calling thread: four filtered rows of rowRoom values and a source row with
// bytes to spare. Kept from one use to the next: allocations of this size would each take fresh pages
// from the system.
std::int16_t* FilteredRows(std::size_t rowRoom)
{
    thread_local std::vector<std::int16_t> cache;
    cache.resize(std::max(cache.size(), rowRoom * 4));
    return cache.data();
}

std::uint8_t* PaddedRow(std::size_t bytes)
{
    thread_local std::vector<std::uint8_t> padded;
    padded.resize(std::max(padded.size(), bytes + 16));
    return padded.data();
}

}  // namespace

bool CubicEnlarger::Fits(const cv::Mat& source, const cv::Size& size)
{
    return source.depth() == CV_8U && !source.empty() && (source.channels() == 3 || source.channels() == 4) &&
           size.width >= source.cols && size.height >= source.rows;
}

CubicEnlarger::CubicEnlarger(const cv::Mat& source, const cv::Size& size)
    : m_source(source), m_size(size), m_columns(static_cast<std::size_t>(size.width))
{
    for (int x = 0; x < size.width; ++x)
        m_columns[static_cast<std::size_t>(x)] = TapsAt(x, size.width, source.cols);
}

CubicEnlarger::Rows::Rows(const CubicEnlarger& enlarger)
    : m_enlarger(enlarger),
      m_filtered(
          FilteredRows(static_cast<std::size_t>(enlarger.m_size.width) * enlarger.m_source.channels() + 1)),
      m_padded(PaddedRow(static_cast<std::size_t>(enlarger.m_source.cols) * enlarger.m_source.channels()))
{
}

void CubicEnlarger::Rows::Make(int y, std::uint8_t* target)
{
    // The four filtered rows last made, each in the slot of its source row's index modulo 4: the rows one
    // output row needs are consecutive, so never two in one slot. Each filtered row has one value of room
    // beyond its own; the source row is read from a copy with bytes to spare after it.
    const cv::Mat& source = m_enlarger.m_source;
    const int cn = source.channels();
    const int length = m_enlarger.m_size.width * cn;
    const std::size_t rowRoom = static_cast<std::size_t>(length) + 1;
    const std::size_t sourceBytes = static_cast<std::size_t>(source.cols) * cn;
    const Taps t = TapsAt(y, m_enlarger.m_size.height, source.rows);
    std::array<const std::int16_t*, 4> rows;
    for (std::size_t k = 0; k < 4; ++k) {
        const int r = t.index[k];
        const auto slot = static_cast<std::size_t>(r & 3);
        std::int16_t* row = m_filtered + slot * rowRoom;
        if (m_cached[slot] != r) {
            std::memcpy(m_padded, source.ptr<std::uint8_t>(r), sourceBytes);
            if (cn == 3)
                FilterRow<3>(m_padded, m_enlarger.m_columns, row);
            else
                FilterRow<4>(m_padded, m_enlarger.m_columns, row);
            m_cached[slot] = r;
        }
        rows[k] = row;
    }
    WeighRows(rows, t.weights, length, target);
}

void CubicEnlarger::Enlarge(cv::Mat& target) const
{
    const int stripes =
        std::max(1, std::min(target.rows / MIN_STRIPE_ROWS, 4 * std::max(1, cv::getNumThreads())));
    cv::parallel_for_(
        cv::Range(0, target.rows),
        [&](const cv::Range& range) {
            Rows rows(*this);
            for (int y = range.start; y < range.end; ++y)
                rows.Make(y, target.ptr<std::uint8_t>(y));
        },
        stripes);
}

bool EnlargeCubic(const cv::Mat& source, cv::Mat& target)
{
    // Planes of one or two bytes a pixel (masks, planar YUV) keep OpenCV's own bytes, which the effects
    // that scale masks themselves reproduce exactly.
    if (source.type() != target.type() || !CubicEnlarger::Fits(source, target.size()))
        return false;
    CubicEnlarger(source, target.size()).Enlarge(target);
    return true;
}

}  // namespace Proc
}  // namespace Zelbor
