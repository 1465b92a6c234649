/*
 * Supplies the deep restorer settings with an identifier, a polymorphic copy and a type-checked
 * comparison.
 */
#include <PictureParams/SettingsEffectDeepRestorer.h>

namespace Zelbor {
namespace Proc {

const std::string SettingsEffectDeepRestorer::CLASS_ID = "EFFECT_DEEP_RESTORER";

const std::string& SettingsEffectDeepRestorer::GetClassId() const
{
    return CLASS_ID;
}

Settings* SettingsEffectDeepRestorer::Clone() const
{
    // Allocates with new, so each call needs a matching delete by the receiver.
    return new SettingsEffectDeepRestorer(*this);
}

bool SettingsEffectDeepRestorer::IsEqualTo(const Settings& other) const
{
    return *this == dynamic_cast<const SettingsEffectDeepRestorer&>(other);
}

}  // namespace Proc
}  // namespace Zelbor
