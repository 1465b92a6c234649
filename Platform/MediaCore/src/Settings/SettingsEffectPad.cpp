/*
 * Answers the Settings calls for id, copy and comparison on behalf of pad settings.
 */
#include <MediaCore/Settings/SettingsEffectPad.h>

namespace Zelbor {
namespace Proc {

const std::string SettingsEffectPad::CLASS_ID = "EFFECT_PAD";

const std::string& SettingsEffectPad::GetClassId() const
{
    return CLASS_ID;
}

Settings* SettingsEffectPad::Clone() const
{
    return new SettingsEffectPad(*this);
}

bool SettingsEffectPad::IsEqualTo(const Settings& other) const
{
    // Expects pad settings; anything else throws std::bad_cast.
    return *this == dynamic_cast<const SettingsEffectPad&>(other);
}

}  // namespace Proc
}  // namespace Zelbor
