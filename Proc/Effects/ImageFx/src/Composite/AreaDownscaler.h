#pragma once

#include <cstdint>
#include <vector>

namespace Zelbor {
namespace Proc {

// Shrinks a picture of four bytes a pixel by pixel-area averaging, giving the same bytes as the
// runtime's resizer where it takes OpenCV's general INTER_AREA path (both sides shrunk by more than
// half, not both by whole numbers): each source row passed horizontally with the area weights in single
// precision in the same order, the passes summed with the row weights, rounded to even. Bands of result
// rows are worked on all threads, and up to four source rows go through the horizontal pass at once.
class AreaDownscaler
{
public:
    // Whether the resizer shrinks a picture of the size to the smaller one this way.
    static bool IsGeneralArea(std::uint32_t sourceWidth, std::uint32_t sourceHeight, std::uint32_t width,
                              std::uint32_t height);

    AreaDownscaler(std::uint32_t sourceWidth, std::uint32_t sourceHeight, std::uint32_t width,
                   std::uint32_t height);

    // Writes the shrunk picture of the source (rows stride bytes apart) to target (rows targetStride
    // bytes apart).
    void Shrink(const std::uint8_t* source, std::int64_t stride, std::uint8_t* target,
                std::int64_t targetStride) const;

private:
    // Source positions and weights along one side; the taps of result position i are first[i] ..
    // first[i + 1] - 1.
    struct Side
    {
        std::vector<std::int32_t> source;
        std::vector<float> weight;
        std::vector<std::int32_t> first;
    };
    static Side MakeSide(std::uint32_t sourceSize, std::uint32_t size);
    // Adds the horizontal passes of N source rows, times their weights, to the sums of a result row.
    template <int N>
    static void AddPassedRows(const std::uint8_t* const* in, const float* rowWeights, const Side& columns,
                              std::uint32_t width, float* sums);

    std::uint32_t m_width;
    std::uint32_t m_height;
    Side m_columns;
    Side m_rows;
};

}  // namespace Proc
}  // namespace Zelbor
