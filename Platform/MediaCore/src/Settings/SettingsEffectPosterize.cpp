/*
 * Implements the id, copy and comparison calls of Settings for posterize settings, with the copy
 * made on the heap.
 */
#include <MediaCore/Settings/SettingsEffectPosterize.h>

namespace Zelbor {
namespace Proc {

const std::string SettingsEffectPosterize::CLASS_ID = "EFFECT_POSTERIZE";

const std::string& SettingsEffectPosterize::GetClassId() const
{
    return CLASS_ID;
}

Settings* SettingsEffectPosterize::Clone() const
{
    return new SettingsEffectPosterize(*this);
}

bool SettingsEffectPosterize::IsEqualTo(const Settings& other) const
{
    // Throws std::bad_cast unless other is posterize settings.
    return *this == dynamic_cast<const SettingsEffectPosterize&>(other);
}

}  // namespace Proc
}  // namespace Zelbor
