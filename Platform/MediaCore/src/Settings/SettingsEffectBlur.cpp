/*
 * Compares blur settings field by field and lets them be copied and compared through Settings.
 */
#include <MediaCore/Settings/SettingsEffectBlur.h>

namespace Zelbor {
namespace Proc {

const std::string SettingsEffectBlur::CLASS_ID = "EFFECT_BLUR";

bool SettingsEffectBlur::operator==(const SettingsEffectBlur& other) const
{
    // The sigmas are compared with IsNear, while the algorithm and the step counts must match
    // exactly.
    return Algorithm == other.Algorithm && Steps == other.Steps && IsNear(SigmaX, other.SigmaX) &&
           IsNear(SigmaY, other.SigmaY) && ChromaSteps == other.ChromaSteps &&
           IsNear(ChromaSigmaX, other.ChromaSigmaX) && IsNear(ChromaSigmaY, other.ChromaSigmaY);
}

const std::string& SettingsEffectBlur::GetClassId() const
{
    return CLASS_ID;
}

Settings* SettingsEffectBlur::Clone() const
{
    return new SettingsEffectBlur(*this);
}

bool SettingsEffectBlur::IsEqualTo(const Settings& other) const
{
    // Another settings class throws std::bad_cast here.
    return *this == dynamic_cast<const SettingsEffectBlur&>(other);
}

}  // namespace Proc
}  // namespace Zelbor
