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

// Calls f(row, y) for every row of pixels in bands, one band per thread of OpenCV's pool (the runtime
// sizes that pool to its CPU budget when it starts).
template <class F>
void ForEachRow(cv::Mat& pixels, F f)
{
    const int bands = std::max(1, std::min(pixels.rows, cv::getNumThreads()));
    cv::parallel_for_(
        cv::Range(0, pixels.rows),
        [&](const cv::Range& rows) {
            for (int y = rows.start; y < rows.end; ++y)
                f(pixels.ptr<std::uint8_t>(y), y);
        },
        bands);
}

// Calls f(blue, green, red) with references to the colour bytes of every pixel of an image of
// ColourFrame's layout, rows in bands (ForEachRow); a fourth channel is never touched. In a grey image f
// sees the grey value three times and the pixel takes the luma of what f leaves.
template <class F>
void ForEachColour(cv::Mat& pixels, F f)
{
    const int channels = pixels.channels();
    const int columns = pixels.cols;
    if (channels == 1) {
        ForEachRow(pixels, [&](std::uint8_t* p, int) {
            for (int x = 0; x < columns; ++x, ++p) {
                std::uint8_t blue = p[0];
                std::uint8_t green = p[0];
                std::uint8_t red = p[0];
                f(blue, green, red);
                p[0] = Luma(blue, green, red);
            }
        });
        return;
    }
    ForEachRow(pixels, [&](std::uint8_t* p, int) {
        for (int x = 0; x < columns; ++x, p += channels)
            f(p[0], p[1], p[2]);
    });
}

// A colour of blue, green and red for each luma, through lookup tables made once per run.
class LumaTables
{
public:
    // colour(luma, blue, green, red) sets the colour of one luma.
    template <class F>
    explicit LumaTables(F colour)
    {
        for (int luma = 0; luma < 256; ++luma)
            colour(luma, m_blue[luma], m_green[luma], m_red[luma]);
    }

    // Every pixel takes the colour of its luma.
    void Apply(cv::Mat& pixels) const
    {
        ForEachColour(pixels, [this](std::uint8_t& b, std::uint8_t& g, std::uint8_t& r) {
            const std::uint8_t luma = Luma(b, g, r);
            b = m_blue[luma];
            g = m_green[luma];
            r = m_red[luma];
        });
    }

private:
    std::uint8_t m_blue[256];
    std::uint8_t m_green[256];
    std::uint8_t m_red[256];
};

}  // namespace Operations
}  // namespace RuntimeFx
}  // namespace Zelbor
