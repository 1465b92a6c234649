/*
 * Converts rows of 8-bit packed RGB and grey pixels from one byte layout to another, laying alpha
 * the target cannot hold over a pad colour. A format is first turned into a PackedLayout of byte
 * positions, and the row code works from those positions alone, without a case per pair of
 * formats. ConvertPackedPixels cuts the image into bands and lets OpenCV reorder a band where it
 * can; the other bands go through ConvertPackedRow, which does whole vectors first and the rest
 * pixel by pixel. Vector and scalar code use the same integer formulas, so a pixel's value does
 * not depend on its column.
 */
#include "PackedPixels.h"
#include "Geometry/GeometryLimits.h"

#include <MediaCore/PixelFormats/PixFmtDescription.h>

#include <opencv2/core.hpp>
#include <opencv2/core/hal/intrin.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>

namespace Zelbor {
namespace RuntimeFx {
namespace Geometry {
namespace {

constexpr std::uint8_t OPAQUE = 255;
// Rows converted and checked for opacity at a time, few enough to stay in cache between the two.
constexpr int ROWS_PER_BAND = 8;

// c over pad with alpha a, rounded: (c * a + pad * (255 - a)) / 255.
inline std::uint8_t Over(unsigned c, unsigned a, unsigned pad)
{
    // Adding t >> 8 before the last shift stands in for the division by 255. With c = 200, a = 128
    // and pad = 0, t is 25728 and the result is (25728 + 100) >> 8 = 100, for an exact quotient of
    // 100.4. Alpha 255 gives exactly c, alpha 0 exactly pad.
    const unsigned t = c * a + pad * (255u - a) + 128u;
    return static_cast<std::uint8_t>((t + (t >> 8)) >> 8);
}

// BT.601 luma with weights in 256ths.
inline std::uint8_t Luma(unsigned r, unsigned g, unsigned b)
{
    // The weights add up to 256, so equal components come back unchanged: 255 three times gives
    // (65280 + 128) >> 8 = 255.
    return static_cast<std::uint8_t>((77u * r + 150u * g + 29u * b + 128u) >> 8);
}

#if CV_SIMD
// Over for a vector of pixels, in 16-bit lanes. The sum peaks at 255 * 255 + 128 = 65153, and at
// 65407 with its high byte added, so the wrapping arithmetic loses nothing. The rounding must stay
// the same as in Over, or the end of a row would differ from its start.
inline cv::v_uint8 OverSimd(const cv::v_uint8& c, const cv::v_uint8& a, std::uint8_t pad)
{
    cv::v_uint16 c0, c1, a0, a1;
    cv::v_expand(c, c0, c1);
    cv::v_expand(a, a0, a1);
    const cv::v_uint16 padding = cv::vx_setall_u16(pad);
    const cv::v_uint16 full = cv::vx_setall_u16(255);
    const cv::v_uint16 half = cv::vx_setall_u16(128);
    cv::v_uint16 t0 = cv::v_mul_wrap(c0, a0) + cv::v_mul_wrap(padding, full - a0) + half;
    cv::v_uint16 t1 = cv::v_mul_wrap(c1, a1) + cv::v_mul_wrap(padding, full - a1) + half;
    t0 = (t0 + (t0 >> 8)) >> 8;
    t1 = (t1 + (t1 >> 8)) >> 8;
    return cv::v_pack(t0, t1);
}

// Luma for a vector of pixels. The total is at most 65408, just inside 16 bits; weights adding up
// to more than 256 could wrap.
inline cv::v_uint8 LumaSimd(const cv::v_uint8& r, const cv::v_uint8& g, const cv::v_uint8& b)
{
    cv::v_uint16 r0, r1, g0, g1, b0, b1;
    cv::v_expand(r, r0, r1);
    cv::v_expand(g, g0, g1);
    cv::v_expand(b, b0, b1);
    const cv::v_uint16 wr = cv::vx_setall_u16(77);
    const cv::v_uint16 wg = cv::vx_setall_u16(150);
    const cv::v_uint16 wb = cv::vx_setall_u16(29);
    const cv::v_uint16 half = cv::vx_setall_u16(128);
    const cv::v_uint16 y0 =
        (cv::v_mul_wrap(r0, wr) + cv::v_mul_wrap(g0, wg) + cv::v_mul_wrap(b0, wb) + half) >> 8;
    const cv::v_uint16 y1 =
        (cv::v_mul_wrap(r1, wr) + cv::v_mul_wrap(g1, wg) + cv::v_mul_wrap(b1, wb) + half) >> 8;
    return cv::v_pack(y0, y1);
}

// The whole vectors of a row; returns the pixels done.
int ConvertRowSimd(const std::uint8_t* source, const PackedLayout& from, std::uint8_t* target,
                   const PackedLayout& to, int width, const Proc::Color& pad)
{
    const int lanes = cv::v_uint8::nlanes;
    // A filler byte does not count as alpha, so RGBA to RGB0 is composited as well.
    const bool composite = from.a >= 0 && to.a < 0;
    const cv::v_uint8 full = cv::vx_setall_u8(OPAQUE);
    cv::v_uint8 in[4];
    cv::v_uint8 out[4];
    int x = 0;
    // Stops before a vector would pass the end of the row: with 16 lanes and width 40 it does
    // pixels 0 to 31 and returns 32, leaving 8 to the caller.
    for (; x <= width - lanes; x += lanes) {
        const std::uint8_t* s = source + static_cast<std::ptrdiff_t>(x) * from.bytes;
        std::uint8_t* d = target + static_cast<std::ptrdiff_t>(x) * to.bytes;
        if (from.bytes == 1)
            in[0] = cv::vx_load(s);
        else if (from.bytes == 3)
            cv::v_load_deinterleave(s, in[0], in[1], in[2]);
        else
            cv::v_load_deinterleave(s, in[0], in[1], in[2], in[3]);

        // Grey layouts have r, g and b at 0, so the one loaded vector serves as all three colours.
        cv::v_uint8 r = in[from.r];
        cv::v_uint8 g = in[from.g];
        cv::v_uint8 b = in[from.b];
        const cv::v_uint8 a = from.a >= 0 ? in[from.a] : full;
        // Opaque pixels come out of the compositing as they are.
        if (composite && !cv::v_check_all(a == full)) {
            r = OverSimd(r, a, pad.r);
            g = OverSimd(g, a, pad.g);
            b = OverSimd(b, a, pad.b);
        }
        if (to.gray) {
            cv::v_store(d, from.gray ? r : LumaSimd(r, g, b));
            continue;
        }
        out[to.r] = r;
        out[to.g] = g;
        out[to.b] = b;
        // A 4-byte layout from FindLayout has either alpha or filler, so all four vectors are set
        // before they are stored.
        if (to.a >= 0)
            out[to.a] = a;
        if (to.filler >= 0)
            out[to.filler] = full;
        if (to.bytes == 3)
            cv::v_store_interleave(d, out[0], out[1], out[2]);
        else
            cv::v_store_interleave(d, out[0], out[1], out[2], out[3]);
    }
    return x;
}
#endif

// The initialisers follow the field order bytes, r, g, b, a, filler, gray: ARGB has alpha at byte
// 0 and red at byte 1. The format field stays -1 here, and an unknown format leaves layout
// untouched.
bool FindLayout(int format, PackedLayout& layout)
{
    using namespace Proc;
    switch (format) {
        case PIX_FMT_RGB24:
            layout = PackedLayout{3, 0, 1, 2, -1, -1, false};
            return true;
        case PIX_FMT_BGR24:
            layout = PackedLayout{3, 2, 1, 0, -1, -1, false};
            return true;
        case PIX_FMT_ARGB:
            layout = PackedLayout{4, 1, 2, 3, 0, -1, false};
            return true;
        case PIX_FMT_RGBA:
            layout = PackedLayout{4, 0, 1, 2, 3, -1, false};
            return true;
        case PIX_FMT_ABGR:
            layout = PackedLayout{4, 3, 2, 1, 0, -1, false};
            return true;
        case PIX_FMT_BGRA:
            layout = PackedLayout{4, 2, 1, 0, 3, -1, false};
            return true;
        case PIX_FMT_0RGB:
            layout = PackedLayout{4, 1, 2, 3, -1, 0, false};
            return true;
        case PIX_FMT_RGB0:
            layout = PackedLayout{4, 0, 1, 2, -1, 3, false};
            return true;
        case PIX_FMT_0BGR:
            layout = PackedLayout{4, 3, 2, 1, -1, 0, false};
            return true;
        case PIX_FMT_BGR0:
            layout = PackedLayout{4, 2, 1, 0, -1, 3, false};
            return true;
        case PIX_FMT_GRAY8:
            layout = PackedLayout{1, 0, 0, 0, -1, -1, true};
            return true;
        default:
            return false;
    }
}

// OpenCV's code for reordering bytes between two packed layouts whose colours start at byte 0 (no
// alpha laid over anything); -1 when OpenCV has none or the unused byte of the source would leak
// into the target.
int OpenCvCode(const PackedLayout& from, const PackedLayout& to)
{
    // Alpha to a filler target may still pass: the caller keeps OpenCV's result only for opaque
    // bands, where the copied alpha is the 255 the filler needs.
    if (from.gray || to.gray || (from.filler >= 0 && to.bytes == 4))
        return -1;
    if (std::min({from.r, from.g, from.b}) != 0 || std::min({to.r, to.g, to.b}) != 0)
        return -1;
    // RGB24 to BGRA compares false with true, so the orders differ and COLOR_BGR2RGBA is chosen;
    // it exchanges bytes 0 and 2 and therefore serves both directions.
    const bool sameOrder = (from.b < from.r) == (to.b < to.r);
    if (from.bytes == 3 && to.bytes == 3)
        return sameOrder ? -1 : cv::COLOR_BGR2RGB;
    if (from.bytes == 3)
        return sameOrder ? cv::COLOR_BGR2BGRA : cv::COLOR_BGR2RGBA;
    if (to.bytes == 3)
        return sameOrder ? cv::COLOR_BGRA2BGR : cv::COLOR_BGRA2RGB;
    // With equal order and pixel size there is nothing to reorder; the row loop handles such
    // pairs, including RGBA to RGB0.
    return sameOrder ? -1 : cv::COLOR_BGRA2RGBA;
}

// Whether every pixel of the rows has alpha 255 (4-byte pixels, alpha at byte alphaByte).
bool IsOpaque(const std::uint8_t* source, std::size_t stride, int alphaByte, int width, int rows)
{
    // Selects alpha in a pixel read as a little-endian word: byte 3 gives 0xff000000.
    const std::uint32_t mask = 0xffu << (8 * alphaByte);
    for (int y = 0; y < rows; ++y) {
        const std::uint8_t* row = source + y * stride;
        int x = 0;
#if CV_SIMD
        const int lanes = cv::v_uint32::nlanes;
        const std::uint32_t* pixels = reinterpret_cast<const std::uint32_t*>(row);
        const cv::v_uint32 full = cv::vx_setall_u32(mask);
        // ANDed pixels keep all alpha bits set only if each of them had alpha 255. Both
        // accumulators start as the mask, so a row shorter than a vector passes the vector check
        // and is decided by the scalar loop.
        cv::v_uint32 all0 = full;
        cv::v_uint32 all1 = full;
        for (; x <= width - 4 * lanes; x += 4 * lanes) {
            all0 = all0 & cv::vx_load(pixels + x) & cv::vx_load(pixels + x + lanes);
            all1 = all1 & cv::vx_load(pixels + x + 2 * lanes) & cv::vx_load(pixels + x + 3 * lanes);
        }
        for (; x <= width - lanes; x += lanes)
            all0 = all0 & cv::vx_load(pixels + x);
        if (!cv::v_check_all(((all0 & all1) & full) == full))
            return false;
#endif
        for (; x < width; ++x) {
            if (row[x * 4 + alphaByte] != 255)
                return false;
        }
    }
    return true;
}

}  // namespace

bool FindPackedLayout(int format, PackedLayout& layout)
{
    if (!FindLayout(format, layout))
        return false;
    layout.format = format;
    return true;
}

// Finishes what the vector loop left, or does the whole row without SIMD. Its steps mirror
// ConvertRowSimd, so a change to one belongs in both.
void ConvertPackedRow(const std::uint8_t* source, const PackedLayout& from, std::uint8_t* target,
                      const PackedLayout& to, int width, const Proc::Color& pad)
{
    int x = 0;
#if CV_SIMD
    x = ConvertRowSimd(source, from, target, to, width, pad);
#endif
    const bool composite = from.a >= 0 && to.a < 0;
    for (; x < width; ++x) {
        const std::uint8_t* s = source + static_cast<std::ptrdiff_t>(x) * from.bytes;
        std::uint8_t* d = target + static_cast<std::ptrdiff_t>(x) * to.bytes;
        unsigned r = s[from.r];
        unsigned g = s[from.g];
        unsigned b = s[from.b];
        const unsigned a = from.a >= 0 ? s[from.a] : OPAQUE;
        // Compositing comes before the grey step, so the luma is that of the colour seen over the
        // pad.
        if (composite) {
            r = Over(r, a, pad.r);
            g = Over(g, a, pad.g);
            b = Over(b, a, pad.b);
        }
        if (to.gray) {
            d[0] = from.gray ? static_cast<std::uint8_t>(r) : Luma(r, g, b);
            continue;
        }
        d[to.r] = static_cast<std::uint8_t>(r);
        d[to.g] = static_cast<std::uint8_t>(g);
        d[to.b] = static_cast<std::uint8_t>(b);
        if (to.a >= 0)
            d[to.a] = static_cast<std::uint8_t>(a);
        if (to.filler >= 0)
            d[to.filler] = OPAQUE;
    }
}

void ConvertPackedPixels(const std::uint8_t* source, std::size_t sourceStride, const PackedLayout& from,
                         std::uint8_t* target, std::size_t targetStride, const PackedLayout& to, int width,
                         int height, const Proc::Color& pad)
{
    // COLOR_BGR2BGRA has the value 0, so the test for a usable code has to be >= 0.
    const int code = OpenCvCode(from, to);
    const bool composite = from.a >= 0 && to.a < 0;
    auto rows = [&](const cv::Range& range) {
        for (int y = range.start; y < range.end; y += ROWS_PER_BAND) {
            // The last band may be shorter: a range of 20 rows gives bands of 8, 8 and 4.
            const int count = std::min(ROWS_PER_BAND, range.end - y);
            const std::uint8_t* in = source + y * sourceStride;
            std::uint8_t* out = target + y * targetStride;
            if (code >= 0) {
                // OpenCV first; rows with pixels to lay over the pad colour, found while they are still
                // in cache, are done again below.
                const cv::Mat inRows(count, width, CV_8UC(from.bytes), const_cast<std::uint8_t*>(in),
                                     sourceStride);
                cv::Mat outRows(count, width, CV_8UC(to.bytes), out, targetStride);
                cv::cvtColor(inRows, outRows, code);
                // cvtColor allocates a new buffer when the target header does not fit its output.
                // The pointer test notices that, and the band is then written by the loop below.
                if (outRows.data == out && (!composite || IsOpaque(in, sourceStride, from.a, width, count)))
                    continue;
            }
            // Redoes the whole band from the source, which the OpenCV pass only read, so nothing
            // is composited twice.
            for (int row = 0; row < count; ++row)
                ConvertPackedRow(in + row * sourceStride, from, out + row * targetStride, to, width, pad);
        }
    };
    ForStripes(cv::Range(0, height), width, rows);
}

}  // namespace Geometry
}  // namespace RuntimeFx
}  // namespace Zelbor
