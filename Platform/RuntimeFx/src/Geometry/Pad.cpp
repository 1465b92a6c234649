#include "Pad.h"
#include "Geometry/GeometryLimits.h"

#include "MatFrames.h"

#include <MediaCore/Codecs/IFormatCodecVideo.h>

#include <BaseRuntime/Exceptions/AddStack.h>
#include <BaseRuntime/Exceptions/EffectException.h>

#include <glog/logging.h>

#include <cstdint>
#include <limits>

namespace Zelbor {
namespace RuntimeFx {
namespace Geometry {
namespace {

// Sides up to this size; the frame's rows must stay addressable by OpenCV.

// The padded size; false when it is too large.
bool PaddedSize(const Proc::CropInfo& margins, std::uint32_t width, std::uint32_t height,
                std::uint32_t& outWidth, std::uint32_t& outHeight)
{
    const std::uint64_t w = std::uint64_t{width} + margins.left + margins.right;
    const std::uint64_t h = std::uint64_t{height} + margins.top + margins.bottom;
    if (w > static_cast<std::uint64_t>(LARGEST_SIDE) || h > static_cast<std::uint64_t>(LARGEST_SIDE))
        return false;
    outWidth = static_cast<std::uint32_t>(w);
    outHeight = static_cast<std::uint32_t>(h);
    return true;
}

int BorderType(Proc::SettingsEffectPad::Mode mode)
{
    switch (mode) {
        case Proc::SettingsEffectPad::PAD_TILE:
            return cv::BORDER_WRAP;
        case Proc::SettingsEffectPad::PAD_MIRROR:
            return cv::BORDER_REFLECT;
        default:
            return cv::BORDER_CONSTANT;
    }
}

}  // namespace

void Pad::Process(SP<Proc::IDataVideo>& frame)
{
    VLOG(30) << GetEffectId() << " starts";
    const Proc::SettingsEffectPad& settings = GetCurrentSettings();
    if (settings.IsEmpty()) {
        VLOG(30) << GetEffectId() << " is empty";
        return;
    }
    const Proc::PixFmtDescription& description = CheckFrame(frame.get(), GetEffectId());
    const Conf::FrameInfo& input = *frame->GetFrameInfo();
    Conf::FrameInfo output = input;
    if (!PaddedSize(settings.Crop, input.width, input.height, output.width, output.height))
        BOOST_THROW_EXCEPTION(
            AddStack(Proc::EffectException(GetEffectId() + ": the padded frame is too large")));

    SP<Proc::IDataVideo> result = CreateFrameLike(*GetFrameFactory(), *frame, description.format, output);
    CopyPalette(*frame, *result);
    const int border = BorderType(settings.PadMode);
    const std::array<cv::Scalar, 4> fill = ColorPlaneValues(*frame, settings.PadColor);
    WritePlanes(*frame, *result, description, [&](const cv::Mat& source, cv::Mat& target, int p) {
        const int left = static_cast<int>(settings.Crop.left >> description.GetPlaneShiftW(p));
        const int top = static_cast<int>(settings.Crop.top >> description.GetPlaneShiftH(p));
        const int right = target.cols - source.cols - left;
        const int bottom = target.rows - source.rows - top;
        cv::copyMakeBorder(source, target, top, bottom, left, right, border, fill[p < 4 ? p : 0]);
    });
    frame = result;
    CountProcessed();
    VLOG(30) << GetEffectId() << " done";
}

void Pad::UpdateFormatCodec(SP<Conf::IFormatCodecVideo>& codec)
{
    if (!codec || !codec->HasTag(Conf::IFormatCodecVideo::TAG_WIDTH) ||
        !codec->HasTag(Conf::IFormatCodecVideo::TAG_HEIGHT))
        return;
    const Conf::FrameInfo input = codec->GetFrameInfo();
    Conf::FrameInfo output = input;
    if (PaddedSize(GetCurrentSettings().Crop, input.width, input.height, output.width, output.height))
        codec->InitByPixelAspect(output.width, output.height, input.aspectNum, input.aspectDen);
}

}  // namespace Geometry
}  // namespace RuntimeFx
}  // namespace Zelbor
