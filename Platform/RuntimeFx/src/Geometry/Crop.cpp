/*
 * Cuts frames to the settings' rectangle and gives stream descriptions the matching size. Process
 * and UpdateFormatCodec both take the rectangle from ClippedRect, so the announced size follows
 * the frames. They part only when nothing is left: Process throws, while the description stays as
 * it was.
 */
#include "Crop.h"

#include "MatFrames.h"

#include <MediaCore/Codecs/IFormatCodecVideo.h>

#include <BaseRuntime/Exceptions/AddStack.h>
#include <BaseRuntime/Exceptions/EffectException.h>

#include <glog/logging.h>

#include <algorithm>

namespace Zelbor {
namespace RuntimeFx {
namespace Geometry {
namespace {

// The settings' rectangle within a frame of the given size; empty when nothing is left.
cv::Rect ClippedRect(const Proc::SettingsEffectCrop& settings, std::uint32_t width, std::uint32_t height)
{
    if (settings.X >= width || settings.Y >= height)
        return cv::Rect();
    // The test above keeps X below width and Y below height, so these unsigned subtractions cannot
    // wrap. With width 1920, X 1800 and Width 400, w is min(400, 120) = 120.
    const std::uint32_t w = std::min(settings.Width, width - settings.X);
    const std::uint32_t h = std::min(settings.Height, height - settings.Y);
    return cv::Rect(static_cast<int>(settings.X), static_cast<int>(settings.Y), static_cast<int>(w),
                    static_cast<int>(h));
}

}  // namespace

void Crop::Process(SP<Proc::IDataVideo>& frame)
{
    VLOG(30) << GetEffectId() << " starts";
    const Proc::PixFmtDescription& description = CheckFrame(frame.get(), GetEffectId());
    const Conf::FrameInfo& input = *frame->GetFrameInfo();
    const cv::Rect rect = ClippedRect(GetCurrentSettings(), input.width, input.height);
    if (rect.empty()) {
        BOOST_THROW_EXCEPTION(AddStack(
            Proc::EffectException(GetEffectId() + ": the crop rectangle leaves nothing of the frame")));
    }
    if (rect.x == 0 && rect.y == 0 && static_cast<std::uint32_t>(rect.width) == input.width &&
        static_cast<std::uint32_t>(rect.height) == input.height) {
        CountProcessed();
        VLOG(30) << GetEffectId() << " keeps the frame";
        return;
    }

    // Starting from a copy keeps every other property of the input; only the size changes.
    Conf::FrameInfo output = input;
    output.width = static_cast<std::uint32_t>(rect.width);
    output.height = static_cast<std::uint32_t>(rect.height);
    SP<Proc::IDataVideo> result = CreateFrameLike(*GetFrameFactory(), *frame, description.format, output);
    WritePlanes(*frame, *result, description, [&](const cv::Mat& source, cv::Mat& target, int p) {
        // The position is rounded down to a whole chroma sample: x 101 with a shift of 1 starts at
        // column 50, which covers luma columns 100 and 101. The size comes from the target plane.
        const cv::Rect planeRect(rect.x >> description.GetPlaneShiftW(p),
                                 rect.y >> description.GetPlaneShiftH(p), target.cols, target.rows);
        // cv::Mat rejects a rectangle reaching outside it, hence the intersection with the source
        // plane.
        source(planeRect & cv::Rect(0, 0, source.cols, source.rows)).copyTo(target);
    });
    CopyPalette(*frame, *result);
    frame = result;
    CountProcessed();
    VLOG(30) << GetEffectId() << " done";
}

void Crop::UpdateFormatCodec(SP<Conf::IFormatCodecVideo>& codec)
{
    // Without both dimensions there is nothing to clip against.
    if (!codec || !codec->HasTag(Conf::IFormatCodecVideo::TAG_WIDTH) ||
        !codec->HasTag(Conf::IFormatCodecVideo::TAG_HEIGHT))
        return;
    const Conf::FrameInfo input = codec->GetFrameInfo();
    const cv::Rect rect = ClippedRect(GetCurrentSettings(), input.width, input.height);
    if (!rect.empty())
        codec->InitByPixelAspect(rect.width, rect.height, input.aspectNum, input.aspectDen);
}

}  // namespace Geometry
}  // namespace RuntimeFx
}  // namespace Zelbor
