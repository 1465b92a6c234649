/*
 * Identifies, copies and compares the segmentation settings, with IsEqualTo reduced to a checked
 * cast followed by operator==.
 */
#include <PictureParams/SettingsEffectSegmentation.h>

namespace Zelbor {
namespace Proc {

const std::string SettingsEffectSegmentation::CLASS_ID = "EFFECT_SEGMENTATION";

const std::string& SettingsEffectSegmentation::GetClassId() const
{
    return CLASS_ID;
}

Settings* SettingsEffectSegmentation::Clone() const
{
    return new SettingsEffectSegmentation(*this);
}

bool SettingsEffectSegmentation::IsEqualTo(const Settings& other) const
{
    return *this == dynamic_cast<const SettingsEffectSegmentation&>(other);
}

bool SettingsEffectSegmentation::operator==(const SettingsEffectSegmentation& other) const
{
    // The comparison uses == throughout and stops at the first difference, Mode being tested
    // first. A field left out of this list would not affect equality.
    return Mode == other.Mode && Value1 == other.Value1 && Value2 == other.Value2 && Value3 == other.Value3 &&
           MorphologySize == other.MorphologySize && Flag1 == other.Flag1 && Flag2 == other.Flag2 &&
           Parameter == other.Parameter;
}

}  // namespace Proc
}  // namespace Zelbor
