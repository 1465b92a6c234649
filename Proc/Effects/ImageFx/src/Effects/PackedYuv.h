#pragma once

// One pass over packed RGB pixels for effects that work on the YUV form of a colour: the integer BT.601
// (limited range) conversions the runtime's colour-space converter does between packed RGB and planar
// YUV 4:4:4, with the same rounding, per pixel and on vectors of pixels, so that an effect can go from
// its source pixels to its result without YUV frames in between.

#include "Effects/RowBands.h"

#include <MediaCore/Frames/PlaneTemplate.h>
#include <MediaCore/PixelFormats/PixFmtDescription.h>
#include <MediaCore/PixelFormats/StudioYuv.h>

#include <opencv2/core/hal/intrin.hpp>

#include <algorithm>
#include <cstdint>

namespace Zelbor {
namespace Proc {
namespace PackedYuv {

// The converter's weights, offsets and coefficients (see StudioYuv).
using StudioYuv::BU;
using StudioYuv::BV;
using StudioYuv::BY;
using StudioYuv::CHROMA_ROUND;
using StudioYuv::COMPONENT_MAX;
using StudioYuv::GU;
using StudioYuv::GV;
using StudioYuv::GY;
using StudioYuv::LUMA_ROUND;
using StudioYuv::RU;
using StudioYuv::RV;
using StudioYuv::RY;
using StudioYuv::U2B;
using StudioYuv::U2G;
using StudioYuv::V2G;
using StudioYuv::V2R;
using StudioYuv::Y_COEFF;
using StudioYuv::Y_OFFSET;

inline std::uint8_t ToByte(int value)
{
    return static_cast<std::uint8_t>(std::clamp(value, 0, 255));
}

inline std::uint8_t Luma(int r, int g, int b)
{
    return ToByte((RY * r + GY * g + BY * b + LUMA_ROUND) >> 15);
}

inline std::uint8_t ChromaU(int r, int g, int b)
{
    return ToByte((RU * r + GU * g + BU * b + CHROMA_ROUND) >> 15);
}

inline std::uint8_t ChromaV(int r, int g, int b)
{
    return ToByte((RV * r + GV * g + BV * b + CHROMA_ROUND) >> 15);
}

// One RGB component from its sum; the sum wraps in 32 bits before it is limited.
inline std::uint8_t Component(std::uint32_t sum)
{
    return static_cast<std::uint8_t>(std::clamp(static_cast<std::int32_t>(sum), 0, COMPONENT_MAX) >> 22);
}

// The RGB of a YUV sample, written at the layout's positions of pixel.
template <class L>
void ToRgb(int y, int u, int v, std::uint8_t* pixel)
{
    const auto base = static_cast<std::uint32_t>(((y << 9) - Y_OFFSET) * Y_COEFF + (1 << 21));
    const auto u9 = static_cast<std::uint32_t>((u - 128) * 512);
    const auto v9 = static_cast<std::uint32_t>((v - 128) * 512);
    pixel[L::r] = Component(base + v9 * static_cast<std::uint32_t>(V2R));
    pixel[L::g] =
        Component(base + v9 * static_cast<std::uint32_t>(V2G) + u9 * static_cast<std::uint32_t>(U2G));
    pixel[L::b] = Component(base + u9 * static_cast<std::uint32_t>(U2B));
}

// Alpha after a round trip through YUV with alpha: from 128 on one higher (255 stays).
inline std::uint8_t AlphaRoundTrip(int alpha)
{
    return static_cast<std::uint8_t>(std::min(alpha + (alpha >> 7), 255));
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

// Calls f with the layout of a packed format done here (RGB24, BGR24, RGBA, BGRA); false for others.
template <class F>
bool WithLayout(int format, F&& f)
{
    switch (format) {
        case PIX_FMT_RGB24:
            f(Layout<3, 0, 1, 2, -1>());
            return true;
        case PIX_FMT_BGR24:
            f(Layout<3, 2, 1, 0, -1>());
            return true;
        case PIX_FMT_RGBA:
            f(Layout<4, 0, 1, 2, 3>());
            return true;
        case PIX_FMT_BGRA:
            f(Layout<4, 2, 1, 0, 3>());
            return true;
        default:
            return false;
    }
}

#if CV_SIMD
// The vector helpers are named in OpenCV's namespace of the vector width, so that kernels built for a
// wider instruction set (Kernels/CpuDispatch.h) have helpers of their own.
inline namespace CV_CPU_OPTIMIZATION_HAL_NAMESPACE {

// The 16-bit lanes of a byte vector less an offset, low and high half.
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

// Two components side by side in 32-bit pairs for multiply-adds: pair[h][k] holds lanes 4k.. of half h.
struct Pairs
{
    cv::v_int16 pair[2][2];

    Pairs(const Halves& first, const Halves& second)
    {
        for (int h = 0; h < 2; ++h)
            cv::v_zip(first.half[h], second.half[h], pair[h][0], pair[h][1]);
    }
};

inline cv::v_int16 WeightPair(int first, int second)
{
    const std::uint32_t both = static_cast<std::uint16_t>(first) | (static_cast<std::uint32_t>(second) << 16);
    return cv::v_reinterpret_as_s16(cv::vx_setall_u32(both));
}

inline cv::v_uint8 Narrowed(const cv::v_int32 (&quarter)[4])
{
    return cv::v_pack_u(cv::v_pack(quarter[0], quarter[1]), cv::v_pack(quarter[2], quarter[3]));
}

// (w1 * a + w2 * b + w3 * c + round) >> 15 from the pairs (a, b) and (c, 0), limited to bytes.
inline cv::v_uint8 Weighted(const Pairs& ab, const Pairs& c0, int w1, int w2, int w3, int round)
{
    const cv::v_int16 w12 = WeightPair(w1, w2);
    const cv::v_int16 w30 = WeightPair(w3, 0);
    const cv::v_int32 offset = cv::vx_setall_s32(round);
    cv::v_int32 sum[4];
    for (int q = 0; q < 4; ++q)
        sum[q] = cv::v_shr<15>(cv::v_dotprod(ab.pair[q / 2][q % 2], w12) +
                               cv::v_dotprod(c0.pair[q / 2][q % 2], w30) + offset);
    return Narrowed(sum);
}

// The RGB of a vector of pixels as pairs for Weighted.
struct RgbPairs
{
    Pairs rg;
    Pairs b0;

    RgbPairs(const cv::v_uint8& r, const cv::v_uint8& g, const cv::v_uint8& b)
        : rg(Halves(r, 0), Halves(g, 0)), b0(Halves(b, 0), Halves(cv::vx_setzero_u8(), 0))
    {
    }
};

inline cv::v_uint8 LumaSimd(const RgbPairs& rgb)
{
    return Weighted(rgb.rg, rgb.b0, RY, GY, BY, LUMA_ROUND);
}

inline cv::v_uint8 ChromaUSimd(const RgbPairs& rgb)
{
    return Weighted(rgb.rg, rgb.b0, RU, GU, BU, CHROMA_ROUND);
}

inline cv::v_uint8 ChromaVSimd(const RgbPairs& rgb)
{
    return Weighted(rgb.rg, rgb.b0, RV, GV, BV, CHROMA_ROUND);
}

// A component from its multiply-add: times 2^9 plus 2^21, shifted down by 22; the narrowing to bytes
// limits it as the 30-bit clamp does.
inline cv::v_int32 ComponentSimd(const cv::v_int32& sum)
{
    return cv::v_shr<22>(cv::v_shl<9>(sum) + cv::vx_setall_s32(1 << 21));
}

// The RGB of vectors of YUV samples, into the byte planes c at the layout's positions.
template <class L>
void ToRgbSimd(const cv::v_uint8& y, const cv::v_uint8& u, const cv::v_uint8& v, cv::v_uint8* c)
{
    const Halves luma(y, Y_OFFSET >> 9);
    const Halves blue(u, 128);
    const Halves red(v, 128);
    const Pairs yv(luma, red);
    const Pairs yu(luma, blue);
    const Pairs u0(blue, Halves(cv::vx_setzero_u8(), 0));
    const cv::v_int16 r = WeightPair(Y_COEFF, V2R);
    const cv::v_int16 g = WeightPair(Y_COEFF, V2G);
    const cv::v_int16 gu = WeightPair(U2G, 0);
    const cv::v_int16 b = WeightPair(Y_COEFF, U2B);
    cv::v_int32 rs[4], gs[4], bs[4];
    for (int q = 0; q < 4; ++q) {
        rs[q] = ComponentSimd(cv::v_dotprod(yv.pair[q / 2][q % 2], r));
        gs[q] =
            ComponentSimd(cv::v_dotprod(yv.pair[q / 2][q % 2], g) + cv::v_dotprod(u0.pair[q / 2][q % 2], gu));
        bs[q] = ComponentSimd(cv::v_dotprod(yu.pair[q / 2][q % 2], b));
    }
    c[L::r] = Narrowed(rs);
    c[L::g] = Narrowed(gs);
    c[L::b] = Narrowed(bs);
}

inline cv::v_uint8 AlphaRoundTripSimd(const cv::v_uint8& alpha)
{
    return alpha + (cv::v_reinterpret_as_u8(alpha > cv::vx_setall_u8(127)) & cv::vx_setall_u8(1));
}

// Every pixel of width x height from in to out (same layout L), band by band on all threads:
// vector(c) turns the byte planes c[0..L::bytes) of a vector of pixels into those of the result, pixel(p,
// q) the bytes of one pixel p into q.
template <class L, class Vector, class Pixel>
void MapPixels(const ConstPlane& in, const Plane& out, std::uint32_t width, std::uint32_t height,
               const Vector& vector, const Pixel& pixel)
{
    constexpr int step = cv::v_uint8::nlanes;
    RowBands::ForEach(height, width, [&](std::uint32_t, std::uint32_t first, std::uint32_t end) {
        for (std::uint32_t y = first; y < end; ++y) {
            const std::uint8_t* from = in.GetOffsetPtr(0, y);
            std::uint8_t* to = out.GetOffsetPtr(0, y);
            std::uint32_t x = 0;
            for (; x + step <= width; x += step) {
                cv::v_uint8 c[4];
                if (L::bytes == 4)
                    cv::v_load_deinterleave(from + x * 4, c[0], c[1], c[2], c[3]);
                else
                    cv::v_load_deinterleave(from + x * 3, c[0], c[1], c[2]);
                vector(c);
                if (L::bytes == 4)
                    cv::v_store_interleave(to + x * 4, c[0], c[1], c[2], c[3]);
                else
                    cv::v_store_interleave(to + x * 3, c[0], c[1], c[2]);
            }
            for (; x < width; ++x)
                pixel(from + x * L::bytes, to + x * L::bytes);
        }
    });
}

}  // namespace CV_CPU_OPTIMIZATION_HAL_NAMESPACE
#endif

}  // namespace PackedYuv
}  // namespace Proc
}  // namespace Zelbor
