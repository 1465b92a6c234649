#pragma once

#include <limits>

namespace Zelbor {
namespace Tirvane {
namespace UIDefaultValue {

// The z values that order the items of the workspace scene.
namespace ZValue {
constexpr double Default = 0.0;  // the document's canvas
constexpr double ForegroundItem = 1.0;
constexpr double FigureOuter = 3.0;
constexpr double FigureOuterBorder = 3.1;
constexpr double FigureOuterFake = 3.5;
constexpr double FigureInner = 4.0;
constexpr double FigureInnerBorder = 4.1;
constexpr double FigureInnerFake = 4.5;
constexpr double AxisItem = 5.0;
constexpr double FigureButtonItem = 6.0;
constexpr double GreyAreaOverlay = 7.0;
constexpr double RotateItem = -1.0;
constexpr double PathItem = std::numeric_limits<double>::max();
constexpr double PointButtonItem = std::numeric_limits<double>::max();
constexpr double OriginalImage = std::numeric_limits<double>::max();
constexpr double BorderDash = std::numeric_limits<double>::max();
}  // namespace ZValue

}  // namespace UIDefaultValue
}  // namespace Tirvane
}  // namespace Zelbor
