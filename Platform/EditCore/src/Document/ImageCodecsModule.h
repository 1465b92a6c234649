#pragma once

#include <opencv2/core.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace Zelbor {
namespace DovizIded {

// The module of the picture encoders (libEditCoreImageCodecs in the library folder: OpenCV's encoders,
// libtiff's writer and exiv2's thumbnail writer), opened the first time a picture is encoded.
class ImageCodecsModule
{
public:
    static const char* const NAME;

    // TIFF compressions; LZW and deflate with the horizontal predictor.
    enum class TiffCompression : int
    {
        None = 0,
        PackBits = 1,
        Lzw = 2,
        Deflate = 3,
    };

    // Encodes 8-bit pixels (1, 3 or 4 channels in OpenCV's order) as the extension's format with
    // OpenCV's encoder parameters. False with the reason in error (empty when none is known) when the
    // picture cannot be encoded or the module cannot be opened.
    static bool Encode(const std::string& extension, const cv::Mat& pixels,
                       const std::vector<int>& parameters, std::vector<std::uint8_t>& bytes,
                       std::string& error);

    // Encodes 8-bit RGB or RGBA pixels as a TIFF file (8 bits per sample, contiguous samples, unassociated
    // alpha). False with the reason in error when libtiff fails or the module cannot be opened.
    static bool EncodeTiff(const cv::Mat& pixels, TiffCompression compression,
                           std::vector<std::uint8_t>& bytes, std::string& error);

    // Replaces the Exif thumbnail of the saved file with the JPEG bytes. False with the reason in error
    // when exiv2 fails or the module cannot be opened.
    static bool WriteJpegThumbnail(const std::string& filename, const std::vector<std::uint8_t>& thumbnail,
                                   std::string& error);
};

}  // namespace DovizIded
}  // namespace Zelbor
