#pragma once

#include <opencv2/core.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace Zelbor {
namespace RuntimeFx {
namespace Operations {

// A real value rounded into a byte.
inline std::uint8_t ToByte(double value)
{
    return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0, 255.0)));
}

// BT.601 luma of blue, green and red bytes, rounded.
inline std::uint8_t Luma(int blue, int green, int red)
{
    return static_cast<std::uint8_t>((114 * blue + 587 * green + 299 * red + 500) / 1000);
}

// Calls f(blue, green, red) with references to the colour bytes of every pixel of an image of
// ColourFrame's layout, rows in parallel; a fourth channel is never touched. In a grey image f sees
// the grey value three times and the pixel takes the luma of what f leaves.
template <class F>
void ForEachColour(cv::Mat& pixels, F f)
{
    const int channels = pixels.channels();
    cv::parallel_for_(cv::Range(0, pixels.rows), [&](const cv::Range& rows) {
        for (int y = rows.start; y < rows.end; ++y) {
            std::uint8_t* p = pixels.ptr<std::uint8_t>(y);
            for (int x = 0; x < pixels.cols; ++x, p += channels) {
                if (channels == 1) {
                    std::uint8_t blue = p[0];
                    std::uint8_t green = p[0];
                    std::uint8_t red = p[0];
                    f(blue, green, red);
                    p[0] = Luma(blue, green, red);
                } else {
                    f(p[0], p[1], p[2]);
                }
            }
        }
    });
}

}  // namespace Operations
}  // namespace RuntimeFx
}  // namespace Zelbor
