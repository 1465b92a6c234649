#pragma once

#include <opencv2/core.hpp>

#include <vector>

namespace Zelbor {
namespace RuntimeFx {
namespace Operations {

// Contrast-limited adaptive histogram equalisation of 8-bit grey images over 8 x 8 tiles, with the bytes
// of OpenCV's CLAHE (cv::createCLAHE(clipLimit, cv::Size(8, 8))->apply): each tile's clipped histogram
// gives a table of levels, and each pixel takes the bilinear mix of the tables of the four tiles around
// it. Both passes run over OpenCV's pool, the mix four pixels at a time. Work images are kept from one
// call to the next.
class TileEqualizer
{
public:
    // source and target may be the same image; target is made of source's size and type.
    void Apply(const cv::Mat& source, cv::Mat& target, double clipLimit);

    // Lets the work images go.
    void Release();

private:
    cv::Mat m_extended;
    cv::Mat m_tables;
    std::vector<int> m_columnPairs;      // per column: where the levels of its pair of tiles start
    std::vector<float> m_columnWeights;  // per column: the weights of the right and the left table
};

}  // namespace Operations
}  // namespace RuntimeFx
}  // namespace Zelbor
