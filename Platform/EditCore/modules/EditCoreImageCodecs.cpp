// OpenCV's picture encoders, in a module of their own: the editing core opens it the first time it
// encodes a picture, so that the libraries behind them are not loaded before.
#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>

#include <cstdint>
#include <string>
#include <vector>

// Encodes pixels as the extension's format (cv::imencode); false with the reason in error (empty when
// the encoder gives none) when that fails.
extern "C" __attribute__((visibility("default"))) bool EncodeImage(const char* extension,
                                                                   const cv::Mat* pixels,
                                                                   const std::vector<int>* parameters,
                                                                   std::vector<std::uint8_t>* bytes,
                                                                   std::string* error)
{
    try {
        return cv::imencode(extension, *pixels, *bytes, *parameters);
    } catch (const cv::Exception& e) {
        *error = e.what();
    } catch (const std::exception& e) {
        *error = e.what();
    }
    return false;
}
