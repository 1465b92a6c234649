#include "Yuv444Conversion.h"
#include "Geometry/GeometryLimits.h"

#include <MediaCore/PixelFormats/PixFmtDescription.h>
#include <MediaCore/PixelFormats/StudioYuv.h>

#include <opencv2/core.hpp>
#include <opencv2/core/hal/intrin.hpp>

#include <algorithm>
#include <cstdint>

namespace Zelbor {
namespace RuntimeFx {
namespace Geometry {
namespace Yuv444Detail {

// libswscale's BT.601 limited-range weights, rounding offsets and coefficients (see StudioYuv).
using Proc::StudioYuv::BU;
using Proc::StudioYuv::BV;
using Proc::StudioYuv::BY;
using Proc::StudioYuv::CHROMA_ROUND;
using Proc::StudioYuv::COMPONENT_MAX;
using Proc::StudioYuv::GU;
using Proc::StudioYuv::GV;
using Proc::StudioYuv::GY;
using Proc::StudioYuv::LUMA_ROUND;
using Proc::StudioYuv::RU;
using Proc::StudioYuv::RV;
using Proc::StudioYuv::RY;
using Proc::StudioYuv::U2B;
using Proc::StudioYuv::U2G;
using Proc::StudioYuv::V2G;
using Proc::StudioYuv::V2R;
using Proc::StudioYuv::Y_COEFF;
using Proc::StudioYuv::Y_OFFSET;

inline std::uint8_t ToByte(int value)
{
    return static_cast<std::uint8_t>(std::clamp(value, 0, 255));
}

// Alpha on its way into a YUV frame: libswscale spreads it to 14 bits by repeating its top bits, doubles
// it and rounds back to 8 bits, which raises the values from 128 on by one (255 stays).
inline std::uint8_t AlphaToYuv(int alpha)
{
    return static_cast<std::uint8_t>(std::min(alpha + (alpha >> 7), 255));
}

// A 30-bit component as libswscale forms it: the sum wraps in 32 bits and is then clamped.
inline std::uint8_t Component(std::uint32_t sum)
{
    return static_cast<std::uint8_t>(std::clamp(static_cast<std::int32_t>(sum), 0, COMPONENT_MAX) >> 22);
}

// Byte positions of a packed format; A is -1 without alpha.
template <int BYTES, int R, int G, int B, int A>
struct Layout
{
    static constexpr int bytes = BYTES;
    static constexpr int r = R;
    static constexpr int g = G;
    static constexpr int b = B;
    static constexpr int a = A;
};

struct Planes
{
    std::uint8_t* data[4] = {};
    std::int32_t stride[4] = {};
};

#if CV_SIMD
// The 16-bit lanes of a byte vector, low and high half.
struct Halves
{
    cv::v_int16 half[2];

    Halves(const cv::v_uint8& bytes, int minus)
    {
        cv::v_uint16 low, high;
        cv::v_expand(bytes, low, high);
        const cv::v_int16 offset = cv::vx_setall_s16(static_cast<short>(minus));
        half[0] = cv::v_reinterpret_as_s16(low) - offset;
        half[1] = cv::v_reinterpret_as_s16(high) - offset;
    }
};

// Two components side by side in 32-bit pairs, for multiply-adds: pair[h][k] holds lanes 4k..4k+3 of
// half h.
struct Pairs
{
    cv::v_int16 pair[2][2];

    Pairs(const Halves& first, const Halves& second)
    {
        for (int h = 0; h < 2; ++h)
            cv::v_zip(first.half[h], second.half[h], pair[h][0], pair[h][1]);
    }
};

// Two 16-bit weights repeated for the pairs.
inline cv::v_int16 WeightPair(int first, int second)
{
    const std::uint32_t both = static_cast<std::uint16_t>(first) | (static_cast<std::uint32_t>(second) << 16);
    return cv::v_reinterpret_as_s16(cv::vx_setall_u32(both));
}

// Bytes of the 32-bit lanes of the four quarters, saturated to 0..255.
inline cv::v_uint8 Narrowed(const cv::v_int32 (&quarter)[4])
{
    return cv::v_pack_u(cv::v_pack(quarter[0], quarter[1]), cv::v_pack(quarter[2], quarter[3]));
}

// (w1 * a + w2 * b + w3 * c + round) >> 15 per lane from the pairs (a, b) and (c, 0), saturated to bytes.
inline cv::v_uint8 WeightedSimd(const Pairs& ab, const Pairs& c1, const cv::v_int16& w12,
                                const cv::v_int16& w3, const cv::v_int32& round)
{
    cv::v_int32 sum[4];
    for (int q = 0; q < 4; ++q)
        sum[q] = cv::v_shr<15>(cv::v_dotprod(ab.pair[q / 2][q % 2], w12) +
                               cv::v_dotprod(c1.pair[q / 2][q % 2], w3) + round);
    return Narrowed(sum);
}

inline cv::v_uint8 AlphaToYuvSimd(const cv::v_uint8& alpha)
{
    const cv::v_uint8 upperHalf = alpha > cv::vx_setall_u8(127);
    return alpha + (upperHalf & cv::vx_setall_u8(1));
}

// The vectorised part of a row into YUV; returns the pixels done.
template <class L>
int ToYuvSimd(const std::uint8_t* in, std::uint8_t* outY, std::uint8_t* outU, std::uint8_t* outV,
              std::uint8_t* outA, int width)
{
    const int step = cv::v_uint8::nlanes;
    // Blue is paired with zeros for the multiply-adds; the rounding is added in 32 bits.
    const Halves zero(cv::vx_setzero_u8(), 0);
    const cv::v_int16 yRG = WeightPair(RY, GY);
    const cv::v_int16 yB = WeightPair(BY, 0);
    const cv::v_int16 uRG = WeightPair(RU, GU);
    const cv::v_int16 uB = WeightPair(BU, 0);
    const cv::v_int16 vRG = WeightPair(RV, GV);
    const cv::v_int16 vB = WeightPair(BV, 0);
    const cv::v_int32 lumaRound = cv::vx_setall_s32(LUMA_ROUND);
    const cv::v_int32 chromaRound = cv::vx_setall_s32(CHROMA_ROUND);
    int x = 0;
    for (; x + step <= width; x += step) {
        cv::v_uint8 c[4];
        if (L::bytes == 4)
            cv::v_load_deinterleave(in + x * 4, c[0], c[1], c[2], c[3]);
        else
            cv::v_load_deinterleave(in + x * 3, c[0], c[1], c[2]);
        const Pairs rg(Halves(c[L::r], 0), Halves(c[L::g], 0));
        const Pairs b0(Halves(c[L::b], 0), zero);
        cv::v_store(outY + x, WeightedSimd(rg, b0, yRG, yB, lumaRound));
        cv::v_store(outU + x, WeightedSimd(rg, b0, uRG, uB, chromaRound));
        cv::v_store(outV + x, WeightedSimd(rg, b0, vRG, vB, chromaRound));
        if (outA != nullptr)
            cv::v_store(outA + x,
                        L::a >= 0 ? AlphaToYuvSimd(c[L::a >= 0 ? L::a : 0]) : cv::vx_setall_u8(255));
    }
    return x;
}

// One colour component of every lane: libswscale's sum is the multiply-add times 2^9 plus 2^21, wrapped
// to 32 bits, clamped to 30 bits and shifted down to 8. Shifting first and saturating when the lanes
// are packed to bytes clamps the same way: negative sums give 0, those from 2^30 on 255.
inline void ComponentSimd(cv::v_int32& sum)
{
    sum = cv::v_shr<22>(cv::v_shl<9>(sum) + cv::vx_setall_s32(1 << 21));
}

// The vectorised part of a row out of YUV; returns the pixels done.
template <class L>
int FromYuvSimd(const std::uint8_t* inY, const std::uint8_t* inU, const std::uint8_t* inV,
                const std::uint8_t* inA, std::uint8_t* out, int width)
{
    const int step = cv::v_uint8::nlanes;
    // Luma above 16 and chroma around 128 times the coefficients, before the 2^9 scale.
    const cv::v_int16 r = WeightPair(Y_COEFF, V2R);
    const cv::v_int16 g = WeightPair(Y_COEFF, V2G);
    const cv::v_int16 gu = WeightPair(U2G, 0);
    const cv::v_int16 b = WeightPair(Y_COEFF, U2B);
    const Halves zero(cv::vx_setzero_u8(), 0);
    int x = 0;
    for (; x + step <= width; x += step) {
        const Halves y(cv::vx_load(inY + x), Y_OFFSET >> 9);
        const Halves u(cv::vx_load(inU + x), 128);
        const Halves v(cv::vx_load(inV + x), 128);
        const Pairs yv(y, v);
        const Pairs yu(y, u);
        const Pairs u0(u, zero);
        cv::v_int32 red[4], green[4], blue[4];
        for (int q = 0; q < 4; ++q) {
            red[q] = cv::v_dotprod(yv.pair[q / 2][q % 2], r);
            green[q] = cv::v_dotprod(yv.pair[q / 2][q % 2], g) + cv::v_dotprod(u0.pair[q / 2][q % 2], gu);
            blue[q] = cv::v_dotprod(yu.pair[q / 2][q % 2], b);
            ComponentSimd(red[q]);
            ComponentSimd(green[q]);
            ComponentSimd(blue[q]);
        }
        cv::v_uint8 c[4];
        c[L::r] = Narrowed(red);
        c[L::g] = Narrowed(green);
        c[L::b] = Narrowed(blue);
        if (L::bytes == 4) {
            c[L::a >= 0 ? L::a : 3] = inA != nullptr ? cv::vx_load(inA + x) : cv::vx_setall_u8(255);
            cv::v_store_interleave(out + x * 4, c[0], c[1], c[2], c[3]);
        } else {
            cv::v_store_interleave(out + x * 3, c[0], c[1], c[2]);
        }
    }
    return x;
}
#endif

template <class L>
void ToYuvRows(const std::uint8_t* packed, std::int32_t packedStride, const Planes& yuv, bool withAlpha,
               int width, int y0, int y1)
{
    for (int y = y0; y < y1; ++y) {
        const std::uint8_t* in = packed + static_cast<std::ptrdiff_t>(y) * packedStride;
        std::uint8_t* outY = yuv.data[0] + static_cast<std::ptrdiff_t>(y) * yuv.stride[0];
        std::uint8_t* outU = yuv.data[1] + static_cast<std::ptrdiff_t>(y) * yuv.stride[1];
        std::uint8_t* outV = yuv.data[2] + static_cast<std::ptrdiff_t>(y) * yuv.stride[2];
        std::uint8_t* outA =
            withAlpha ? yuv.data[3] + static_cast<std::ptrdiff_t>(y) * yuv.stride[3] : nullptr;
        int x = 0;
#if CV_SIMD
        x = ToYuvSimd<L>(in, outY, outU, outV, outA, width);
#endif
        for (; x < width; ++x) {
            const std::uint8_t* pixel = in + x * L::bytes;
            const int r = pixel[L::r];
            const int g = pixel[L::g];
            const int b = pixel[L::b];
            outY[x] = ToByte((RY * r + GY * g + BY * b + LUMA_ROUND) >> 15);
            outU[x] = ToByte((RU * r + GU * g + BU * b + CHROMA_ROUND) >> 15);
            outV[x] = ToByte((RV * r + GV * g + BV * b + CHROMA_ROUND) >> 15);
            if (outA != nullptr)
                outA[x] = L::a >= 0 ? AlphaToYuv(pixel[L::a >= 0 ? L::a : 0]) : 255;
        }
    }
}

template <class L>
void FromYuvRows(const Planes& yuv, bool withAlpha, std::uint8_t* packed, std::int32_t packedStride,
                 int width, int y0, int y1)
{
    for (int y = y0; y < y1; ++y) {
        const std::uint8_t* inY = yuv.data[0] + static_cast<std::ptrdiff_t>(y) * yuv.stride[0];
        const std::uint8_t* inU = yuv.data[1] + static_cast<std::ptrdiff_t>(y) * yuv.stride[1];
        const std::uint8_t* inV = yuv.data[2] + static_cast<std::ptrdiff_t>(y) * yuv.stride[2];
        const std::uint8_t* inA =
            withAlpha ? yuv.data[3] + static_cast<std::ptrdiff_t>(y) * yuv.stride[3] : nullptr;
        std::uint8_t* out = packed + static_cast<std::ptrdiff_t>(y) * packedStride;
        int x = 0;
#if CV_SIMD
        x = FromYuvSimd<L>(inY, inU, inV, inA, out, width);
#endif
        for (; x < width; ++x) {
            const int luma = ((inY[x] << 9) - Y_OFFSET) * Y_COEFF + (1 << 21);
            const std::uint32_t base = static_cast<std::uint32_t>(luma);
            const std::uint32_t u = static_cast<std::uint32_t>((inU[x] - 128) * 512);
            const std::uint32_t v = static_cast<std::uint32_t>((inV[x] - 128) * 512);
            std::uint8_t* pixel = out + x * L::bytes;
            pixel[L::r] = Component(base + v * static_cast<std::uint32_t>(V2R));
            pixel[L::g] =
                Component(base + v * static_cast<std::uint32_t>(V2G) + u * static_cast<std::uint32_t>(U2G));
            pixel[L::b] = Component(base + u * static_cast<std::uint32_t>(U2B));
            if (L::a >= 0)
                pixel[L::a >= 0 ? L::a : 0] = inA != nullptr ? inA[x] : 255;
        }
    }
}

// Calls f with the layout of a packed format; false for a format not taken here.
template <class F>
bool WithLayout(int format, F&& f)
{
    switch (format) {
        case Proc::PIX_FMT_RGB24:
            f(Layout<3, 0, 1, 2, -1>());
            return true;
        case Proc::PIX_FMT_BGR24:
            f(Layout<3, 2, 1, 0, -1>());
            return true;
        case Proc::PIX_FMT_ARGB:
            f(Layout<4, 1, 2, 3, 0>());
            return true;
        case Proc::PIX_FMT_RGBA:
            f(Layout<4, 0, 1, 2, 3>());
            return true;
        case Proc::PIX_FMT_ABGR:
            f(Layout<4, 3, 2, 1, 0>());
            return true;
        case Proc::PIX_FMT_BGRA:
            f(Layout<4, 2, 1, 0, 3>());
            return true;
        default:
            return false;
    }
}

bool IsPacked(int format)
{
    return WithLayout(format, [](auto) {});
}

bool IsYuv444(int format)
{
    return format == Proc::PIX_FMT_YUV444P || format == Proc::PIX_FMT_YUVA444P;
}

// Runs rows(y0, y1) over the rows of the frame, split between threads when it is large.
template <class F>
void ForRows(int width, int height, F&& rows)
{
    ForStripes(cv::Range(0, height), width, [&](const cv::Range& range) { rows(range.start, range.end); });
}

}  // namespace Yuv444Detail

bool Yuv444Conversion::Handles(int from, int to, bool fullRange, bool dither)
{
    using namespace Yuv444Detail;
    if (fullRange || dither)
        return false;
    return (IsPacked(from) && IsYuv444(to)) || (IsYuv444(from) && IsPacked(to));
}

void Yuv444Conversion::Convert(int from, std::uint8_t* const* sourcePlanes, const std::int32_t* sourceStrides,
                               int to, std::uint8_t* const* targetPlanes, const std::int32_t* targetStrides,
                               int width, int height)
{
    using namespace Yuv444Detail;
    const bool toYuv = IsYuv444(to);
    Planes yuv;
    std::copy_n(toYuv ? targetPlanes : sourcePlanes, 4, yuv.data);
    std::copy_n(toYuv ? targetStrides : sourceStrides, 4, yuv.stride);
    if (toYuv) {
        const bool withAlpha = to == Proc::PIX_FMT_YUVA444P;
        WithLayout(from, [&](auto layout) {
            using L = decltype(layout);
            ForRows(width, height, [&](int y0, int y1) {
                ToYuvRows<L>(sourcePlanes[0], sourceStrides[0], yuv, withAlpha, width, y0, y1);
            });
        });
        return;
    }
    const bool withAlpha = from == Proc::PIX_FMT_YUVA444P;
    WithLayout(to, [&](auto layout) {
        using L = decltype(layout);
        ForRows(width, height, [&](int y0, int y1) {
            FromYuvRows<L>(yuv, withAlpha, targetPlanes[0], targetStrides[0], width, y0, y1);
        });
    });
}

}  // namespace Geometry
}  // namespace RuntimeFx
}  // namespace Zelbor
