#pragma once

#include <MediaCore/Frames/FrameInfo.h>
#include <MediaCore/Settings/Point.h>
#include <MediaCore/Settings/SettingsEffectTranspose.h>

#include <cmath>

namespace Zelbor {
namespace DovizIded {
namespace ShapeGeometry {

// The quarter turns clockwise of a transpose, 0 to 3.
inline int QuarterTurns(const Proc::SettingsEffectTranspose& transpose)
{
    return ((transpose.Angle % 4) + 4) % 4;
}

// A point given in fractions of the frame, after the frame turned by quarter turns clockwise.
inline Proc::Geometry::Point<double> TurnFraction(const Proc::Geometry::Point<double>& p, int turns)
{
    switch (turns) {
        case 1:
            return {1.0 - p.y, p.x};
        case 2:
            return {1.0 - p.x, 1.0 - p.y};
        case 3:
            return {p.y, 1.0 - p.x};
        default:
            return p;
    }
}

// A pixel of the frame, after the frame turned by quarter turns clockwise.
inline Proc::Geometry::Point<int> TurnPixel(const Proc::Geometry::Point<int>& p, const Conf::FrameInfo& frame,
                                            int turns)
{
    const int w = static_cast<int>(frame.width);
    const int h = static_cast<int>(frame.height);
    switch (turns) {
        case 1:
            return {h - 1 - p.y, p.x};
        case 2:
            return {w - 1 - p.x, h - 1 - p.y};
        case 3:
            return {p.y, w - 1 - p.x};
        default:
            return p;
    }
}

// An angle in degrees brought into (-180, 180].
inline double NormalizeAngle(double angle)
{
    if (!std::isfinite(angle))
        return angle;
    angle = std::fmod(angle, 360.0);
    if (angle > 180.0)
        angle -= 360.0;
    else if (angle <= -180.0)
        angle += 360.0;
    return angle;
}

}  // namespace ShapeGeometry
}  // namespace DovizIded
}  // namespace Zelbor
