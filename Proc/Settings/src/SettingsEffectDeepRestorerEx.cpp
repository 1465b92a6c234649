/*
 * Identifies, copies and compares the extended restorer settings under an identifier distinct from
 * that of the plain restorer.
 */
#include <PictureParams/SettingsEffectDeepRestorerEx.h>

namespace Zelbor {
namespace Proc {

const std::string SettingsEffectDeepRestorerEx::CLASS_ID = "EFFECT_DEEP_RESTORER_EX";

const std::string& SettingsEffectDeepRestorerEx::GetClassId() const
{
    return CLASS_ID;
}

Settings* SettingsEffectDeepRestorerEx::Clone() const
{
    return new SettingsEffectDeepRestorerEx(*this);
}

bool SettingsEffectDeepRestorerEx::IsEqualTo(const Settings& other) const
{
    // Settings of another, unrelated class raise std::bad_cast here.
    return *this == dynamic_cast<const SettingsEffectDeepRestorerEx&>(other);
}

}  // namespace Proc
}  // namespace Zelbor
