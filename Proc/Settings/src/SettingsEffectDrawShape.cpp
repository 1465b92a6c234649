/*
 * Covers identity, copying and comparison of the shape drawing settings, with IsEqualTo passing
 * the type-checked argument to operator==.
 */
#include <PictureParams/SettingsEffectDrawShape.h>

namespace Zelbor {
namespace Proc {

const std::string SettingsEffectDrawShape::CLASS_ID = "EFFECT_DRAW_SHAPE";

const std::string& SettingsEffectDrawShape::GetClassId() const
{
    return CLASS_ID;
}

Settings* SettingsEffectDrawShape::Clone() const
{
    return new SettingsEffectDrawShape(*this);
}

bool SettingsEffectDrawShape::IsEqualTo(const Settings& other) const
{
    return *this == dynamic_cast<const SettingsEffectDrawShape&>(other);
}

bool SettingsEffectDrawShape::operator==(const SettingsEffectDrawShape& other) const
{
    // The three angles go through IsNear instead of ==, so a small rounding difference does not
    // make two shapes differ. The position, axes, thickness and colour must match exactly.
    return Shape == other.Shape && Color == other.Color && CenterX == other.CenterX &&
           CenterY == other.CenterY && Thickness == other.Thickness && IsNear(Angle, other.Angle) &&
           IsNear(StartAngle, other.StartAngle) && IsNear(EndAngle, other.EndAngle) && AxisX == other.AxisX &&
           AxisY == other.AxisY;
}

}  // namespace Proc
}  // namespace Zelbor
