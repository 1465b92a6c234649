// The blur as the retouch tool's skin brush and the effects that soften masks and seams use it: a wide
// Gaussian on a colour picture smooths the skin and keeps the face; narrow ones, masks and grey
// pictures get the plain Gaussian.

#include "OperationEffectsTestSupport.h"

#include <MediaCore/Settings/SettingsEffectBlur.h>

#include <Testing/DrawnFaces.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace OperationTests {
namespace {

class BlurTest : public ::testing::Test
{
protected:
    Runtime runtime;

    // The blur's result on a copy of the picture (blue-green-red) in a frame of the format.
    cv::Mat Blurred(const cv::Mat& bgr, int format, const SettingsEffectBlur& settings) const
    {
        SP<IDataVideo> frame = FrameOfFormat(runtime, format, bgr);
        runtime.One(settings)->Process(frame);
        return PlaneOf(*frame, 0).clone();
    }
};

// The skin item's blur: algorithm 1 with a first real of 25.
SettingsEffectBlur SkinBlur()
{
    SettingsEffectBlur blur(SettingsEffectBlur::ALGORITHM_GAUSSIAN);
    blur.SigmaX = 25.0;
    return blur;
}

// Mean colour of an area, blue-green-red.
cv::Vec3d MeanOf(const cv::Mat& bgr, const cv::Rect& area)
{
    const cv::Scalar mean = cv::mean(bgr(area));
    return {mean[0], mean[1], mean[2]};
}

double Luma(const cv::Vec3d& bgr)
{
    return 0.114 * bgr[0] + 0.587 * bgr[1] + 0.299 * bgr[2];
}

// How far the colours of an area stray from the clean picture, on average over the channels.
double GrainOf(const cv::Mat& bgr, const cv::Mat& clean, const cv::Rect& area)
{
    cv::Mat difference;
    cv::subtract(bgr(area), clean(area), difference, cv::noArray(), CV_32FC3);
    cv::Scalar mean;
    cv::Scalar deviation;
    cv::meanStdDev(difference, mean, deviation);
    return (deviation[0] + deviation[1] + deviation[2]) / 3.0;
}

// A stroke of the skin brush at its default intensity of 70 percent (only the colours of the blurred
// frame count).
cv::Mat Stroked(const cv::Mat& photo, const cv::Mat& blurredBgra)
{
    cv::Mat blurred;
    cv::cvtColor(blurredBgra, blurred, cv::COLOR_BGRA2BGR);
    cv::Mat stroked;
    cv::addWeighted(photo, 0.3, blurred, 0.7, 0.0, stroked);
    return stroked;
}

// A stroke of the skin brush over a whole drawn portrait with grain: under it the skin keeps its tone
// within 4 levels a channel and loses at least a third of its grain, while the pupils, the brows, the
// hairline and the face's outline keep at least 80 percent of their contrast against the skin beside
// them. A plain Gaussian of 25 pixels mixes them into a grey veil.
TEST_F(BlurTest, TheSkinBlurSmoothsSkinAndKeepsEyesBrowsHairAndOutline)
{
    const cv::Size size(512, 512);
    const cv::Point2f centre(256.0f, 270.0f);
    const float scale = 1.4f;
    cv::Mat clean;
    const cv::Mat photo = Testing::DrawnPortrait(size, centre, scale, 6.0, &clean);
    const cv::Mat stroked = Stroked(photo, Blurred(photo, PIX_FMT_BGRA, SkinBlur()));

    const auto at = [&](float x, float y, int width, int height) {
        return cv::Rect(cvRound(centre.x + x * scale) - width / 2, cvRound(centre.y + y * scale) - height / 2,
                        width, height);
    };
    const std::vector<std::pair<std::string, cv::Rect>> skin = {
        {"left cheek", at(-40, 16, 14, 14)},
        {"right cheek", at(40, 16, 14, 14)},
        {"forehead", at(0, -63, 40, 10)},
        {"chin", at(0, 92, 30, 8)},
    };
    for (const auto& [name, area] : skin) {
        SCOPED_TRACE(name);
        const cv::Vec3d before = MeanOf(photo, area);
        const cv::Vec3d after = MeanOf(stroked, area);
        for (int c = 0; c < 3; ++c)
            EXPECT_LE(std::abs(after[c] - before[c]), 4.0) << "channel " << c;
        EXPECT_LE(GrainOf(stroked, clean, area), GrainOf(photo, clean, area) * 2.0 / 3.0);
    }

    const float hairline = -Testing::PORTRAIT_HAIRLINE;
    const float outline = 85.0f;
    // Each feature against the skin beside it.
    const std::vector<std::tuple<std::string, cv::Rect, cv::Rect>> features = {
        {"left pupil", at(-35, -22, 6, 6), at(-35, 4, 12, 6)},
        {"right pupil", at(35, -22, 6, 6), at(35, 4, 12, 6)},
        {"left brow", at(-35, -45, 16, 4), at(-35, -60, 16, 4)},
        {"right brow", at(35, -45, 16, 4), at(35, -60, 16, 4)},
        {"hairline", at(0, hairline - 5, 30, 4), at(0, hairline + 5, 30, 4)},
        {"outline", at(outline - 6, 0, 4, 30), at(outline + 6, 0, 4, 30)},
    };
    for (const auto& [name, feature, beside] : features) {
        SCOPED_TRACE(name);
        const double before = std::abs(Luma(MeanOf(photo, feature)) - Luma(MeanOf(photo, beside)));
        const double after = std::abs(Luma(MeanOf(stroked, feature)) - Luma(MeanOf(stroked, beside)));
        ASSERT_GT(before, 30.0) << "the feature stands out in the photo";
        EXPECT_GE(after, 0.8 * before);
    }
}

// The same smoothing whatever the byte order of the RGB frame; alpha gets the plain Gaussian.
TEST_F(BlurTest, TheSkinBlurIsTheSameInEveryRgbLayoutAndBlursAlphaPlainly)
{
    const cv::Mat photo = Testing::DrawnPortrait(cv::Size(160, 150), cv::Point2f(80.0f, 80.0f), 0.5f, 6.0);
    cv::Mat alpha(photo.size(), CV_8UC1, cv::Scalar(255));
    cv::rectangle(alpha, cv::Rect(0, 0, 60, 150), cv::Scalar(0), cv::FILLED);

    SP<IDataVideo> bgra = FrameFrom(runtime, PIX_FMT_BGRA, [&] {
        cv::Mat pixels;
        cv::merge(std::vector<cv::Mat>{photo, alpha}, pixels);
        return pixels;
    }());
    runtime.One(SkinBlur())->Process(bgra);
    const cv::Mat blurred = PlaneOf(*bgra, 0);
    cv::Mat colours;
    cv::cvtColor(blurred, colours, cv::COLOR_BGRA2BGR);
    EXPECT_GT(cv::norm(colours, photo, cv::NORM_L1), 0.0);

    cv::Mat blurredAlpha;
    cv::extractChannel(blurred, blurredAlpha, 3);
    cv::Mat expectedAlpha;
    cv::GaussianBlur(alpha, expectedAlpha, cv::Size(), 25.0, 25.0, cv::BORDER_REPLICATE);
    EXPECT_TRUE(SamePixels(blurredAlpha, expectedAlpha));

    cv::Mat rgb;
    cv::cvtColor(photo, rgb, cv::COLOR_BGR2RGB);
    SP<IDataVideo> rgbFrame = FrameFrom(runtime, PIX_FMT_RGB24, rgb);
    runtime.One(SkinBlur())->Process(rgbFrame);
    cv::Mat fromRgb;
    cv::cvtColor(PlaneOf(*rgbFrame, 0), fromRgb, cv::COLOR_RGB2BGR);
    EXPECT_TRUE(SamePixels(fromRgb, colours));
}

// What the effects that soften masks, luma and seams ask for stays the plain Gaussian: a mask or a
// grey picture at any width, and a colour picture up to the softening width.
TEST_F(BlurTest, MasksGreyPicturesAndNarrowBlursStayPlainGaussians)
{
    const cv::Mat photo = Testing::DrawnPortrait(cv::Size(120, 100), cv::Point2f(60.0f, 55.0f), 0.4f, 6.0);
    struct Case
    {
        const char* name;
        int format;
        double sigma;
        int steps;
    };
    const Case cases[] = {
        {"the face mask's softening", PIX_FMT_GRAY8, 2.0, 2},
        {"the auto-enhance mask", PIX_FMT_GRAY8, 100.0, 2},
        {"a wide blur of a grey picture", PIX_FMT_GRAY8, 25.0, 1},
        {"the wrinkle seam's softening", PIX_FMT_BGRA, 1.0, 1},
        {"the widest softening of colours", PIX_FMT_BGRA, SettingsEffectBlur::SOFTENING_SIGMA, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SettingsEffectBlur blur(SettingsEffectBlur::ALGORITHM_GAUSSIAN);
        blur.SigmaX = c.sigma;
        blur.SigmaY = c.sigma;
        blur.Steps = c.steps;
        cv::Mat expected = PlaneOf(*FrameOfFormat(runtime, c.format, photo), 0).clone();
        for (int step = 0; step < c.steps; ++step)
            cv::GaussianBlur(expected, expected, cv::Size(), std::min(c.sigma, 120.0),
                             std::min(c.sigma, 120.0), cv::BORDER_REPLICATE);
        EXPECT_TRUE(SamePixels(Blurred(photo, c.format, blur), expected));
    }
}

}  // namespace
}  // namespace OperationTests
