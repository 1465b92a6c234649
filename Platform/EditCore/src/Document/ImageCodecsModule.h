#pragma once

#include <opencv2/core.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace Zelbor {
namespace DovizIded {

// The module of the picture encoders (libEditCoreImageCodecs in the library folder), opened the first
// time a picture is encoded.
class ImageCodecsModule
{
public:
    static const char* const NAME;

    // Encodes 8-bit pixels (1, 3 or 4 channels in OpenCV's order) as the extension's format with
    // OpenCV's encoder parameters. False with the reason in error (empty when none is known) when the
    // picture cannot be encoded or the module cannot be opened.
    static bool Encode(const std::string& extension, const cv::Mat& pixels,
                       const std::vector<int>& parameters, std::vector<std::uint8_t>& bytes,
                       std::string& error);
};

}  // namespace DovizIded
}  // namespace Zelbor
