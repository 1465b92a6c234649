/*
 * Supplies the matting settings with their identifier and with copying and comparison through the
 * base class.
 */
#include <PictureParams/SettingsEffectMatting.h>

namespace Zelbor {
namespace Proc {

const std::string SettingsEffectMatting::CLASS_ID = "EFFECT_MATTING";

const std::string& SettingsEffectMatting::GetClassId() const
{
    return CLASS_ID;
}

Settings* SettingsEffectMatting::Clone() const
{
    return new SettingsEffectMatting(*this);
}

bool SettingsEffectMatting::IsEqualTo(const Settings& other) const
{
    // Throws std::bad_cast for settings of another class.
    return *this == dynamic_cast<const SettingsEffectMatting&>(other);
}

}  // namespace Proc
}  // namespace Zelbor
