/*
 * Lets cut settings be identified, copied and compared through the Proc::Settings interface.
 */
#include <EditCore/Effects/SettingsEffectCut.h>

namespace Zelbor {
namespace DovizIded {

const std::string SettingsEffectCut::CLASS_ID = "EFFECT_CUT";

const std::string& SettingsEffectCut::GetClassId() const
{
    return CLASS_ID;
}

Proc::Settings* SettingsEffectCut::Clone() const
{
    return new SettingsEffectCut(*this);
}

bool SettingsEffectCut::IsEqualTo(const Proc::Settings& other) const
{
    // The cast throws std::bad_cast when other has a different type, so types must match
    // beforehand.
    return *this == dynamic_cast<const SettingsEffectCut&>(other);
}

}  // namespace DovizIded
}  // namespace Zelbor
