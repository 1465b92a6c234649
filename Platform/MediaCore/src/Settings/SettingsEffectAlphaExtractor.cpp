/*
 * Gives the alpha extractor settings their class id, a copy through Clone and a comparison through
 * the Settings base.
 */
#include <MediaCore/Settings/SettingsEffectAlphaExtractor.h>

namespace Zelbor {
namespace Proc {

const std::string SettingsEffectAlphaExtractor::CLASS_ID = "EFFECT_ALPHA_EXTRACTOR";

const std::string& SettingsEffectAlphaExtractor::GetClassId() const
{
    return CLASS_ID;
}

Settings* SettingsEffectAlphaExtractor::Clone() const
{
    return new SettingsEffectAlphaExtractor(*this);
}

bool SettingsEffectAlphaExtractor::IsEqualTo(const Settings& other) const
{
    // Settings of another class make the cast throw std::bad_cast.
    return *this == dynamic_cast<const SettingsEffectAlphaExtractor&>(other);
}

}  // namespace Proc
}  // namespace Zelbor
