/*
 * Implements the Settings interface for flip settings: class id, heap copy and comparison.
 */
#include <MediaCore/Settings/SettingsEffectFlip.h>

namespace Zelbor {
namespace Proc {

const std::string SettingsEffectFlip::CLASS_ID = "EFFECT_FLIP";

const std::string& SettingsEffectFlip::GetClassId() const
{
    return CLASS_ID;
}

Settings* SettingsEffectFlip::Clone() const
{
    return new SettingsEffectFlip(*this);
}

bool SettingsEffectFlip::IsEqualTo(const Settings& other) const
{
    // A different class in other ends in std::bad_cast.
    return *this == dynamic_cast<const SettingsEffectFlip&>(other);
}

}  // namespace Proc
}  // namespace Zelbor
