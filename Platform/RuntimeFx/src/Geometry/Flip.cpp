#include "Flip.h"

#include "MatFrames.h"

#include <glog/logging.h>

namespace Zelbor {
namespace RuntimeFx {
namespace Geometry {

void Flip::Process(SP<Proc::IDataVideo>& frame)
{
    VLOG(30) << GetEffectId() << " starts";
    const Proc::SettingsEffectFlip& settings = GetCurrentSettings();
    if (settings.IsEmpty()) {
        VLOG(30) << GetEffectId() << " is empty";
        return;
    }
    const Proc::PixFmtDescription& description = CheckFrame(frame.get(), GetEffectId());
    // OpenCV's codes: 1 around the vertical axis, 0 around the horizontal one, -1 both.
    const int code = settings.Horizontal && settings.Vertical ? -1 : (settings.Horizontal ? 1 : 0);
    ChangePlanes(*frame, description, [code](cv::Mat& plane) { cv::flip(plane, plane, code); });
    CountProcessed();
    VLOG(30) << GetEffectId() << " done";
}

}  // namespace Geometry
}  // namespace RuntimeFx
}  // namespace Zelbor
