/*
 * Gives mid equalizer settings an id, a polymorphic copy and a comparison that works through
 * Settings.
 */
#include <MediaCore/Settings/SettingsEffectMidEqualizer.h>

namespace Zelbor {
namespace Proc {

const std::string SettingsEffectMidEqualizer::CLASS_ID = "EFFECT_MID_EQUALIZER";

const std::string& SettingsEffectMidEqualizer::GetClassId() const
{
    return CLASS_ID;
}

Settings* SettingsEffectMidEqualizer::Clone() const
{
    return new SettingsEffectMidEqualizer(*this);
}

bool SettingsEffectMidEqualizer::IsEqualTo(const Settings& other) const
{
    // Throws std::bad_cast instead of returning false for another class.
    return *this == dynamic_cast<const SettingsEffectMidEqualizer&>(other);
}

}  // namespace Proc
}  // namespace Zelbor
