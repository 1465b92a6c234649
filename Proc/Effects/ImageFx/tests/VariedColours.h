#pragma once

// Frames of many different colours for checking a per-pixel effect against a reference, and the largest
// difference of two frames' samples.

#include "ColourEffectsTestSupport.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <vector>

namespace Zelbor {
namespace Proc {
namespace Testing {

// A packed frame large enough to be cut into bands for several threads, with widths that leave pixels
// after the last whole vector: the first row holds the corners of the colour cube and alpha at its
// edges (0, 1, 127, 128, 254, 255), the other pixels random bytes.
inline SP<IDataVideo> VariedColours(int format, std::uint32_t width = 261, std::uint32_t height = 257)
{
    const std::vector<std::vector<int>> corners = {
        {0, 0, 0, 255},    {255, 255, 255, 255}, {255, 0, 0, 255},   {0, 255, 0, 255},
        {0, 0, 255, 255},  {255, 255, 0, 128},   {0, 255, 255, 127}, {255, 0, 255, 0},
        {16, 235, 128, 1}, {128, 128, 128, 254}, {235, 16, 240, 200}};
    std::mt19937 random(20240611u);
    std::uniform_int_distribution<int> byte(0, 255);
    const int n = PixFmtDescription::Find(format)->bytesPerPixel[0];
    std::vector<std::vector<int>> pixels(std::size_t{width} * height);
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        if (i < corners.size()) {
            pixels[i] = corners[i];
        } else {
            for (int k = 0; k < 4; ++k)
                pixels[i].push_back(byte(random));
        }
        pixels[i].resize(static_cast<std::size_t>(n));
    }
    return MakePacked(format, width, height,
                      [&](std::uint32_t x, std::uint32_t y) { return pixels[std::size_t{y} * width + x]; });
}

// The largest difference between samples of the frames, plane by plane (-1 when their formats or sizes
// differ).
inline int LargestDifference(const IDataVideo& a, const IDataVideo& b)
{
    if (a.GetPixelFormat() != b.GetPixelFormat() || GetPlanesCount(a) != GetPlanesCount(b))
        return -1;
    int largest = 0;
    for (int p = 0; p < GetPlanesCount(a); ++p) {
        const std::vector<std::uint8_t> first = Samples(a, p);
        const std::vector<std::uint8_t> second = Samples(b, p);
        if (first.size() != second.size())
            return -1;
        for (std::size_t i = 0; i < first.size(); ++i)
            largest = std::max(largest, std::abs(first[i] - second[i]));
    }
    return largest;
}

}  // namespace Testing
}  // namespace Proc
}  // namespace Zelbor
