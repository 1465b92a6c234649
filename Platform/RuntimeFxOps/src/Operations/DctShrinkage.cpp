#include "DctShrinkage.h"

#include "ElementwiseBands.h"

#include <opencv2/core/hal/interface.h>
#include <opencv2/core/hal/hal.hpp>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>

namespace Zelbor {
namespace RuntimeFx {
namespace Operations {
namespace {

constexpr int BLOCK = DctShrinkage::BLOCK;
constexpr std::size_t BLOCK_STEP = BLOCK * sizeof(float);

// Bands of at least this many rows: each band transforms the BLOCK - 1 rows of blocks above it again.
constexpr int MIN_BAND_ROWS = 8 * BLOCK;

// The orthonormal colour transform of the denoise (mean, blue - red, blue - 2 green + red), its
// coefficients rounded as OpenCV's are.
cv::Matx33f Decorrelation()
{
    const float third = static_cast<float>(1.0 / std::sqrt(3.0f));
    const float half = static_cast<float>(1.0 / std::sqrt(2.0f));
    const float sixth = static_cast<float>(1.0 / std::sqrt(6.0f));
    return cv::Matx33f(third, third, third, half, 0.0f, -half, sixth, -2.0f * sixth, sixth);
}

// The number of blocks, of those starting at 0 .. last, that cover position.
int Cover(int position, int last)
{
    return std::min(position, last) - std::max(0, position - BLOCK + 1) + 1;
}

// The largest float not above the threshold: a float magnitude is above the one exactly when it is
// above the other, and the comparison stays in floats.
float FloatThreshold(double threshold)
{
    float below = static_cast<float>(threshold);
    if (static_cast<double>(below) > threshold)
        below = std::nextafter(below, 0.0f);
    return below;
}

// sum[0 .. BLOCK) += from[0 .. BLOCK), the two apart.
void AddRow(const float* __restrict from, float* __restrict sum)
{
    for (int x = 0; x < BLOCK; ++x)
        sum[x] += from[x];
}

// The rows of a band of a plane's result: the sum of the thresholded transforms of every block that
// covers them (the blocks starting up to BLOCK - 1 rows above the band are transformed here too), block
// rows from the top, blocks of a row from the left, then divided by the number of blocks summed. After
// each row of blocks its share of the band's rows is told to rowsDone; false from it ends the band early
// (its rows are then not the result) and the function returns false.
bool ShrinkBand(const cv::Mat& plane, cv::Mat& sums, const cv::Range& rows, float threshold,
                const DctShrinkage::RowsDone& rowsDone)
{
    const int lastTop = plane.rows - BLOCK;
    const int lastLeft = plane.cols - BLOCK;
    const cv::Ptr<cv::hal::DCT2D> forward =
        cv::hal::DCT2D::create(BLOCK, BLOCK, CV_32F, CV_HAL_DFT_IS_CONTINUOUS);
    const cv::Ptr<cv::hal::DCT2D> inverse =
        cv::hal::DCT2D::create(BLOCK, BLOCK, CV_32F, CV_HAL_DFT_INVERSE | CV_HAL_DFT_IS_CONTINUOUS);
    alignas(64) float block[BLOCK * BLOCK];
    alignas(64) float back[BLOCK * BLOCK];
    auto* blockBytes = reinterpret_cast<uchar*>(block);
    auto* backBytes = reinterpret_cast<uchar*>(back);

    sums.rowRange(rows).setTo(0.0f);
    const int firstTop = std::max(0, rows.start - BLOCK + 1);
    const int endTop = std::min(lastTop, rows.end - 1) + 1;
    const long long bandRows = rows.size();
    const long long tops = std::max(1, endTop - firstTop);
    for (int top = firstTop; top < endTop; ++top) {
        const int first = std::max(top, rows.start);
        const int end = std::min(top + BLOCK, rows.end);
        for (int left = 0; left <= lastLeft; ++left) {
            for (int y = 0; y < BLOCK; ++y)
                std::memcpy(block + y * BLOCK, plane.ptr<float>(top + y) + left, BLOCK_STEP);
            forward->apply(blockBytes, BLOCK_STEP, blockBytes, BLOCK_STEP);
            for (float& coefficient : block)
                coefficient *= static_cast<float>(std::fabs(coefficient) > threshold);
            inverse->apply(blockBytes, BLOCK_STEP, backBytes, BLOCK_STEP);
            for (int y = first; y < end; ++y)
                AddRow(back + (y - top) * BLOCK, sums.ptr<float>(y) + left);
        }
        if (rowsDone) {
            const long long done = top - firstTop;
            const int share = static_cast<int>(bandRows * (done + 1) / tops - bandRows * done / tops);
            if (!rowsDone(share))
                return false;
        }
    }

    for (int y = rows.start; y < rows.end; ++y) {
        const float down = static_cast<float>(Cover(y, lastTop));
        float* sum = sums.ptr<float>(y);
        for (int x = 0; x < plane.cols; ++x)
            sum[x] /= down * static_cast<float>(Cover(x, lastLeft));
    }
    return true;
}

}  // namespace

long long DctShrinkage::RowsOfWork(const cv::Mat& source)
{
    if (source.rows < BLOCK || source.cols < BLOCK)
        return 0;
    return static_cast<long long>(source.rows) * source.channels();
}

bool DctShrinkage::Apply(const cv::Mat& source, cv::Mat& target, double sigma, const RowsDone& rowsDone)
{
    CV_Assert(source.depth() == CV_8U && (source.channels() == 1 || source.channels() == 3));
    if (source.rows < BLOCK || source.cols < BLOCK) {
        source.copyTo(target);
        return true;
    }
    source.convertTo(m_image, CV_32F);
    if (source.channels() == 1) {
        if (!ShrinkPlane(m_image, sigma, rowsDone))
            return false;
    } else {
        const cv::Matx33f colours = Decorrelation();
        cv::transform(m_image, m_image, colours);
        cv::split(m_image, m_planes);
        for (cv::Mat& plane : m_planes) {
            if (!ShrinkPlane(plane, sigma, rowsDone))
                return false;
        }
        cv::merge(m_planes, m_image);
        cv::transform(m_image, m_image, colours.inv());
    }
    m_image.convertTo(target, CV_8U);
    return true;
}

bool DctShrinkage::ShrinkPlane(cv::Mat& plane, double sigma, const RowsDone& rowsDone)
{
    const float threshold = FloatThreshold(3.0 * sigma);
    m_sums.create(plane.size(), CV_32FC1);
    // Once a band was asked to end, the bands after it do not start.
    std::atomic<bool> ended{false};
    ForEachBand(plane.rows, MIN_BAND_ROWS, 1, [&](const cv::Range& rows) {
        if (!ended.load() && !ShrinkBand(plane, m_sums, rows, threshold, rowsDone))
            ended.store(true);
    });
    if (ended.load())
        return false;
    // The result becomes the plane; the plane's pixels take the next plane's sums.
    std::swap(plane, m_sums);
    return true;
}

void DctShrinkage::Release()
{
    m_image.release();
    m_planes.clear();
    m_sums.release();
}

}  // namespace Operations
}  // namespace RuntimeFx
}  // namespace Zelbor
