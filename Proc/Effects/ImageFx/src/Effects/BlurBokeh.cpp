#include <ImageFx/Effects/BlurBokeh.h>

#include "Composite/SubEffects.h"

#include <ImageFx/Framework/EffectBaseCSCOneInput.h>
#include <ImageFx/Kernels/BokehConvolution.h>

#include "Kernels/CpuDispatch.h"

#include <PictureParams/SettingsEffectBlurBokeh.h>
#include <PictureParams/SettingsEffectVideoGenerator.h>

#include <MediaCore/Frames/ByteLerp.h>
#include <MediaCore/Frames/CubicEnlarge.h>
#include <MediaCore/Frames/ForStripes.h>
#include <MediaCore/PixelFormats/PixFmtDescription.h>
#include <MediaCore/Settings/SettingsResizer.h>

#include <BaseRuntime/Exceptions/AddStack.h>
#include <BaseRuntime/Exceptions/EffectException.h>
#include <BaseRuntime/Exceptions/TranscodingErrors.h>
#include <BaseRuntime/RefCount/RefCountImpl.h>

#include <glog/logging.h>
#include <opencv2/core/hal/intrin.hpp>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <vector>

namespace Zelbor {
namespace Proc {
namespace {

// The blender's opacity: 255 - 255 Strength, truncated, low eight bits.
int BokehOpacity(double strength)
{
    return static_cast<int>(static_cast<std::uint8_t>(static_cast<int>(255.0 - 255.0 * strength)));
}

constexpr unsigned GRAY_RED = 77;
constexpr unsigned GRAY_GREEN = 150;
constexpr unsigned GRAY_BLUE = 29;

#if IMAGEFX_AVX512_DISPATCH
// GrayRow of four-byte pixels, 64 at a time, with the weights of the first and third bytes given; returns
// the pixels done. Each pixel's 32-bit lane holds its first and third bytes as 16-bit halves, weighed and
// summed by one multiply-add, and its second byte by another.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wuninitialized"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
__attribute__((target("avx512f,avx512bw"))) inline __m512i GraySixteenAvx512(const std::uint8_t* pixels,
                                                                             const __m512i& outer)
{
    const __m512i v = _mm512_loadu_si512(pixels);
    const __m512i sum =
        _mm512_add_epi32(_mm512_madd_epi16(_mm512_and_si512(v, _mm512_set1_epi32(0x00FF00FF)), outer),
                         _mm512_madd_epi16(_mm512_and_si512(_mm512_srli_epi32(v, 8), _mm512_set1_epi32(0xFF)),
                                           _mm512_set1_epi32(static_cast<int>(GRAY_GREEN))));
    return _mm512_srli_epi32(_mm512_add_epi32(sum, _mm512_set1_epi32(128)), 8);
}

__attribute__((target("avx512f,avx512bw"))) int GrayFourByteRowAvx512(const std::uint8_t* row, unsigned first,
                                                                      unsigned third, std::uint8_t* gray,
                                                                      int n)
{
    const __m512i outer = _mm512_set1_epi32(static_cast<int>(first | third << 16));
    // Packing works within 128-bit quarters: the quarters put back in order after it.
    const __m512i order = _mm512_setr_epi32(0, 4, 8, 12, 1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15);
    int x = 0;
    for (; x + 64 <= n; x += 64) {
        const std::uint8_t* p = row + 4 * x;
        const __m512i words0 =
            _mm512_packus_epi32(GraySixteenAvx512(p, outer), GraySixteenAvx512(p + 64, outer));
        const __m512i words1 =
            _mm512_packus_epi32(GraySixteenAvx512(p + 128, outer), GraySixteenAvx512(p + 192, outer));
        _mm512_storeu_si512(gray + x, _mm512_permutexvar_epi32(order, _mm512_packus_epi16(words0, words1)));
    }
    return x;
}
#pragma GCC diagnostic pop
#endif

// The runtime's gray of packed pixels (BT.601 luma in 256ths, as its colour-space converter makes it) of n
// pixels of bytes bytes each, the red byte at red and the blue at 2 - red.
void GrayRow(const std::uint8_t* row, int bytes, int red, std::uint8_t* gray, int n)
{
    const unsigned first = red == 0 ? GRAY_RED : GRAY_BLUE;
    const unsigned third = red == 0 ? GRAY_BLUE : GRAY_RED;
    int x = 0;
#if IMAGEFX_AVX512_DISPATCH
    if (bytes == 4 && CpuDispatch::HasAvx512Vbmi())
        x = GrayFourByteRowAvx512(row, first, third, gray, n);
#endif
#if CV_SIMD128
    const cv::v_uint16x8 w0 = cv::v_setall_u16(static_cast<std::uint16_t>(first));
    const cv::v_uint16x8 w1 = cv::v_setall_u16(static_cast<std::uint16_t>(GRAY_GREEN));
    const cv::v_uint16x8 w2 = cv::v_setall_u16(static_cast<std::uint16_t>(third));
    const cv::v_uint16x8 half = cv::v_setall_u16(128);
    const auto luma = [&](const cv::v_uint8x16& c0, const cv::v_uint8x16& c1, const cv::v_uint8x16& c2) {
        cv::v_uint16x8 a0, a1, b0, b1, d0, d1;
        cv::v_expand(c0, a0, a1);
        cv::v_expand(c1, b0, b1);
        cv::v_expand(c2, d0, d1);
        const cv::v_uint16x8 low =
            (cv::v_mul_wrap(a0, w0) + cv::v_mul_wrap(b0, w1) + cv::v_mul_wrap(d0, w2) + half) >> 8;
        const cv::v_uint16x8 high =
            (cv::v_mul_wrap(a1, w0) + cv::v_mul_wrap(b1, w1) + cv::v_mul_wrap(d1, w2) + half) >> 8;
        return cv::v_pack(low, high);
    };
    for (; x + 16 <= n; x += 16) {
        cv::v_uint8x16 c0, c1, c2, c3;
        if (bytes == 3)
            cv::v_load_deinterleave(row + 3 * x, c0, c1, c2);
        else
            cv::v_load_deinterleave(row + 4 * x, c0, c1, c2, c3);
        cv::v_store(gray + x, luma(c0, c1, c2));
    }
#endif
    for (; x < n; ++x) {
        const std::uint8_t* p = row + bytes * x;
        gray[x] = static_cast<std::uint8_t>((first * p[0] + GRAY_GREEN * p[1] + third * p[2] + 128u) >> 8);
    }
}

// Rows of the working frame a thread repacks at a time.
constexpr int REPACKED_ROWS_PER_STRIPE = 32;

// The first three bytes of each pixel of from into to, of the same size, the fourth (where to has four)
// opaque. On OpenCV's threads: the working frame is small, but its repacking would otherwise be the one
// step of the blur that does not shrink with more threads.
void RepackPixels(const cv::Mat& from, const cv::Mat& to)
{
    const int fromBytes = from.channels();
    const int toBytes = to.channels();
    cv::parallel_for_(
        cv::Range(0, from.rows),
        [&](const cv::Range& rows) {
            for (int y = rows.start; y < rows.end; ++y) {
                const std::uint8_t* in = from.ptr<std::uint8_t>(y);
                std::uint8_t* out = const_cast<std::uint8_t*>(to.ptr<std::uint8_t>(y));
                for (int x = 0; x < from.cols; ++x) {
                    std::memcpy(out + toBytes * x, in + fromBytes * x, 3);
                    if (toBytes == 4)
                        out[4 * x + 3] = 255;
                }
            }
        },
        std::max(1.0, static_cast<double>(from.rows) / REPACKED_ROWS_PER_STRIPE));
}

// Adds the bytes of a row to four interleaved counts, so that runs of one value do not wait on one
// counter; eight bytes are read at once and taken apart in registers.
void CountBytes(const std::uint8_t* row, std::uint32_t n,
                std::array<std::array<std::uint32_t, 256>, 4>& counts)
{
    std::uint32_t x = 0;
    for (; x + 8 <= n; x += 8) {
        std::uint64_t bytes;
        std::memcpy(&bytes, row + x, sizeof(bytes));
        ++counts[0][bytes & 0xFF];
        ++counts[1][(bytes >> 8) & 0xFF];
        ++counts[2][(bytes >> 16) & 0xFF];
        ++counts[3][(bytes >> 24) & 0xFF];
        ++counts[0][(bytes >> 32) & 0xFF];
        ++counts[1][(bytes >> 40) & 0xFF];
        ++counts[2][(bytes >> 48) & 0xFF];
        ++counts[3][bytes >> 56];
    }
    for (; x < n; ++x)
        ++counts[0][row[x]];
}

// The bytes of a row through a 256-entry table, 64 at a time with byte permutes (two 128-entry halves,
// picked by each byte's top bit); returns where it stopped.
#if IMAGEFX_AVX512_DISPATCH
__attribute__((target("avx512f,avx512bw,avx512vbmi"))) std::uint32_t MapBytesAvx512(const std::uint8_t* table,
                                                                                    std::uint8_t* row,
                                                                                    std::uint32_t n)
{
    const __m512i t0 = _mm512_loadu_si512(table);
    const __m512i t1 = _mm512_loadu_si512(table + 64);
    const __m512i t2 = _mm512_loadu_si512(table + 128);
    const __m512i t3 = _mm512_loadu_si512(table + 192);
    std::uint32_t x = 0;
    for (; x + 64 <= n; x += 64) {
        const __m512i v = _mm512_loadu_si512(row + x);
        const __m512i low = _mm512_permutex2var_epi8(t0, v, t1);
        const __m512i high = _mm512_permutex2var_epi8(t2, v, t3);
        _mm512_storeu_si512(row + x, _mm512_mask_blend_epi8(_mm512_movepi8_mask(v), low, high));
    }
    return x;
}
#endif

// The bytes of a row through a 256-entry table, in place.
void MapBytes(const std::uint8_t* table, std::uint8_t* row, std::uint32_t n)
{
    std::uint32_t x = 0;
#if IMAGEFX_AVX512_DISPATCH
    if (CpuDispatch::HasAvx512Vbmi())
        x = MapBytesAvx512(table, row, n);
#endif
    for (; x < n; ++x)
        row[x] = table[row[x]];
}

#if IMAGEFX_AVX2_DISPATCH
// BlendRow sixteen three-byte pixels at a time, each pixel's mask spread over its three bytes; returns
// the pixels done.
IMAGEFX_TARGET_AVX2 std::uint32_t BlendRowAvx2(std::uint8_t* target, const std::uint8_t* source,
                                               const std::uint8_t* mask, std::uint32_t n, unsigned opacity)
{
    // Byte i of the 48 takes the mask of pixel i / 3.
    const __m128i spread[3] = {_mm_setr_epi8(0, 0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4, 5),
                               _mm_setr_epi8(5, 5, 6, 6, 6, 7, 7, 7, 8, 8, 8, 9, 9, 9, 10, 10),
                               _mm_setr_epi8(10, 11, 11, 11, 12, 12, 12, 13, 13, 13, 14, 14, 14, 15, 15, 15)};
    const __m256 scale = _mm256_set1_ps(static_cast<float>(opacity));
    std::uint32_t i = 0;
    for (; i + 16 <= n; i += 16) {
        const __m128i m = _mm_loadu_si128(reinterpret_cast<const __m128i*>(mask + i));
        if (_mm_movemask_epi8(_mm_cmpeq_epi8(m, _mm_setzero_si128())) == 0xFFFF)
            continue;  // weight 0 keeps the blurred pixels
        if (_mm_movemask_epi8(_mm_cmpeq_epi8(m, _mm_set1_epi8(-1))) == 0xFFFF) {
            ByteLerpFortyEightAtOpacityAvx2(target + 3 * i, source + 3 * i, opacity);
            continue;
        }
        for (std::uint32_t part = 0; part < 3; ++part) {
            const __m128i partMasks = _mm_shuffle_epi8(m, spread[part]);
            const __m256 low = _mm256_mul_ps(_mm256_cvtepi32_ps(_mm256_cvtepu8_epi32(partMasks)), scale);
            const __m256 high =
                _mm256_mul_ps(_mm256_cvtepi32_ps(_mm256_cvtepu8_epi32(_mm_srli_si128(partMasks, 8))), scale);
            auto* t = reinterpret_cast<__m128i*>(target + 3 * i + 16 * part);
            const auto* s = reinterpret_cast<const __m128i*>(source + 3 * i + 16 * part);
            const __m128i tv = _mm_loadu_si128(t);
            const __m128i sv = _mm_loadu_si128(s);
            const __m256i lowBytes = ByteLerpEightAvx2(tv, sv, low);
            const __m256i highBytes = ByteLerpEightAvx2(_mm_srli_si128(tv, 8), _mm_srli_si128(sv, 8), high);
            // Packing works within 128-bit halves: the words put back in order before the bytes.
            const __m256i words = _mm256_permute4x64_epi64(_mm256_packs_epi32(lowBytes, highBytes), 0xD8);
            _mm_storeu_si128(
                t, _mm_packus_epi16(_mm256_castsi256_si128(words), _mm256_extracti128_si256(words, 1)));
        }
    }
    return i;
}
#endif

// n three-byte pixels of target (the blurred row) moved toward those of source (the frame's) by the
// weight opacity * mask, as the blender moves them.
void BlendRow(std::uint8_t* target, const std::uint8_t* source, const std::uint8_t* mask, std::uint32_t n,
              unsigned opacity)
{
    std::uint32_t i = 0;
#if IMAGEFX_AVX2_DISPATCH
    if (CpuDispatch::HasAvx2())
        i = BlendRowAvx2(target, source, mask, n, opacity);
#endif
    for (; i < n; ++i) {
        const unsigned w = opacity * mask[i];
        for (std::uint32_t c = 0; c < 3; ++c)
            target[3 * i + c] = ByteLerp(target[3 * i + c], source[3 * i + c], w);
    }
}

#if IMAGEFX_AVX2_DISPATCH
// BlendOpaqueRow sixteen pixels at a time; returns the pixels done, or n + 1 at a pixel not opaque.
IMAGEFX_TARGET_AVX2 std::uint32_t BlendOpaqueRowAvx2(std::uint8_t* target, const std::uint8_t* source,
                                                     const std::uint8_t* mask, std::uint32_t n,
                                                     unsigned opacity)
{
    // Byte i of the 64 takes the mask of pixel i / 4.
    const __m128i spread[4] = {_mm_setr_epi8(0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3),
                               _mm_setr_epi8(4, 4, 4, 4, 5, 5, 5, 5, 6, 6, 6, 6, 7, 7, 7, 7),
                               _mm_setr_epi8(8, 8, 8, 8, 9, 9, 9, 9, 10, 10, 10, 10, 11, 11, 11, 11),
                               _mm_setr_epi8(12, 12, 12, 12, 13, 13, 13, 13, 14, 14, 14, 14, 15, 15, 15, 15)};
    const __m128i alphas = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    const __m256 scale = _mm256_set1_ps(static_cast<float>(opacity));
    std::uint32_t i = 0;
    for (; i + 16 <= n; i += 16) {
        const __m128i m = _mm_loadu_si128(reinterpret_cast<const __m128i*>(mask + i));
        __m128i sources[4];
        __m128i seen = alphas;
        for (std::uint32_t part = 0; part < 4; ++part) {
            sources[part] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + 4 * i + 16 * part));
            seen = _mm_and_si128(seen, sources[part]);
        }
        if (_mm_movemask_epi8(_mm_cmpeq_epi8(seen, alphas)) != 0xFFFF)
            return n + 1;
        for (std::uint32_t part = 0; part < 4; ++part) {
            auto* t = reinterpret_cast<__m128i*>(target + 4 * i + 16 * part);
            const __m128i partMasks = _mm_shuffle_epi8(m, spread[part]);
            const __m256 low = _mm256_mul_ps(_mm256_cvtepi32_ps(_mm256_cvtepu8_epi32(partMasks)), scale);
            const __m256 high =
                _mm256_mul_ps(_mm256_cvtepi32_ps(_mm256_cvtepu8_epi32(_mm_srli_si128(partMasks, 8))), scale);
            const __m128i tv = _mm_loadu_si128(t);
            const __m128i sv = sources[part];
            const __m256i lowBytes = ByteLerpEightAvx2(tv, sv, low);
            const __m256i highBytes = ByteLerpEightAvx2(_mm_srli_si128(tv, 8), _mm_srli_si128(sv, 8), high);
            // Packing works within 128-bit halves: the words put back in order before the bytes.
            const __m256i words = _mm256_permute4x64_epi64(_mm256_packs_epi32(lowBytes, highBytes), 0xD8);
            const __m128i blended =
                _mm_packus_epi16(_mm256_castsi256_si128(words), _mm256_extracti128_si256(words, 1));
            _mm_storeu_si128(t, _mm_or_si128(blended, alphas));
        }
    }
    return i;
}
#endif

#if IMAGEFX_AVX512_DISPATCH && MEDIACORE_BYTE_LERP_AVX512
// BlendOpaqueRow sixteen pixels at a time in integers, the alpha bytes left out of the blend; returns the
// pixels done, or n + 1 at a pixel not opaque. (GCC 12 warns of its intrinsics' undefined starting values.)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wuninitialized"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
MEDIACORE_TARGET_AVX512 std::uint32_t BlendOpaqueRowAvx512(std::uint8_t* target, const std::uint8_t* source,
                                                           const std::uint8_t* mask, std::uint32_t n,
                                                           unsigned opacity)
{
    const __m512i opaque = _mm512_set1_epi8(-1);
    const __mmask64 alphas = 0x8888888888888888ull;
    const __m512i scale = _mm512_set1_epi32(static_cast<int>(opacity));
    std::uint32_t i = 0;
    for (; i + 16 <= n; i += 16) {
        const __m512i s = _mm512_loadu_si512(source + 4 * i);
        if (_mm512_mask_cmpneq_epi8_mask(alphas, s, opaque) != 0)
            return n + 1;
        const __m128i m = _mm_loadu_si128(reinterpret_cast<const __m128i*>(mask + i));
        std::uint8_t* t = target + 4 * i;
        if (_mm_movemask_epi8(_mm_cmpeq_epi8(m, _mm_set1_epi8(-1))) == 0xFFFF) {
            // The full mask, at the opacity alone.
            _mm512_storeu_si512(
                t, _mm512_mask_mov_epi8(ByteLerpSixtyFourAtOpacityAvx512(_mm512_loadu_si512(t), s, opacity),
                                        alphas, opaque));
            continue;
        }
        const __m512i weights = _mm512_mullo_epi32(_mm512_cvtepu8_epi32(m), scale);
        _mm512_storeu_si512(t, ByteLerpSixteenColoursAvx512(_mm512_loadu_si512(t), s, weights, opaque));
    }
    return i;
}
#pragma GCC diagnostic pop
#endif

// n four-byte pixels (alpha last) of target moved toward those of source as BlendRow moves them, the
// alpha of each made opaque. False, with the row partly done, when a pixel of source is not opaque.
bool BlendOpaqueRow(std::uint8_t* target, const std::uint8_t* source, const std::uint8_t* mask,
                    std::uint32_t n, unsigned opacity)
{
    std::uint32_t i = 0;
#if IMAGEFX_AVX512_DISPATCH && MEDIACORE_BYTE_LERP_AVX512
    if (CpuDispatch::HasAvx512Vbmi())
        i = BlendOpaqueRowAvx512(target, source, mask, n, opacity);
#endif
#if IMAGEFX_AVX2_DISPATCH
    if (i == 0 && CpuDispatch::HasAvx2())
        i = BlendOpaqueRowAvx2(target, source, mask, n, opacity);
#endif
    if (i > n)
        return false;
    for (; i < n; ++i) {
        if (source[4 * i + 3] != 255)
            return false;
        const unsigned w = opacity * mask[i];
        for (std::uint32_t c = 0; c < 3; ++c)
            target[4 * i + c] = ByteLerp(target[4 * i + c], source[4 * i + c], w);
        target[4 * i + 3] = 255;
    }
    return true;
}

class BlurBokeh : public EffectBaseCSCOneInput<SettingsEffectBlurBokeh>
{
public:
    BlurBokeh(SP<const IEffectFactory> effectFactory, SP<const IFactoryDataVideo> frameFactory)
        : EffectBaseCSCOneInput(std::move(effectFactory), std::move(frameFactory)),
          m_generator(SubEffects::MakeOne(*GetEffectFactory(), SettingsEffectVideoGenerator::CLASS_ID)),
          m_converter(SubEffects::MakeOne(*GetEffectFactory(), SettingsColorspaceConverter::CLASS_ID)),
          m_reducer(SubEffects::MakeOne(*GetEffectFactory(), SettingsResizer::CLASS_ID)),
          m_shapeScaler(SubEffects::MakeOne(*GetEffectFactory(), SettingsResizer::CLASS_ID))
    {
        m_converter->SetSettings(SubEffects::ConverterTo({PIX_FMT_GRAY8}));
    }

    ZELBOR_REFCOUNT_FORWARD(m_refCount)

    void Reset() override
    {
        EffectBaseCSCOneInput::Reset();
        m_kernelReady = false;
    }

    void SetSettings(const SettingsEffectBlurBokeh& settings) override
    {
        EffectBaseCSCOneInput::SetSettings(settings);
        const SettingsEffectBlurBokeh& s = GetCurrentSettings();
        m_generator->SetSettings(s.Shape);
    }
    using EffectBaseCSCOneInput::SetSettings;

    std::vector<int> GetAllowedPixelFormats() const override { return {PIX_FMT_RGB24, PIX_FMT_BGR24}; }

protected:
    // Frames of four-byte pixels with alpha are worked on as they are while they are opaque, without
    // their conversion to three bytes and back: converted, an opaque frame keeps its colours and comes
    // back opaque. A frame found not to be opaque goes the converting way.
    void ProcessInternalImpl(SP<IDataVideo>& frame) override
    {
        const int format = frame->GetPixelFormat();
        if (format == PIX_FMT_BGRA || format == PIX_FMT_RGBA) {
            const SP<IDataVideo> work = Reduce(frame);
            if (work == nullptr)
                return;
            // The working frame in three bytes, as converted (the frame's colours where it is opaque),
            // blurred, and given opaque alpha again.
            const SP<IDataVideo> small = GetFrameFactory()->CreateDataVideo(
                format == PIX_FMT_BGRA ? PIX_FMT_BGR24 : PIX_FMT_RGB24, work->GetFrameInfo());
            RepackPixels(PlaneMat(static_cast<const IDataVideo&>(*work).GetPlane(0), 4),
                         PlaneMat(small->GetPlane(0), 3));
            cv::Mat blurred(static_cast<int>(small->GetFrameInfo()->height),
                            static_cast<int>(small->GetFrameInfo()->width), CV_8UC4);
            RepackPixels(PlaneMat(static_cast<const IDataVideo&>(*Blur(*small)).GetPlane(0), 3), blurred);
            SP<IDataVideo> result = Compose(*frame, blurred);
            if (result != nullptr) {
                frame = result;
                return;
            }
        }
        EffectBaseCSCOneInput::ProcessInternalImpl(frame);
    }

    void ProcessInternalCSC(SP<IDataVideo>& frame, const SP<const IDataVideo>&) override
    {
        const SP<IDataVideo> work = Reduce(frame);
        if (work != nullptr)
            frame = Compose(*frame, PlaneMat(static_cast<const IDataVideo&>(*Blur(*work)).GetPlane(0), 3));
    }

private:
    // A view of a plane of packed pixels of bytes bytes each.
    static cv::Mat PlaneMat(const ConstPlane& plane, int bytes)
    {
        return cv::Mat(static_cast<int>(plane.rows), static_cast<int>(plane.widthBytes) / bytes,
                       CV_8UC(bytes), const_cast<std::uint8_t*>(plane.data),
                       static_cast<std::size_t>(plane.stride));
    }

    // The working frame: the frame reduced to fit 512 x 512, with the kernel made for its size. Null when
    // the kernel sums to zero (frames pass unchanged); a working frame not larger than the kernel throws.
    SP<IDataVideo> Reduce(const SP<IDataVideo>& frame)
    {
        const Conf::FrameInfo info = *frame->GetFrameInfo();
        if (info != m_info) {
            m_info = info;
            SettingsResizer reducer;
            reducer.Mode = SettingsResizer::MODE_SIZE;
            reducer.Fit = SettingsResizer::FIT_INSIDE_SHRINK;
            reducer.Width = 512;
            reducer.Height = 512;
            reducer.AspectNum = info.aspectNum;
            reducer.AspectDen = info.aspectDen;
            reducer.Method = SettingsResizer::METHOD_FAST_BILINEAR;
            m_reducer->SetSettings(reducer);
        }

        SP<IDataVideo> work = frame;
        m_reducer->Process(work);
        const std::uint32_t w = work->GetFrameInfo()->width;
        const std::uint32_t h = work->GetFrameInfo()->height;
        // The kernel's size follows from the working frame's: a frame of another working size gets its own.
        if (!m_kernelReady || w != m_kernelFrameWidth || h != m_kernelFrameHeight)
            BuildKernel(w, h);
        if (m_kernelSum == 0.0f)
            return nullptr;
        if (w <= m_kernelWidth || h <= m_kernelHeight) {
            BOOST_THROW_EXCEPTION(AddStack(EffectException("Source frame is smaller than the bokeh shape"))
                                  << TagTranscodingErrorCode(SourceFrameTooSmall));
        }
        return work;
    }

    // The shape picture scaled to the working frame, in gray, its highlights amplified, turned by 180
    // degrees; a kernel of zero sum (an all-black shape) is noted once and leaves frames as they are.
    void BuildKernel(std::uint32_t w, std::uint32_t h)
    {
        const SettingsEffectBlurBokeh& s = GetCurrentSettings();
        SP<IDataVideo> shape;
        m_generator->Process(shape);
        const double sw = shape->GetFrameInfo()->width;
        const double sh = shape->GetFrameInfo()->height;
        SettingsResizer scaler;
        scaler.Mode = SettingsResizer::MODE_SCALE;
        scaler.Scale = std::min(w, h) * s.Value1 / std::min(sw, sh);
        scaler.ExactWidth = scaler.ExactHeight = true;
        scaler.Method = SettingsResizer::METHOD_BICUBLIN;
        m_shapeScaler->SetSettings(scaler);
        m_shapeScaler->Process(shape);
        m_converter->Process(shape);

        const ConstPlane plane = static_cast<const IDataVideo&>(*shape).GetPlane(0);
        m_kernelWidth = plane.widthBytes;
        m_kernelHeight = plane.rows;
        const std::size_t count = std::size_t{m_kernelWidth} * m_kernelHeight;
        m_kernel.assign(count, 0.0f);
        m_kernelSum = 0.0f;
        const auto threshold = static_cast<float>(s.Value6);
        const auto gain = static_cast<float>(s.Value2);
        for (std::uint32_t j = 0; j < m_kernelHeight; ++j) {
            const std::uint8_t* row = plane.GetOffsetPtr(0, j);
            for (std::uint32_t i = 0; i < m_kernelWidth; ++i) {
                float v = static_cast<float>(row[i]) / 255.0f;
                if (threshold < v)
                    v *= gain;
                m_kernel[count - 1 - (std::size_t{j} * m_kernelWidth + i)] = v;
                m_kernelSum += v;
            }
        }
        if (m_kernelSum == 0.0f)
            LOG(WARNING) << GetEffectId() << ": the bokeh shape is black, frames pass unchanged";
        m_kernelFrameWidth = w;
        m_kernelFrameHeight = h;
        m_kernelReady = true;
    }

    // The working frame, brightened, mirrored at its edges and convolved with the kernel.
    SP<IDataVideo> Blur(const IDataVideo& work) const
    {
        const SettingsEffectBlurBokeh& s = GetCurrentSettings();
        SP<IDataVideo> blurred =
            GetFrameFactory()->CreateDataVideo(work.GetPixelFormat(), work.GetFrameInfo());
        BokehConvolve(work.GetPlane(0), work.GetFrameInfo()->width, work.GetFrameInfo()->height, m_kernel,
                      m_kernelWidth, m_kernelHeight, m_kernelSum, static_cast<float>(s.Value7),
                      static_cast<float>(s.Value3), blurred->GetPlane(0));
        return blurred;
    }

    // The mask's levels from the histogram of the gray blurred frame: 255 up to a threshold between its
    // 5th and 95th percentile brightness, falling linearly to the opacity at the 95th percentile and on
    // beyond it.
    std::array<std::uint8_t, 256> MaskTable(const std::array<std::uint64_t, 256>& histogram,
                                            std::uint64_t pixels) const
    {
        const auto tail = static_cast<std::uint64_t>(static_cast<double>(pixels) * 0.05);
        int lo = 0;
        for (std::uint64_t running = 0; lo < 256; ++lo) {
            running += histogram[static_cast<std::size_t>(lo)];
            if (running >= tail)
                break;
        }
        int hi = 255;
        for (std::uint64_t running = 0; hi >= 0; --hi) {
            running += histogram[static_cast<std::size_t>(hi)];
            if (running >= tail)
                break;
        }
        const double span = (hi - lo) * GetCurrentSettings().Value5;
        const int level = lo + static_cast<int>(std::trunc(span >= 0 ? span + 0.5 : span - 0.5));
        std::array<std::uint8_t, 256> table;
        table.fill(255);
        if (level < hi && level <= 255) {
            const int opacity = BokehOpacity(GetCurrentSettings().Value4);
            for (int v = std::max(level, 0); v <= 255; ++v) {
                const int q = ((v - level) * (opacity - 255)) / (hi - level);
                table[static_cast<std::size_t>(v)] = static_cast<std::uint8_t>(std::clamp(255 + q, 0, 255));
            }
        }
        return table;
    }

    // The blurred working frame enlarged bicubically to the frame's size, laid under the frame through
    // the mask of its gray brightness (MaskTable): each pixel moves from the blurred one toward the
    // frame's by opacity times the mask. Two passes over the frame's rows: the first enlarges each row,
    // makes its gray and counts the gray levels, the second blends each row through its mask. small has the
    // frame's pixels, of three bytes, or of four with alpha: then the result is opaque, and null when the
    // frame is found not to be.
    SP<IDataVideo> Compose(const IDataVideo& sharp, const cv::Mat& small) const
    {
        const Conf::FrameInfo& info = *sharp.GetFrameInfo();
        const int width = static_cast<int>(info.width);
        const int height = static_cast<int>(info.height);
        const int bytes = small.channels();
        // The enlargement of an odd side goes one pixel beyond the frame, as the resizer's even sizes do.
        const cv::Size size(width + width % 2, height + height % 2);
        const CubicEnlarger enlarger(small, size);
        const int red =
            sharp.GetPixelFormat() == PIX_FMT_RGB24 || sharp.GetPixelFormat() == PIX_FMT_RGBA ? 0 : 2;
        // The enlarged rows go into the result, their gray into a frame of its own, in the first pass; the
        // second blends them in place. An enlarged row one pixel wider than the frame is made in a buffer
        // the thread keeps (of this size each would take fresh pages) and copied; others straight into the
        // result.
        SP<IDataVideo> result =
            GetFrameFactory()->CreateDataVideo(sharp.GetPixelFormat(), sharp.GetFrameInfo());
        const Plane target = result->GetPlane(0);
        const SP<IDataVideo> grayFrame =
            GetFrameFactory()->CreateDataVideo(PIX_FMT_GRAY8, sharp.GetFrameInfo());
        const Plane gray = grayFrame->GetPlane(0);
        std::array<std::uint64_t, 256> histogram{};
        std::mutex merging;
        ForStripes(cv::Range(0, height), width, [&](const cv::Range& band) {
            thread_local std::vector<std::uint8_t> enlarged;
            if (size.width != width)
                enlarged.resize(std::max(enlarged.size(), static_cast<std::size_t>(size.width) * bytes));
            CubicEnlarger::Rows rows(enlarger);
            std::array<std::array<std::uint32_t, 256>, 4> counts{};
            for (int y = band.start; y < band.end; ++y) {
                const auto row = static_cast<std::uint32_t>(y);
                std::uint8_t* const into = target.GetOffsetPtr(0, row);
                if (size.width == width) {
                    rows.Make(y, into);
                } else {
                    rows.Make(y, enlarged.data());
                    std::memcpy(into, enlarged.data(), static_cast<std::size_t>(width) * bytes);
                }
                GrayRow(into, bytes, red, gray.GetOffsetPtr(0, row), width);
                CountBytes(gray.GetOffsetPtr(0, row), static_cast<std::uint32_t>(width), counts);
            }
            const std::lock_guard<std::mutex> lock(merging);
            for (std::size_t v = 0; v < 256; ++v)
                histogram[v] += std::uint64_t{counts[0][v]} + counts[1][v] + counts[2][v] + counts[3][v];
        });
        const std::array<std::uint8_t, 256> table =
            MaskTable(histogram, static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height));

        const auto opacity = static_cast<unsigned>(BokehOpacity(GetCurrentSettings().Value4));
        const ConstPlane source = sharp.GetPlane(0);
        std::atomic<bool> opaque{true};
        ForStripes(cv::Range(0, height), width, [&](const cv::Range& band) {
            for (int y = band.start; y < band.end; ++y) {
                const auto row = static_cast<std::uint32_t>(y);
                std::uint8_t* mask = gray.GetOffsetPtr(0, row);
                MapBytes(table.data(), mask, static_cast<std::uint32_t>(width));
                if (bytes == 3) {
                    BlendRow(target.GetOffsetPtr(0, row), source.GetOffsetPtr(0, row), mask,
                             static_cast<std::uint32_t>(width), opacity);
                } else if (!BlendOpaqueRow(target.GetOffsetPtr(0, row), source.GetOffsetPtr(0, row), mask,
                                           static_cast<std::uint32_t>(width), opacity)) {
                    opaque = false;
                    return;
                }
            }
        });
        return opaque ? result : nullptr;
    }

    RefCountImpl m_refCount;
    SP<IOneInputEffectVideo> m_generator;
    SP<IOneInputEffectVideo> m_converter;
    SP<IOneInputEffectVideo> m_reducer;
    SP<IOneInputEffectVideo> m_shapeScaler;
    Conf::FrameInfo m_info{0, 0, 0, 0};
    bool m_kernelReady = false;
    std::uint32_t m_kernelFrameWidth = 0;
    std::uint32_t m_kernelFrameHeight = 0;
    std::uint32_t m_kernelWidth = 0;
    std::uint32_t m_kernelHeight = 0;
    std::vector<float> m_kernel;
    float m_kernelSum = 0.0f;
};

}  // namespace

SP<IOneInputEffectVideo> CreateBlurBokeh(const SP<const IEffectFactory>& effectFactory,
                                         const SP<const IFactoryDataVideo>& frameFactory)
{
    return SP<IOneInputEffectVideo>(new BlurBokeh(effectFactory, frameFactory));
}

}  // namespace Proc
}  // namespace Zelbor
