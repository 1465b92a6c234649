#pragma once

#include <EditCore/EditCoreExport.h>

#include <MediaCore/Frames/IDataVideo.h>

#include <BaseRuntime/RefCount/SP.h>

#include <opencv2/core.hpp>

#include <cstdint>
#include <mutex>

namespace Zelbor {
namespace DovizIded {

// The size the view shows the whole picture at, and copies of a run's image and selection scaled to a
// size, kept while they are asked for again: a slider drag renders every value on the same image and
// selection, which are scaled once.
class EDITCORE_EXPORT PreviewScale
{
public:
    // The size previews of a picture of fullWidth x fullHeight render at: the view's size when it is
    // smaller than the picture on both sides, else empty (full size).
    static cv::Size Target(const cv::Size& view, std::uint32_t fullWidth, std::uint32_t fullHeight);
    // A frame of one packed plane, which can be scaled.
    static bool CanScale(const Proc::IDataVideo& frame);
    // frame scaled to size by pixel area (pts and time kept).
    static SP<Proc::IDataVideo> ScaleImage(const Proc::IDataVideo& frame, const cv::Size& size);

    // image scaled to size by pixel area; the same copy as long as image and size stay the same.
    SP<Proc::IDataVideo> Image(const SP<Proc::IDataVideo>& image, const cv::Size& size);
    // A selection mask (one byte a pixel, index marks) scaled to size by its nearest pixel, so that marks
    // stay marks; null for null.
    SP<Proc::IDataVideo> Mask(const SP<Proc::IDataVideo>& mask, const cv::Size& size);

private:
    struct Copy
    {
        SP<Proc::IDataVideo> source;
        cv::Size size;
        SP<Proc::IDataVideo> scaled;
    };
    SP<Proc::IDataVideo> Find(Copy& copy, const SP<Proc::IDataVideo>& source, const cv::Size& size,
                              int interpolation);

    std::mutex m_mutex;
    Copy m_image;
    Copy m_mask;
};

}  // namespace DovizIded
}  // namespace Zelbor
