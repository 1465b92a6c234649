// The SSE2 blend kernels. Rows go in steps of 16 bytes (16 plane samples, 8 interleaved pairs, 4 packed
// pixels) with unaligned loads and stores; the rest of a row goes through a zero-filled copy and only
// its own bytes are stored back. Divisions by 255 of values up to 65025 are (x + (x >> 8) + 1) >> 8 on
// 16-bit lanes, an exact floor; the straight-alpha over kernels divide in single precision exactly as
// the portable ones do.

#include <ImageFx/Kernels/AlphaBlend.h>

#include <emmintrin.h>

#include <cstdint>
#include <cstring>

namespace AlphaBlendSse2Detail {

using Byte = std::uint8_t;

const __m128i g_zero = _mm_setzero_si128();
const __m128 g_valsqr255_4_f = _mm_set1_ps(16256.25f);  // 255 * 255 / 4
const __m128 g_valsqr255_8_f = _mm_set1_ps(8128.125f);  // 255 * 255 / 8

// Sixteen weights (or results) as two sets of eight 16-bit lanes.
struct XMMPair
{
    __m128i lo;
    __m128i hi;
};

// How the alpha bytes of a step lie: one per sample, or one per interleaved pair.
enum formats
{
    ALPHA_PER_SAMPLE = 0,
    ALPHA_PER_PAIR = 1,
};

// Which byte of a packed pixel is the spare one.
enum rgb_0_Formats
{
    SPARE_LAST = 0,   // RGB0
    SPARE_FIRST = 1,  // 0RGB
};

inline Byte* RowOf(Byte* plane, std::int32_t stride, std::uint32_t y)
{
    return plane + static_cast<std::intptr_t>(stride) * y;
}

inline const Byte* RowOf(const Byte* plane, std::int32_t stride, std::uint32_t y)
{
    return plane + static_cast<std::intptr_t>(stride) * y;
}

// floor(x / 255) on 16-bit lanes holding 0 to 65025: (x + (x >> 8) + 1) >> 8, taken as the high half
// of (x + 1) * 257.
inline __m128i Div255(__m128i x)
{
    return _mm_mulhi_epu16(_mm_add_epi16(x, _mm_set1_epi16(1)), _mm_set1_epi16(257));
}

// floor((d * (255 - w) + s * w) / 255) on eight 16-bit lanes.
inline __m128i Mix16(__m128i d, __m128i s, __m128i w)
{
    const __m128i keep = _mm_sub_epi16(_mm_set1_epi16(255), w);
    return Div255(_mm_add_epi16(_mm_mullo_epi16(d, keep), _mm_mullo_epi16(s, w)));
}

// Mix16 over sixteen bytes.
inline __m128i Mix8(__m128i d, __m128i s, const XMMPair& w)
{
    const __m128i lo = Mix16(_mm_unpacklo_epi8(d, g_zero), _mm_unpacklo_epi8(s, g_zero), w.lo);
    const __m128i hi = Mix16(_mm_unpackhi_epi8(d, g_zero), _mm_unpackhi_epi8(s, g_zero), w.hi);
    return _mm_packus_epi16(lo, hi);
}

inline void MixInPlace(Byte* d, const Byte* s, const XMMPair& w)
{
    const __m128i out = Mix8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(d)),
                             _mm_loadu_si128(reinterpret_cast<const __m128i*>(s)), w);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d), out);
}

// floor(opacity * alpha / 255) for the alpha bytes of one step, spread over its sixteen bytes. At full
// opacity the weight is the alpha itself.
template <formats F, bool FullOpacity>
inline XMMPair PrepareAlpha(const Byte* alpha, __m128i opacity)
{
    const auto weight = [&](__m128i a) { return FullOpacity ? a : Div255(_mm_mullo_epi16(a, opacity)); };
    if (F == ALPHA_PER_SAMPLE) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(alpha));
        return {weight(_mm_unpacklo_epi8(a, g_zero)), weight(_mm_unpackhi_epi8(a, g_zero))};
    }
    const __m128i a = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(alpha));
    const __m128i w = weight(_mm_unpacklo_epi8(a, g_zero));
    return {_mm_unpacklo_epi16(w, w), _mm_unpackhi_epi16(w, w)};
}

// Four pixel weights (16-bit lanes 0 to 3) spread over the three colour bytes of each pixel, with
// weight 0 on the spare byte so that it keeps its value.
template <rgb_0_Formats F>
inline XMMPair AlphaMaker(__m128i w)
{
    const __m128i colour = F == SPARE_LAST ? _mm_set_epi16(0, -1, -1, -1, 0, -1, -1, -1)
                                           : _mm_set_epi16(-1, -1, -1, 0, -1, -1, -1, 0);
    const __m128i doubled = _mm_unpacklo_epi16(w, w);
    return {_mm_and_si128(_mm_unpacklo_epi32(doubled, doubled), colour),
            _mm_and_si128(_mm_unpackhi_epi32(doubled, doubled), colour)};
}

// The weights of four pixels from the spare byte of the source pixels.
template <rgb_0_Formats F>
inline XMMPair AlphaMaker_OA(__m128i src, __m128i opacity)
{
    const __m128i alpha =
        F == SPARE_LAST ? _mm_srli_epi32(src, 24) : _mm_and_si128(src, _mm_set1_epi32(0xff));
    return AlphaMaker<F>(Div255(_mm_mullo_epi16(_mm_packs_epi32(alpha, g_zero), opacity)));
}

// The low 32 bits of the products of four unsigned 32-bit lanes.
inline __m128i Mullo32(__m128i a, __m128i b)
{
    const __m128i even = _mm_mul_epu32(a, b);
    const __m128i odd = _mm_mul_epu32(_mm_srli_epi64(a, 32), _mm_srli_epi64(b, 32));
    return _mm_unpacklo_epi32(_mm_shuffle_epi32(even, _MM_SHUFFLE(0, 0, 2, 0)),
                              _mm_shuffle_epi32(odd, _MM_SHUFFLE(0, 0, 2, 0)));
}

inline __m128i ByteOf(__m128i pixels, int byte)
{
    return _mm_and_si128(_mm_srl_epi32(pixels, _mm_cvtsi32_si128(8 * byte)), _mm_set1_epi32(0xff));
}

// The two weights of the straight-alpha over of four pixels.
struct OverWeights
{
    __m128i dst;
    __m128i src;
    __m128i total;
};

inline OverWeights PrepareDstSrc(__m128i dstAlpha, __m128i srcAlpha, __m128i opacity)
{
    const __m128i s = _mm_mullo_epi16(srcAlpha, opacity);  // fits 16 bits; the high halves stay 0
    const __m128i wd = _mm_srli_epi32(Mullo32(dstAlpha, _mm_sub_epi32(_mm_set1_epi32(65025), s)), 2);
    const __m128i ws = _mm_srli_epi32(_mm_sub_epi32(_mm_slli_epi32(s, 8), s), 2);
    return {wd, ws, _mm_add_epi32(wd, ws)};
}

// One colour channel of the over operation: (wd * d + ws * s + W / 2) / W in single precision.
inline __m128i ColorComponentProcessing(const OverWeights& w, __m128 total, __m128i d, __m128i s)
{
    const __m128i sum =
        _mm_add_epi32(_mm_add_epi32(Mullo32(w.dst, d), Mullo32(w.src, s)), _mm_srli_epi32(w.total, 1));
    return _mm_cvttps_epi32(_mm_div_ps(_mm_cvtepi32_ps(sum), total));
}

// Straight-alpha over of four pixels whose alpha is byte AlphaByte.
template <int AlphaByte>
inline void OverBlock(Byte* dp, const Byte* sp, __m128i opacity)
{
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dp));
    const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(sp));
    const OverWeights w = PrepareDstSrc(ByteOf(d, AlphaByte), ByteOf(s, AlphaByte), opacity);
    const __m128 total = _mm_cvtepi32_ps(w.total);
    __m128i out = _mm_slli_epi32(
        _mm_cvttps_epi32(_mm_div_ps(_mm_add_ps(total, g_valsqr255_8_f), g_valsqr255_4_f)), 8 * AlphaByte);
    for (int c = 0; c < 4; ++c) {
        if (c == AlphaByte)
            continue;
        const __m128i value = ColorComponentProcessing(w, total, ByteOf(d, c), ByteOf(s, c));
        out = _mm_or_si128(out, _mm_sll_epi32(value, _mm_cvtsi32_si128(8 * c)));
    }
    out = _mm_andnot_si128(_mm_cmpeq_epi32(w.total, g_zero), out);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dp), out);
}

// Runs block(d, s, s2, aux) over a row of `bytes` destination bytes in steps of 16; a step covers
// 16 * auxNum / auxDen bytes of the auxiliary row (alpha or weights). The rest of the row goes through
// zero-filled copies of which only the row's own bytes are stored.
template <class Block>
inline void ForRow(Byte* d, const Byte* s, const Byte* s2, const Byte* aux, std::uint32_t bytes,
                   std::uint32_t auxNum, std::uint32_t auxDen, Block block)
{
    std::uint32_t x = 0;
    for (; x + 16 <= bytes; x += 16)
        block(d + x, s + x, s2 ? s2 + x : nullptr, aux ? aux + x * auxNum / auxDen : nullptr);
    if (x == bytes)
        return;
    const std::uint32_t rest = bytes - x;
    alignas(16) Byte td[16] = {};
    alignas(16) Byte ts[16] = {};
    alignas(16) Byte ts2[16] = {};
    alignas(16) Byte ta[32] = {};
    std::memcpy(td, d + x, rest);
    std::memcpy(ts, s + x, rest);
    if (s2)
        std::memcpy(ts2, s2 + x, rest);
    if (aux)
        std::memcpy(ta, aux + x * auxNum / auxDen, rest * auxNum / auxDen);
    block(td, ts, s2 ? ts2 : nullptr, aux ? ta : nullptr);
    std::memcpy(d + x, td, rest);
}

template <formats F, bool FullOpacity>
void AlphaPlaneRows(Byte* dst, std::int32_t dstStride, const Byte* src, std::int32_t srcStride,
                    const Byte* alpha, std::int32_t alphaStride, std::uint32_t bytes, std::uint32_t height,
                    std::uint32_t opacity)
{
    const __m128i o = _mm_set1_epi16(static_cast<short>(opacity));
    for (std::uint32_t y = 0; y < height; ++y) {
        ForRow(RowOf(dst, dstStride, y), RowOf(src, srcStride, y), nullptr, RowOf(alpha, alphaStride, y),
               bytes, 1, F == ALPHA_PER_SAMPLE ? 1 : 2,
               [&](Byte* d, const Byte* s, const Byte*, const Byte* a) {
                   MixInPlace(d, s, PrepareAlpha<F, FullOpacity>(a, o));
               });
    }
}

template <formats F>
void AlphaPlane(Byte* dst, std::int32_t dstStride, const Byte* src, std::int32_t srcStride, const Byte* alpha,
                std::int32_t alphaStride, std::uint32_t bytes, std::uint32_t height, std::uint32_t opacity)
{
    if (opacity == 255)
        AlphaPlaneRows<F, true>(dst, dstStride, src, srcStride, alpha, alphaStride, bytes, height, opacity);
    else
        AlphaPlaneRows<F, false>(dst, dstStride, src, srcStride, alpha, alphaStride, bytes, height, opacity);
}

template <rgb_0_Formats F>
void ColourBytes(Byte* dst, std::int32_t dstStride, const Byte* src, std::int32_t srcStride,
                 const Byte* alpha, std::int32_t alphaStride, std::uint32_t width, std::uint32_t height,
                 std::uint32_t opacity)
{
    const __m128i o = _mm_set1_epi16(static_cast<short>(opacity));
    const XMMPair fixed = AlphaMaker<F>(o);
    for (std::uint32_t y = 0; y < height; ++y) {
        const Byte* a = alphaStride != 0 ? RowOf(alpha, alphaStride, y) : nullptr;
        ForRow(RowOf(dst, dstStride, y), RowOf(src, srcStride, y), nullptr, a, 4 * width, 1, 4,
               [&](Byte* d, const Byte* s, const Byte*, const Byte* al) {
                   if (!al) {
                       MixInPlace(d, s, fixed);
                       return;
                   }
                   std::int32_t four = 0;
                   std::memcpy(&four, al, 4);
                   const __m128i w =
                       Div255(_mm_mullo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(four), g_zero), o));
                   MixInPlace(d, s, AlphaMaker<F>(w));
               });
    }
}

template <rgb_0_Formats F>
void SourceAlphaColourBytes(Byte* dst, std::int32_t dstStride, const Byte* src, std::int32_t srcStride,
                            std::uint32_t width, std::uint32_t height, std::uint32_t opacity)
{
    const __m128i o = _mm_set1_epi16(static_cast<short>(opacity));
    for (std::uint32_t y = 0; y < height; ++y) {
        ForRow(RowOf(dst, dstStride, y), RowOf(src, srcStride, y), nullptr, nullptr, 4 * width, 0, 1,
               [&](Byte* d, const Byte* s, const Byte*, const Byte*) {
                   const __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
                   MixInPlace(d, s, AlphaMaker_OA<F>(sv, o));
               });
    }
}

template <int AlphaByte>
void Over(Byte* dst, std::int32_t dstStride, const Byte* src, std::int32_t srcStride, std::uint32_t width,
          std::uint32_t height, std::uint32_t opacity)
{
    const __m128i o = _mm_set1_epi32(static_cast<int>(opacity));
    for (std::uint32_t y = 0; y < height; ++y) {
        ForRow(RowOf(dst, dstStride, y), RowOf(src, srcStride, y), nullptr, nullptr, 4 * width, 0, 1,
               [&](Byte* d, const Byte* s, const Byte*, const Byte*) { OverBlock<AlphaByte>(d, s, o); });
    }
}

}  // namespace AlphaBlendSse2Detail

namespace Sse2 = AlphaBlendSse2Detail;

void BlendPlane_SSE2(std::uint8_t* dst, std::int32_t dstStride, const std::uint8_t* src,
                     std::int32_t srcStride, std::uint32_t width, std::uint32_t height, std::uint32_t opacity)
{
    const __m128i o = _mm_set1_epi16(static_cast<short>(opacity));
    const Sse2::XMMPair w{o, o};
    for (std::uint32_t y = 0; y < height; ++y) {
        Sse2::ForRow(Sse2::RowOf(dst, dstStride, y), Sse2::RowOf(src, srcStride, y), nullptr, nullptr, width,
                     0, 1,
                     [&](std::uint8_t* d, const std::uint8_t* s, const std::uint8_t*, const std::uint8_t*) {
                         Sse2::MixInPlace(d, s, w);
                     });
    }
}

void BlendPlaneAlpha_SSE2(std::uint8_t* dst, std::int32_t dstStride, const std::uint8_t* src,
                          std::int32_t srcStride, const std::uint8_t* alpha, std::int32_t alphaStride,
                          std::uint32_t width, std::uint32_t height, std::uint32_t opacity)
{
    Sse2::AlphaPlane<Sse2::ALPHA_PER_SAMPLE>(dst, dstStride, src, srcStride, alpha, alphaStride, width,
                                             height, opacity);
}

void BlendPlaneAlphaNV_SSE2(std::uint8_t* dst, std::int32_t dstStride, const std::uint8_t* src,
                            std::int32_t srcStride, const std::uint8_t* alpha, std::int32_t alphaStride,
                            std::uint32_t width, std::uint32_t height, std::uint32_t opacity)
{
    Sse2::AlphaPlane<Sse2::ALPHA_PER_PAIR>(dst, dstStride, src, srcStride, alpha, alphaStride, 2 * width,
                                           height, opacity);
}

void BlendPlaneAlphaAccurate_SSE2(std::uint8_t* dst, std::int32_t dstStride, const std::uint8_t* src1,
                                  std::int32_t src1Stride, const std::uint8_t* src2, std::int32_t src2Stride,
                                  const std::uint16_t* weights, std::int32_t weightStride,
                                  std::uint32_t width, std::uint32_t height)
{
    const auto* weightBytes = reinterpret_cast<const std::uint8_t*>(weights);
    for (std::uint32_t y = 0; y < height; ++y) {
        Sse2::ForRow(
            Sse2::RowOf(dst, dstStride, y), Sse2::RowOf(src1, src1Stride, y),
            Sse2::RowOf(src2, src2Stride, y), Sse2::RowOf(weightBytes, weightStride, y), width, 2, 1,
            [](std::uint8_t* d, const std::uint8_t* s1, const std::uint8_t* s2, const std::uint8_t* w) {
                const Sse2::XMMPair weight{_mm_loadu_si128(reinterpret_cast<const __m128i*>(w)),
                                           _mm_loadu_si128(reinterpret_cast<const __m128i*>(w + 16))};
                const __m128i out = Sse2::Mix8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s1)),
                                               _mm_loadu_si128(reinterpret_cast<const __m128i*>(s2)), weight);
                _mm_storeu_si128(reinterpret_cast<__m128i*>(d), out);
            });
    }
}

void BlendRGBA32_SSE2(std::uint8_t* dst, std::int32_t dstStride, const std::uint8_t* src,
                      std::int32_t srcStride, std::uint32_t width, std::uint32_t height,
                      std::uint32_t opacity)
{
    Sse2::Over<3>(dst, dstStride, src, srcStride, width, height, opacity);
}

void BlendARGB32_SSE2(std::uint8_t* dst, std::int32_t dstStride, const std::uint8_t* src,
                      std::int32_t srcStride, std::uint32_t width, std::uint32_t height,
                      std::uint32_t opacity)
{
    Sse2::Over<0>(dst, dstStride, src, srcStride, width, height, opacity);
}

void BlendRGB032_SSE2(std::uint8_t* dst, std::int32_t dstStride, const std::uint8_t* src,
                      std::int32_t srcStride, const std::uint8_t* alpha, std::int32_t alphaStride,
                      std::uint32_t width, std::uint32_t height, std::uint32_t opacity)
{
    Sse2::ColourBytes<Sse2::SPARE_LAST>(dst, dstStride, src, srcStride, alpha, alphaStride, width, height,
                                        opacity);
}

void Blend0RGB32_SSE2(std::uint8_t* dst, std::int32_t dstStride, const std::uint8_t* src,
                      std::int32_t srcStride, const std::uint8_t* alpha, std::int32_t alphaStride,
                      std::uint32_t width, std::uint32_t height, std::uint32_t opacity)
{
    Sse2::ColourBytes<Sse2::SPARE_FIRST>(dst, dstStride, src, srcStride, alpha, alphaStride, width, height,
                                         opacity);
}

void BlendRGB0_A_32_SSE2(std::uint8_t* dst, std::int32_t dstStride, const std::uint8_t* src,
                         std::int32_t srcStride, std::uint32_t width, std::uint32_t height,
                         std::uint32_t opacity)
{
    Sse2::SourceAlphaColourBytes<Sse2::SPARE_LAST>(dst, dstStride, src, srcStride, width, height, opacity);
}

void Blend0RGB_A_32_SSE2(std::uint8_t* dst, std::int32_t dstStride, const std::uint8_t* src,
                         std::int32_t srcStride, std::uint32_t width, std::uint32_t height,
                         std::uint32_t opacity)
{
    Sse2::SourceAlphaColourBytes<Sse2::SPARE_FIRST>(dst, dstStride, src, srcStride, width, height, opacity);
}
