#pragma once

#include <MediaCore/Frames/IDataVideo.h>

#include <opencv2/core.hpp>

namespace Zelbor {
namespace RuntimeFx {
namespace Faces {

// The grey picture face detection works on: the frame's own luma or grey plane where it has one (a
// header over its pixels, no copy), otherwise the brightness of its colour pixels. Throws
// EffectException for a pixel format without colour or brightness (an alpha-only or unknown format).
cv::Mat FaceGrayView(const Proc::IDataVideo& frame);

}  // namespace Faces
}  // namespace RuntimeFx
}  // namespace Zelbor
