/*
 * Lets the deep adjuster settings be identified, duplicated and compared through a Settings
 * reference or pointer.
 */
#include <PictureParams/SettingsEffectDeepAdjuster.h>

namespace Zelbor {
namespace Proc {

const std::string SettingsEffectDeepAdjuster::CLASS_ID = "EFFECT_DEEP_ADJUSTER";

const std::string& SettingsEffectDeepAdjuster::GetClassId() const
{
    return CLASS_ID;
}

Settings* SettingsEffectDeepAdjuster::Clone() const
{
    // The copy is a separate heap object, which the caller has to delete.
    return new SettingsEffectDeepAdjuster(*this);
}

bool SettingsEffectDeepAdjuster::IsEqualTo(const Settings& other) const
{
    return *this == dynamic_cast<const SettingsEffectDeepAdjuster&>(other);
}

}  // namespace Proc
}  // namespace Zelbor
