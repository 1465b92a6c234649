#include "FillSamples.h"

#include <MediaCore/Frames/DataVideo.h>

namespace Zelbor {
namespace RuntimeFx {

std::array<cv::Scalar, 4> FillSamples(const Proc::PixFmtDescription& description, const Proc::Color& color)
{
    // One block of the chroma grid filled by the frame's own rule, read back plane by plane.
    Conf::FrameInfo info;
    info.width = 1u << description.log2ChromaW;
    info.height = 1u << description.log2ChromaH;
    Proc::DataVideo sample(description.format, info);
    sample.Fill(color);
    std::array<cv::Scalar, 4> values;
    for (int p = 0; p < description.planes && p < 4; ++p) {
        const std::uint8_t* pixel = static_cast<const Proc::DataVideo&>(sample).GetPlane(p).data;
        cv::Scalar value;
        for (int c = 0; c < description.bytesPerPixel[p] && c < 4; ++c)
            value[c] = pixel[c];
        values[p] = value;
    }
    return values;
}

}  // namespace RuntimeFx
}  // namespace Zelbor
