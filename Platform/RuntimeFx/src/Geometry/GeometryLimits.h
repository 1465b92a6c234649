#pragma once

#include <opencv2/core.hpp>

#include <algorithm>
#include <cstdint>
#include <limits>

namespace Zelbor {
namespace RuntimeFx {
namespace Geometry {

// Rows a thread takes at a time when a frame is worked on in stripes; frames of fewer than
// PARALLEL_PIXELS pixels stay on the caller's thread.
constexpr int ROWS_PER_STRIPE = 64;
constexpr std::int64_t PARALLEL_PIXELS = 1 << 18;

// Runs stripe(range) over the rows of a frame width pixels wide: at once on the caller's thread for
// small frames, else split between threads in stripes of about ROWS_PER_STRIPE rows.
template <class F>
void ForStripes(const cv::Range& rows, std::int64_t width, const F& stripe)
{
    if (static_cast<std::int64_t>(rows.size()) * width < PARALLEL_PIXELS) {
        stripe(rows);
        return;
    }
    cv::parallel_for_(rows, stripe, std::max(1.0, static_cast<double>(rows.size()) / ROWS_PER_STRIPE));
}

// Entries of a palette plane.
constexpr int PALETTE_ENTRIES = 256;

// The longest side a geometry effect makes.
constexpr std::int64_t LARGEST_SIDE = std::numeric_limits<std::int32_t>::max() / 4;

}  // namespace Geometry
}  // namespace RuntimeFx
}  // namespace Zelbor
