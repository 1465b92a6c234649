/*
 * Compares smart blur settings by their luma and chroma fields, and lets them be cloned and
 * compared through Settings.
 */
#include <MediaCore/Settings/SettingsEffectSmartBlur.h>

namespace Zelbor {
namespace Proc {

const std::string SettingsEffectSmartBlur::CLASS_ID = "EFFECT_SMARTBLUR";

bool SettingsEffectSmartBlur::operator==(const SettingsEffectSmartBlur& other) const
{
    // Fields are compared with plain ==, so the slightest difference makes two settings unequal.
    return LumaRadius == other.LumaRadius && ChromaRadius == other.ChromaRadius &&
           LumaBlur == other.LumaBlur && ChromaBlur == other.ChromaBlur && LumaSharpen == other.LumaSharpen &&
           ChromaSharpen == other.ChromaSharpen && LumaThreshold == other.LumaThreshold &&
           ChromaThreshold == other.ChromaThreshold;
}

const std::string& SettingsEffectSmartBlur::GetClassId() const
{
    return CLASS_ID;
}

Settings* SettingsEffectSmartBlur::Clone() const
{
    return new SettingsEffectSmartBlur(*this);
}

bool SettingsEffectSmartBlur::IsEqualTo(const Settings& other) const
{
    // A different settings class raises std::bad_cast before any field is compared.
    return *this == dynamic_cast<const SettingsEffectSmartBlur&>(other);
}

}  // namespace Proc
}  // namespace Zelbor
