#pragma once

#include <PictureParams/PictureParamsExport.h>

#include <MediaCore/Settings/Color.h>
#include <MediaCore/Settings/Point.h>
#include <MediaCore/Settings/Settings.h>

#include <string>
#include <vector>

namespace Zelbor {
namespace Proc {

// Settings of the contour drawing. Equality: the contours point by point, then Color, Index, Thickness,
// Option, Value1, Value2, all exact.
class PICTUREPARAMS_EXPORT SettingsEffectDrawContours : public Settings
{
public:
    static const std::string CLASS_ID;

    // One contour.
    SettingsEffectDrawContours(const std::vector<Geometry::Point<int>>& contour, const Proc::Color& color)
        : Contours{contour}, Color(color)
    {
    }
    SettingsEffectDrawContours(const std::vector<std::vector<Geometry::Point<int>>>& contours,
                               const Proc::Color& color)
        : Contours(contours), Color(color)
    {
    }

    const std::string& GetClassId() const override;
    Settings* Clone() const override;
    bool IsEqualTo(const Settings& other) const override;

    bool operator==(const SettingsEffectDrawContours& other) const;
    bool operator!=(const SettingsEffectDrawContours& other) const { return !(*this == other); }

    std::vector<std::vector<Geometry::Point<int>>> Contours;
    Proc::Color Color;
    int Index = -1;      // the contour to draw, -1 all
    int Thickness = -1;  // line width, negative fills
    int Option = 2;
    int Value1 = 0;
    int Value2 = 0;
};

}  // namespace Proc
}  // namespace Zelbor
