#pragma once

#include <PictureParams/PictureParamsExport.h>

#include <MediaCore/Settings/Point.h>
#include <MediaCore/Settings/Settings.h>

#include <string>
#include <vector>

namespace Zelbor {
namespace Proc {

// Settings of the radial blur: mode 0 zoom or spin around (X, Y), mode 1 a linear motion, mode 2 a traced
// path. Equality: the modes equal; then mode 2 compares Trace item by item, mode 1 Strength and Angle near,
// mode 0 X, Y, Strength, Angle near; any other mode throws std::logic_error "Unknown mode".
class PICTUREPARAMS_EXPORT SettingsEffectBlurRadial : public Settings
{
public:
    static const std::string CLASS_ID;

    // One offset of a path: x and y.
    using TraceItem = Geometry::Point<int>;

    SettingsEffectBlurRadial() = default;

    const std::string& GetClassId() const override;
    Settings* Clone() const override;
    bool IsEqualTo(const Settings& other) const override;

    bool operator==(const SettingsEffectBlurRadial& other) const;
    bool operator!=(const SettingsEffectBlurRadial& other) const { return !(*this == other); }

    // Mode 2: Trace is empty; other modes: |Strength| <= 1e-5.
    bool IsEmpty() const;

    int Mode = 0;
    double X = 0.5;
    double Y = 0.5;
    double Strength = 0.0;
    double Angle = 0.0;
    std::vector<TraceItem> Trace;
};

}  // namespace Proc
}  // namespace Zelbor
