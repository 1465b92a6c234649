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
        if (c.predictable) {
            EXPECT_LT(cv::norm(ours, picture, cv::NORM_L1, mask),
                      0.75 * cv::norm(telea, picture, cv::NORM_L1, mask));
        }
        EXPECT_EQ(cv::norm(ours, picture, cv::NORM_INF, mask == 0), 0.0);

        SP<IDataVideo> again = FrameFrom(runtime, PIX_FMT_BGR24, picture);
        runtime.Two(settings)->Process(again, FrameFrom(runtime, PIX_FMT_GRAY8, mask));
        EXPECT_TRUE(SamePixels(PlaneOf(*again, 0), ours));
    }
}

// What the big holes the object removal fills are judged by, measured on the grey of a BGRA picture.
struct FillLook
{
    // The steepest slope of the picture blurred by SEAM_BLUR, over the hole and its outline, and over a
    // ring around it: a seam or an outline inside is a long straight edge that the blur keeps.
    double steepestInside = 0.0;
    double steepestAround = 0.0;
    // The spread of the grain (the grey less itself blurred by GRAIN_BLUR) inside the hole and around it.
    double grainInside = 0.0;
    double grainAround = 0.0;
};

constexpr double SEAM_BLUR = 6.0;
constexpr double GRAIN_BLUR = 2.0;

// The hole grown by some pixels all round.
cv::Mat Grown(const cv::Mat& hole, int by)
{
    cv::Mat out;
    cv::dilate(hole, out, cv::getStructuringElement(cv::MORPH_ELLIPSE, cv::Size(2 * by + 1, 2 * by + 1)));
    return out;
}

// The band from `near` to `far` pixels outside the hole.
cv::Mat Ring(const cv::Mat& hole, int near, int far)
{
    return Grown(hole, far) & ~Grown(hole, near);
}

// The hole (with its outline) against the area `around`.
FillLook LookAt(const cv::Mat& bgra, const cv::Mat& hole, const cv::Mat& around)
{
    cv::Mat inner;
    cv::erode(hole, inner, cv::getStructuringElement(cv::MORPH_ELLIPSE, cv::Size(9, 9)));
    cv::Mat grey;
    cv::cvtColor(bgra, grey, cv::COLOR_BGRA2GRAY);
    grey.convertTo(grey, CV_32F);
    FillLook look;
    cv::Mat smooth;
    cv::GaussianBlur(grey, smooth, cv::Size(), SEAM_BLUR);
    cv::Mat dx;
    cv::Mat dy;
    cv::Sobel(smooth, dx, CV_32F, 1, 0, 3, 1.0 / 8.0);
    cv::Sobel(smooth, dy, CV_32F, 0, 1, 3, 1.0 / 8.0);
    cv::Mat slope;
    cv::magnitude(dx, dy, slope);
    cv::minMaxLoc(slope, nullptr, &look.steepestInside, nullptr, nullptr, Grown(hole, 4));
    cv::minMaxLoc(slope, nullptr, &look.steepestAround, nullptr, nullptr, around);
    cv::Mat blurred;
    cv::GaussianBlur(grey, blurred, cv::Size(), GRAIN_BLUR);
    const cv::Mat grain = grey - blurred;
    cv::Scalar mean;
    cv::Scalar spread;
    cv::meanStdDev(grain, mean, spread, inner);
    look.grainInside = spread[0];
    cv::meanStdDev(grain, mean, spread, around);
    look.grainAround = spread[0];
    return look;
}

// A smooth gradient with film grain (seeded), BGRA: the slope of a sky on a 24-megapixel photo.
cv::Mat GrainyGradient(cv::Size size, double grain, double grainBlur)
{
    cv::Mat colours(size, CV_32FC3);
    for (int y = 0; y < size.height; ++y)
        for (int x = 0; x < size.width; ++x)
            colours.at<cv::Vec3f>(y, x) = cv::Vec3f(static_cast<float>(200 - 0.04 * y - 0.004 * x),
                                                    static_cast<float>(150 - 0.03 * y + 0.008 * x),
                                                    static_cast<float>(90 - 0.02 * y + 0.017 * x));
    cv::Mat noise(size, CV_32F);
    cv::RNG random(5);
    random.fill(noise, cv::RNG::NORMAL, 0.0, grain);
    if (grainBlur > 0.0)
        cv::GaussianBlur(noise, noise, cv::Size(), grainBlur);
    std::vector<cv::Mat> channels;
    cv::split(colours, channels);
    for (cv::Mat& channel : channels)
        channel += noise;
    channels.push_back(cv::Mat(size, CV_32F, cv::Scalar(255.0)));
    cv::Mat picture;
    cv::merge(channels, picture);
    picture.convertTo(picture, CV_8UC4);
    return picture;
}

// Big holes in smooth grainy areas (an object of about 420 x 380 pixels in the sky of a 24-megapixel photo,
// one of 320 x 310 on an even surface) are filled without seams where the fill meets itself or the hole's
// edge, and with grain like that around them; the rest of the picture stays as it was.
TEST_F(InpaintTest, FillsBigHolesInSmoothGrainyAreasWithoutSeamsAndWithTheirGrain)
{
    struct Case
    {
        std::string name;
        cv::Size size;
        double grain;
        double grainBlur;
        std::function<void(cv::Mat&)> draw;
    };
    const std::vector<Case> cases = {
        {"ellipse in a sky of fine grain", cv::Size(1500, 1400), 3.0, 0.0,
         [](cv::Mat& hole) {
             cv::ellipse(hole, cv::Point(750, 700), cv::Size(210, 190), 0.0, 0.0, 360.0, cv::Scalar(255),
                         cv::FILLED);
         }},
        {"rectangle in coarse grain", cv::Size(1300, 1200), 7.0, 0.7,
         [](cv::Mat& hole) { hole(cv::Rect(490, 445, 320, 310)).setTo(255); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const cv::Mat picture = GrainyGradient(c.size, c.grain, c.grainBlur);
        cv::Mat hole = cv::Mat::zeros(c.size, CV_8U);
        c.draw(hole);
        SettingsEffectInpaint settings;
        settings.Value = 15.0;
        SP<IDataVideo> frame = FrameFrom(runtime, PIX_FMT_BGRA, picture);
        runtime.Two(settings)->Process(frame, FrameFrom(runtime, PIX_FMT_GRAY8, hole));
        const cv::Mat filled = PlaneOf(*frame, 0);

        const FillLook look = LookAt(filled, hole, Ring(hole, 15, 80));
        // Telea's fill meets in edges more than twice as steep as any around.
        EXPECT_LE(look.steepestInside, 1.25 * look.steepestAround);
        EXPECT_LE(look.grainInside, 2.0 * look.grainAround);
        EXPECT_GE(look.grainInside, 0.5 * look.grainAround);
        EXPECT_EQ(cv::norm(filled, picture, cv::NORM_INF, hole == 0), 0.0);
    }
}

// A portrait-like scene: a wall, hair of dark strands over the shoulders and round the head, an even suit
// with fine fabric grain, and a distinct object (white and orange) on the wall to the side. A hole of
// 320 x 310 pixels in the suit, whose ring of 30 pixels is all suit, is filled with suit: no hair, nothing
// of the object, no seams, and the fabric's grain.
TEST_F(InpaintTest, FillsAHoleInAnEvenAreaFromNearByAlone)
{
    const cv::Size size(1800, 1300);
    const cv::Rect hole(700, 650, 320, 310);
    const cv::Vec3b suitColour(90, 50, 40);
    cv::Mat picture(size, CV_8UC3);
    cv::RNG random(7);
    for (int y = 0; y < size.height; ++y)
        for (int x = 0; x < size.width; ++x)
            picture.at<cv::Vec3b>(y, x) =
                cv::Vec3b(static_cast<std::uint8_t>(200 - y / 20), static_cast<std::uint8_t>(190 - y / 25),
                          static_cast<std::uint8_t>(170 - x / 40));
    cv::Mat hair = cv::Mat::zeros(size, CV_8U);
    cv::ellipse(hair, cv::Point(hole.x + hole.width / 2, hole.y - 300), cv::Size(hole.width / 2 + 120, 270),
                0.0, 0.0, 360.0, cv::Scalar(255), cv::FILLED);
    hair(cv::Rect(hole.x - 170, hole.y - 100, 140, 350)).setTo(255);
    hair(cv::Rect(hole.x + hole.width + 30, hole.y - 100, 140, 350)).setTo(255);
    cv::Mat strands(size, CV_8UC3, cv::Scalar(30, 45, 70));
    for (int i = 0; i < 4000; ++i) {
        const cv::Point from(random.uniform(0, size.width), random.uniform(0, size.height));
        const cv::Point to = from + cv::Point(random.uniform(-15, 16), random.uniform(30, 70));
        const int shade = random.uniform(0, 60);
        cv::line(strands, from, to, cv::Scalar(30 + shade, 45 + shade, 70 + shade * 3 / 2), 1, cv::LINE_AA);
    }
    strands.copyTo(picture, hair);
    cv::Mat suit = cv::Mat::zeros(size, CV_8U);
    suit(cv::Rect(hole.x - 30, hole.y - 30, hole.width + 60, size.height - hole.y + 30)).setTo(255);
    suit.setTo(0, hair);
    cv::Mat fabric(size, CV_32FC3);
    random.fill(fabric, cv::RNG::NORMAL, cv::Scalar::all(0.0), cv::Scalar::all(2.5));
    fabric += cv::Scalar(suitColour[0], suitColour[1], suitColour[2]);
    fabric.convertTo(fabric, CV_8UC3);
    fabric.copyTo(picture, suit);
    const cv::Rect object(hole.x + hole.width + 220, hole.y - 100, 120, 200);
    picture(object).setTo(cv::Scalar(245, 245, 245));
    picture(cv::Rect(object.x + 35, object.y + 20, 50, 160)).setTo(cv::Scalar(40, 120, 240));
    // The object to remove: a dark box on the suit.
    picture(hole).setTo(cv::Scalar(20, 20, 20));
    cv::Mat bgra;
    cv::cvtColor(picture, bgra, cv::COLOR_BGR2BGRA);
    cv::Mat mask = cv::Mat::zeros(size, CV_8U);
    mask(hole).setTo(255);

    SettingsEffectInpaint settings;
    settings.Value = 15.0;
    SP<IDataVideo> frame = FrameFrom(runtime, PIX_FMT_BGRA, bgra);
    runtime.Two(settings)->Process(frame, FrameFrom(runtime, PIX_FMT_GRAY8, mask));
    const cv::Mat filled = PlaneOf(*frame, 0);

    // Every pixel of the fill is suit: within the fabric's grain of its colour, far from hair (dark brown),
    // the object's white and orange and the wall.
    int unlike = 0;
    for (int y = hole.y; y < hole.y + hole.height; ++y)
        for (int x = hole.x; x < hole.x + hole.width; ++x) {
            const cv::Vec4b got = filled.at<cv::Vec4b>(y, x);
            int off = 0;
            for (int c = 0; c < 3; ++c)
                off += std::abs(got[c] - suitColour[c]);
            unlike += off > 30 ? 1 : 0;
        }
    EXPECT_EQ(unlike, 0) << "pixels of the fill unlike the suit around it";
    // Against the suit below the hole, away from the hair's edge.
    cv::Mat suitBelow = cv::Mat::zeros(size, CV_8U);
    suitBelow(cv::Rect(hole.x, hole.y + hole.height + 40, hole.width, 200)).setTo(255);
    const FillLook look = LookAt(filled, mask, suitBelow);
    EXPECT_LE(look.steepestInside, 1.25 * look.steepestAround);
    EXPECT_LE(look.grainInside, 2.0 * look.grainAround);
    EXPECT_GE(look.grainInside, 0.5 * look.grainAround);
    EXPECT_EQ(cv::norm(filled, bgra, cv::NORM_INF, mask == 0), 0.0);
}

}  // namespace
}  // namespace OperationTests
