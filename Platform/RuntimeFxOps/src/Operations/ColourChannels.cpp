/*
 * Moves grey, luma-chroma and colour images into and out of interleaved pixels with blue first.
 * For pixels of several channels the writers name only channels 0 to 2, so a fourth one survives.
 * They fill the image they are given, which must already have its size and type. The short YCrCb
 * overloads make fresh work images and hand over to the long ones, which convert.
 */
#include "ColourChannels.h"

#include <opencv2/imgproc.hpp>

#include <cstdint>
#include <cstring>

#include <emmintrin.h>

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
    // The one grey channel feeds channels 0, 1 and 2; channel 3 is in no pair, so mixChannels
    // leaves it alone.
    const int pairs[] = {0, 0, 0, 1, 0, 2};
    cv::mixChannels(&grey, 1, &pixels, 1, pairs, 3);
}

void StoreColoursKeepingFourth(const cv::Mat& colours, cv::Mat& pixels)
{
    CV_Assert((colours.type() == CV_8UC3 || colours.type() == CV_8UC4) && pixels.type() == CV_8UC4 &&
              colours.size() == pixels.size());
    if (colours.channels() == 3) {
        for (int y = 0; y < pixels.rows; ++y) {
            const std::uint8_t* from = colours.ptr<std::uint8_t>(y);
            std::uint8_t* to = pixels.ptr<std::uint8_t>(y);
            for (int x = 0; x < pixels.cols; ++x, from += 3, to += 4) {
                to[0] = from[0];
                to[1] = from[1];
                to[2] = from[2];
            }
        }
        return;
    }
    // The fourth byte of a pixel is its most significant on little-endian machines.
    constexpr std::uint32_t FOURTH = 0xFF000000u;
    const __m128i fourth = _mm_set1_epi32(static_cast<int>(FOURTH));
    for (int y = 0; y < pixels.rows; ++y) {
        const std::uint8_t* from = colours.ptr<std::uint8_t>(y);
        std::uint8_t* to = pixels.ptr<std::uint8_t>(y);
        int x = 0;
        for (; x + 4 <= pixels.cols; x += 4, from += 16, to += 16) {
            const __m128i in = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
            const __m128i out = _mm_loadu_si128(reinterpret_cast<const __m128i*>(to));
            // Takes the top byte from the target and the rest from the source: target 0x80112233
            // and source 0xFFAABBCC give 0x80AABBCC.
            _mm_storeu_si128(reinterpret_cast<__m128i*>(to),
                             _mm_or_si128(_mm_and_si128(out, fourth), _mm_andnot_si128(fourth, in)));
        }
        // The one to three pixels left over: a row of 10 takes two steps of four and then two
        // here. memcpy avoids assuming that the bytes are aligned for a 32-bit word.
        for (; x < pixels.cols; ++x, from += 4, to += 4) {
            std::uint32_t in;
            std::uint32_t out;
            std::memcpy(&in, from, 4);
            std::memcpy(&out, to, 4);
            out = (out & FOURTH) | (in & ~FOURTH);
            std::memcpy(to, &out, 4);
        }
    }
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
    // The result has three channels even for four-channel pixels, so split yields luma, Cr, Cb in
    // that order.
    cv::cvtColor(pixels, ycrcb, cv::COLOR_BGR2YCrCb);
    cv::split(ycrcb, channels);
}

void StoreYCrCb(const std::vector<cv::Mat>& channels, cv::Mat& pixels, cv::Mat& ycrcb, cv::Mat& bgr)
{
    cv::merge(channels, ycrcb);
    cv::cvtColor(ycrcb, bgr, cv::COLOR_YCrCb2BGR);
    // bgr has no fourth channel, so converting straight into four-channel pixels would lose
    // theirs; these pairs copy just the three colours.
    const int pairs[] = {0, 0, 1, 1, 2, 2};
    cv::mixChannels(&bgr, 1, &pixels, 1, pairs, 3);
}

}  // namespace Operations
}  // namespace RuntimeFx
}  // namespace Zelbor
