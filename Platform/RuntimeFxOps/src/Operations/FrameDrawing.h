#pragma once

#include <MediaCore/Frames/IDataVideo.h>
#include <MediaCore/Settings/Color.h>

#include <opencv2/core.hpp>

#include <functional>

namespace Zelbor {
namespace RuntimeFx {
namespace Operations {

// Draws with OpenCV into a frame in the colour's samples of its pixel format (see ColourSamples).
// draw receives an image and the value to draw with. Grey and packed frames are drawn into where they
// lie; for planar frames the drawing is made once as a coverage mask, which then sets every plane's
// samples (subsampled planes at the mask's matching positions).
void DrawInto(Proc::IDataVideo& frame, const Proc::Color& color,
              const std::function<void(cv::Mat& image, const cv::Scalar& value)>& draw);

}  // namespace Operations
}  // namespace RuntimeFx
}  // namespace Zelbor
