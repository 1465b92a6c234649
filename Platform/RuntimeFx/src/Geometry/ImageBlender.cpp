#include "ImageBlender.h"
#include "CpuFeatures.h"
#include "Geometry/GeometryLimits.h"

#include "AlphaReader.h"
#include "BlendOwnAlpha.h"
#include "MatFrames.h"

#include <MediaCore/Frames/ByteLerp.h>

#include <BaseRuntime/Exceptions/AddStack.h>
#include <BaseRuntime/Exceptions/EffectException.h>

#include <glog/logging.h>
#include <opencv2/core/hal/intrin.hpp>

#include <algorithm>
#include <cmath>

namespace Zelbor {
namespace RuntimeFx {
namespace Geometry {
namespace {

// Weights are opacity times alpha, 0 to 255 * 255.
constexpr unsigned FULL_WEIGHT = 255u * 255u;

// a moved toward b by weight / FULL_WEIGHT, rounded.
inline std::uint8_t Lerp(unsigned a, unsigned b, unsigned weight)
{
    return static_cast<std::uint8_t>((a * (FULL_WEIGHT - weight) + b * weight + FULL_WEIGHT / 2) /
                                     FULL_WEIGHT);
}

// Bytes of a row blended at a time: their weights stay in the first-level cache.
constexpr int CHUNK_BYTES = 4096;

#if CV_SIMD128
// Lerp of four bytes held as floats. In floats, every product and sum of Lerp is an integer below 2^24
// and so exact; the quotient, off by at most one after the multiplication by the inverse, is set right
// from its remainder.
inline cv::v_int32x4 LerpFour(const cv::v_float32x4& a, const cv::v_float32x4& b,
                              const cv::v_float32x4& weight)
{
    const cv::v_float32x4 full = cv::v_setall_f32(static_cast<float>(FULL_WEIGHT));
    const cv::v_float32x4 sum =
        a * (full - weight) + b * weight + cv::v_setall_f32(static_cast<float>(FULL_WEIGHT / 2));
    const cv::v_int32x4 quotient =
        cv::v_trunc(sum * cv::v_setall_f32(1.0f / static_cast<float>(FULL_WEIGHT)));
    const cv::v_float32x4 rest = sum - cv::v_cvt_f32(quotient) * full;
    return quotient - cv::v_reinterpret_as_s32(rest >= full) +
           cv::v_reinterpret_as_s32(rest < cv::v_setzero_f32());
}

// Sixteen bytes of packed pixels of target moved toward those of source at full opacity, in 16-bit
// integers: with w = 255 alpha, Lerp(a, b, w) is (u + 127) / 255 rounded down for u = a (255 - alpha) +
// b alpha (at most 255 * 255), and x / 255 rounded down is (x + 1 + x / 256) / 256 for x below 65535, so
// both give the same bytes. a0 to a3 are the four pixels' alphas; colourLanes is all ones in the lanes of
// colour bytes and zero in those of the alpha byte, which so keeps the target's.
inline void BlendSixteenFull(std::uint8_t* target, const std::uint8_t* source, unsigned a0, unsigned a1,
                             unsigned a2, unsigned a3, const cv::v_uint16x8& colourLanes)
{
    const auto lanes = [](unsigned first, unsigned second) {
        const auto f = static_cast<std::uint16_t>(first);
        const auto s = static_cast<std::uint16_t>(second);
        return cv::v_uint16x8(f, f, f, f, s, s, s, s);
    };
    const cv::v_uint16x8 alphas[2] = {lanes(a0, a1) & colourLanes, lanes(a2, a3) & colourLanes};
    const cv::v_uint16x8 full = cv::v_setall_u16(255);
    const cv::v_uint16x8 half = cv::v_setall_u16(127);
    const cv::v_uint16x8 one = cv::v_setall_u16(1);
    cv::v_uint16x8 t[2], s[2], result[2];
    cv::v_expand(cv::v_load(target), t[0], t[1]);
    cv::v_expand(cv::v_load(source), s[0], s[1]);
    for (int h = 0; h < 2; ++h) {
        const cv::v_uint16x8 x =
            cv::v_mul_wrap(t[h], full - alphas[h]) + cv::v_mul_wrap(s[h], alphas[h]) + half;
        result[h] = (x + one + (x >> 8)) >> 8;
    }
    cv::v_store(target, cv::v_pack(result[0], result[1]));
}

// Sixteen bytes of target moved toward those of source; weights(j) gives the weights of bytes 4j to
// 4j + 3.
template <class Weights>
inline void BlendSixteen(std::uint8_t* target, const std::uint8_t* source, const Weights& weights)
{
    cv::v_uint16x8 t16[2], s16[2];
    cv::v_expand(cv::v_load(target), t16[0], t16[1]);
    cv::v_expand(cv::v_load(source), s16[0], s16[1]);
    cv::v_int32x4 result[4];
    for (int h = 0; h < 2; ++h) {
        cv::v_uint32x4 t32[2], s32[2];
        cv::v_expand(t16[h], t32[0], t32[1]);
        cv::v_expand(s16[h], s32[0], s32[1]);
        for (int q = 0; q < 2; ++q) {
            result[2 * h + q] = LerpFour(cv::v_cvt_f32(cv::v_reinterpret_as_s32(t32[q])),
                                         cv::v_cvt_f32(cv::v_reinterpret_as_s32(s32[q])), weights(2 * h + q));
        }
    }
    cv::v_store(target, cv::v_pack_u(cv::v_pack(result[0], result[1]), cv::v_pack(result[2], result[3])));
}
#endif

#if RUNTIMEFX_AVX2
// Bytes of target moved toward those of source by per-byte weights, sixteen at a time with AVX2, as Lerp:
// with d = source - target, Lerp is target + floor((d weight + FULL_WEIGHT / 2) / FULL_WEIGHT), whose
// numerator is an integer below 2^24 in magnitude and so exact in floats; the quotient, off by at most
// one after the multiplication by the inverse, is set right from its remainder. Returns where it stopped.
RUNTIMEFX_TARGET_AVX2 int BlendWeightedAvx2(std::uint8_t* target, const std::uint8_t* source,
                                            const float* weights, int count)
{
    int k = 0;
    for (; k + 16 <= count; k += 16) {
        const __m128i t = _mm_loadu_si128(reinterpret_cast<const __m128i*>(target + k));
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + k));
        const __m256i low = Proc::ByteLerpEightAvx2(t, s, _mm256_loadu_ps(weights + k));
        const __m256i high = Proc::ByteLerpEightAvx2(_mm_srli_si128(t, 8), _mm_srli_si128(s, 8),
                                                     _mm256_loadu_ps(weights + k + 8));
        // Packing works within 128-bit halves: the words put back in order before the bytes.
        const __m256i words = _mm256_permute4x64_epi64(_mm256_packs_epi32(low, high), 0xD8);
        const __m128i bytes =
            _mm_packus_epi16(_mm256_castsi256_si128(words), _mm256_extracti128_si256(words, 1));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(target + k), bytes);
    }
    return k;
}

// Sixteen three-byte pixels at a time without alpha byte, each weight opacity * alpha taken from the
// pixel's alpha byte spread over its three bytes, as Lerp (see BlendWeightedAvx2). Returns the pixels done.
RUNTIMEFX_TARGET_AVX2 int BlendThreeByteAvx2(std::uint8_t* target, const std::uint8_t* source,
                                             const std::uint8_t* alpha, int n, unsigned opacity)
{
    // Byte i of the 48 takes the alpha of pixel i / 3.
    const __m128i spread[3] = {_mm_setr_epi8(0, 0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4, 5),
                               _mm_setr_epi8(5, 5, 6, 6, 6, 7, 7, 7, 8, 8, 8, 9, 9, 9, 10, 10),
                               _mm_setr_epi8(10, 11, 11, 11, 12, 12, 12, 13, 13, 13, 14, 14, 14, 15, 15, 15)};
    const __m256 scale = _mm256_set1_ps(static_cast<float>(opacity));
    int i = 0;
    for (; i + 16 <= n; i += 16) {
        const __m128i alphas = _mm_loadu_si128(reinterpret_cast<const __m128i*>(alpha + i));
        const int zeros = _mm_movemask_epi8(_mm_cmpeq_epi8(alphas, _mm_setzero_si128()));
        if (zeros == 0xFFFF)
            continue;  // weight 0 keeps the target
        if (_mm_movemask_epi8(_mm_cmpeq_epi8(alphas, _mm_set1_epi8(-1))) == 0xFFFF) {
            // Weight 255 * opacity, in 16-bit lanes as in BlendSixteenFull.
            Proc::ByteLerpFortyEightAtOpacityAvx2(target + 3 * i, source + 3 * i, opacity);
            continue;
        }
        for (int part = 0; part < 3; ++part) {
            const __m128i spreadAlphas = _mm_shuffle_epi8(alphas, spread[part]);
            alignas(32) float weights[16];
            _mm256_store_ps(weights,
                            _mm256_mul_ps(_mm256_cvtepi32_ps(_mm256_cvtepu8_epi32(spreadAlphas)), scale));
            _mm256_store_ps(
                weights + 8,
                _mm256_mul_ps(_mm256_cvtepi32_ps(_mm256_cvtepu8_epi32(_mm_srli_si128(spreadAlphas, 8))),
                              scale));
            BlendWeightedAvx2(target + 3 * i + 16 * part, source + 3 * i + 16 * part, weights, 16);
        }
    }
    return i;
}

#endif

// Moves n pixels of bytes bytes each of target toward those of source, pixel i by the weight
// opacity * alpha[i * step] (step 0: alpha[0] for all of them), all but the byte alphaByte; the same
// bytes as Lerp.
void BlendPixels(std::uint8_t* target, const std::uint8_t* source, const std::uint8_t* alpha, int step, int n,
                 int bytes, int alphaByte, unsigned opacity)
{
    const int count = n * bytes;
    int k = 0;
    if (bytes == 4) {
#if CV_SIMD128
        // Four pixels at a time, each its weight in the lanes of its colour bytes.
        float lanes[4];
        for (int c = 0; c < 4; ++c)
            lanes[c] = c == alphaByte ? 0.0f : 1.0f;
        const cv::v_float32x4 colours = cv::v_load(lanes);
        // Lerp keeps the target under weight 0 and takes the source under the full weight: four pixels
        // of either kind, as in the unblended parts of a mask, are skipped or copied; others at full
        // opacity take the integer path.
        alignas(16) std::uint8_t keptBytes[16];
        for (int b = 0; b < 16; ++b)
            keptBytes[b] = b % 4 == alphaByte ? 0xFF : 0;
        const cv::v_uint8x16 kept = cv::v_load_aligned(keptBytes);
        alignas(16) std::uint16_t colourWords[8];
        for (int b = 0; b < 8; ++b)
            colourWords[b] = b % 4 == alphaByte ? 0 : 0xFFFF;
        const cv::v_uint16x8 colourLanes = cv::v_load_aligned(colourWords);
        const bool full = opacity == 255;
        // Weights that are the source's own alpha bytes are read with its colours, in the widest vectors.
        if (full && step == 4 && alpha == source + alphaByte)
            k = BlendOwnAlpha::Full(target, source, count, alphaByte);
        for (; k + 16 <= count; k += 16) {
            const std::uint8_t* pixelAlpha = alpha + (k / 4) * step;
            const unsigned a0 = pixelAlpha[0];
            const unsigned a1 = pixelAlpha[step];
            const unsigned a2 = pixelAlpha[2 * step];
            const unsigned a3 = pixelAlpha[3 * step];
            if ((a0 | a1 | a2 | a3) == 0)
                continue;
            if (full && (a0 & a1 & a2 & a3) == 255) {
                cv::v_store(target + k, cv::v_select(kept, cv::v_load(target + k), cv::v_load(source + k)));
                continue;
            }
            if (full) {
                BlendSixteenFull(target + k, source + k, a0, a1, a2, a3, colourLanes);
                continue;
            }
            BlendSixteen(target + k, source + k, [&](int j) {
                return cv::v_setall_f32(static_cast<float>(opacity * pixelAlpha[j * step])) * colours;
            });
        }
#endif
        for (; k < count; ++k) {
            if (k % 4 != alphaByte)
                target[k] = Lerp(target[k], source[k], opacity * alpha[(k / 4) * step]);
        }
        return;
    }

#if RUNTIMEFX_AVX2
    if (bytes == 3 && alphaByte < 0 && step == 1 && HasAvx2()) {
        const int done = BlendThreeByteAvx2(target, source, alpha, n, opacity);
        if (done == n)
            return;
        target += 3 * done;
        source += 3 * done;
        alpha += done;
        n -= done;
    }
#endif
    const int rest = n * bytes;
    alignas(16) float weights[CHUNK_BYTES];
    if (bytes == 3 && alphaByte < 0) {
        // The usual three-byte pixel without alpha, its loop unrolled.
        for (int i = 0; i < n; ++i) {
            const float weight = static_cast<float>(opacity * alpha[i * step]);
            weights[3 * i] = weight;
            weights[3 * i + 1] = weight;
            weights[3 * i + 2] = weight;
        }
    } else {
        for (int i = 0; i < n; ++i) {
            const float weight = static_cast<float>(opacity * alpha[i * step]);
            for (int c = 0; c < bytes; ++c)
                weights[i * bytes + c] = c == alphaByte ? 0.0f : weight;
        }
    }
#if RUNTIMEFX_AVX2
    if (HasAvx2())
        k = BlendWeightedAvx2(target, source, weights, rest);
#endif
#if CV_SIMD128
    for (; k + 16 <= rest; k += 16)
        BlendSixteen(target + k, source + k, [&](int j) { return cv::v_load_aligned(weights + k + 4 * j); });
#endif
    for (; k < rest; ++k)
        target[k] = Lerp(target[k], source[k], static_cast<unsigned>(weights[k]));
}

inline std::uint8_t ToByte(double value)
{
    return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0, 255.0)));
}

// Rounds down, also for negative positions.
int FloorShift(int value, int shift)
{
    return value >= 0 ? value >> shift : -((-value + (1 << shift) - 1) >> shift);
}

struct PlaneBlend
{
    cv::Mat target;
    cv::Mat source;
    int offsetX = 0;
    int offsetY = 0;
    int bytes = 1;
    int alphaByte = -1;    // alpha inside packed pixels of both frames
    AlphaReader weight;    // the second frame's alpha
    AlphaReader backdrop;  // the first frame's alpha when it is composited over; invalid otherwise
};

bool OpaqueBackdrop(const PlaneBlend& blend, int x, int n, int y);
void BlendSpan(const PlaneBlend& blend, const std::uint8_t* source, std::uint8_t* target, unsigned opacity,
               int x0, int x1, int y);

// Blends rows y0 to y1 of the second frame's plane into the first's. With a backdrop alpha the pixel is the
// second composited over the first and, in packed pixels, the alpha byte becomes that of the composite.
void BlendRows(PlaneBlend blend, unsigned opacity, int y0, int y1)
{
    const int x0 = std::max(0, -blend.offsetX);
    const int x1 = std::min(blend.source.cols, blend.target.cols - blend.offsetX);
    const int chunk = CHUNK_BYTES / blend.bytes;
    for (int y = y0; y < y1; ++y) {
        const std::uint8_t* source = blend.source.ptr<std::uint8_t>(y);
        std::uint8_t* target = blend.target.ptr<std::uint8_t>(y + blend.offsetY);
        int step = 0;
        const std::uint8_t* alpha = blend.weight.Row(y, x0, x1, step);
        if (alpha != nullptr && !blend.backdrop.IsValid()) {
            for (int x = x0; x < x1; x += chunk) {
                const int n = std::min(chunk, x1 - x);
                BlendPixels(target + (x + blend.offsetX) * blend.bytes, source + x * blend.bytes,
                            alpha + (x - x0) * step, step, n, blend.bytes, blend.alphaByte, opacity);
            }
            continue;
        }
        for (int x = x0; x < x1;) {
            const int n = std::min(chunk, x1 - x);
            // Over an opaque backdrop the composite is opaque and each colour byte is Lerp's: the
            // quotient below is exact to far less than the distance of any such sum from a rounding tie
            // (255 * 255 is odd, so there are no ties).
            if (alpha != nullptr && blend.alphaByte >= 0 && OpaqueBackdrop(blend, x, n, y)) {
                BlendPixels(target + (x + blend.offsetX) * blend.bytes, source + x * blend.bytes,
                            alpha + (x - x0) * step, step, n, blend.bytes, blend.alphaByte, opacity);
                x += n;
                continue;
            }
            BlendSpan(blend, source, target, opacity, x, x + n, y);
            x += n;
        }
    }
}

// Whether the backdrop is opaque under the n pixels from x of row y.
bool OpaqueBackdrop(const PlaneBlend& blend, int x, int n, int y)
{
    for (int i = 0; i < n; ++i) {
        if (blend.backdrop.At(x + i + blend.offsetX, y + blend.offsetY) != 255)
            return false;
    }
    return true;
}

// Pixels x0 to x1 of row y one at a time, with the backdrop's alpha where there is one.
void BlendSpan(const PlaneBlend& blend, const std::uint8_t* source, std::uint8_t* target, unsigned opacity,
               int x0, int x1, int y)
{
    for (int x = x0; x < x1; ++x) {
        const unsigned weight = opacity * blend.weight.At(x, y);
        if (weight == 0)
            continue;
        const std::uint8_t* s = source + x * blend.bytes;
        std::uint8_t* t = target + (x + blend.offsetX) * blend.bytes;
        if (!blend.backdrop.IsValid()) {
            for (int c = 0; c < blend.bytes; ++c) {
                if (c != blend.alphaByte)
                    t[c] = Lerp(t[c], s[c], weight);
            }
            continue;
        }
        const double w = static_cast<double>(weight) / FULL_WEIGHT;
        const double below = blend.backdrop.At(x + blend.offsetX, y + blend.offsetY) / 255.0 * (1.0 - w);
        const double alpha = w + below;
        if (alpha > 0.0) {
            for (int c = 0; c < blend.bytes; ++c) {
                if (c != blend.alphaByte)
                    t[c] = ToByte((s[c] * w + t[c] * below) / alpha);
            }
        }
        if (blend.alphaByte >= 0)
            t[blend.alphaByte] = ToByte(alpha * 255.0);
    }
}

// The alpha plane of a planar frame composited over: the second's weight over the first's alpha.
void BlendAlphaRows(PlaneBlend blend, unsigned opacity, int y0, int y1)
{
    const int x0 = std::max(0, -blend.offsetX);
    const int x1 = std::min(blend.source.cols, blend.target.cols - blend.offsetX);
    for (int y = y0; y < y1; ++y) {
        std::uint8_t* target = blend.target.ptr<std::uint8_t>(y + blend.offsetY);
        for (int x = x0; x < x1; ++x) {
            const double w = static_cast<double>(opacity * blend.weight.At(x, y)) / FULL_WEIGHT;
            std::uint8_t& alpha = target[x + blend.offsetX];
            alpha = ToByte((w + alpha / 255.0 * (1.0 - w)) * 255.0);
        }
    }
}

// Runs rows(blend, opacity, first, end) over the rows where the frames overlap, split between threads
// for large planes.
void ForOverlap(const PlaneBlend& blend, unsigned opacity, void (*rows)(PlaneBlend, unsigned, int, int))
{
    const int y0 = std::max(0, -blend.offsetY);
    const int y1 = std::min(blend.source.rows, blend.target.rows - blend.offsetY);
    if (y1 <= y0)
        return;
    ForStripes(cv::Range(y0, y1), blend.source.cols,
               [&](const cv::Range& range) { rows(blend, opacity, range.start, range.end); });
}

}  // namespace

void ImageBlender::Process(SP<Proc::IDataVideo>& frame, const SP<const Proc::IDataVideo>& second)
{
    VLOG(30) << GetEffectId() << " starts";
    const Proc::PixFmtDescription& description = CheckFrame(frame.get(), GetEffectId());
    CheckFrame(second.get(), GetEffectId());
    if (second->GetPixelFormat() != description.format) {
        BOOST_THROW_EXCEPTION(AddStack(Proc::EffectException(
            GetEffectId() + ": the frames differ in pixel format (" + std::to_string(description.format) +
            " and " + std::to_string(second->GetPixelFormat()) + ")")));
    }
    if ((description.flags & Proc::PixFmtDescription::FLAG_PALETTE) != 0)
        BOOST_THROW_EXCEPTION(
            AddStack(Proc::EffectException(GetEffectId() + ": palette frames cannot be blended")));

    const Proc::SettingsEffectImageBlender& settings = GetCurrentSettings();
    const unsigned opacity = static_cast<unsigned>(std::clamp(settings.Opacity, 0, 255));
    if (opacity == 0) {
        VLOG(30) << GetEffectId() << " is empty";
        CountProcessed();
        return;
    }
    const bool over = settings.AlphaMode == Proc::SettingsEffectImageBlender::BLEND_ALPHA_OVER;
    const int alphaPlane = AlphaPlane(description);
    const int alphaByte = PackedAlphaByte(description.format);

    auto makeBlend = [&](int p) {
        PlaneBlend blend;
        blend.target = PlaneMat(*frame, p);
        blend.source = ConstPlaneMat(*second, p);
        blend.offsetX = FloorShift(settings.X, description.GetPlaneShiftW(p));
        blend.offsetY = FloorShift(settings.Y, description.GetPlaneShiftH(p));
        blend.bytes = description.bytesPerPixel[p];
        blend.alphaByte = alphaByte;
        blend.weight = AlphaReader::AnyAlpha(*second, description, p);
        if (over)
            blend.backdrop = AlphaReader::OwnAlpha(*frame, description, p);
        return blend;
    };

    // Colour planes first: they read the first frame's alpha as it was.
    for (int p = 0; p < description.planes; ++p) {
        if (p != alphaPlane)
            ForOverlap(makeBlend(p), opacity, &BlendRows);
    }
    if (alphaPlane >= 0 && over)
        ForOverlap(makeBlend(alphaPlane), opacity, &BlendAlphaRows);
    CountProcessed();
    VLOG(30) << GetEffectId() << " done";
}

}  // namespace Geometry
}  // namespace RuntimeFx
}  // namespace Zelbor
