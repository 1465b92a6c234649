#include "ColourFrame.h"
#include "ColourLoops.h"
#include "OperationOneInput.h"
#include "OperationTable.h"

#include <PictureParams/SettingsEffectGrayscale.h>

#include <algorithm>

namespace Zelbor {
namespace RuntimeFx {
namespace Operations {
namespace {

using Proc::SettingsEffectGrayscale;

// Grey conversion: every pixel takes the grey of its colour by the settings' method (mean of the
// channels, BT.601 luma, or the mean of the largest and smallest channel); alpha is kept. The result
// is a new frame of the same size and pixel format: the frame handed in keeps its colours, which
// callers that convert a shared frame still read afterwards.
class Grayscale : public OperationOneInput<SettingsEffectGrayscale>
{
public:
    Grayscale(EffectFactoryRef effects, FrameFactoryRef frames)
        : OperationOneInput(OPENCV_IMPL, SettingsEffectGrayscale(SettingsEffectGrayscale::METHOD_LUMA),
                            effects, frames)
    {
    }

protected:
    void Run(SP<Proc::IDataVideo>& frame) override
    {
        const SettingsEffectGrayscale::MethodType method = GetCurrentSettings().Method;
        if (method != SettingsEffectGrayscale::METHOD_AVERAGE &&
            method != SettingsEffectGrayscale::METHOD_LUMA &&
            method != SettingsEffectGrayscale::METHOD_LIGHTNESS)
            ThrowEffectError(GetEffectId() + ": unknown method " + std::to_string(static_cast<int>(method)));
        SP<Proc::IDataVideo> result = frame->Clone(Proc::IDataVideo::CopyData);
        ColourFrame colours(*result);
        if (colours.Pixels().channels() > 1) {
            cv::Mat& pixels = colours.Pixels();
            if (method == SettingsEffectGrayscale::METHOD_AVERAGE) {
                ForEachColour(pixels, [](std::uint8_t& b, std::uint8_t& g, std::uint8_t& r) {
                    b = g = r = static_cast<std::uint8_t>((b + g + r + 1) / 3);
                });
            } else if (method == SettingsEffectGrayscale::METHOD_LIGHTNESS) {
                ForEachColour(pixels, [](std::uint8_t& b, std::uint8_t& g, std::uint8_t& r) {
                    b = g = r =
                        static_cast<std::uint8_t>((std::max({b, g, r}) + std::min({b, g, r}) + 1) / 2);
                });
            } else {
                ForEachColour(pixels, [](std::uint8_t& b, std::uint8_t& g, std::uint8_t& r) {
                    b = g = r = Luma(b, g, r);
                });
            }
            colours.Store();
        }
        frame = result;
    }
};

const OperationDeclaration<Grayscale> GRAYSCALE_OPERATION(Proc::SettingsEffectGrayscale::CLASS_ID);

}  // namespace

}  // namespace Operations
}  // namespace RuntimeFx
}  // namespace Zelbor
