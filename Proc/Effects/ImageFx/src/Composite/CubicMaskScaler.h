#pragma once

#include <cstdint>
#include <vector>

namespace Zelbor {
namespace Proc {

// Enlarges a grey image with bicubic interpolation, row by row, giving the same bytes as the runtime's
// resizer (OpenCV's INTER_CUBIC on 8-bit samples: coefficients of 11 bits, the horizontal pass into
// integers, the vertical one as its vector code sums, edges repeated). The horizontal pass of every
// source row is made once, on all threads, into a buffer the caller keeps between uses (so that a large
// buffer's pages are not handed out and cleared afresh each time); rows can then be asked for in any order
// and from several threads while the scaler and that buffer live.
class CubicMaskScaler
{
public:
    CubicMaskScaler(const std::uint8_t* source, std::int32_t stride, std::uint32_t sourceWidth,
                    std::uint32_t sourceHeight, std::uint32_t width, std::uint32_t height,
                    std::vector<float>& passed);

    // Writes output row y (width samples) to out.
    void Row(std::uint32_t y, std::uint8_t* out) const;

private:
    void Horizontal(const std::uint8_t* in, float* out) const;

    std::uint32_t m_sourceHeight;
    std::uint32_t m_width;
    // Per output column: the four source columns (edges repeated) and their weights.
    std::vector<std::int32_t> m_columns;
    std::vector<std::int16_t> m_columnWeights;
    // For the AVX2 horizontal pass, per block of eight output columns whose sixteen source bytes from
    // the first lie inside the row: that first column (-1 for a block done sample by sample), which of the
    // sixteen bytes each tap takes and the weights in the order the pass multiplies them.
    struct Block
    {
        std::int32_t first;
        std::uint8_t taps[32];
        std::int16_t weights[2][16];
    };
    std::vector<Block> m_blocks;
    // Per output row: the first of the four source rows (not yet clamped) and their weights.
    std::vector<std::int32_t> m_firstRow;
    std::vector<std::int16_t> m_rowWeights;
    // The horizontal pass of each source row, width samples a row, in the caller's buffer: integers, held
    // as floats (exactly, being far below 2^24) since the vertical pass sums them in single precision.
    float* m_passed = nullptr;
};

}  // namespace Proc
}  // namespace Zelbor
