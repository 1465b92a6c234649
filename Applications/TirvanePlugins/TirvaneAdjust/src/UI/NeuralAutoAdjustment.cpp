/*
 * Gets six adjustment values for a frame from a deep adjuster effect and turns such values into an
 * effects package under the adjust package name. Estimate returns the values as a plain array and
 * Package reads them back by position, so both must agree on the order: brightness, contrast,
 * vibrance, exposure, shadows, highlights.
 */
#include <TirvaneAdjust/UI/NeuralAutoAdjustment.h>

#include <TirvaneAdjust/UI/AdjustEffectBinding.h>

#include <EditCore/Drawer/DrawerConstants.h>
#include <EditCore/Effects/BalanceLumaSettings.h>
#include <EditCore/Effects/ColorBalanceAutoSettings.h>
#include <EditCore/Effects/ColorBalanceSettings.h>
#include <EditCore/Effects/EffectsPackageWithBrushSettings.h>
#include <EditCore/Effects/SettingsEffectMaskBlender.h>
#include <EditCore/Effects/VibranceSettings.h>

#include <PictureParams/SettingsEffectDeepAdjuster.h>

#include <MediaCore/Effects/IEffectFactory.h>
#include <MediaCore/Effects/IOneInputEffectVideo.h>
#include <MediaCore/Settings/ImplNames.h>
#include <MediaRuntime/Runtime/CoreManager.h>

#include <algorithm>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneAdjust {

namespace {

constexpr int AUTO_ADJUST_LIMIT = 100;

}  // namespace

NeuralAutoAdjustment::Values NeuralAutoAdjustment::Estimate(const SP<Proc::IDataVideo>& frame,
                                                            const std::string& modelFolder)
{
    const SP<Proc::IOneInputEffectVideo> adjuster =
        Core::CoreManager::Instance().GetEffectFactory()->CreateOneInputEffect(
            Proc::SettingsEffectDeepAdjuster::CLASS_ID, Proc::ImplNames::DEFAULT, nullptr);
    adjuster->SetSettings(Proc::SettingsEffectDeepAdjuster(modelFolder));
    SP<Proc::IDataVideo> processed = frame;
    // The document's frames are shared: an effect that may write into its input works on a copy.
    if (processed && !(adjuster->GetCapabilities(processed->GetPixelFormat()) &
                       Proc::IOneInputEffectVideo::CAPABILITY_KEEPS_INPUT))
        processed = processed->Clone(Proc::IDataVideo::CopyData);
    // The processed picture is not used; the run matters because the estimates are read back from
    // the effect's own settings afterwards. A null frame skips the copy above and arrives here as
    // null.
    adjuster->Process(processed);
    // The cast is to a reference, so settings of another type throw std::bad_cast instead of
    // yielding values.
    const auto& estimated =
        dynamic_cast<const Proc::SettingsEffectDeepAdjuster&>(adjuster->GetSettingsBase());
    // Package addresses these by index, so reordering them here would silently send a value to the
    // wrong slider.
    return {estimated.Brightness, estimated.Contrast, estimated.Vibrance,
            estimated.Exposure,   estimated.Shadows,  estimated.Highlights};
}

DovizIded::EffectsSettings NeuralAutoAdjustment::Package(const Values& values)
{
    using namespace DovizIded;
    using CB = ColorBalanceSettings::SettingsType;
    using Auto = ColorBalanceAutoSettings::SettingsType;
    using Luma = BalanceLumaSettings::SettingsType;
    using Vibrance = VibranceSettings::SettingsType;
    // Holds each value within -100 to 100: an estimate of 130 becomes 100, and -250 becomes -100.
    const auto clamped = [&values](int index) {
        return std::clamp(values[static_cast<size_t>(index)], -AUTO_ADJUST_LIMIT, AUTO_ADJUST_LIMIT);
    };

    SettingsEffectMaskBlender blender;
    blender.UseSelection = true;
    blender.WholeImageWithoutSelection = true;
    const IEffectSettings::Ptr package(new EffectsPackageWithBrushSettings(blender));
    // The indexes follow the order Estimate returns, not the order of these calls: 2 is vibrance,
    // 4 shadows, 5 highlights, 3 exposure, 0 brightness, 1 contrast.
    Setter<VibranceSettings, int> (&Vibrance::SetStrength)(package, clamped(2));
    Setter<BalanceLumaSettings, int> (&Luma::SetShadows)(package, clamped(4));
    Setter<BalanceLumaSettings, int> (&Luma::SetHighlights)(package, clamped(5));
    Setter<ColorBalanceAutoSettings, int> (&Auto::SetExposure)(package, clamped(3));
    Setter<ColorBalanceSettings, int> (&CB::SetBrightness)(package, clamped(0));
    Setter<ColorBalanceSettings, int> (&CB::SetContrast)(package, clamped(1));

    EffectsSettings settings;
    settings.GetPackage().SetName(DrawerConstants::VAL_EFFECT_SETTINGS_PACKAGE_NAME_ADJUST);
    settings.GetEffects().push_back(package);
    return settings;
}

}  // namespace TirvaneAdjust
}  // namespace Tirvane
}  // namespace Zelbor
