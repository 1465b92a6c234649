/*
 * Scales frames plane by plane into a new frame, and applies the same size calculation to format
 * descriptions. Both methods ask the settings' GetOutputFrameSize, so the announced size and the
 * produced frames agree as long as the settings do not change in between.
 */
#include "Resizer.h"

#include "Interpolation.h"
#include "MatFrames.h"

#include <MediaCore/Codecs/IFormatCodecVideo.h>
#include <MediaCore/Frames/CubicEnlarge.h>

#include <glog/logging.h>
#include <opencv2/imgproc.hpp>

namespace Zelbor {
namespace RuntimeFx {
namespace Geometry {

void Resizer::Process(SP<Proc::IDataVideo>& frame)
{
    VLOG(30) << GetEffectId() << " starts";
    const Proc::PixFmtDescription& description = CheckFrame(frame.get(), GetEffectId());
    const Conf::FrameInfo& input = *frame->GetFrameInfo();
    const Conf::FrameInfo output = GetCurrentSettings().GetOutputFrameSize(input);
    // The caller keeps its own frame object here, yet the frame still counts as processed.
    if (output == input) {
        VLOG(30) << GetEffectId() << " keeps the size";
        CountProcessed();
        return;
    }

    SP<Proc::IDataVideo> result = CreateFrameLike(*GetFrameFactory(), *frame, description.format, output);
    const double scaleX = static_cast<double>(output.width) / input.width;
    const double scaleY = static_cast<double>(output.height) / input.height;
    // Palette indexes cannot be averaged: halfway between entries 10 and 20 lies 15, which may be
    // an unrelated colour.
    const bool palette = (description.flags & Proc::PixFmtDescription::FLAG_PALETTE) != 0;
    const int interpolation = palette ? static_cast<int>(cv::INTER_NEAREST)
                                      : ResizeInterpolation(GetCurrentSettings().Method, scaleX, scaleY);
    // Bicubic enlargement of packed colour planes has its own 16-bit path, several times faster than
    // OpenCV's (which filters 8-bit pixels in 32-bit integers), to within 1 of each of its bytes.
    WritePlanes(*frame, *result, description, [&](const cv::Mat& source, cv::Mat& target, int) {
        if (interpolation == cv::INTER_CUBIC && Proc::EnlargeCubic(source, target))
            return;
        // The zero factors make OpenCV derive the scale from the plane sizes, so a subsampled
        // plane fills its own target exactly.
        cv::resize(source, target, target.size(), 0.0, 0.0, interpolation);
    });
    // WritePlanes skips the palette plane, so the new indexes would have no colours without this
    // copy.
    CopyPalette(*frame, *result);
    // Replaced only after all planes are written; an exception before this leaves the caller's
    // frame in place.
    frame = result;
    CountProcessed();
    VLOG(30) << GetEffectId() << " done";
}

void Resizer::UpdateFormatCodec(SP<Conf::IFormatCodecVideo>& codec)
{
    // Without both width and height there is no size to scale, so the description stays as it is.
    if (!codec || !codec->HasTag(Conf::IFormatCodecVideo::TAG_WIDTH) ||
        !codec->HasTag(Conf::IFormatCodecVideo::TAG_HEIGHT))
        return;
    const Conf::FrameInfo output = GetCurrentSettings().GetOutputFrameSize(codec->GetFrameInfo());
    codec->InitByPixelAspect(output.width, output.height, output.aspectNum, output.aspectDen);
}

}  // namespace Geometry
}  // namespace RuntimeFx
}  // namespace Zelbor
