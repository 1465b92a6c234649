#pragma once

#include <cstdint>
#include <vector>

namespace Zelbor {
namespace Proc {

// Enlarges a grey image with bicubic interpolation, row by row, giving the same bytes as the runtime's
// resizer (OpenCV's INTER_CUBIC on 8-bit samples: coefficients of 11 bits, the horizontal pass into
// integers, the vertical one as its vector code sums, edges repeated). Rows can be asked for in any order
// and from several threads, each with its own Rows scratch.
class CubicMaskScaler
{
public:
    CubicMaskScaler(const std::uint8_t* source, std::int32_t stride, std::uint32_t sourceWidth,
                    std::uint32_t sourceHeight, std::uint32_t width, std::uint32_t height);

    // Horizontal passes of the source rows last used, kept for the next output rows.
    class Rows
    {
    public:
        explicit Rows(std::uint32_t width);

    private:
        friend class CubicMaskScaler;
        std::vector<std::int32_t> m_rows[4];
        int m_held[4] = {-1, -1, -1, -1};  // the source row in each slot
    };

    // Writes output row y (width samples) to out.
    void Row(std::uint32_t y, Rows& scratch, std::uint8_t* out) const;

private:
    void Horizontal(int sourceRow, std::int32_t* out) const;

    const std::uint8_t* m_source;
    std::int32_t m_stride;
    std::uint32_t m_sourceWidth;
    std::uint32_t m_sourceHeight;
    std::uint32_t m_width;
    // Per output column: the four source columns (edges repeated) and their weights.
    std::vector<std::int32_t> m_columns;
    std::vector<std::int16_t> m_columnWeights;
    // Per output row: the first of the four source rows (not yet clamped) and their weights.
    std::vector<std::int32_t> m_firstRow;
    std::vector<std::int16_t> m_rowWeights;
};

}  // namespace Proc
}  // namespace Zelbor
