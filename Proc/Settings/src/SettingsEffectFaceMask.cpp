/*
 * Gives the face mask settings an identifier, a copy and a comparison usable through the Settings
 * base.
 */
#include <PictureParams/SettingsEffectFaceMask.h>

namespace Zelbor {
namespace Proc {

const std::string SettingsEffectFaceMask::CLASS_ID = "EFFECT_FACE_MASK";

const std::string& SettingsEffectFaceMask::GetClassId() const
{
    return CLASS_ID;
}

Settings* SettingsEffectFaceMask::Clone() const
{
    // The caller receives a new object and must free it.
    return new SettingsEffectFaceMask(*this);
}

bool SettingsEffectFaceMask::IsEqualTo(const Settings& other) const
{
    return *this == dynamic_cast<const SettingsEffectFaceMask&>(other);
}

}  // namespace Proc
}  // namespace Zelbor
