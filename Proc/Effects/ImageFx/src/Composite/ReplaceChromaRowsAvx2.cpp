// The colour replacement's row kernels built for AVX2. This source alone is compiled with -mavx2 and
// OpenCV's universal intrinsics at 256 bits in OpenCV's AVX2 namespace (see the library's CMakeLists);
// everything it defines lies in ReplaceChromaRows::Avx2 or carries those vector types, and it is called
// only when the processor has AVX2.

#include "Kernels/CpuDispatch.h"

#if IMAGEFX_AVX2_DISPATCH && defined(__AVX2__)

#include "Composite/ReplaceChromaRows.h"
#include "Effects/ByteCurve.h"
#include "Effects/PackedYuv.h"

#include <MediaCore/PixelFormats/StudioYuv.h>

#include <opencv2/core/hal/intrin.hpp>

#include <immintrin.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#if !CV_SIMD256
#error "the AVX2 kernels need OpenCV's 256-bit universal intrinsics"
#endif

namespace Zelbor {
namespace Proc {
namespace ReplaceChromaRows {
namespace Avx2 {

#include "Composite/ReplaceChromaRows.inl"

namespace {

// A byte shuffle that makes, of each pixel of a vector (four to a 128-bit lane), a pair of 16-bit lanes
// from the pixel's bytes at first and second (-1 for zero).
__m256i PairShuffle(int first, int second)
{
    alignas(32) std::int8_t bytes[32];
    for (int i = 0; i < 32; ++i) {
        const int pixel = i % 16 / 4;
        const int at = i % 4;
        const int from = at == 0 ? first : at == 2 ? second : -1;
        bytes[i] = static_cast<std::int8_t>(from < 0 ? -128 : 4 * pixel + from);
    }
    return _mm256_load_si256(reinterpret_cast<const __m256i*>(bytes));
}

// The shuffle from each 128-bit lane's four blues, greens, reds and alphas, in that order, to four pixels
// of byte order O.
template <class O>
__m256i PixelShuffle()
{
    alignas(32) std::int8_t bytes[32];
    for (int lane = 0; lane < 2; ++lane) {
        for (int i = 0; i < 4; ++i) {
            std::int8_t* pixel = bytes + 16 * lane + 4 * i;
            pixel[O::b] = static_cast<std::int8_t>(i);
            pixel[O::g] = static_cast<std::int8_t>(4 + i);
            pixel[O::r] = static_cast<std::int8_t>(8 + i);
            pixel[O::a] = static_cast<std::int8_t>(12 + i);
        }
    }
    return _mm256_load_si256(reinterpret_cast<const __m256i*>(bytes));
}

// Two 16-bit weights side by side in every 32-bit lane.
__m256i Weights(int first, int second)
{
    return _mm256_set1_epi32(
        static_cast<int>(static_cast<std::uint16_t>(first) |
                         (static_cast<std::uint32_t>(static_cast<std::uint16_t>(second)) << 16)));
}

// The constant term of a component's sum over 2^13 with its offsets folded in: ((y - 16) * Y_COEFF +
// (u - 128) * toU + (v - 128) * toV + 2^12) is y * Y_COEFF + u * toU + v * toV + this.
constexpr int ComponentOffset(int toU, int toV)
{
    return (1 << 12) - (StudioYuv::Y_OFFSET >> 9) * StudioYuv::Y_COEFF - 128 * (toU + toV);
}

// Whether a component's sum times 2^9 stays inside 32 bits for all bytes y, u, v: then shifting the sum
// by 13 gives what the converter's sum times 2^9 plus 2^21, shifted by 22, gives.
constexpr bool StaysInside(int toU, int toV)
{
    const long long offset = ComponentOffset(toU, toV);
    const long long most =
        offset + 255LL * StudioYuv::Y_COEFF + 255LL * std::max(toU, 0) + 255LL * std::max(toV, 0);
    const long long least = offset + 255LL * std::min(toU, 0) + 255LL * std::min(toV, 0);
    return most * 512 <= INT32_MAX && least * 512 >= INT32_MIN;
}

// The layer over vectors of pixels at full opacity keeping luma, then the brightness curve when there is
// one (a shift): eight pixels a vector, each pixel's colour as two pairs of 16-bit lanes, (red, green)
// and (blue, 256), taken straight from its bytes, every step inside a 128-bit lane. Each luma and chroma
// sum is two multiply-adds (256 times the blue pair's second weight is the rounding offset) and lands in
// the low half of the pixel's 32-bit lane, below the next pair's partner; luma and chroma are bytes for
// every colour (16 to 240), so no limiting is needed before they are paired again for the RGB sums.
// Opaque pixels only, as the vectors of LayRow; others go one by one. The bytes of LayRow.
template <class O>
void LayRowKeepingLuma(const Layer& layer, const ByteCurve* curve, const std::uint8_t* in,
                       const std::uint8_t* mask, std::uint32_t width, std::uint8_t* out)
{
    using namespace StudioYuv;
    static_assert(LUMA_ROUND % 256 == 0 && LUMA_ROUND / 256 <= INT16_MAX,
                  "the offset rides on the blue pair");
    static_assert(CHROMA_ROUND % 256 == 0 && CHROMA_ROUND / 256 <= INT16_MAX,
                  "the offset rides on the blue pair");
    static_assert(StaysInside(0, V2R) && StaysInside(U2G, V2G), "red and green sums stay inside 32 bits");
    const __m256i redGreen = PairShuffle(O::r, O::g);
    const __m256i blueOnly = PairShuffle(O::b, -1);
    const __m256i unit = _mm256_set1_epi32(256 << 16);
    const __m256i lumaRG = Weights(RY, GY), lumaB = Weights(BY, LUMA_ROUND / 256);
    const __m256i chromaURG = Weights(RU, GU), chromaUB = Weights(BU, CHROMA_ROUND / 256);
    const __m256i chromaVRG = Weights(RV, GV), chromaVB = Weights(BV, CHROMA_ROUND / 256);
    const __m256i toRed = Weights(Y_COEFF, V2R), toGreen = Weights(Y_COEFF, V2G), toGreenU = Weights(U2G, 0);
    const __m256i toBlue = Weights(Y_COEFF, U2B);
    const __m256i redOffset = _mm256_set1_epi32(ComponentOffset(0, V2R));
    const __m256i greenOffset = _mm256_set1_epi32(ComponentOffset(U2G, V2G));
    const __m256i blueOffset = _mm256_set1_epi32(ComponentOffset(U2B, 0));
    const __m256i opaqueAlpha = _mm256_set1_epi32(255);
    const __m256i toPixels = PixelShuffle<O>();
    const __m256i alphaBytes = _mm256_set1_epi32(static_cast<int>(0xffu << (8 * O::a)));
    const __m256i allOnes = _mm256_set1_epi8(-1);
    const int alphaBits = static_cast<int>(0x11111111u << O::a);
    // The layer's colour as the two pairs, and the constants of the exact division by 255.
    const __m256i layerRG = Weights(static_cast<int>(layer.red), static_cast<int>(layer.green));
    const __m256i layerB = Weights(static_cast<int>(layer.blue), 256);
    const __m256i full = _mm256_set1_epi16(255);
    const __m256i half = _mm256_set1_epi16(127);
    const __m256i inverse = _mm256_set1_epi16(static_cast<short>(0x8081));

    std::uint32_t x = 0;
    for (; x + 8 <= width; x += 8) {
        const __m256i pixels = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + 4 * x));
        if ((_mm256_movemask_epi8(_mm256_cmpeq_epi8(pixels, allOnes)) & alphaBits) != alphaBits) {
            Row<O>(layer, in + 4 * x, mask + x, 8, out + 4 * x);
            if (curve != nullptr)
                BrightenRow<O>(*curve, out + 4 * x, 8);
            continue;
        }
        __m256i rg = _mm256_shuffle_epi8(pixels, redGreen);
        __m256i b1 = _mm256_or_si256(_mm256_shuffle_epi8(pixels, blueOnly), unit);
        const __m256i y = _mm256_srai_epi32(
            _mm256_add_epi32(_mm256_madd_epi16(rg, lumaRG), _mm256_madd_epi16(b1, lumaB)), 15);
        const __m128i weights8 = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(mask + x));
        if (!_mm_testz_si128(weights8, weights8)) {
            // Each byte to floor((colour * m + own * (255 - m) + 127) / 255), as BlendFullOpacity.
            const __m256i m32 = _mm256_cvtepu8_epi32(weights8);
            const __m256i m = _mm256_or_si256(m32, _mm256_slli_epi32(m32, 16));
            const __m256i rest = _mm256_sub_epi16(full, m);
            const auto lay = [&](__m256i own, __m256i colour) {
                const __m256i sum = _mm256_add_epi16(
                    _mm256_add_epi16(_mm256_mullo_epi16(own, rest), _mm256_mullo_epi16(m, colour)), half);
                return _mm256_srli_epi16(_mm256_mulhi_epu16(sum, inverse), 7);
            };
            rg = lay(rg, layerRG);
            b1 = lay(b1, layerB);  // 256 stays 256
        }
        const __m256i u = _mm256_srai_epi32(
            _mm256_add_epi32(_mm256_madd_epi16(rg, chromaURG), _mm256_madd_epi16(b1, chromaUB)), 15);
        const __m256i v = _mm256_srai_epi32(
            _mm256_add_epi32(_mm256_madd_epi16(rg, chromaVRG), _mm256_madd_epi16(b1, chromaVB)), 15);
        const __m256i yv = _mm256_or_si256(y, _mm256_slli_epi32(v, 16));
        const __m256i yu = _mm256_or_si256(y, _mm256_slli_epi32(u, 16));
        const __m256i red = _mm256_srai_epi32(_mm256_add_epi32(_mm256_madd_epi16(yv, toRed), redOffset), 13);
        const __m256i green = _mm256_srai_epi32(
            _mm256_add_epi32(_mm256_add_epi32(_mm256_madd_epi16(yv, toGreen), _mm256_madd_epi16(u, toGreenU)),
                             greenOffset),
            13);
        // Blue's sum times 2^9 may pass 2^31 and wraps, as the converter's does.
        const __m256i blue = _mm256_srai_epi32(
            _mm256_slli_epi32(_mm256_add_epi32(_mm256_madd_epi16(yu, toBlue), blueOffset), 9), 22);
        __m256i result = _mm256_shuffle_epi8(
            _mm256_packus_epi16(_mm256_packs_epi32(blue, green), _mm256_packs_epi32(red, opaqueAlpha)),
            toPixels);
        if (curve != nullptr)
            result = _mm256_or_si256(curve->Shifted(cv::v_uint8(result)).val, alphaBytes);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 4 * x), result);
    }
    Row<O>(layer, in + 4 * x, mask + x, width - x, out + 4 * x);
    if (curve != nullptr)
        BrightenRow<O>(*curve, out + 4 * x, width - x);
}

// The pass for a row: keeping luma at full opacity with no curve or a shift, the pairs above; otherwise
// the vectors of byte planes.
template <class O>
void LayRowWide(const Layer& layer, const ByteCurve* curve, const std::uint8_t* in, const std::uint8_t* mask,
                std::uint32_t width, std::uint8_t* out)
{
    if (layer.keepLuma && layer.opacity == 255 && (curve == nullptr || curve->IsShift()))
        LayRowKeepingLuma<O>(layer, curve, in, mask, width, out);
    else
        LayRow<O>(layer, curve, in, mask, width, out);
}

}  // namespace

template <class O>
Kernel KernelFor()
{
    return &LayRowWide<O>;
}

template Kernel KernelFor<PackedOrder<0, 1, 2, 3>>();
template Kernel KernelFor<PackedOrder<2, 1, 0, 3>>();
template Kernel KernelFor<PackedOrder<1, 2, 3, 0>>();
template Kernel KernelFor<PackedOrder<3, 2, 1, 0>>();

}  // namespace Avx2
}  // namespace ReplaceChromaRows
}  // namespace Proc
}  // namespace Zelbor

#endif
