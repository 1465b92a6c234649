/*
 * Builds the settings of the segmentation effect and wraps them in an effects package named for
 * background removal.
 */
#include <TirvaneUtil/Utils/AutoSegmentation.h>

#include <EditCore/Effects/SegmentationSettings.h>

#include <PathHelper/ResourcePaths.h>

namespace Zelbor {
namespace Tirvane {

Proc::SettingsEffectSegmentation AutoSegmentation::Settings()
{
    // Object 255, background 0 and no clean-up are the settings' defaults.
    Proc::SettingsEffectSegmentation settings;
    settings.Mode = 0;
    // Only the path is filled in here; nothing checks that the folder exists or holds anything.
    settings.Parameter = RudidUtil::GetDownloadableResourcesPath(RudidUtil::Libraries);
    return settings;
}

DovizIded::EffectsSettings AutoSegmentation::Package()
{
    DovizIded::EffectsSettings package;
    package.GetPackage().SetName(
        DovizIded::IDovizIdedDrawer::VAL_EFFECT_SETTINGS_PACKAGE_NAME_REMOVE_BACKGROUND);
    package.GetEffects().push_back(
        SP<DovizIded::SegmentationSettings>(new DovizIded::SegmentationSettings(Settings())));
    // Two calls never share a settings object, since each makes its own.
    return package;
}

}  // namespace Tirvane
}  // namespace Zelbor
