#pragma once

#include <MediaCore/MediaCoreExport.h>

#include <opencv2/core.hpp>

#include <array>
#include <cstdint>
#include <vector>

namespace Zelbor {
namespace Proc {

// Bicubic enlargement of an 8-bit plane of 3 or 4 channels (packed colour pixels), with OpenCV's cubic
// kernel (A = -0.75), pixel centres and replicated edges; every byte lies within 1 of cv::resize with
// INTER_CUBIC. Rows are worked in 16-bit fixed point, each source row filtered across once and kept while
// the output rows that need it are made. The enlarger can make the whole plane, or single rows for
// passes that use each enlarged row at once and never store the enlarged plane.
class MEDIACORE_EXPORT CubicEnlarger
{
public:
    // One source pixel's taps across or down: four source positions (edges replicated) and their Q14
    // weights, which sum to 1.
    struct Taps
    {
        std::array<int, 4> index;
        std::array<int, 4> weights;
        std::array<std::int32_t, 2> pairs;  // weights 0 and 1, and 2 and 3, as 16-bit pairs
    };

    // Whether a plane fits: 8-bit, 3 or 4 channels, not empty, and size no smaller in either direction.
    static bool Fits(const cv::Mat& source, const cv::Size& size);

    // source must fit (Fits); it is read, never copied, so it must outlive the enlarger.
    CubicEnlarger(const cv::Mat& source, const cv::Size& size);

    // The whole enlarged plane into target (of the size and the source's type), on OpenCV's threads.
    void Enlarge(cv::Mat& target) const;

    // Output rows made one at a time on one thread, the filtered source rows kept from one to the next:
    // rows asked in increasing order filter each source row once. Its buffers are the calling thread's,
    // kept from one use to the next: one Rows at a time per thread.
    class MEDIACORE_EXPORT Rows
    {
    public:
        explicit Rows(const CubicEnlarger& enlarger);
        // Output row y (of the enlarged plane) into target, size.width pixels.
        void Make(int y, std::uint8_t* target);

    private:
        const CubicEnlarger& m_enlarger;
        std::array<int, 4> m_cached = {-1, -1, -1, -1};
        std::int16_t* m_filtered;
        std::uint8_t* m_padded;
    };

private:
    cv::Mat m_source;
    cv::Size m_size;
    std::vector<Taps> m_columns;
};

// The whole plane through CubicEnlarger. Returns false, writing nothing, when source does not fit target
// (another depth or channel count or type, or a shrinking direction): the caller then resizes with
// OpenCV.
MEDIACORE_EXPORT bool EnlargeCubic(const cv::Mat& source, cv::Mat& target);

}  // namespace Proc
}  // namespace Zelbor
