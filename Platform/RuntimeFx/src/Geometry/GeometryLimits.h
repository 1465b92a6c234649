#pragma once

#include <MediaCore/Frames/ForStripes.h>

#include <algorithm>
#include <cstdint>
#include <limits>

namespace Zelbor {
namespace RuntimeFx {
namespace Geometry {

// The row stripes are those of every per-pixel loop over frames.
using Proc::ForStripes;

// Entries of a palette plane.
constexpr int PALETTE_ENTRIES = 256;

// The longest side a geometry effect makes.
constexpr std::int64_t LARGEST_SIDE = std::numeric_limits<std::int32_t>::max() / 4;

}  // namespace Geometry
}  // namespace RuntimeFx
}  // namespace Zelbor
