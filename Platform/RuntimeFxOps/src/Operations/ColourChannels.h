#pragma once

#include <opencv2/core.hpp>

#include <vector>

namespace Zelbor {
namespace RuntimeFx {
namespace Operations {

// The grey (BT.601 luma) image of an image of ColourFrame's layout: a copy for a grey image.
cv::Mat GreyOf(const cv::Mat& pixels);

// Writes a grey image into every colour channel of an image of ColourFrame's layout; a fourth channel
// keeps its bytes.
void StoreGrey(const cv::Mat& grey, cv::Mat& pixels);

// The BT.601 YCrCb channels (luma, red difference, blue difference) of a colour image of ColourFrame's
// layout with three or four channels, and the colours of changed ones written back; a fourth channel
// keeps its bytes.
std::vector<cv::Mat> YCrCbOf(const cv::Mat& pixels);
void StoreYCrCb(const std::vector<cv::Mat>& channels, cv::Mat& pixels);
// The same through work images the caller keeps from one call to the next, so that repeated calls on
// images of one size allocate nothing.
void YCrCbOf(const cv::Mat& pixels, cv::Mat& ycrcb, std::vector<cv::Mat>& channels);
void StoreYCrCb(const std::vector<cv::Mat>& channels, cv::Mat& pixels, cv::Mat& ycrcb, cv::Mat& bgr);

// Writes the colours of a three- or four-channel image over those of a four-channel image of its size,
// whose fourth channel keeps its bytes: in one pass, where cv::mixChannels takes several times as long.
void StoreColoursKeepingFourth(const cv::Mat& colours, cv::Mat& pixels);

// Applies operation to the whole image of ColourFrame's layout and then restores its fourth channel
// (alpha or an unused byte) as it was, for whole-image OpenCV operations that would change it.
template <class Operation>
void KeepingFourthChannel(cv::Mat& pixels, Operation operation)
{
    if (pixels.channels() != 4) {
        operation(pixels);
        return;
    }
    cv::Mat fourth;
    cv::extractChannel(pixels, fourth, 3);
    operation(pixels);
    cv::insertChannel(fourth, pixels, 3);
}

}  // namespace Operations
}  // namespace RuntimeFx
}  // namespace Zelbor
