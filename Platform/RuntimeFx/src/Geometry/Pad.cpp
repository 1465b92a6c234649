#include "Pad.h"
#include "Geometry/GeometryLimits.h"

#include "MatFrames.h"

#include <MediaCore/Codecs/IFormatCodecVideo.h>

#include <BaseRuntime/Exceptions/AddStack.h>
#include <BaseRuntime/Exceptions/EffectException.h>

#include <glog/logging.h>

#include <cstdint>
#include <cstring>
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

// cv::copyMakeBorder of source into target with the given margins (target has the padded size), the rows
// of large frames split between threads: first the rows beside the picture, each stripe of them padded
// on the left and right; then the rows above and below it, each the fill or a copy of the padded row the
// border type names.
void PadRows(const cv::Mat& source, cv::Mat& target, int top, int left, int right, int border,
             const cv::Scalar& fill)
{
    ForStripes(cv::Range(0, source.rows), target.cols, [&](const cv::Range& rows) {
        cv::Mat out = target.rowRange(top + rows.start, top + rows.end);
        cv::copyMakeBorder(source.rowRange(rows.start, rows.end), out, 0, 0, left, right,
                           border | cv::BORDER_ISOLATED, fill);
    });
    const std::size_t rowBytes = target.elemSize() * static_cast<std::size_t>(target.cols);
    ForStripes(cv::Range(0, target.rows), target.cols, [&](const cv::Range& rows) {
        for (int y = rows.start; y < rows.end; ++y) {
            const int from = y - top;
            if (from >= 0 && from < source.rows)
                continue;
            if (border == cv::BORDER_CONSTANT)
                target.row(y).setTo(fill);
            else
                std::memcpy(target.ptr(y), target.ptr(top + cv::borderInterpolate(from, source.rows, border)),
                            rowBytes);
        }
    });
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
        PadRows(source, target, top, left, right, border, fill[p < 4 ? p : 0]);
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
