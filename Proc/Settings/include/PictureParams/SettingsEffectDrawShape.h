#pragma once

#include <PictureParams/PictureParamsExport.h>

#include <MediaCore/Settings/Color.h>
#include <MediaCore/Settings/Settings.h>

#include <string>

namespace Zelbor {
namespace Proc {

// Settings of the shape drawing (an ellipse arc for Shape 0). Equality: Shape, Color, CenterX, CenterY,
// Thickness exact; Angle, StartAngle, EndAngle near; AxisX, AxisY exact.
class PICTUREPARAMS_EXPORT SettingsEffectDrawShape : public Settings
{
public:
    static const std::string CLASS_ID;

    SettingsEffectDrawShape() = default;

    const std::string& GetClassId() const override;
    Settings* Clone() const override;
    bool IsEqualTo(const Settings& other) const override;

    bool operator==(const SettingsEffectDrawShape& other) const;
    bool operator!=(const SettingsEffectDrawShape& other) const { return !(*this == other); }

    int Shape = 0;
    Proc::Color Color;
    int Thickness = 0;
    int CenterX = 0;
    int CenterY = 0;
    double Angle = 0.0;  // degrees
    double StartAngle = 0.0;
    double EndAngle = 0.0;
    int AxisX = 0;
    int AxisY = 0;
};

}  // namespace Proc
}  // namespace Zelbor
