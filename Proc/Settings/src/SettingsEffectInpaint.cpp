/*
 * Identifies, copies and compares the inpainting settings, allowing a small tolerance in the value
 * but none in the mode.
 */
#include <PictureParams/SettingsEffectInpaint.h>

#include <cmath>

namespace Zelbor {
namespace Proc {

const std::string SettingsEffectInpaint::CLASS_ID = "EFFECT_INPAINT";

const std::string& SettingsEffectInpaint::GetClassId() const
{
    return CLASS_ID;
}

Settings* SettingsEffectInpaint::Clone() const
{
    return new SettingsEffectInpaint(*this);
}

bool SettingsEffectInpaint::IsEqualTo(const Settings& other) const
{
    return *this == dynamic_cast<const SettingsEffectInpaint&>(other);
}

bool SettingsEffectInpaint::operator==(const SettingsEffectInpaint& other) const
{
    // The limit is strict: a difference of exactly EPSILON counts as unequal.
    return std::abs(Value - other.Value) < EPSILON && Mode == other.Mode;
}

}  // namespace Proc
}  // namespace Zelbor
