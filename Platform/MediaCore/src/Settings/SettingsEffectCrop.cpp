/*
 * Lets crop settings be identified, cloned and compared through a Settings reference.
 */
#include <MediaCore/Settings/SettingsEffectCrop.h>

namespace Zelbor {
namespace Proc {

const std::string SettingsEffectCrop::CLASS_ID = "EFFECT_CROP";

const std::string& SettingsEffectCrop::GetClassId() const
{
    return CLASS_ID;
}

Settings* SettingsEffectCrop::Clone() const
{
    return new SettingsEffectCrop(*this);
}

bool SettingsEffectCrop::IsEqualTo(const Settings& other) const
{
    // The cast throws std::bad_cast if other is not crop settings.
    return *this == dynamic_cast<const SettingsEffectCrop&>(other);
}

}  // namespace Proc
}  // namespace Zelbor
