#include "Interpolation.h"

#include <MediaCore/Settings/SettingsResizer.h>

#include <opencv2/imgproc.hpp>

namespace Zelbor {
namespace RuntimeFx {
namespace Geometry {
namespace {

using Proc::SettingsResizer;

// Below this scale the smoothing kernels skip source pixels.
constexpr double AREA_THRESHOLD = 0.5;

int Smoothing(int method)
{
    switch (method) {
        case SettingsResizer::METHOD_FAST_BILINEAR:
        case SettingsResizer::METHOD_BILINEAR:
            return cv::INTER_LINEAR;
        case SettingsResizer::METHOD_POINT:
            return cv::INTER_NEAREST;
        case SettingsResizer::METHOD_AREA:
            return cv::INTER_AREA;
        case SettingsResizer::METHOD_SINC:
        case SettingsResizer::METHOD_LANCZOS:
            return cv::INTER_LANCZOS4;
        default:
            return cv::INTER_CUBIC;
    }
}

}  // namespace

int ResizeInterpolation(int method, double scaleX, double scaleY)
{
    // The fast method samples two by two source pixels at any scale; averaging every covered pixel
    // costs tens of times more when the factor is not an integer.
    if (method == SettingsResizer::METHOD_FAST_BILINEAR)
        return cv::INTER_LINEAR;
    const int interpolation = Smoothing(method);
    if (interpolation == cv::INTER_NEAREST || interpolation == cv::INTER_AREA)
        return interpolation;
    if (scaleX < AREA_THRESHOLD && scaleY < AREA_THRESHOLD)
        return cv::INTER_AREA;
    return interpolation;
}

int WarpInterpolation(int method)
{
    const int interpolation = Smoothing(method);
    return interpolation == cv::INTER_AREA ? cv::INTER_LINEAR : interpolation;
}

}  // namespace Geometry
}  // namespace RuntimeFx
}  // namespace Zelbor
