/*
 * Builds 256-entry lookup tables for 8-bit samples and runs planes or packed pixels through them.
 * A table comes from an exposure or from a pair of levels, several can be merged with Compose, and
 * one pass over the picture then applies the result. FindBounds returns its levels in the form
 * Stretch accepts. The mapping functions split their rows with RowBands, so bands may run at the
 * same time: they share the tables read-only and each band writes only its own rows.
 */
#include "Effects/PixelTables.h"

#include "Effects/RowBands.h"

#include <MediaCore/PixelFormats/PixFmtDescription.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace Zelbor {
namespace Proc {
namespace PixelTables {

Table Identity()
{
    Table table{};
    for (int v = 0; v < 256; ++v)
        table[static_cast<std::size_t>(v)] = static_cast<std::uint8_t>(v);
    return table;
}

// One pass with the composed table gives the same bytes as a pass with inner followed by one with
// outer, since inner already yields whole levels.
Table Compose(const Table& outer, const Table& inner)
{
    Table table{};
    for (std::size_t v = 0; v < 256; ++v)
        table[v] = outer[inner[v]];
    return table;
}

// The fraction is cut off after clamping, so 254.9 gives 254; rounding is left to the caller. A
// plain int argument would be ambiguous between the two overloads, so calls need an exact type.
std::uint8_t Limit(double v)
{
    return static_cast<std::uint8_t>(std::clamp(v, 0.0, 255.0));
}

std::uint8_t Limit(long long v)
{
    return static_cast<std::uint8_t>(std::clamp(v, 0LL, 255LL));
}

Table Exposure(int exposure, double step)
{
    // With a step of 0.1, exposure 2 gives a gain of 1.2 and level 100 becomes 120; exposure -2
    // gives 1 / 1.2 and level 100 becomes 83.
    double gain = 1.0 + std::abs(exposure) * step;
    if (exposure < 0)
        gain = 1.0 / gain;
    Table table{};
    for (int v = 0; v < 256; ++v)
        table[static_cast<std::size_t>(v)] = Limit(static_cast<long long>(v * gain + 0.5));
    return table;
}

Table Stretch(int low, int high)
{
    // Equal levels would divide by zero below.
    if (low == high)
        return Identity();
    Table table{};
    for (int v = 0; v < 256; ++v) {
        // Levels 50 and 200 send 125 to 127.5, which is stored as 128; 40 comes out negative and
        // is clamped to 0 before the cast.
        const double stretched = std::clamp((v - low) * 255.0 / (high - low), 0.0, 255.0);
        table[static_cast<std::size_t>(v)] = static_cast<std::uint8_t>(stretched + 0.5);
    }
    return table;
}

Bounds FindBounds(const std::vector<std::uint64_t>& histogram, std::uint64_t lowCut, std::uint64_t highCut)
{
    if (lowCut == 0 && highCut != 0)
        lowCut = 1;
    if (highCut == 0 && lowCut != 0)
        highCut = 1;
    Bounds bounds{0, 255};
    if (lowCut != 0) {
        std::uint64_t sum = 0;
        // With counts of 3 and 4 at levels 0 and 1, a cut of 5 is reached at level 1. A cut that
        // is never reached ends the loop at 255, which also keeps the index inside the histogram's
        // 256 entries.
        for (; bounds.low < 255; ++bounds.low) {
            sum += histogram[static_cast<std::size_t>(bounds.low)];
            if (sum >= lowCut)
                break;
        }
    }
    if (highCut != 0) {
        std::uint64_t sum = 0;
        for (; bounds.high > 0; --bounds.high) {
            sum += histogram[static_cast<std::size_t>(bounds.high)];
            if (sum >= highCut)
                break;
        }
    }
    return bounds;
}

const std::map<int, PackedRgb>& PackedRgbFormats()
{
    static const std::map<int, PackedRgb> formats = {
        {PIX_FMT_RGB24, {3, false}}, {PIX_FMT_BGR24, {3, true}}, {PIX_FMT_RGBA, {4, false}},
        {PIX_FMT_BGRA, {4, true}},   {PIX_FMT_RGB0, {4, false}}, {PIX_FMT_BGR0, {4, true}},
    };
    return formats;
}

const std::vector<int>& PackedRgbFormatList()
{
    static const std::vector<int> list = [] {
        std::vector<int> keys;
        for (const auto& entry : PackedRgbFormats())
            keys.push_back(entry.first);
        return keys;
    }();
    return list;
}

void MapPlane(const ConstPlane& in, const Plane& out, const Table& table)
{
    // The smaller of the two sizes bounds the pass, so any surplus of out stays untouched.
    const std::uint32_t width = std::min(in.widthBytes, out.widthBytes);
    const std::uint32_t rows = std::min(in.rows, out.rows);
    RowBands::ForEach(rows, width, [&](std::uint32_t, std::uint32_t first, std::uint32_t end) {
        for (std::uint32_t y = first; y < end; ++y) {
            const std::uint8_t* from = in.GetOffsetPtr(0, y);
            std::uint8_t* to = out.GetOffsetPtr(0, y);
            for (std::uint32_t x = 0; x < width; ++x)
                to[x] = table[from[x]];
        }
    });
}

namespace {

template <int N>
void MapPackedRows(const ConstPlane& in, const Plane& out, const Table& t0, const Table& t1, const Table& t2)
{
    const std::uint32_t pixels = std::min(in.widthBytes, out.widthBytes) / N;
    const std::uint32_t rows = std::min(in.rows, out.rows);
    RowBands::ForEach(rows, pixels, [&](std::uint32_t, std::uint32_t first, std::uint32_t end) {
        for (std::uint32_t y = first; y < end; ++y) {
            const std::uint8_t* from = in.GetOffsetPtr(0, y);
            std::uint8_t* to = out.GetOffsetPtr(0, y);
            if constexpr (N == 4) {
                // Whole pixels as words: one read and one write each.
                for (std::uint32_t x = 0; x < pixels; ++x, from += 4, to += 4) {
                    std::uint32_t pixel;
                    std::memcpy(&pixel, from, 4);
                    // The shifts take byte 0 from the low end of the word, which matches memory
                    // order on a little-endian machine. The last mask carries the fourth byte over
                    // unchanged.
                    pixel = std::uint32_t{t0[pixel & 0xff]} | (std::uint32_t{t1[(pixel >> 8) & 0xff]} << 8) |
                            (std::uint32_t{t2[(pixel >> 16) & 0xff]} << 16) | (pixel & 0xff000000u);
                    std::memcpy(to, &pixel, 4);
                }
            } else {
                for (std::uint32_t x = 0; x < pixels; ++x, from += N, to += N) {
                    const std::uint8_t b0 = t0[from[0]];
                    const std::uint8_t b1 = t1[from[1]];
                    const std::uint8_t b2 = t2[from[2]];
                    to[0] = b0;
                    to[1] = b1;
                    to[2] = b2;
                }
            }
        }
    });
}

}  // namespace

void MapPackedPixels(const ConstPlane& in, const Plane& out, int bytesPerPixel,
                     const std::array<const Table*, 3>& tables)
{
    // Any value other than 4 is handled as 3 bytes. All three table pointers are dereferenced, so
    // none may be null.
    if (bytesPerPixel == 4)
        MapPackedRows<4>(in, out, *tables[0], *tables[1], *tables[2]);
    else
        MapPackedRows<3>(in, out, *tables[0], *tables[1], *tables[2]);
}

}  // namespace PixelTables
}  // namespace Proc
}  // namespace Zelbor
