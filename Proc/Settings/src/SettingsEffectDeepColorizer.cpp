/*
 * Implements the Settings interface for the deep colorizer: a fixed identifier, a heap copy and a
 * typed comparison.
 */
#include <PictureParams/SettingsEffectDeepColorizer.h>

namespace Zelbor {
namespace Proc {

const std::string SettingsEffectDeepColorizer::CLASS_ID = "EFFECT_DEEP_COLORIZER";

const std::string& SettingsEffectDeepColorizer::GetClassId() const
{
    // Returned by reference to the static string, so no copy is made.
    return CLASS_ID;
}

Settings* SettingsEffectDeepColorizer::Clone() const
{
    return new SettingsEffectDeepColorizer(*this);
}

bool SettingsEffectDeepColorizer::IsEqualTo(const Settings& other) const
{
    return *this == dynamic_cast<const SettingsEffectDeepColorizer&>(other);
}

}  // namespace Proc
}  // namespace Zelbor
