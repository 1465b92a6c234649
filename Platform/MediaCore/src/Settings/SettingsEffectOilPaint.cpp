/*
 * Carries oil paint settings behind the Settings interface, with their id, copy and comparison.
 */
#include <MediaCore/Settings/SettingsEffectOilPaint.h>

namespace Zelbor {
namespace Proc {

const std::string SettingsEffectOilPaint::CLASS_ID = "EFFECT_OIL_PAINT";

const std::string& SettingsEffectOilPaint::GetClassId() const
{
    return CLASS_ID;
}

Settings* SettingsEffectOilPaint::Clone() const
{
    return new SettingsEffectOilPaint(*this);
}

bool SettingsEffectOilPaint::IsEqualTo(const Settings& other) const
{
    // The reference cast throws std::bad_cast on a different class.
    return *this == dynamic_cast<const SettingsEffectOilPaint&>(other);
}

}  // namespace Proc
}  // namespace Zelbor
