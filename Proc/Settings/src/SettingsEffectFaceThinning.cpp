/*
 * Identifies, copies and compares the face thinning settings, where equality means the same
 * outline and nearly the same amount.
 */
#include <PictureParams/SettingsEffectFaceThinning.h>

namespace Zelbor {
namespace Proc {

const std::string SettingsEffectFaceThinning::CLASS_ID = "EFFECT_FACE_THINNING";

const std::string& SettingsEffectFaceThinning::GetClassId() const
{
    return CLASS_ID;
}

Settings* SettingsEffectFaceThinning::Clone() const
{
    return new SettingsEffectFaceThinning(*this);
}

bool SettingsEffectFaceThinning::IsEqualTo(const Settings& other) const
{
    return *this == dynamic_cast<const SettingsEffectFaceThinning&>(other);
}

bool SettingsEffectFaceThinning::operator==(const SettingsEffectFaceThinning& other) const
{
    // Outline is compared with == and comes first; IsNear runs only if the outlines match.
    return Outline == other.Outline && IsNear(Amount, other.Amount);
}

}  // namespace Proc
}  // namespace Zelbor
