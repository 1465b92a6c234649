/*
 * Lets code that holds just a Settings object identify, copy and compare noise video settings.
 */
#include <MediaCore/Settings/SettingsEffectNoiseVideo.h>

namespace Zelbor {
namespace Proc {

const std::string SettingsEffectNoiseVideo::CLASS_ID = "EFFECT_NOISE_VIDEO";

const std::string& SettingsEffectNoiseVideo::GetClassId() const
{
    return CLASS_ID;
}

Settings* SettingsEffectNoiseVideo::Clone() const
{
    return new SettingsEffectNoiseVideo(*this);
}

bool SettingsEffectNoiseVideo::IsEqualTo(const Settings& other) const
{
    // A mismatched class is reported as std::bad_cast, not as false.
    return *this == dynamic_cast<const SettingsEffectNoiseVideo&>(other);
}

}  // namespace Proc
}  // namespace Zelbor
