#include "ColourFrame.h"
#include "ColourLoops.h"
#include "OperationOneInput.h"
#include "OperationTable.h"

#include <PictureParams/SettingsEffectSplitToning.h>

namespace Zelbor {
namespace RuntimeFx {
namespace Operations {
namespace {

using Proc::SettingsEffectSplitToning;

// Split toning: every pixel takes the colour between the shadow colour (ColorFirst, at black) and the
// highlight colour (ColorSecond, at white) that its luma selects; alpha is kept, and a grey frame
// takes the luma of that colour. The result is a new frame of the same size and pixel format: the
// frame handed in keeps its pixels, so that a caller can blend the toned picture with it.
class SplitToning : public OperationOneInput<SettingsEffectSplitToning>
{
public:
    SplitToning(EffectFactoryRef effects, FrameFactoryRef frames)
        : OperationOneInput(OPENCV_IMPL, SettingsEffectSplitToning(), effects, frames)
    {
    }

protected:
    void Run(SP<Proc::IDataVideo>& frame) override
    {
        const Proc::Color dark = GetCurrentSettings().ColorFirst;
        const Proc::Color light = GetCurrentSettings().ColorSecond;
        SP<Proc::IDataVideo> result = frame->Clone(Proc::IDataVideo::CopyData);
        ColourFrame colours(*result);
        const LumaTables toned([&](int luma, std::uint8_t& b, std::uint8_t& g, std::uint8_t& r) {
            const double t = luma / 255.0;
            b = ToByte(dark.b + (light.b - dark.b) * t);
            g = ToByte(dark.g + (light.g - dark.g) * t);
            r = ToByte(dark.r + (light.r - dark.r) * t);
        });
        toned.Apply(colours.Pixels());
        colours.Store();
        frame = result;
    }
};

const OperationDeclaration<SplitToning> SPLIT_TONING_OPERATION(Proc::SettingsEffectSplitToning::CLASS_ID);

}  // namespace

}  // namespace Operations
}  // namespace RuntimeFx
}  // namespace Zelbor
