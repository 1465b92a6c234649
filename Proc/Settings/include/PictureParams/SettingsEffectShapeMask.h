#pragma once

#include <PictureParams/PictureParamsExport.h>

#include <MediaCore/Settings/Settings.h>

#include <cstdint>
#include <functional>
#include <string>
#include <utility>

namespace Zelbor {
namespace Proc {

// Settings of the shape mask: an ellipse (Shape 0 and 1) or a rectangle (2 and 3), centred at (X, Y) and
// sized (Width, Height) as fractions of the frame, turned by RotationAngle degrees; Shape 0 and 2 use Width
// for both axes. The mask holds Foreground inside the shape and Background outside. Equality: Shape,
// ThresholdMode, Foreground, Background exact; then X, Y, Width, Height, Threshold, RotationAngle,
// ForegroundTilt, BackgroundTilt near, in this order.
class PICTUREPARAMS_EXPORT SettingsEffectShapeMask : public Settings
{
public:
    static const std::string CLASS_ID;

    using Position = std::pair<double, double>;
    // Maps a frame position to the shape's normalised coordinates.
    using Normalizer = std::function<Position(const Position&)>;

    SettingsEffectShapeMask() = default;

    const std::string& GetClassId() const override;
    Settings* Clone() const override;
    bool IsEqualTo(const Settings& other) const override;

    bool operator==(const SettingsEffectShapeMask& other) const;
    bool operator!=(const SettingsEffectShapeMask& other) const { return !(*this == other); }

    // Shape 0 or 2: Width gives both axes.
    bool IsWidthOnly() const { return Shape == 0 || Shape == 2; }
    // Foreground equals Background, or Width or Height is at most 1e-5.
    bool IsBackgroundOnly() const;
    // The mask is Foreground over the whole frame (or Foreground equals Background).
    bool IsForegroundOnly() const;
    // For a frame of size (width, height): p maps to ((dx cos t + dy sin t) / a, (dy cos t - dx sin t) / b)
    // with (dx, dy) = p - (X width, Y height), t the rotation in radians and a, b the half-axes
    // (both min(width, height) Width / 2 when IsWidthOnly, else width Width / 2 and height Height / 2).
    Normalizer GetNormalizer(const Position& frameSize) const;

    int Shape = 1;
    int ThresholdMode = 0;
    double X = 0.5;
    double Y = 0.5;
    double Width = 0.5;
    double Height = 0.5;
    double Threshold = 2.0;
    double RotationAngle = 0.0;  // degrees
    std::uint8_t Foreground = 255;
    std::uint8_t Background = 0;
    double ForegroundTilt = 0.0;
    double BackgroundTilt = 0.0;
};

// Both absolute values of the pair are at most 0.5 (inside the unit square around the origin).
PICTUREPARAMS_EXPORT bool pair_abs_check(const std::pair<double, double>& value);

}  // namespace Proc
}  // namespace Zelbor
