/*
 * Binds the super resolutor settings to the Settings interface, so that they can be named, cloned
 * and compared without their concrete type.
 */
#include <PictureParams/SettingsEffectDeepSuperResolutor.h>

namespace Zelbor {
namespace Proc {

const std::string SettingsEffectDeepSuperResolutor::CLASS_ID = "EFFECT_DEEP_SUPER_RESOLUTOR";

const std::string& SettingsEffectDeepSuperResolutor::GetClassId() const
{
    return CLASS_ID;
}

Settings* SettingsEffectDeepSuperResolutor::Clone() const
{
    return new SettingsEffectDeepSuperResolutor(*this);
}

bool SettingsEffectDeepSuperResolutor::IsEqualTo(const Settings& other) const
{
    // Equality is decided by operator== once the cast has succeeded.
    return *this == dynamic_cast<const SettingsEffectDeepSuperResolutor&>(other);
}

}  // namespace Proc
}  // namespace Zelbor
