// The inpainting effect fills narrow holes its own way (each neighbour weighed once for all channels, only
// the box of the hole worked on) and must give, byte for byte, what OpenCV's Telea inpainting gives for the
// whole picture: whatever the narrow hole's shape, wherever it lies (edges and corners too), whatever the
// radius and the number of channels. Broad holes are filled with the texture around them instead.

#include "OperationEffectsTestSupport.h"

#include <PictureParams/SettingsEffectInpaint.h>

#include <opencv2/photo.hpp>

#include <opencv2/imgproc.hpp>

#include <functional>
#include <string>
#include <vector>

namespace OperationTests {
namespace {

struct HoleCase
{
    std::string name;
    int width;
    int height;
    std::function<void(cv::Mat&, cv::RNG&)> draw;
};

// Holes drawn with the value the mask frame carries (any non-zero byte counts), none deeper than a broad
// hole but the last, which leaves no patch of known pixels to fill it from.
const std::vector<HoleCase>& HoleCases()
{
    static const std::vector<HoleCase> cases = {
        {"round blob in the middle", 90, 70,
         [](cv::Mat& mask, cv::RNG&) {
             cv::circle(mask, cv::Point(45, 35), 6, cv::Scalar(255), cv::FILLED);
         }},
        {"blobs of any value scattered", 120, 80,
         [](cv::Mat& mask, cv::RNG& random) {
             for (int b = 0; b < 6; ++b)
                 cv::circle(mask, cv::Point(random.uniform(0, 120), random.uniform(0, 80)),
                            random.uniform(1, 7), cv::Scalar(random.uniform(1, 256)), cv::FILLED);
         }},
        {"top and left edges", 60, 50,
         [](cv::Mat& mask, cv::RNG&) {
             mask(cv::Rect(20, 0, 9, 6)).setTo(255);
             mask(cv::Rect(0, 25, 5, 8)).setTo(255);
         }},
        {"bottom and right edges", 60, 50,
         [](cv::Mat& mask, cv::RNG&) {
             mask(cv::Rect(20, 44, 9, 6)).setTo(255);
             mask(cv::Rect(55, 10, 5, 8)).setTo(255);
         }},
        {"corners", 40, 30,
         [](cv::Mat& mask, cv::RNG&) {
             mask(cv::Rect(0, 0, 4, 4)).setTo(255);
             mask(cv::Rect(36, 26, 4, 4)).setTo(255);
         }},
        {"thin scratches", 80, 60,
         [](cv::Mat& mask, cv::RNG&) {
             cv::line(mask, cv::Point(3, 5), cv::Point(75, 50), cv::Scalar(255), 1);
             cv::line(mask, cv::Point(70, 2), cv::Point(10, 58), cv::Scalar(255), 3);
         }},
        {"ring around a kept island", 70, 70,
         [](cv::Mat& mask, cv::RNG&) {
             cv::circle(mask, cv::Point(35, 35), 20, cv::Scalar(255), cv::FILLED);
             cv::circle(mask, cv::Point(35, 35), 6, cv::Scalar(0), cv::FILLED);
         }},
        {"nearly everything", 30, 24,
         [](cv::Mat& mask, cv::RNG&) {
             mask.setTo(255);
             mask(cv::Rect(10, 10, 3, 2)).setTo(0);
         }},
    };
    return cases;
}

class InpaintTest : public ::testing::Test
{
protected:
    Runtime runtime;
};

TEST_F(InpaintTest, GivesTheBytesOfOpenCvTeleaOnTheWholePicture)
{
    struct FormatCase
    {
        int format;
        int channels;
    };
    for (const FormatCase& format : {FormatCase{PIX_FMT_GRAY8, 1}, FormatCase{PIX_FMT_BGR24, 3}}) {
        for (const HoleCase& hole : HoleCases()) {
            for (const double radius : {0.4, 1.0, 3.6, 15.0, 29.6}) {
                SCOPED_TRACE(hole.name + ", " + std::to_string(format.channels) + " channel(s), radius " +
                             std::to_string(radius));
                cv::RNG random(static_cast<std::uint64_t>(hole.width * 7919 + format.channels));
                cv::Mat picture(hole.height, hole.width, CV_8UC(format.channels));
                random.fill(picture, cv::RNG::UNIFORM, 0, 256);
                cv::GaussianBlur(picture, picture, cv::Size(), 1.5);
                cv::Mat mask = cv::Mat::zeros(hole.height, hole.width, CV_8U);
                hole.draw(mask, random);

                SettingsEffectInpaint settings;
                settings.Value = radius;
                SP<IDataVideo> frame = FrameFrom(runtime, format.format, picture);
                runtime.Two(settings)->Process(frame, FrameFrom(runtime, PIX_FMT_GRAY8, mask));
                cv::Mat expected;
                cv::inpaint(picture, mask, expected, radius, cv::INPAINT_TELEA);
                EXPECT_TRUE(SamePixels(PlaneOf(*frame, 0), expected));
            }
        }
    }
}

// Frames of one row or one column (where OpenCV reads beyond the image): the hole is filled from the
// pixels beside it (Telea's rounding leaves it within a few levels of their colour) and nothing else
// changes.
TEST_F(InpaintTest, FillsFramesOfOneRowOrColumnFromTheirOwnPixels)
{
    for (const cv::Size size : {cv::Size(40, 1), cv::Size(1, 40)}) {
        SCOPED_TRACE(std::to_string(size.width) + " x " + std::to_string(size.height));
        const cv::Mat picture(size, CV_8UC3, cv::Scalar(30, 90, 150));
        cv::Mat damaged = picture.clone();
        cv::Mat mask = cv::Mat::zeros(size, CV_8U);
        const cv::Rect hole = size.width > 1 ? cv::Rect(15, 0, 6, 1) : cv::Rect(0, 15, 1, 6);
        damaged(hole).setTo(cv::Scalar(255, 0, 255));
        mask(hole).setTo(255);
        SettingsEffectInpaint settings;
        settings.Value = 5.0;
        SP<IDataVideo> frame = FrameFrom(runtime, PIX_FMT_BGR24, damaged);
        runtime.Two(settings)->Process(frame, FrameFrom(runtime, PIX_FMT_GRAY8, mask));
        const cv::Mat result = PlaneOf(*frame, 0);
        cv::Mat kept = mask == 0;
        EXPECT_EQ(cv::norm(result, picture, cv::NORM_INF, kept), 0.0);
        EXPECT_LE(cv::norm(result, picture, cv::NORM_INF), 3.0);
    }
}

// A broad hole is filled with the texture around it, where Telea's streaks would leave it smooth, with
// straight seams where they meet: a square over vertical stripes continues the stripes, and a disc in fine
// grain gets grain as busy as around it. The rest of the picture stays as it was, and the same input
// gives the same fill.
TEST_F(InpaintTest, FillsBroadHolesWithTheTextureAroundThem)
{
    struct Case
    {
        std::string name;
        std::function<cv::Mat()> picture;
        std::function<void(cv::Mat&)> draw;
        // The stripes under the hole follow from those around it; random grain does not.
        bool predictable;
    };
    const std::vector<Case> cases = {
        {"square over stripes",
         [] {
             cv::Mat picture(120, 160, CV_8UC3);
             cv::RNG random(11);
             for (int y = 0; y < picture.rows; ++y)
                 for (int x = 0; x < picture.cols; ++x) {
                     const int band = (x / 8) % 2 ? 190 : 60;
                     picture.at<cv::Vec3b>(y, x) =
                         cv::Vec3b(cv::saturate_cast<std::uint8_t>(band + random.uniform(-6, 7)),
                                   cv::saturate_cast<std::uint8_t>(120 + random.uniform(-6, 7)),
                                   cv::saturate_cast<std::uint8_t>(250 - band));
                 }
             return picture;
         },
         [](cv::Mat& mask) { mask(cv::Rect(60, 40, 40, 40)).setTo(255); }, true},
        {"disc in fine grain",
         [] {
             cv::Mat picture(160, 200, CV_8UC3);
             cv::RNG random(12);
             random.fill(picture, cv::RNG::UNIFORM, 0, 256);
             cv::GaussianBlur(picture, picture, cv::Size(), 1.0);
             return picture;
         },
         [](cv::Mat& mask) { cv::circle(mask, cv::Point(100, 80), 30, cv::Scalar(255), cv::FILLED); }, false},
    };
    // How busy a picture is under a mask: the spread of its Laplacian there.
    const auto busy = [](const cv::Mat& picture, const cv::Mat& where) {
        cv::Mat grey;
        cv::Mat edges;
        cv::cvtColor(picture, grey, cv::COLOR_BGR2GRAY);
        cv::Laplacian(grey, edges, CV_32F);
        cv::Scalar mean;
        cv::Scalar spread;
        cv::meanStdDev(edges, mean, spread, where);
        return spread[0];
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const cv::Mat picture = c.picture();
        cv::Mat mask = cv::Mat::zeros(picture.size(), CV_8U);
        c.draw(mask);
        cv::Mat inner;
        cv::erode(mask, inner, cv::Mat::ones(5, 5, CV_8U));
        cv::Mat ring;
        cv::dilate(mask, ring, cv::Mat::ones(31, 31, CV_8U));
        ring.setTo(0, mask);

        SettingsEffectInpaint settings;
        settings.Value = 15.0;
        SP<IDataVideo> frame = FrameFrom(runtime, PIX_FMT_BGR24, picture);
        runtime.Two(settings)->Process(frame, FrameFrom(runtime, PIX_FMT_GRAY8, mask));
        const cv::Mat ours = PlaneOf(*frame, 0).clone();
        cv::Mat telea;
        cv::inpaint(picture, mask, telea, 15.0, cv::INPAINT_TELEA);

        // Telea's fill is markedly smoother than the grain around it; ours is about as busy.
        const double around = busy(picture, ring);
        EXPECT_LT(busy(telea, inner), 0.4 * around);
        EXPECT_GT(busy(ours, inner), 0.6 * around);
        // Where the truth follows from the picture, ours lies nearer to it than Telea's.
        if (c.predictable)
            EXPECT_LT(cv::norm(ours, picture, cv::NORM_L1, mask),
                      0.75 * cv::norm(telea, picture, cv::NORM_L1, mask));
        EXPECT_EQ(cv::norm(ours, picture, cv::NORM_INF, mask == 0), 0.0);

        SP<IDataVideo> again = FrameFrom(runtime, PIX_FMT_BGR24, picture);
        runtime.Two(settings)->Process(again, FrameFrom(runtime, PIX_FMT_GRAY8, mask));
        EXPECT_TRUE(SamePixels(PlaneOf(*again, 0), ours));
    }
}

}  // namespace
}  // namespace OperationTests
