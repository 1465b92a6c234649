#pragma once

#include <TirvaneAdjust/TirvaneAdjustExport.h>

#include <EditCore/Packages/EffectsSettings.h>

#include <MediaCore/Frames/IDataVideo.h>

#include <array>
#include <string>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneAdjust {

// The automatic adjustment of the adjust panel: the neural adjuster estimates six values for a picture
// and they become one adjust package holding only their four effect records.
class TIRVANEADJUST_EXPORT NeuralAutoAdjustment
{
public:
    // Brightness, contrast, vibrance, exposure, shadows, highlights.
    using Values = std::array<int, 6>;

    // Runs the neural adjuster (models in modelFolder) on the frame and answers its six values. The
    // frame is not written into. Failures of the runtime and the models are Zelbor::Exception; settings
    // of another class than the adjuster's throw std::bad_cast.
    static Values Estimate(const SP<Proc::IDataVideo>& frame, const std::string& modelFolder);

    // The adjust package of the values, each clamped to the slider range -100..100: one mask-blender
    // package (both switches on) with the vibrance, luma-balance, automatic colour-balance and
    // colour-balance records, zeros included.
    static DovizIded::EffectsSettings Package(const Values& values);
};

}  // namespace TirvaneAdjust
}  // namespace Tirvane
}  // namespace Zelbor
