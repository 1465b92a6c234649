#pragma once

#include <cstdint>
#include <limits>

namespace Zelbor {
namespace RuntimeFx {
namespace Geometry {

// Rows a thread takes at a time when a frame is worked on in stripes; frames of fewer than
// PARALLEL_PIXELS pixels stay on the caller's thread.
constexpr int ROWS_PER_STRIPE = 64;
constexpr std::int64_t PARALLEL_PIXELS = 1 << 18;

// Entries of a palette plane.
constexpr int PALETTE_ENTRIES = 256;

// The longest side a geometry effect makes.
constexpr std::int64_t LARGEST_SIDE = std::numeric_limits<std::int32_t>::max() / 4;

}  // namespace Geometry
}  // namespace RuntimeFx
}  // namespace Zelbor
