#pragma once

#include <PictureParams/PictureParamsExport.h>
#include <PictureParams/SettingsEffectVideoGenerator.h>

#include <MediaCore/Settings/Settings.h>
#include <MediaCore/Settings/SettingsEffectFlip.h>
#include <MediaCore/Settings/SettingsEffectTranspose.h>

#include <string>

namespace Zelbor {
namespace Proc {

// Settings of the texture overlay: the resize mode, the texture picture, the opacity, the flip
// and transpose of the texture and its position. Preset keys TEXTURE (picture name), Alpha, PosX, PosY,
// ResizeMode, effectFlipHoriz, effectFlipVert and effectTransposeAngle. Equality: Alpha, PosX, PosY near;
// then ResizeMode exact, TEXTURE, Flip by their equality, Transpose angle exact.
class PICTUREPARAMS_EXPORT SettingsEffectTexture : public Settings
{
public:
    static const std::string CLASS_ID;

    SettingsEffectTexture();

    const std::string& GetClassId() const override;
    Settings* Clone() const override;
    bool IsEqualTo(const Settings& other) const override;

    bool operator==(const SettingsEffectTexture& other) const;
    bool operator!=(const SettingsEffectTexture& other) const { return !(*this == other); }

    int ResizeMode = 0;
    SettingsEffectVideoGenerator TEXTURE;  // Prefix 1, both strings empty
    double Alpha = 0.0;
    SettingsEffectFlip Flip;
    SettingsEffectTranspose Transpose;
    double PosX = 0.5;
    double PosY = 0.5;
};

}  // namespace Proc
}  // namespace Zelbor
