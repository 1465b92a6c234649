/*
 * Scales frames for previews and remembers one scaled copy of an image and one of a mask. Image
 * and Mask both go through Find, which compares the source's address and the size with those of
 * the copy it holds and calls Scaled when either differs; ScaleImage scales anew on each call.
 * Both copies sit behind one mutex.
 */
#include "Paint/PreviewScale.h"

#include "Render/FrameTools.h"

#include <MediaCore/PixelFormats/PixFmtDescription.h>

#include <opencv2/imgproc.hpp>

namespace Zelbor {
namespace DovizIded {

namespace {

SP<Proc::IDataVideo> Scaled(const Proc::IDataVideo& frame, const cv::Size& size, int interpolation)
{
    Conf::FrameInfo info = *frame.GetFrameInfo();
    info.width = static_cast<std::uint32_t>(size.width);
    info.height = static_cast<std::uint32_t>(size.height);
    SP<Proc::IDataVideo> scaled = FrameTools::CreateFrame(frame.GetPixelFormat(), info);
    cv::Mat target = FrameTools::PixelView(*scaled);
    // target already has the requested size and type, so cv::resize writes into the new frame's
    // own pixels; a mismatch would make it allocate another matrix and leave the frame unfilled.
    cv::resize(FrameTools::PixelView(frame), target, size, 0.0, 0.0, interpolation);
    scaled->SetPts(frame.GetPts());
    scaled->SetTime(frame.GetTime());
    return scaled;
}

}  // namespace

cv::Size PreviewScale::Target(const cv::Size& view, std::uint32_t fullWidth, std::uint32_t fullHeight)
{
    // One side that does not shrink is enough for an empty size: a 1000 x 800 view of a 4000 x 800
    // picture gives empty, since 800 >= 800.
    if (view.width <= 0 || view.height <= 0 || static_cast<std::uint32_t>(view.width) >= fullWidth ||
        static_cast<std::uint32_t>(view.height) >= fullHeight)
        return cv::Size();
    return view;
}

bool PreviewScale::CanScale(const Proc::IDataVideo& frame)
{
    // An unknown format has no description and counts as not scalable. Palette formats are refused
    // because averaging palette indices gives unrelated colours.
    const Proc::PixFmtDescription* description = Proc::PixFmtDescription::Find(frame.GetPixelFormat());
    return description != nullptr && description->planes == 1 &&
           (description->flags & Proc::PixFmtDescription::FLAG_PALETTE) == 0;
}

SP<Proc::IDataVideo> PreviewScale::ScaleImage(const Proc::IDataVideo& frame, const cv::Size& size)
{
    return Scaled(frame, size, cv::INTER_AREA);
}

SP<Proc::IDataVideo> PreviewScale::Image(const SP<Proc::IDataVideo>& image, const cv::Size& size)
{
    return Find(m_image, image, size, cv::INTER_AREA);
}

SP<Proc::IDataVideo> PreviewScale::Mask(const SP<Proc::IDataVideo>& mask, const cv::Size& size)
{
    return Find(m_mask, mask, size, cv::INTER_NEAREST);
}

SP<Proc::IDataVideo> PreviewScale::Find(Copy& copy, const SP<Proc::IDataVideo>& source, const cv::Size& size,
                                        int interpolation)
{
    if (!source)
        return nullptr;
    const Conf::FrameInfo& info = *source->GetFrameInfo();
    if (static_cast<int>(info.width) == size.width && static_cast<int>(info.height) == size.height)
        return source;
    std::lock_guard<std::mutex> lock(m_mutex);
    if (copy.source.get() != source.get() || copy.size != size || !copy.scaled) {
        // The old copy goes first: the source it was made from may be the last reference to a large frame.
        copy = Copy();
        copy.scaled = Scaled(*source, size, interpolation);
        // Holding the source keeps its address from being reused by another frame, which the
        // comparison above would take for the same one.
        copy.source = source;
        copy.size = size;
    }
    return copy.scaled;
}

}  // namespace DovizIded
}  // namespace Zelbor
