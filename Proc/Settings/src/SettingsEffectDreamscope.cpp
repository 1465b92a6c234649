/*
 * Identifies, copies and compares the dreamscope settings, and builds the file path on which the
 * comparison rests.
 */
#include <PictureParams/SettingsEffectDreamscope.h>

namespace Zelbor {
namespace Proc {

const std::string SettingsEffectDreamscope::CLASS_ID = "EFFECT_DREAMSCOPE";

const std::string& SettingsEffectDreamscope::GetClassId() const
{
    return CLASS_ID;
}

Settings* SettingsEffectDreamscope::Clone() const
{
    return new SettingsEffectDreamscope(*this);
}

bool SettingsEffectDreamscope::IsEqualTo(const Settings& other) const
{
    return *this == dynamic_cast<const SettingsEffectDreamscope&>(other);
}

bool SettingsEffectDreamscope::operator==(const SettingsEffectDreamscope& other) const
{
    // The joined path is compared, not its parts: FileName "b.c" with no Suffix equals "b" with
    // ".c".
    return GetFullPath() == other.GetFullPath() && Value1 == other.Value1 && Value2 == other.Value2;
}

std::string SettingsEffectDreamscope::GetFullPath() const
{
    // The slash is added even when Directory is empty, giving "/name".
    return Directory + "/" + FileName + Suffix;
}

}  // namespace Proc
}  // namespace Zelbor
