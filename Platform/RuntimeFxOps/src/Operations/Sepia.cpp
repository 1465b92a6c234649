#include "ColourFrame.h"
#include "ColourLoops.h"
#include "OperationOneInput.h"
#include "OperationTable.h"

#include <PictureParams/SettingsEffectSepia.h>

#include <algorithm>

namespace Zelbor {
namespace RuntimeFx {
namespace Operations {
namespace {

using Proc::SettingsEffectSepia;

// Sepia tone in place, after the classic threshold rule: with T the threshold as a share of the range
// (values above 1 read as percent) and I the luma, red is I + 255 - T (white above T), green
// I + 255 - 7T/6 (white above 7T/6), blue I - T/6 (black below T/6), and green and blue are at least
// T/7. Alpha is kept; a grey frame takes the luma of the toned colour.
class Sepia : public OperationOneInput<SettingsEffectSepia>
{
public:
    Sepia(EffectFactoryRef effects, FrameFactoryRef frames)
        : OperationOneInput(OPENCV_IMPL, SettingsEffectSepia(), effects, frames)
    {
    }

protected:
    void Run(SP<Proc::IDataVideo>& frame) override
    {
        double share = GetCurrentSettings().Threshold;
        if (share > 1.0)
            share /= 100.0;
        const double t = std::clamp(share, 0.0, 1.0) * 255.0;
        ColourFrame colours(*frame);
        const LumaTables toned([t](int luma, std::uint8_t& b, std::uint8_t& g, std::uint8_t& r) {
            const double intensity = luma;
            const double red = intensity > t ? 255.0 : intensity + 255.0 - t;
            const double green = intensity > 7.0 * t / 6.0 ? 255.0 : intensity + 255.0 - 7.0 * t / 6.0;
            const double blue = intensity < t / 6.0 ? 0.0 : intensity - t / 6.0;
            r = ToByte(red);
            g = ToByte(std::max(green, t / 7.0));
            b = ToByte(std::max(blue, t / 7.0));
        });
        toned.Apply(colours.Pixels());
        colours.Store();
    }
};

const OperationDeclaration<Sepia> SEPIA_OPERATION(Proc::SettingsEffectSepia::CLASS_ID);

}  // namespace

}  // namespace Operations
}  // namespace RuntimeFx
}  // namespace Zelbor
