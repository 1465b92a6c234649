/*
 * Turns each plane of a frame about the frame's centre with one affine warp. MakeTurn works out
 * the rotation, the enlargement and the output size; Process builds a matrix for full-frame pixels
 * from them and rewrites it for each plane's subsampling. The input frame is only read, and the
 * caller's pointer moves to the result once all planes are written. UpdateFormatCodec takes its
 * size from the same MakeTurn, so the announced size and the produced frames agree.
 */
#include "Rotate.h"
#include "Geometry/GeometryLimits.h"

#include "Interpolation.h"
#include "MatFrames.h"

#include <MediaCore/Codecs/IFormatCodecVideo.h>

#include <BaseRuntime/Exceptions/AddStack.h>
#include <BaseRuntime/Exceptions/EffectException.h>

#include <glog/logging.h>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace Zelbor {
namespace RuntimeFx {
namespace Geometry {
namespace {

constexpr double PI = 3.14159265358979323846;
// Sizes are rounded up unless they lie this close below a whole pixel.
constexpr double SIZE_TOLERANCE = 1e-6;

struct Turn
{
    double cosine = 1.0;
    double sine = 0.0;
    double scale = 1.0;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

// The turn of a frame of the given size: the rotation, the enlargement and the output size.
Turn MakeTurn(const Proc::SettingsEffectRotate& settings, std::uint32_t width, std::uint32_t height)
{
    Turn turn;
    const double radians = settings.Angle * PI / 180.0;
    turn.cosine = std::cos(radians);
    turn.sine = std::sin(radians);
    const double c = std::abs(turn.cosine);
    const double s = std::abs(turn.sine);
    const double w = width;
    const double h = height;
    if (settings.AutoCrop) {
        // The frame turned back must fit inside the enlarged picture.
        turn.scale = c + s * std::max(w / h, h / w);
        turn.width = width;
        turn.height = height;
    } else {
        // At 90 degrees the cosine comes out near 6e-17 instead of 0, so the sum can land a hair
        // above 1080. Without the tolerance, ceil would then add a column and give 1081.
        const double outWidth = std::ceil(w * c + h * s - SIZE_TOLERANCE);
        const double outHeight = std::ceil(w * s + h * c - SIZE_TOLERANCE);
        // The negated test also rejects NaN, which would pass a plain "greater than" check and
        // reach the integer casts below.
        if (!(outWidth <= static_cast<double>(LARGEST_SIDE) &&
              outHeight <= static_cast<double>(LARGEST_SIDE)))
            BOOST_THROW_EXCEPTION(AddStack(Proc::EffectException("The turned frame is too large")));
        turn.width = static_cast<std::uint32_t>(std::max(1.0, outWidth));
        turn.height = static_cast<std::uint32_t>(std::max(1.0, outHeight));
    }
    return turn;
}

// Maps pixel centres of a plane subsampled by 2^shift to pixel centres of the full frame.
cv::Matx33d PlaneToFrame(int shiftW, int shiftH)
{
    const double sx = 1 << shiftW;
    const double sy = 1 << shiftH;
    // With a shift of 1, plane pixel 0 covers frame pixels 0 and 1, so its centre lies at 0.5;
    // plane pixel 1 lies at 2.5.
    return cv::Matx33d(sx, 0, 0.5 * sx - 0.5, 0, sy, 0.5 * sy - 0.5, 0, 0, 1);
}

}  // namespace

void Rotate::Process(SP<Proc::IDataVideo>& frame)
{
    VLOG(30) << GetEffectId() << " starts";
    const Proc::SettingsEffectRotate& settings = GetCurrentSettings();
    if (settings.IsEmpty()) {
        VLOG(30) << GetEffectId() << " is empty";
        return;
    }
    if (!std::isfinite(settings.Angle))
        BOOST_THROW_EXCEPTION(AddStack(Proc::EffectException(GetEffectId() + ": the angle is not a number")));
    const Proc::PixFmtDescription& description = CheckFrame(frame.get(), GetEffectId());
    const Conf::FrameInfo& input = *frame->GetFrameInfo();
    const Turn turn = MakeTurn(settings, input.width, input.height);
    Conf::FrameInfo output = input;
    output.width = turn.width;
    output.height = turn.height;

    // Frame pixel centres: output = centre out + scale * R * (input - centre in); R turns clockwise
    // on screen (y grows downwards).
    const double cxIn = (input.width - 1) / 2.0;
    const double cyIn = (input.height - 1) / 2.0;
    const double cxOut = (output.width - 1) / 2.0;
    const double cyOut = (output.height - 1) / 2.0;
    const double a = turn.scale * turn.cosine;
    const double b = turn.scale * turn.sine;
    // The last column makes the input centre land on the output centre. A 4x2 frame turned by 90
    // degrees gives x' = 1 - y and y' = x, so the top left pixel (0, 0) goes to (1, 0), the top
    // right of the 2x4 result.
    const cv::Matx33d frameTurn(a, -b, cxOut - a * cxIn + b * cyIn, b, a, cyOut - b * cxIn - a * cyIn, 0, 0,
                                1);

    SP<Proc::IDataVideo> result = CreateFrameLike(*GetFrameFactory(), *frame, description.format, output);
    CopyPalette(*frame, *result);
    // Palette planes hold indexes, and a blend of two indexes would pick an unrelated colour, so
    // the chosen method is ignored for them.
    const bool palette = (description.flags & Proc::PixFmtDescription::FLAG_PALETTE) != 0;
    const int interpolation =
        palette ? static_cast<int>(cv::INTER_NEAREST) : WarpInterpolation(settings.Method);
    const int border = settings.Border == Proc::SettingsEffectRotate::BORDER_REPLICATE ? cv::BORDER_REPLICATE
                                                                                       : cv::BORDER_CONSTANT;
    const std::array<cv::Scalar, 4> fill = ColorPlaneValues(*frame, settings.FillColor);
    WritePlanes(*frame, *result, description, [&](const cv::Mat& source, cv::Mat& target, int p) {
        const cv::Matx33d toFrame =
            PlaneToFrame(description.GetPlaneShiftW(p), description.GetPlaneShiftH(p));
        // Read from right to left: plane to frame, the turn, then frame back to plane. This keeps
        // subsampled chroma aligned with luma.
        const cv::Matx33d planeTurn = toFrame.inv() * frameTurn * toFrame;
        const cv::Mat matrix = cv::Mat(planeTurn).rowRange(0, 2);
        cv::warpAffine(source, target, matrix, target.size(), interpolation, border, fill[p]);
    });
    frame = result;
    CountProcessed();
    VLOG(30) << GetEffectId() << " done";
}

void Rotate::UpdateFormatCodec(SP<Conf::IFormatCodecVideo>& codec)
{
    const Proc::SettingsEffectRotate& settings = GetCurrentSettings();
    if (!codec || settings.IsEmpty() || settings.AutoCrop || !std::isfinite(settings.Angle) ||
        !codec->HasTag(Conf::IFormatCodecVideo::TAG_WIDTH) ||
        !codec->HasTag(Conf::IFormatCodecVideo::TAG_HEIGHT))
        return;
    const Conf::FrameInfo input = codec->GetFrameInfo();
    // MakeTurn raises each side to at least 1, so an unset 0x0 size would otherwise be announced
    // as 1x1.
    if (input.width == 0 || input.height == 0)
        return;
    const Turn turn = MakeTurn(settings, input.width, input.height);
    codec->InitByPixelAspect(turn.width, turn.height, input.aspectNum, input.aspectDen);
}

}  // namespace Geometry
}  // namespace RuntimeFx
}  // namespace Zelbor
