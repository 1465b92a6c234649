/*
 * Provides the video input and output settings with an identifier, a heap copy and a type-checked
 * comparison.
 */
#include <PictureParams/SettingsEffectVideoIO.h>

namespace Zelbor {
namespace Proc {

const std::string SettingsEffectVideoIO::CLASS_ID = "EFFECT_VIDEO_IO";

const std::string& SettingsEffectVideoIO::GetClassId() const
{
    return CLASS_ID;
}

Settings* SettingsEffectVideoIO::Clone() const
{
    return new SettingsEffectVideoIO(*this);
}

bool SettingsEffectVideoIO::IsEqualTo(const Settings& other) const
{
    // The cast throws std::bad_cast on another class.
    return *this == dynamic_cast<const SettingsEffectVideoIO&>(other);
}

}  // namespace Proc
}  // namespace Zelbor
