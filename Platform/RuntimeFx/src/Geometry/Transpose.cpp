/*
 * Turns frames by quarter turns without changing the angle's meaning between calls: Process and
 * UpdateFormatCodec both reduce it through QuarterTurns. No turn leaves the frame alone, a half
 * turn flips its planes, and an odd turn writes a new frame that replaces the caller's pointer at
 * the end.
 */
#include "Transpose.h"

#include "MatFrames.h"

#include <MediaCore/Codecs/IFormatCodecVideo.h>

#include <glog/logging.h>
#include <opencv2/imgproc.hpp>

namespace Zelbor {
namespace RuntimeFx {
namespace Geometry {
namespace {

constexpr int DEGREES_PER_TURN = 90;

}  // namespace

// 90 and 1 both give 1, 270 gives 3, 360 gives 0, and 5 counts as five quarter turns and gives 1.
int Transpose::QuarterTurns(int angle)
{
    if (angle != 0 && angle % DEGREES_PER_TURN == 0)
        angle /= DEGREES_PER_TURN;
    // The remainder keeps the sign in C++, so -90 becomes -1 here; adding 4 before the second
    // remainder makes it 3.
    return ((angle % 4) + 4) % 4;
}

void Transpose::Process(SP<Proc::IDataVideo>& frame)
{
    VLOG(30) << GetEffectId() << " starts";
    const int turns = QuarterTurns(GetCurrentSettings().Angle);
    if (turns == 0) {
        VLOG(30) << GetEffectId() << " is empty";
        return;
    }
    const Proc::PixFmtDescription& description = CheckFrame(frame.get(), GetEffectId());

    if (turns == 2) {
        // Flip code -1 mirrors both axes, which equals a half turn and keeps every plane's size.
        ChangePlanes(*frame, description, [](cv::Mat& plane) { cv::flip(plane, plane, -1); });
        CountProcessed();
        VLOG(30) << GetEffectId() << " done";
        return;
    }

    const Conf::FrameInfo& input = *frame->GetFrameInfo();
    Conf::FrameInfo output = input;
    output.width = input.height;
    output.height = input.width;
    output.aspectNum = input.aspectDen;
    output.aspectDen = input.aspectNum;
    SP<Proc::IDataVideo> result = CreateFrameLike(*GetFrameFactory(), *frame, description.format, output);
    const int code = turns == 1 ? cv::ROTATE_90_CLOCKWISE : cv::ROTATE_90_COUNTERCLOCKWISE;
    WritePlanes(*frame, *result, description, [&](const cv::Mat& source, cv::Mat& target, int) {
        // A 1920x1080 frame in 4:2:0 has 960x540 chroma, which turns into the 540x960 the target
        // expects. In 4:2:2 the 960x1080 chroma turns into 1080x960, but the target needs
        // 540x1920.
        if (target.rows == source.cols && target.cols == source.rows) {
            cv::rotate(source, target, code);
        } else {
            // Chroma subsampled unevenly (4:2:2, 4:1:1, 4:4:0): the turned plane is resampled to the
            // chroma size of the turned frame.
            cv::Mat turned;
            cv::rotate(source, turned, code);
            cv::resize(turned, target, target.size(), 0.0, 0.0, cv::INTER_LINEAR);
        }
    });
    CopyPalette(*frame, *result);
    frame = result;
    CountProcessed();
    VLOG(30) << GetEffectId() << " done";
}

void Transpose::UpdateFormatCodec(SP<Conf::IFormatCodecVideo>& codec)
{
    if (!codec || QuarterTurns(GetCurrentSettings().Angle) % 2 == 0 ||
        !codec->HasTag(Conf::IFormatCodecVideo::TAG_WIDTH) ||
        !codec->HasTag(Conf::IFormatCodecVideo::TAG_HEIGHT))
        return;
    const Conf::FrameInfo input = codec->GetFrameInfo();
    codec->InitByPixelAspect(input.height, input.width, input.aspectDen, input.aspectNum);
}

}  // namespace Geometry
}  // namespace RuntimeFx
}  // namespace Zelbor
