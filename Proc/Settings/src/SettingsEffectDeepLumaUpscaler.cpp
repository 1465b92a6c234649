/*
 * Connects the luma upscaler settings to the generic Settings calls that name, copy and compare an
 * object.
 */
#include <PictureParams/SettingsEffectDeepLumaUpscaler.h>

namespace Zelbor {
namespace Proc {

const std::string SettingsEffectDeepLumaUpscaler::CLASS_ID = "EFFECT_DEEP_LUMA_UPSCALER";

const std::string& SettingsEffectDeepLumaUpscaler::GetClassId() const
{
    return CLASS_ID;
}

Settings* SettingsEffectDeepLumaUpscaler::Clone() const
{
    return new SettingsEffectDeepLumaUpscaler(*this);
}

bool SettingsEffectDeepLumaUpscaler::IsEqualTo(const Settings& other) const
{
    // Field comparison is left to operator==; the cast only settles the type and throws on a
    // mismatch.
    return *this == dynamic_cast<const SettingsEffectDeepLumaUpscaler&>(other);
}

}  // namespace Proc
}  // namespace Zelbor
