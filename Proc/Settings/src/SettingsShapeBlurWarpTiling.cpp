// The shape-mask, blur, warp and tiling settings classes, their identifiers in the order
// of definition of.
#include <PictureParams/SettingsEffectBlurAdaptive.h>
#include <PictureParams/SettingsEffectBlurBokeh.h>
#include <PictureParams/SettingsEffectBlurMotion.h>
#include <PictureParams/SettingsEffectBlurRadial.h>
#include <PictureParams/SettingsEffectCutter.h>
#include <PictureParams/SettingsEffectDirectionalAreaDeformation.h>
#include <PictureParams/SettingsEffectImplode.h>
#include <PictureParams/SettingsEffectRemapping.h>
#include <PictureParams/SettingsEffectShapeMask.h>
#include <PictureParams/SettingsEffectStitcher.h>
#include <PictureParams/SettingsEffectTexture.h>
#include <PictureParams/SettingsEffectTiltShift.h>
#include <PictureParams/SettingsEffectVideoGenerator.h>
#include <PictureParams/SettingsEffectVignette.h>

#include "SettingsClassMacros.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace Zelbor {
namespace Proc {

namespace {

// |value| <= 1e-5.
bool IsNearZero(double value)
{
    // The limit itself counts as zero, and so do small negative values. NaN does not.
    return std::fabs(value) <= Settings::EPSILON;
}

}  // namespace

PICTUREPARAMS_SETTINGS_CLASS(SettingsEffectBlurAdaptive, "EFFECT_BLUR_ADAPTIVE")
PICTUREPARAMS_SETTINGS_IS_EQUAL(SettingsEffectBlurAdaptive)

bool SettingsEffectBlurAdaptive::IsEmpty() const
{
    // Either value near zero is enough to make the settings empty.
    return IsNearZero(Radius) || IsNearZero(Sigma);
}

PICTUREPARAMS_SETTINGS_CLASS(SettingsEffectBlurBokeh, "EFFECT_BLUR_BOKEH")
PICTUREPARAMS_SETTINGS_IS_EQUAL(SettingsEffectBlurBokeh)

SettingsEffectBlurBokeh::SettingsEffectBlurBokeh() : Shape(SettingsEffectVideoGenerator::PREFIX_BOKEH) {}

bool SettingsEffectBlurBokeh::operator==(const SettingsEffectBlurBokeh& other) const
{
    // Shape must match exactly; the seven numbers are compared through IsNear.
    return Shape == other.Shape && IsNear(Value1, other.Value1) && IsNear(Value6, other.Value6) &&
           IsNear(Value2, other.Value2) && IsNear(Value7, other.Value7) && IsNear(Value3, other.Value3) &&
           IsNear(Value4, other.Value4) && IsNear(Value5, other.Value5);
}

bool SettingsEffectBlurBokeh::IsEmpty() const
{
    // Of the numbers only Value1 and Value4 matter here; a missing shape name is enough on its
    // own.
    return Shape.Name.empty() || IsNearZero(Value1) || IsNearZero(Value4);
}

PICTUREPARAMS_SETTINGS_CLASS(SettingsEffectBlurMotion, "EFFECT_BLUR_MOTION")
PICTUREPARAMS_SETTINGS_IS_EQUAL(SettingsEffectBlurMotion)

PICTUREPARAMS_SETTINGS_CLASS(SettingsEffectBlurRadial, "EFFECT_BLUR_RADIAL")
PICTUREPARAMS_SETTINGS_IS_EQUAL(SettingsEffectBlurRadial)

bool SettingsEffectBlurRadial::operator==(const SettingsEffectBlurRadial& other) const
{
    // The mode is settled first because it decides which fields count below.
    if (Mode != other.Mode)
        return false;
    switch (Mode) {
        case 2:
            // Strength, Angle, X and Y are ignored in this mode, so two objects that differ only
            // in them are equal.
            return Trace == other.Trace;
        case 1:
            // X and Y play no part in mode 1.
            return IsNear(Strength, other.Strength) && IsNear(Angle, other.Angle);
        case 0:
            return IsNear(X, other.X) && IsNear(Y, other.Y) && IsNear(Strength, other.Strength) &&
                   IsNear(Angle, other.Angle);
        default:
            // Reached only when both objects hold the same unknown mode: 7 against 7 throws, while
            // 7 against 1 has already returned false.
            throw std::logic_error("Unknown mode");
    }
}

bool SettingsEffectBlurRadial::IsEmpty() const
{
    // Unlike operator==, this does not throw for an unknown mode: each mode other than 2 is judged
    // by Strength.
    return Mode == 2 ? Trace.empty() : IsNearZero(Strength);
}

PICTUREPARAMS_SETTINGS_CLASS(SettingsEffectCutter, "EFFECT_CUTTER")
PICTUREPARAMS_SETTINGS_IS_EQUAL(SettingsEffectCutter)

// IsEqualTo is deliberately not overridden.
PICTUREPARAMS_SETTINGS_CLASS(SettingsEffectDirectionalAreaDeformation, "EFFECT_DIRECTIONAL_AREA_DEFORMATION")

PICTUREPARAMS_SETTINGS_CLASS(SettingsEffectImplode, "EFFECT_IMPLODE")
PICTUREPARAMS_SETTINGS_IS_EQUAL(SettingsEffectImplode)

// operator== is always false, so IsEqualTo is false after the class check.
PICTUREPARAMS_SETTINGS_CLASS(SettingsEffectRemapping, "EFFECT_REMAPPING")
PICTUREPARAMS_SETTINGS_IS_EQUAL(SettingsEffectRemapping)

PICTUREPARAMS_SETTINGS_CLASS(SettingsEffectShapeMask, "EFFECT_SHAPE_MASK")
PICTUREPARAMS_SETTINGS_IS_EQUAL(SettingsEffectShapeMask)

bool SettingsEffectShapeMask::operator==(const SettingsEffectShapeMask& other) const
{
    // The shape, threshold mode and two levels must match exactly, and the geometry, threshold and
    // tilts go through IsNear.
    return Shape == other.Shape && ThresholdMode == other.ThresholdMode && Foreground == other.Foreground &&
           Background == other.Background && IsNear(X, other.X) && IsNear(Y, other.Y) &&
           IsNear(Width, other.Width) && IsNear(Height, other.Height) && IsNear(Threshold, other.Threshold) &&
           IsNear(RotationAngle, other.RotationAngle) && IsNear(ForegroundTilt, other.ForegroundTilt) &&
           IsNear(BackgroundTilt, other.BackgroundTilt);
}

bool SettingsEffectShapeMask::IsBackgroundOnly() const
{
    // With equal levels the shape makes no visible difference, so this and IsForegroundOnly are
    // then both true. Negative sizes count as empty too.
    return Foreground == Background || Width <= EPSILON || Height <= EPSILON;
}

bool SettingsEffectShapeMask::IsForegroundOnly() const
{
    if (Foreground == Background)
        return true;
    // On a unit frame the normaliser's centre is (X, Y) and its half-axes Width / 2 and, unless the shape
    // uses Width alone, Height / 2.
    const Normalizer normalize = GetNormalizer(Position(1.0, 1.0));
    // Testing the four corners is enough: the accepted region is convex, so a frame whose corners
    // lie inside it lies inside as a whole.
    const Position corners[] = {{0.0, 0.0}, {1.0, 0.0}, {0.0, 1.0}, {1.0, 1.0}};
    switch (Shape) {
        case 0:
        case 1:
            return std::all_of(std::begin(corners), std::end(corners), [&normalize](const Position& corner) {
                const Position p = normalize(corner);
                // Inside means within the unit circle of normalised coordinates. With X and Y 0.5,
                // no rotation and both sizes 1.5, a corner maps to about 0.67 on each axis, length
                // 0.94, and passes; with sizes of 1 the length is 1.41 and it fails.
                return std::sqrt(p.first * p.first + p.second * p.second) <= 1.0;
            });
        case 2:
        case 3:
            return std::all_of(std::begin(corners), std::end(corners), [&normalize](const Position& corner) {
                return pair_abs_check(normalize(corner));
            });
        default:
            // For other shapes the method makes no claim of full coverage.
            return false;
    }
}

// Returns a function that maps a frame point to the mask's own axes, with the centre at (0, 0) and
// one half-axis as the unit. For a 200 by 100 frame, X and Y 0.5, both sizes 0.5 and no rotation,
// the centre is (100, 50) and the half-axes 50 and 25, so (150, 50) maps to (1, 0).
SettingsEffectShapeMask::Normalizer SettingsEffectShapeMask::GetNormalizer(const Position& frameSize) const
{
    const double width = frameSize.first;
    const double height = frameSize.second;
    const double cx = X * width;
    const double cy = Y * height;
    double a;
    double b;
    if (IsWidthOnly()) {
        // The shorter frame side sets both half-axes, which keeps the shape equally wide in both
        // directions: 25 in a 200 by 100 frame with Width 0.5.
        a = std::min(width, height) * Width * 0.5;
        b = a;
    } else {
        a = width * Width * 0.5;
        b = height * Height * 0.5;
    }
    const double theta = RotationAngle * 3.141592653589793 / 180.0;
    const double s = std::sin(theta);
    const double k = std::cos(theta);
    // Captured by value, so the function stays usable after the settings object changes or is
    // destroyed.
    return [cx, cy, a, b, s, k](const Position& p) {
        const double dx = p.first - cx;
        const double dy = p.second - cy;
        // Turns the offset back by the mask's angle before scaling: at 90 degrees an offset of (0,
        // 10) becomes (10 / a, 0). A zero half-axis would give infinity or NaN, so both sizes must
        // be non-zero.
        return Position((dx * k + dy * s) / a, (dy * k - dx * s) / b);
    };
}

bool pair_abs_check(const std::pair<double, double>& value)
{
    // Both coordinates must be within the inclusive limit: (0.5, -0.5) passes and (0.6, 0) fails.
    return std::fabs(value.first) <= 0.5 && std::fabs(value.second) <= 0.5;
}

PICTUREPARAMS_SETTINGS_CLASS(SettingsEffectStitcher, "EFFECT_STITCHER")
PICTUREPARAMS_SETTINGS_IS_EQUAL(SettingsEffectStitcher)

PICTUREPARAMS_SETTINGS_CLASS(SettingsEffectTexture, "EFFECT_TEXTURE")
PICTUREPARAMS_SETTINGS_IS_EQUAL(SettingsEffectTexture)

SettingsEffectTexture::SettingsEffectTexture() : TEXTURE(SettingsEffectVideoGenerator::PREFIX_TEXTURE) {}

bool SettingsEffectTexture::operator==(const SettingsEffectTexture& other) const
{
    // Alpha and the position go through IsNear, the rest must match exactly. Of Transpose only the
    // angle is compared.
    return IsNear(Alpha, other.Alpha) && IsNear(PosX, other.PosX) && IsNear(PosY, other.PosY) &&
           ResizeMode == other.ResizeMode && TEXTURE == other.TEXTURE && Flip == other.Flip &&
           Transpose.Angle == other.Transpose.Angle;
}

PICTUREPARAMS_SETTINGS_CLASS(SettingsEffectTiltShift, "EFFECT_TILT_SHIFT")
PICTUREPARAMS_SETTINGS_IS_EQUAL(SettingsEffectTiltShift)

SettingsEffectTiltShift::SettingsEffectTiltShift()
{
    // Mask is already constructed when the body runs, so these two levels replace its own
    // defaults.
    Mask.Foreground = 0;
    Mask.Background = 255;
}

// The bokeh blur and texture constructors above take their starting prefixes from this class.
PICTUREPARAMS_SETTINGS_CLASS(SettingsEffectVideoGenerator, "EFFECT_VIDEO_GENERATOR")
PICTUREPARAMS_SETTINGS_IS_EQUAL(SettingsEffectVideoGenerator)

PICTUREPARAMS_SETTINGS_CLASS(SettingsEffectVignette, "EFFECT_VIGNETTE")
PICTUREPARAMS_SETTINGS_IS_EQUAL(SettingsEffectVignette)

SettingsEffectVignette::SettingsEffectVignette()
{
    // Starts from the same pair of levels as the tilt shift settings; callers may change them
    // afterwards.
    Mask.Foreground = 0;
    Mask.Background = 255;
}

}  // namespace Proc
}  // namespace Zelbor
