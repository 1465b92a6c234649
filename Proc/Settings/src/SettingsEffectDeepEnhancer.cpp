/*
 * Provides the class identifier, polymorphic copy and polymorphic comparison of the deep enhancer
 * settings.
 */
#include <PictureParams/SettingsEffectDeepEnhancer.h>

namespace Zelbor {
namespace Proc {

const std::string SettingsEffectDeepEnhancer::CLASS_ID = "EFFECT_DEEP_ENHANCER";

const std::string& SettingsEffectDeepEnhancer::GetClassId() const
{
    return CLASS_ID;
}

Settings* SettingsEffectDeepEnhancer::Clone() const
{
    // Uses the copy constructor, so a new member is cloned as that constructor copies it.
    return new SettingsEffectDeepEnhancer(*this);
}

bool SettingsEffectDeepEnhancer::IsEqualTo(const Settings& other) const
{
    return *this == dynamic_cast<const SettingsEffectDeepEnhancer&>(other);
}

}  // namespace Proc
}  // namespace Zelbor
