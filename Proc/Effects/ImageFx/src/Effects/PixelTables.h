#pragma once

#include <MediaCore/Frames/PlaneTemplate.h>

#include <array>
#include <cstdint>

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

// Every sample of in through the table into out (in-place when both view the same pixels).
void MapPlane(const ConstPlane& in, const Plane& out, const Table& table);

// Packed pixels of bytesPerPixel (3 or 4) bytes: colour byte k of every pixel goes through tables[k]
// from in into out; a fourth byte is copied as it is.
void MapPackedPixels(const ConstPlane& in, const Plane& out, int bytesPerPixel,
                     const std::array<const Table*, 3>& tables);

}  // namespace PixelTables
}  // namespace Proc
}  // namespace Zelbor
