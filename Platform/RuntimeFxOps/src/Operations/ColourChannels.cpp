#include "ColourChannels.h"

#include <opencv2/imgproc.hpp>

namespace Zelbor {
namespace RuntimeFx {
namespace Operations {

cv::Mat GreyOf(const cv::Mat& pixels)
{
    if (pixels.channels() == 1)
        return pixels.clone();
    cv::Mat grey;
    cv::cvtColor(pixels, grey, pixels.channels() == 4 ? cv::COLOR_BGRA2GRAY : cv::COLOR_BGR2GRAY);
    return grey;
}

void StoreGrey(const cv::Mat& grey, cv::Mat& pixels)
{
    if (pixels.channels() == 1) {
        grey.copyTo(pixels);
        return;
    }
    const int pairs[] = {0, 0, 0, 1, 0, 2};
    cv::mixChannels(&grey, 1, &pixels, 1, pairs, 3);
}

std::vector<cv::Mat> YCrCbOf(const cv::Mat& pixels)
{
    cv::Mat ycrcb;
    std::vector<cv::Mat> channels;
    YCrCbOf(pixels, ycrcb, channels);
    return channels;
}

void StoreYCrCb(const std::vector<cv::Mat>& channels, cv::Mat& pixels)
{
    cv::Mat ycrcb;
    cv::Mat bgr;
    StoreYCrCb(channels, pixels, ycrcb, bgr);
}

void YCrCbOf(const cv::Mat& pixels, cv::Mat& ycrcb, std::vector<cv::Mat>& channels)
{
    cv::cvtColor(pixels, ycrcb, cv::COLOR_BGR2YCrCb);
    cv::split(ycrcb, channels);
}

void StoreYCrCb(const std::vector<cv::Mat>& channels, cv::Mat& pixels, cv::Mat& ycrcb, cv::Mat& bgr)
{
    cv::merge(channels, ycrcb);
    cv::cvtColor(ycrcb, bgr, cv::COLOR_YCrCb2BGR);
    const int pairs[] = {0, 0, 1, 1, 2, 2};
    cv::mixChannels(&bgr, 1, &pixels, 1, pairs, 3);
}

}  // namespace Operations
}  // namespace RuntimeFx
}  // namespace Zelbor
