#pragma once

#include <opencv2/core.hpp>

#include <functional>
#include <vector>

namespace Zelbor {
namespace RuntimeFx {
namespace Operations {

// Noise reduction by hard thresholding of the discrete cosine transform over sliding 16 x 16 blocks
// (Yu and Sapiro), with the bytes of OpenCV's xphoto::dctDenoising: colours are turned into three
// decorrelated planes, every block of a plane is transformed, coefficients within 3 × sigma of 0 are
// dropped, and each pixel becomes the mean of the inverse transforms of the blocks that cover it.
//
// Each block is summed into the result as soon as it is transformed, in the order OpenCV sums them, so
// that the work holds a few images of the picture's size where OpenCV keeps every block's transform
// (about a kilobyte a pixel: gigabytes for a photo). Unlike OpenCV, the blocks along the last row and
// column are taken too, which leaves every pixel covered: OpenCV's last row and column come out black.
// Bands of rows run over OpenCV's pool; the result does not depend on the pool's size.
class DctShrinkage
{
public:
    static constexpr int BLOCK = 16;
    // Told, from the threads of the pool, of rows of a plane that are done (each plane's rows add up to its
    // height); false asks the work to end.
    using RowsDone = std::function<bool(int rows)>;

    // The rows a run reports as done for a source: its rows for each plane.
    static long long RowsOfWork(const cv::Mat& source);

    // source: 8-bit grey or blue-green-red, at least BLOCK pixels each way (smaller images are copied as
    // they are); target is made of its size and type and may be source. Returns false, with target as it
    // was, when rowsDone asked the work to end.
    bool Apply(const cv::Mat& source, cv::Mat& target, double sigma, const RowsDone& rowsDone = nullptr);

    // Lets the work images go.
    void Release();

private:
    // One plane (32-bit float) in place; false when asked to end.
    bool ShrinkPlane(cv::Mat& plane, double sigma, const RowsDone& rowsDone);

    cv::Mat m_image;
    std::vector<cv::Mat> m_planes;
    cv::Mat m_sums;
};

}  // namespace Operations
}  // namespace RuntimeFx
}  // namespace Zelbor
