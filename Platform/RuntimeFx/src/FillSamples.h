#pragma once

#include <RuntimeFx/RuntimeFxExport.h>

#include <MediaCore/PixelFormats/PixFmtDescription.h>
#include <MediaCore/Settings/Color.h>

#include <opencv2/core.hpp>

#include <array>

namespace Zelbor {
namespace RuntimeFx {

// The bytes a colour takes in one pixel of each plane of the format (channel by channel, for the first
// four planes) as the runtime's frames fill themselves with it (DataVideo::Fill): packed formats in their
// byte order (unused bytes 255), GRAY8 the luma, YUV formats BT.601 values (full range for YUVJ), alpha
// planes the colour's alpha, PAL8 index 0. Exported for the operations plug-in.
RUNTIMEFX_EXPORT std::array<cv::Scalar, 4> FillSamples(const Proc::PixFmtDescription& description,
                                                       const Proc::Color& color);

}  // namespace RuntimeFx
}  // namespace Zelbor
