/*
 * Copies a frame's alpha into a new GRAY8 frame and hands that back through the same reference.
 * The alpha comes from a byte of the packed pixel or from a plane of its own. Extra alpha planes
 * are not consulted, so a frame with only those counts as having none.
 */
#include "AlphaExtractor.h"

#include "AlphaReader.h"
#include "MatFrames.h"

#include <MediaCore/Codecs/IFormatCodecVideo.h>

#include <glog/logging.h>

namespace Zelbor {
namespace RuntimeFx {
namespace Geometry {

void AlphaExtractor::Process(SP<Proc::IDataVideo>& frame)
{
    VLOG(30) << GetEffectId() << " starts";
    const Proc::PixFmtDescription& description = CheckFrame(frame.get(), GetEffectId());
    const int alphaByte = PackedAlphaByte(description.format);
    const int alphaPlane = AlphaPlane(description);
    if (alphaByte < 0 && alphaPlane < 0) {
        VLOG(30) << GetEffectId() << " finds no alpha";
        frame.reset();
        CountProcessed();
        return;
    }

    SP<Proc::IDataVideo> result =
        CreateFrameLike(*GetFrameFactory(), *frame, Proc::PIX_FMT_GRAY8, *frame->GetFrameInfo());
    cv::Mat target = PlaneMat(*result, 0);
    // OpenCV reallocates a destination of the wrong size or type, which would leave the result
    // frame unwritten; the pointer is kept for the check after the copy.
    const void* data = target.data;
    if (alphaByte >= 0) {
        const cv::Mat pixels = ConstPlaneMat(*frame, 0);
        const int fromTo[] = {alphaByte, 0};
        cv::mixChannels(&pixels, 1, &target, 1, fromTo, 1);
    } else {
        ConstPlaneMat(*frame, alphaPlane).copyTo(target);
    }
    CheckWroteInPlace(target, data);
    frame = result;
    CountProcessed();
    VLOG(30) << GetEffectId() << " done";
}

void AlphaExtractor::UpdateFormatCodec(SP<Conf::IFormatCodecVideo>& codec)
{
    if (codec)
        codec->SetPixelFormat(Proc::PIX_FMT_GRAY8);
}

}  // namespace Geometry
}  // namespace RuntimeFx
}  // namespace Zelbor
