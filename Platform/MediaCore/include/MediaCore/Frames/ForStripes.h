#pragma once

// Row stripes for per-pixel loops over a frame, on OpenCV's thread pool: the effects that include this
// header link opencv_core.

#include <opencv2/core.hpp>

#include <algorithm>
#include <cstdint>

namespace Zelbor {
namespace Proc {

// Rows a thread takes at a time when a frame is worked on in stripes; frames of fewer than
// STRIPE_PARALLEL_PIXELS pixels stay on the caller's thread.
constexpr int ROWS_PER_STRIPE = 64;
constexpr std::int64_t STRIPE_PARALLEL_PIXELS = 1 << 18;

// Runs stripe(range) over the rows of a frame width pixels wide: at once on the caller's thread for
// small frames, else split between threads in stripes of about ROWS_PER_STRIPE rows. Stripes may run
// in any order and at the same time, so each must write only its own rows.
template <class F>
void ForStripes(const cv::Range& rows, std::int64_t width, const F& stripe)
{
    if (static_cast<std::int64_t>(rows.size()) * width < STRIPE_PARALLEL_PIXELS) {
        stripe(rows);
        return;
    }
    cv::parallel_for_(rows, stripe, std::max(1.0, static_cast<double>(rows.size()) / ROWS_PER_STRIPE));
}

}  // namespace Proc
}  // namespace Zelbor
