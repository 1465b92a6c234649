/*
 * Tells whether the effect with a given class id belongs to a fixed set whose members may run on
 * separate bands of rows. An effect that reads neighbouring pixels must stay out, since each band
 * would lack the rows beyond its edges.
 */
#include "Render/PerPixelEffects.h"

#include <PictureParams/SettingsEffectGrayscale.h>
#include <PictureParams/SettingsEffectReplaceChroma.h>
#include <PictureParams/SettingsEffectSepia.h>
#include <PictureParams/SettingsEffectSplitToning.h>
#include <PictureParams/SettingsEffectTintTemperature.h>
#include <PictureParams/SettingsEffectVibrance.h>

#include <MediaCore/Settings/SettingsEffectColorBalance.h>
#include <MediaCore/Settings/SettingsEffectPosterize.h>

#include <set>

namespace Zelbor {
namespace DovizIded {

bool PerPixelEffects::Contains(const std::string& classId)
{
    // C++ initialises this local static once even when several threads make the first call, and
    // the set is const afterwards, so no lock is needed.
    static const std::set<std::string> ids = {
        Proc::SettingsEffectVibrance::CLASS_ID,        Proc::SettingsEffectColorBalance::CLASS_ID,
        Proc::SettingsEffectSepia::CLASS_ID,           Proc::SettingsEffectGrayscale::CLASS_ID,
        Proc::SettingsEffectPosterize::CLASS_ID,       Proc::SettingsEffectSplitToning::CLASS_ID,
        Proc::SettingsEffectTintTemperature::CLASS_ID, Proc::SettingsEffectReplaceChroma::CLASS_ID,
    };
    return ids.count(classId) != 0;
}

}  // namespace DovizIded
}  // namespace Zelbor
