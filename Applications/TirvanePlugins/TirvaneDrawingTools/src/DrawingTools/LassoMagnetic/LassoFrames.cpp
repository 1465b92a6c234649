/*
 * Turns the drawer's current frame into the two pictures the lasso needs, by running one effect at
 * a time over a shared frame pointer. Prepare() takes the alpha from the untouched frame first and
 * converts the image to planar colour after that.
 */
#include "DrawingTools/LassoMagnetic/LassoFrames.h"

#include <EditCore/Drawer/IDovizIdedDrawer.h>
#include <EditCore/Effects/AlphaExtractorSettings.h>
#include <EditCore/Effects/ColorspaceConverterSettings.h>
#include <EditCore/Packages/SettingsCore.h>

#include <MediaCore/Frames/FrameInfo.h>
#include <MediaCore/Frames/IDataVideo.h>
#include <MediaCore/PixelFormats/PixFmtDescription.h>
#include <MediaCore/Settings/SettingsColorspaceConverter.h>

#include <cstdint>
#include <utility>
#include <vector>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneDrawingTools {
namespace {

// Runs one effect over the frame through the document's drawer; the frame becomes the result.
void ApplyEffect(const SP<DovizIded::IDovizIdedDrawer>& drawer, SP<Proc::IDataVideo>& frame,
                 SP<DovizIded::IEffectSettings> settings)
{
    DovizIded::SettingsCore core;
    core.GetEffectsSettings().GetEffects().push_back(std::move(settings));
    std::vector<SP<Proc::IDataVideo>> frames{frame};
    drawer->ProcessFrames(frames, core, false);
    // The drawer puts its result in the vector, so the caller's pointer has to be set from there.
    frame = frames.front();
}

// Only a sample of exactly 0 counts as transparent; a value of 1 does not. Without frame info the
// size is 0 and the answer is false.
bool HasTransparentPixel(const Proc::IDataVideo& alpha)
{
    const Proc::ConstPlane plane = alpha.GetPlane(0);
    const Conf::FrameInfo* info = alpha.GetFrameInfo();
    const int width = info ? info->width : 0;
    const int height = info ? info->height : 0;
    for (int y = 0; y < height && width > 0; ++y) {
        const std::uint8_t* row = plane.GetOffsetPtr(0, std::uint32_t(y));
        for (int x = 0; x < width; ++x)
            if (row[x] == 0)
                return true;
    }
    return false;
}

}  // namespace

void LassoFrames::Prepare(const SP<DovizIded::IDovizIdedDrawer>& drawer, SP<Proc::IDataVideo>& image,
                          SP<Proc::IDataVideo>& alpha)
{
    // Cleared first, so that the early returns leave no picture of an earlier call behind.
    image.reset();
    alpha.reset();
    if (!drawer)
        return;
    image = drawer->GetCurrentFrame();
    if (!image)
        return;
    // Both pointers share the frame for now; ApplyEffect() then sets only alpha to a new result.
    // This must come before the conversion below, because the planar colour format has no alpha
    // plane.
    alpha = image;
    ApplyEffect(drawer, alpha, SP<DovizIded::IEffectSettings>(new DovizIded::AlphaExtractorSettings()));
    if (alpha && !HasTransparentPixel(*alpha))
        alpha.reset();
    Proc::SettingsColorspaceConverter converter({Proc::PIX_FMT_GBRP}, true);
    converter.FullRange = false;
    converter.Dither = false;
    converter.SetPadColor(0, 0, 0);
    ApplyEffect(drawer, image,
                SP<DovizIded::IEffectSettings>(new DovizIded::ColorspaceConverterSettings(converter)));
}

}  // namespace TirvaneDrawingTools
}  // namespace Tirvane
}  // namespace Zelbor
