/*
 * Lets face package settings be identified, copied and compared through Proc::Settings, with
 * IsEqualTo handing over to an operator== that looks into the effects.
 */
#include <EditCore/Effects/SettingsEffectFacePackage.h>

#include <algorithm>

namespace Zelbor {
namespace DovizIded {

const std::string SettingsEffectFacePackage::CLASS_ID = "EFFECT_FACE_PACKAGE";

const std::string& SettingsEffectFacePackage::GetClassId() const
{
    return CLASS_ID;
}

Proc::Settings* SettingsEffectFacePackage::Clone() const
{
    return new SettingsEffectFacePackage(*this);
}

bool SettingsEffectFacePackage::IsEqualTo(const Proc::Settings& other) const
{
    return *this == dynamic_cast<const SettingsEffectFacePackage&>(other);
}

bool SettingsEffectFacePackage::operator==(const SettingsEffectFacePackage& other) const
{
    const auto sameEntry = [](const Entry& a, const Entry& b) {
        // Two null effects match, as does one shared object; otherwise both must be set and equal
        // by value.
        return a.Face == b.Face && (a.Effect == b.Effect || (a.Effect && b.Effect && *a.Effect == *b.Effect));
    };
    // With both end iterators given, lists of different length compare unequal.
    return ActiveIndex == other.ActiveIndex &&
           std::equal(Entries.begin(), Entries.end(), other.Entries.begin(), other.Entries.end(), sameEntry);
}

}  // namespace DovizIded
}  // namespace Zelbor
