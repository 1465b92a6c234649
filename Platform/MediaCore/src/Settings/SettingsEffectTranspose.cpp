/*
 * Keeps a rotation as quarter turns, which each step leaves within 0 to 3, and exposes it through
 * Settings.
 */
#include <MediaCore/Settings/SettingsEffectTranspose.h>

namespace Zelbor {
namespace Proc {

const std::string SettingsEffectTranspose::CLASS_ID = "EFFECT_TRANSPOSE";

namespace {

int Normalized(int quarterTurns)
{
    // C++ keeps the sign in %, so -1 gives -1, then 3.
    return ((quarterTurns % 4) + 4) % 4;
}

}  // namespace

void SettingsEffectTranspose::AddAngle90()
{
    // Normalizing before the addition keeps an Angle near the int limit from overflowing.
    Angle = Normalized(Normalized(Angle) + 1);
}

void SettingsEffectTranspose::SubAngle90()
{
    // Three turns forward equal one back: 0 becomes 3.
    Angle = Normalized(Normalized(Angle) + 3);
}

const std::string& SettingsEffectTranspose::GetClassId() const
{
    return CLASS_ID;
}

Settings* SettingsEffectTranspose::Clone() const
{
    return new SettingsEffectTranspose(*this);
}

bool SettingsEffectTranspose::IsEqualTo(const Settings& other) const
{
    return *this == dynamic_cast<const SettingsEffectTranspose&>(other);
}

}  // namespace Proc
}  // namespace Zelbor
