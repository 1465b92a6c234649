/*
 * Identifies and copies the face drawing settings and defines when two of them are equal.
 */
#include <PictureParams/SettingsEffectDrawFace.h>

namespace Zelbor {
namespace Proc {

const std::string SettingsEffectDrawFace::CLASS_ID = "EFFECT_DRAW_FACE";

const std::string& SettingsEffectDrawFace::GetClassId() const
{
    return CLASS_ID;
}

Settings* SettingsEffectDrawFace::Clone() const
{
    return new SettingsEffectDrawFace(*this);
}

bool SettingsEffectDrawFace::operator==(const SettingsEffectDrawFace& other) const
{
    // The face list is tested first, and a mismatch there skips the rest. All seven colours take
    // part, so a change in one makes the settings differ.
    return Faces == other.Faces && Parameter == other.Parameter && Thickness == other.Thickness &&
           Color1 == other.Color1 && Color2 == other.Color2 && Color3 == other.Color3 &&
           Color4 == other.Color4 && Color5 == other.Color5 && Color6 == other.Color6 &&
           Color7 == other.Color7;
}

}  // namespace Proc
}  // namespace Zelbor
