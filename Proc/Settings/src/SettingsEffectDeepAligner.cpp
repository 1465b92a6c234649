/*
 * Ties the deep aligner settings to the polymorphic Settings interface by identifier, copy and
 * comparison.
 */
#include <PictureParams/SettingsEffectDeepAligner.h>

namespace Zelbor {
namespace Proc {

const std::string SettingsEffectDeepAligner::CLASS_ID = "EFFECT_DEEP_ALIGNER";

const std::string& SettingsEffectDeepAligner::GetClassId() const
{
    return CLASS_ID;
}

Settings* SettingsEffectDeepAligner::Clone() const
{
    return new SettingsEffectDeepAligner(*this);
}

bool SettingsEffectDeepAligner::IsEqualTo(const Settings& other) const
{
    // A mismatched class ends in std::bad_cast, not in false.
    return *this == dynamic_cast<const SettingsEffectDeepAligner&>(other);
}

}  // namespace Proc
}  // namespace Zelbor
