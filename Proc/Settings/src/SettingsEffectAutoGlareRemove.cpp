/*
 * Gives the glare removal settings their identity, copying and comparison through the Settings
 * base, so callers need not know the concrete class.
 */
#include <PictureParams/SettingsEffectAutoGlareRemove.h>

namespace Zelbor {
namespace Proc {

const std::string SettingsEffectAutoGlareRemove::CLASS_ID = "EFFECT_AUTO_GLARE_REMOVE";

const std::string& SettingsEffectAutoGlareRemove::GetClassId() const
{
    return CLASS_ID;
}

Settings* SettingsEffectAutoGlareRemove::Clone() const
{
    return new SettingsEffectAutoGlareRemove(*this);
}

bool SettingsEffectAutoGlareRemove::IsEqualTo(const Settings& other) const
{
    // The reference cast throws std::bad_cast for another settings class.
    return *this == dynamic_cast<const SettingsEffectAutoGlareRemove&>(other);
}

}  // namespace Proc
}  // namespace Zelbor
