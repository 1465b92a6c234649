/*
 * Lets custom frame settings be identified, copied and compared by code that holds only a
 * Proc::Settings.
 */
#include <EditCore/Effects/SettingsEffectCustomFrame.h>

namespace Zelbor {
namespace DovizIded {

const std::string SettingsEffectCustomFrame::CLASS_ID = "EFFECT_CUSTOM_FRAME";

const std::string& SettingsEffectCustomFrame::GetClassId() const
{
    return CLASS_ID;
}

Proc::Settings* SettingsEffectCustomFrame::Clone() const
{
    return new SettingsEffectCustomFrame(*this);
}

bool SettingsEffectCustomFrame::IsEqualTo(const Proc::Settings& other) const
{
    // A reference cast throws std::bad_cast for another settings type instead of yielding false.
    return *this == dynamic_cast<const SettingsEffectCustomFrame&>(other);
}

}  // namespace DovizIded
}  // namespace Zelbor
