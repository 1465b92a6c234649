#include "AlphaInserter.h"

#include "AlphaReader.h"
#include "MatFrames.h"

#include <BaseRuntime/Exceptions/AddStack.h>
#include <BaseRuntime/Exceptions/EffectException.h>

#include <glog/logging.h>

namespace Zelbor {
namespace RuntimeFx {
namespace Geometry {

void AlphaInserter::Process(SP<Proc::IDataVideo>& frame, const SP<const Proc::IDataVideo>& second)
{
    VLOG(30) << GetEffectId() << " starts";
    const Proc::PixFmtDescription& description = CheckFrame(frame.get(), GetEffectId());
    const Proc::ConstPlane grey = GreyPlane(second.get(), GetEffectId());
    const Conf::FrameInfo& info = *frame->GetFrameInfo();
    const Conf::FrameInfo& greyInfo = *second->GetFrameInfo();
    if (greyInfo.width != info.width || greyInfo.height != info.height) {
        BOOST_THROW_EXCEPTION(AddStack(
            Proc::EffectException(GetEffectId() + ": the alpha frame is " + std::to_string(greyInfo.width) +
                                  "x" + std::to_string(greyInfo.height) + ", the frame " +
                                  std::to_string(info.width) + "x" + std::to_string(info.height))));
    }
    if ((description.flags & Proc::PixFmtDescription::FLAG_PALETTE) != 0)
        BOOST_THROW_EXCEPTION(
            AddStack(Proc::EffectException(GetEffectId() + ": palette frames take no alpha")));

    const cv::Mat alpha = PlaneMat(grey, 1);
    const int alphaByte = PackedAlphaByte(description.format);
    const int alphaPlane = AlphaPlane(description);
    if (alphaByte >= 0) {
        cv::Mat pixels = PlaneMat(*frame, 0);
        const int fromTo[] = {0, alphaByte};
        cv::mixChannels(&alpha, 1, &pixels, 1, fromTo, 1);
    } else if (alphaPlane >= 0) {
        cv::Mat target = PlaneMat(*frame, alphaPlane);
        const void* data = target.data;
        alpha.copyTo(target);
        CheckWroteInPlace(target, data);
    } else {
        frame->SetExtraPlane(0, grey);
    }
    CountProcessed();
    VLOG(30) << GetEffectId() << " done";
}

}  // namespace Geometry
}  // namespace RuntimeFx
}  // namespace Zelbor
