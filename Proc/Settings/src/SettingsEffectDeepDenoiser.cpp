/*
 * Makes deep denoiser settings usable through the Settings base, for naming, copying and
 * comparing.
 */
#include <PictureParams/SettingsEffectDeepDenoiser.h>

namespace Zelbor {
namespace Proc {

const std::string SettingsEffectDeepDenoiser::CLASS_ID = "EFFECT_DEEP_DENOISER";

const std::string& SettingsEffectDeepDenoiser::GetClassId() const
{
    return CLASS_ID;
}

Settings* SettingsEffectDeepDenoiser::Clone() const
{
    return new SettingsEffectDeepDenoiser(*this);
}

bool SettingsEffectDeepDenoiser::IsEqualTo(const Settings& other) const
{
    // Compare GetClassId first if the classes may differ, because a failed cast throws
    // std::bad_cast.
    return *this == dynamic_cast<const SettingsEffectDeepDenoiser&>(other);
}

}  // namespace Proc
}  // namespace Zelbor
