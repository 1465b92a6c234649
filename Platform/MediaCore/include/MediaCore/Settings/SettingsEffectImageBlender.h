#pragma once

#include <MediaCore/Settings/Settings.h>

namespace Zelbor {
namespace Proc {

// Settings of the image blender, a two-input effect that lays its second frame over the first with its
// top-left corner at (X, Y) of the first, weighted by Opacity (0 to 255) times the second frame's alpha
// (its alpha plane, or else its first extra alpha plane; fully opaque without either).
class MEDIACORE_EXPORT SettingsEffectImageBlender : public Settings
{
public:
    static const std::string CLASS_ID;

    // What becomes of the first frame's alpha where the second frame is laid over it.
    enum BlendAlphaMode : int
    {
        BLEND_ALPHA_KEEP = 0,  // it stays as it was
        BLEND_ALPHA_OVER = 1,  // it becomes that of the second over the first
    };

    SettingsEffectImageBlender() = default;
    // Position first, then opacity, as the callers build it.
    SettingsEffectImageBlender(int x, int y, int opacity, BlendAlphaMode alphaMode = BLEND_ALPHA_OVER)
        : Opacity(opacity), X(x), Y(y), AlphaMode(alphaMode)
    {
    }

    const std::string& GetClassId() const override;
    Settings* Clone() const override;
    bool IsEqualTo(const Settings& other) const override;

    bool operator==(const SettingsEffectImageBlender& other) const
    {
        return Opacity == other.Opacity && X == other.X && Y == other.Y && AlphaMode == other.AlphaMode;
    }
    bool operator!=(const SettingsEffectImageBlender& other) const { return !(*this == other); }

    int Opacity = 255;
    int X = 0;
    int Y = 0;
    BlendAlphaMode AlphaMode = BLEND_ALPHA_OVER;
};

}  // namespace Proc
}  // namespace Zelbor
