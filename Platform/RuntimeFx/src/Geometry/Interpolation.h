#pragma once

namespace Zelbor {
namespace RuntimeFx {
namespace Geometry {

// OpenCV's interpolation for a resizer method code (SettingsResizer::METHOD_...). Shrinking by more
// than half turns the smoothing methods into pixel-area averaging, which does not alias; the fast
// bilinear method stays bilinear at every scale, for callers that blur the small picture anyway.
int ResizeInterpolation(int method, double scaleX, double scaleY);

// OpenCV's interpolation for a warp with a resizer method code (area averaging has no warp form).
int WarpInterpolation(int method);

}  // namespace Geometry
}  // namespace RuntimeFx
}  // namespace Zelbor
