/*
 * Lets alpha inserter settings be named, copied and compared through the Settings interface.
 */
#include <MediaCore/Settings/SettingsEffectAlphaInserter.h>

namespace Zelbor {
namespace Proc {

const std::string SettingsEffectAlphaInserter::CLASS_ID = "EFFECT_ALPHA_INSERTER";

const std::string& SettingsEffectAlphaInserter::GetClassId() const
{
    return CLASS_ID;
}

Settings* SettingsEffectAlphaInserter::Clone() const
{
    return new SettingsEffectAlphaInserter(*this);
}

bool SettingsEffectAlphaInserter::IsEqualTo(const Settings& other) const
{
    // A reference cast fails with std::bad_cast on any other settings class.
    return *this == dynamic_cast<const SettingsEffectAlphaInserter&>(other);
}

}  // namespace Proc
}  // namespace Zelbor
