/*
 * Implements class id, cloning and comparison so that image blender settings can be handled as
 * plain Settings.
 */
#include <MediaCore/Settings/SettingsEffectImageBlender.h>

namespace Zelbor {
namespace Proc {

const std::string SettingsEffectImageBlender::CLASS_ID = "EFFECT_IMAGE_BLENDER";

const std::string& SettingsEffectImageBlender::GetClassId() const
{
    return CLASS_ID;
}

Settings* SettingsEffectImageBlender::Clone() const
{
    return new SettingsEffectImageBlender(*this);
}

bool SettingsEffectImageBlender::IsEqualTo(const Settings& other) const
{
    // Other settings classes do not compare unequal but throw std::bad_cast.
    return *this == dynamic_cast<const SettingsEffectImageBlender&>(other);
}

}  // namespace Proc
}  // namespace Zelbor
