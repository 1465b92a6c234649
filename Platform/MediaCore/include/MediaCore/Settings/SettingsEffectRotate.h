#pragma once

#include <MediaCore/Settings/Color.h>
#include <MediaCore/Settings/Settings.h>

namespace Zelbor {
namespace Proc {

// Settings of the rotate effect (straightening by any angle).
class MEDIACORE_EXPORT SettingsEffectRotate : public Settings
{
public:
    static const std::string CLASS_ID;

    // Border: what shows where the turned picture leaves the frame uncovered.
    static constexpr int BORDER_FILL = 0;       // FillColor
    static constexpr int BORDER_REPLICATE = 1;  // the nearest edge pixel

    SettingsEffectRotate() = default;
    explicit SettingsEffectRotate(double angle) : Angle(angle) {}

    const std::string& GetClassId() const override;
    Settings* Clone() const override;
    bool IsEqualTo(const Settings& other) const override;

    // Angle near, the rest exact.
    bool operator==(const SettingsEffectRotate& other) const;
    bool operator!=(const SettingsEffectRotate& other) const { return !(*this == other); }

    bool IsEmpty() const { return IsNear(Angle, 0.0); }

    double Angle = 0.0;  // degrees, clockwise
    int Method = 2;      // interpolation, numbered as SettingsResizer::Method
    int Border = BORDER_FILL;
    // True: the frame keeps its size and the turned picture is enlarged just enough to cover it.
    // False: the frame grows to hold the whole turned picture.
    bool AutoCrop = true;
    Color FillColor{0, 0, 0, 255};
};

}  // namespace Proc
}  // namespace Zelbor
