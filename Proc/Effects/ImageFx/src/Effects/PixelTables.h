#pragma once

#include <MediaCore/Frames/PlaneTemplate.h>

#include <array>
#include <cstdint>
#include <map>
#include <vector>

namespace Zelbor {
namespace Proc {
namespace PixelTables {

// A mapping of 8-bit samples.
using Table = std::array<std::uint8_t, 256>;

Table Identity();
// The table of outer applied after inner: outer[inner[v]].
Table Compose(const Table& outer, const Table& inner);
// v limited to 0..255.
std::uint8_t Limit(double v);
std::uint8_t Limit(long long v);

// An exposure: v times 1 + |exposure| * step (divided by it when exposure is negative), rounded and
// limited to 0..255.
Table Exposure(int exposure, double step);
// Stretches low..high to 0..255 (rounded, limited); the identity when low equals high.
Table Stretch(int low, int high);

// The levels where the counts of a 256-level histogram, summed from either end, first reach their cuts;
// a cut of 0 gives 0, respectively 255. A zero cut beside a non-zero one counts as one sample, so that a
// frame too small for one cut of the pair is not stretched from its brightest (or darkest) level to the
// end of the range.
struct Bounds
{
    int low;
    int high;
};
Bounds FindBounds(const std::vector<std::uint64_t>& histogram, std::uint64_t lowCut, std::uint64_t highCut);

// The packed 8-bit RGB formats the colour effects work in: bytes per pixel and whether blue comes first.
struct PackedRgb
{
    int bytesPerPixel;
    bool blueFirst;
};
const std::map<int, PackedRgb>& PackedRgbFormats();
// Their pixel formats in ascending order.
const std::vector<int>& PackedRgbFormatList();

// Every sample of in through the table into out (in-place when both view the same pixels).
void MapPlane(const ConstPlane& in, const Plane& out, const Table& table);

// Packed pixels of bytesPerPixel (3 or 4) bytes: colour byte k of every pixel goes through tables[k]
// from in into out; a fourth byte is copied as it is.
void MapPackedPixels(const ConstPlane& in, const Plane& out, int bytesPerPixel,
                     const std::array<const Table*, 3>& tables);

}  // namespace PixelTables
}  // namespace Proc
}  // namespace Zelbor
