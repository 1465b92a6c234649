/*
 * Small builders shared by the composite effects: they create the sub-effects that TiltShift and
 * Vignette hold as members, and prepare settings and luma planes for such chains.
 */
#include "Composite/SubEffects.h"

#include <MediaCore/Frames/FrameOps.h>
#include <MediaCore/Frames/IFactoryDataVideo.h>
#include <MediaCore/PixelFormats/PixFmtDescription.h>
#include <MediaCore/Settings/ImplNames.h>

namespace Zelbor {
namespace Proc {
namespace SubEffects {

SP<IOneInputEffectVideo> MakeOne(const IEffectFactory& factory, const std::string& classId)
{
    // No settings are applied here; the caller gives them through SetSettings, as TiltShift and
    // Vignette do before they first call Process.
    return factory.CreateOneInputEffect(classId, ImplNames::DEFAULT, SP<IRefCountable>());
}

SP<ITwoInputEffectVideo> MakeTwo(const IEffectFactory& factory, const std::string& classId)
{
    return factory.CreateTwoInputEffect(classId, ImplNames::DEFAULT, SP<IRefCountable>());
}

SettingsColorspaceConverter ConverterTo(const std::vector<int>& formats)
{
    // A list of one format, as TiltShift passes, forces the output into that format.
    SettingsColorspaceConverter settings(formats, true);
    settings.SetPadColor(0, 0, 0);
    return settings;
}

SettingsEffectColorBalance GammaBalance(int gamma)
{
    SettingsEffectColorBalance settings;
    settings.Gamma = gamma;
    settings.GammaWeight = 100;
    return settings;
}

SP<IDataVideo> LumaCopy(const IFactoryDataVideo& frames, const IDataVideo& frame)
{
    SP<IDataVideo> luma = frames.CreateDataVideo(PIX_FMT_GRAY8, frame.GetFrameInfo());
    // Plane 0 must hold one byte per pixel, as in grey or 8-bit planar YUV frames, to match the
    // rows of the grey frame.
    CopyPlane(frame.GetPlane(0), luma->GetPlane(0));
    return luma;
}

}  // namespace SubEffects
}  // namespace Proc
}  // namespace Zelbor
