/*
 * Connects the extra alpha extractor settings to Settings, with an id, a heap copy and a
 * comparison by value.
 */
#include <MediaCore/Settings/SettingsEffectExtraAlphaExtractor.h>

namespace Zelbor {
namespace Proc {

const std::string SettingsEffectExtraAlphaExtractor::CLASS_ID = "EFFECT_EXTRA_ALPHA_EXTRACTOR";

const std::string& SettingsEffectExtraAlphaExtractor::GetClassId() const
{
    return CLASS_ID;
}

Settings* SettingsEffectExtraAlphaExtractor::Clone() const
{
    return new SettingsEffectExtraAlphaExtractor(*this);
}

bool SettingsEffectExtraAlphaExtractor::IsEqualTo(const Settings& other) const
{
    // Comparing with another settings class throws std::bad_cast.
    return *this == dynamic_cast<const SettingsEffectExtraAlphaExtractor&>(other);
}

}  // namespace Proc
}  // namespace Zelbor
