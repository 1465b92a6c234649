// The smoothing operations that mix in bands of rows over OpenCV's pool and keep their work images from
// one run to the next give the bytes of the same OpenCV calls made once over the whole image, whatever
// the pool's size; so do the equaliser, which works tiles and rows over the pool, and the DCT denoise.

#include "OperationEffectsTestSupport.h"

#include <MediaCore/Settings/SettingsEffectSmartBlur.h>
#include <PictureParams/SettingsEffectBlurAdaptive.h>
#include <PictureParams/SettingsEffectCLAHE.h>
#include <PictureParams/SettingsEffectDenoiseChromaLuma.h>
#include <PictureParams/SettingsEffectDenoiseDct.h>
#include <PictureParams/SettingsEffectInverseDiffusion.h>

#include <opencv2/photo.hpp>
#include <opencv2/xphoto.hpp>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace OperationTests {
namespace {

// Sharpening as one whole-image call: away from the Gaussian by amplitude / 50, a fourth channel kept.
cv::Mat Sharpened(const cv::Mat& pixels, double amplitude, double sigma)
{
    const double gain = amplitude / 50.0;
    cv::Mat smooth;
    cv::GaussianBlur(pixels, smooth, cv::Size(), sigma, 0.0, cv::BORDER_REPLICATE);
    cv::Mat result;
    cv::addWeighted(pixels, 1.0 + gain, smooth, -gain, 0.0, result);
    if (pixels.channels() == 4) {
        cv::Mat fourth;
        cv::extractChannel(pixels, fourth, 3);
        cv::insertChannel(fourth, result, 3);
    }
    return result;
}

// One channel of the smart blur as one whole-image call.
void Smoothed(cv::Mat& channel, int radiusTenths, int amountPercent, int threshold)
{
    const double amount = amountPercent / 100.0;
    cv::Mat blurred;
    cv::GaussianBlur(channel, blurred, cv::Size(), radiusTenths / 10.0, 0.0, cv::BORDER_REPLICATE);
    cv::Mat moved;
    cv::addWeighted(channel, 1.0 - amount, blurred, amount, 0.0, moved);
    if (threshold > 0) {
        cv::Mat difference;
        cv::absdiff(channel, blurred, difference);
        moved.copyTo(channel, difference <= threshold);
    } else {
        moved.copyTo(channel);
    }
}

// The smart blur of a grey or blue-green-red image (luma and chroma through YCrCb) as whole-image calls.
cv::Mat SmartBlurred(const cv::Mat& pixels, const SettingsEffectSmartBlur& s)
{
    cv::Mat result = pixels.clone();
    if (pixels.channels() == 1) {
        Smoothed(result, s.LumaRadius, s.LumaBlur - s.LumaSharpen, s.LumaThreshold);
        return result;
    }
    cv::Mat ycrcb;
    cv::cvtColor(pixels, ycrcb, cv::COLOR_BGR2YCrCb);
    std::vector<cv::Mat> channels;
    cv::split(ycrcb, channels);
    Smoothed(channels[0], s.LumaRadius, s.LumaBlur - s.LumaSharpen, s.LumaThreshold);
    Smoothed(channels[1], s.ChromaRadius, s.ChromaBlur - s.ChromaSharpen, s.ChromaThreshold);
    Smoothed(channels[2], s.ChromaRadius, s.ChromaBlur - s.ChromaSharpen, s.ChromaThreshold);
    cv::merge(channels, ycrcb);
    cv::cvtColor(ycrcb, result, cv::COLOR_YCrCb2BGR);
    return result;
}

// The smart blur of a blue-green-red-alpha image: the colours as above, alpha as it was.
cv::Mat SmartBlurredKeepingAlpha(const cv::Mat& pixels, const SettingsEffectSmartBlur& s)
{
    cv::Mat colours;
    cv::cvtColor(pixels, colours, cv::COLOR_BGRA2BGR);
    cv::Mat result;
    cv::cvtColor(SmartBlurred(colours, s), result, cv::COLOR_BGR2BGRA);
    cv::Mat alpha;
    cv::extractChannel(pixels, alpha, 3);
    cv::insertChannel(alpha, result, 3);
    return result;
}

std::unique_ptr<Settings> Sharpening(double amplitude, double edge)
{
    auto s = std::make_unique<SettingsEffectInverseDiffusion>(amplitude);
    s->Edge = edge;
    return s;
}

// Luma and chroma smoothed alike; a negative amount sharpens.
SettingsEffectSmartBlur Blur(int radiusTenths, int amount, int threshold)
{
    SettingsEffectSmartBlur s;
    s.LumaRadius = s.ChromaRadius = radiusTenths;
    s.LumaBlur = s.ChromaBlur = std::max(0, amount);
    s.LumaSharpen = s.ChromaSharpen = std::max(0, -amount);
    s.LumaThreshold = s.ChromaThreshold = threshold;
    return s;
}

// Luma and chroma smoothed with the same amount over different radii.
SettingsEffectSmartBlur Apart()
{
    SettingsEffectSmartBlur s = Blur(100, 40, 0);
    s.ChromaRadius = 35;
    return s;
}

// Chroma smoothed, luma left alone.
SettingsEffectSmartBlur ChromaAlone()
{
    SettingsEffectSmartBlur s = Blur(50, 60, 0);
    s.LumaBlur = 0;
    return s;
}

struct BandedCase
{
    std::string name;
    int format;
    std::function<std::unique_ptr<Settings>()> settings;
    std::function<cv::Mat(const cv::Mat&)> expected;
};

class ElementwiseBandsTest : public ::testing::TestWithParam<int>
{
protected:
    void SetUp() override
    {
        m_threads = cv::getNumThreads();
        cv::setNumThreads(GetParam());
    }
    void TearDown() override { cv::setNumThreads(m_threads); }

    Runtime runtime;

private:
    int m_threads = 1;
};

TEST_P(ElementwiseBandsTest, SameBytesAsWholeImageCalls)
{
    const std::vector<BandedCase> cases = {
        {"sharpen, sigma 1, four channels", PIX_FMT_BGRA,
         [] { return std::make_unique<SettingsEffectInverseDiffusion>(37.0); },
         [](const cv::Mat& p) { return Sharpened(p, 37.0, 1.0); }},
        {"sharpen, sigma 2.5, three channels", PIX_FMT_BGR24,
         [] {
             auto s = std::make_unique<SettingsEffectInverseDiffusion>(100.0);
             s->Edge = 2.5;
             return s;
         },
         [](const cv::Mat& p) { return Sharpened(p, 100.0, 2.5); }},
        {"sharpen, grey", PIX_FMT_GRAY8,
         [] { return std::make_unique<SettingsEffectInverseDiffusion>(64.0); },
         [](const cv::Mat& p) { return Sharpened(p, 64.0, 1.0); }},
        {"blur, the adjust slider's radius", PIX_FMT_BGR24,
         [] { return std::make_unique<SettingsEffectSmartBlur>(Blur(100, 57, 0)); },
         [](const cv::Mat& p) { return SmartBlurred(p, Blur(100, 57, 0)); }},
        {"blur, four channels", PIX_FMT_BGRA,
         [] { return std::make_unique<SettingsEffectSmartBlur>(Blur(22, 15, 0)); },
         [](const cv::Mat& p) { return SmartBlurredKeepingAlpha(p, Blur(22, 15, 0)); }},
        {"blur with a threshold", PIX_FMT_BGR24,
         [] { return std::make_unique<SettingsEffectSmartBlur>(Blur(35, 100, 12)); },
         [](const cv::Mat& p) { return SmartBlurred(p, Blur(35, 100, 12)); }},
        {"sharpen, the preview's sigma, four channels", PIX_FMT_BGRA,
         [] {
             auto s = std::make_unique<SettingsEffectInverseDiffusion>(10.0);
             s->Edge = 0.221;
             return s;
         },
         [](const cv::Mat& p) { return Sharpened(p, 10.0, 0.221); }},
        // Deviations whose Gaussian gives every pixel back, and one just above them.
        {"sharpen, a deviation of 0.12, grey", PIX_FMT_GRAY8, [] { return Sharpening(80.0, 0.12); },
         [](const cv::Mat& p) { return Sharpened(p, 80.0, 0.12); }},
        {"sharpen, the preview's sigma, three channels", PIX_FMT_BGR24,
         [] { return Sharpening(100.0, 0.221); },
         [](const cv::Mat& p) { return Sharpened(p, 100.0, 0.221); }},
        {"sharpen, a deviation of 0.3, four channels", PIX_FMT_BGRA, [] { return Sharpening(55.0, 0.3); },
         [](const cv::Mat& p) { return Sharpened(p, 55.0, 0.3); }},
        {"blur sharpening, four channels", PIX_FMT_BGRA,
         [] { return std::make_unique<SettingsEffectSmartBlur>(Blur(48, -73, 0)); },
         [](const cv::Mat& p) { return SmartBlurredKeepingAlpha(p, Blur(48, -73, 0)); }},
        {"blur with a threshold, four channels", PIX_FMT_BGRA,
         [] { return std::make_unique<SettingsEffectSmartBlur>(Blur(100, 1, 9)); },
         [](const cv::Mat& p) { return SmartBlurredKeepingAlpha(p, Blur(100, 1, 9)); }},
        {"blur, luma and chroma apart", PIX_FMT_BGR24,
         [] { return std::make_unique<SettingsEffectSmartBlur>(Apart()); },
         [](const cv::Mat& p) { return SmartBlurred(p, Apart()); }},
        {"blur, chroma alone", PIX_FMT_BGRA,
         [] { return std::make_unique<SettingsEffectSmartBlur>(ChromaAlone()); },
         [](const cv::Mat& p) { return SmartBlurredKeepingAlpha(p, ChromaAlone()); }},
        {"blur, grey", PIX_FMT_GRAY8,
         [] { return std::make_unique<SettingsEffectSmartBlur>(Blur(60, 33, 0)); },
         [](const cv::Mat& p) { return SmartBlurred(p, Blur(60, 33, 0)); }},
    };
    // Noise, so that every rounding shows; widths whose rows are no multiple of the vector loops; pictures
    // that band, and one too small to.
    const std::vector<cv::Size> sizes = {cv::Size(637, 419), cv::Size(1001, 700), cv::Size(90, 40)};
    for (const BandedCase& c : cases) {
        for (const cv::Size& size : sizes) {
            SCOPED_TRACE(c.name + " " + std::to_string(size.width) + "x" + std::to_string(size.height));
            cv::Mat picture(size, CV_8UC(PixFmtDescription::Find(c.format)->bytesPerPixel[0]));
            cv::randu(picture, cv::Scalar::all(0), cv::Scalar::all(256));
            const SP<IOneInputEffectVideo> effect = runtime.One(*c.settings());
            // Twice through the same effect: the second run reuses its work images.
            for (int run = 0; run < 2; ++run) {
                SP<IDataVideo> frame = FrameFrom(runtime, c.format, picture);
                effect->Process(frame);
                EXPECT_TRUE(SamePixels(PlaneOf(*frame, 0), c.expected(picture))) << "run " << run;
            }
        }
    }
}

// The equaliser of the details enhancement gives the bytes of OpenCV's CLAHE over 8 x 8 tiles: pictures
// whose histograms clip hard (a flat one, smooth gradients) or hardly (noise), sizes that tile exactly
// or are extended, clip limits from the details slider's smallest to far above it.
TEST_P(ElementwiseBandsTest, EqualizerMatchesOpenCvClahe)
{
    const std::vector<cv::Size> sizes = {cv::Size(1326, 884), cv::Size(637, 419), cv::Size(128, 64),
                                         cv::Size(90, 40), cv::Size(5, 3)};
    const std::vector<double> clipLimits = {0.025, 0.25, 2.5, 40.0};
    for (const cv::Size& size : sizes) {
        std::vector<std::pair<std::string, cv::Mat>> pictures;
        cv::Mat noise(size, CV_8UC1);
        cv::randu(noise, cv::Scalar::all(0), cv::Scalar::all(256));
        pictures.emplace_back("noise", noise);
        pictures.emplace_back("flat", cv::Mat(size, CV_8UC1, cv::Scalar::all(97)));
        cv::Mat gradient(size, CV_8UC1);
        for (int y = 0; y < size.height; ++y)
            for (int x = 0; x < size.width; ++x)
                gradient.at<std::uint8_t>(y, x) = static_cast<std::uint8_t>(
                    (x * 150 / size.width + y * 60 / size.height + noise.at<std::uint8_t>(y, x) % 9) % 256);
        pictures.emplace_back("gradient", gradient);
        for (const auto& [name, picture] : pictures) {
            for (const double clipLimit : clipLimits) {
                SCOPED_TRACE(name + " " + std::to_string(size.width) + "x" + std::to_string(size.height) +
                             " clip " + std::to_string(clipLimit));
                cv::Mat expected;
                cv::createCLAHE(clipLimit, cv::Size(8, 8))->apply(picture, expected);
                SettingsEffectCLAHE settings;
                settings.ClipLimit = clipLimit;
                const SP<IOneInputEffectVideo> effect = runtime.One(settings);
                for (int run = 0; run < 2; ++run) {
                    SP<IDataVideo> frame = FrameFrom(runtime, PIX_FMT_GRAY8, picture);
                    effect->Process(frame);
                    EXPECT_TRUE(SamePixels(PlaneOf(*frame, 0), expected)) << "run " << run;
                }
            }
        }
    }
}

// The classic noise reductions give the bytes of the OpenCV calls they are built on, for grey, colour and
// colour-and-alpha frames (alpha kept): non-local means and the bilateral filter over the whole picture,
// the DCT denoise everywhere but the last block of rows and columns, which OpenCV leaves black (it takes
// no block there) and the denoise takes: there the noise drops too.
TEST_P(ElementwiseBandsTest, DenoiseMatchesOpenCv)
{
    struct DenoiseCase
    {
        std::string name;
        std::function<std::unique_ptr<Settings>()> settings;
        std::function<cv::Mat(const cv::Mat&)> expected;
        int edge;  // rows and columns at the bottom and right that differ from the OpenCV call
    };
    const std::vector<DenoiseCase> cases = {
        {"non-local means 8 / 5",
         [] {
             auto s = std::make_unique<SettingsEffectDenoiseChromaLuma>();
             s->LumaStrength = 8.0;
             s->ChromaStrength = 5.0;
             return s;
         },
         [](const cv::Mat& p) {
             cv::Mat result;
             if (p.channels() == 1)
                 cv::fastNlMeansDenoising(p, result, 8.0f);
             else
                 cv::fastNlMeansDenoisingColored(p, result, 8.0f, 5.0f);
             return result;
         },
         0},
        {"bilateral 2.9 / 70",
         [] {
             auto s = std::make_unique<SettingsEffectBlurAdaptive>();
             s->Radius = 2.9;
             s->Sigma = 70.0;
             return s;
         },
         [](const cv::Mat& p) {
             cv::Mat result;
             cv::bilateralFilter(p, result, 7, 70.0, 2.9);
             return result;
         },
         0},
        // Three times this deviation lies between two floats.
        {"DCT 13.7",
         [] {
             auto s = std::make_unique<SettingsEffectDenoiseDct>();
             s->Sigma = 13.7;
             return s;
         },
         [](const cv::Mat& p) {
             cv::Mat result;
             cv::xphoto::dctDenoising(p, result, 13.7);
             return result;
         },
         16},
    };
    // A gradient with seeded noise of deviation 12; sizes of one band and of several bands of rows, and of
    // a single block.
    const std::vector<cv::Size> sizes = {cv::Size(70, 270), cv::Size(61, 37), cv::Size(16, 16)};
    const std::vector<int> formats = {PIX_FMT_BGR24, PIX_FMT_BGRA, PIX_FMT_GRAY8};
    for (const cv::Size& size : sizes) {
        cv::Mat clean(size, CV_8UC3);
        for (int y = 0; y < size.height; ++y)
            for (int x = 0; x < size.width; ++x)
                clean.at<cv::Vec3b>(y, x) = cv::Vec3b(static_cast<std::uint8_t>(60 + x % 120),
                                                      static_cast<std::uint8_t>(90 + y % 100), 140);
        cv::Mat noise(size, CV_16SC3);
        cv::RNG random(size.area());
        random.fill(noise, cv::RNG::NORMAL, cv::Scalar::all(0), cv::Scalar::all(12));
        cv::Mat noisy;
        clean.convertTo(noisy, CV_16SC3);
        noisy += noise;
        noisy.convertTo(noisy, CV_8UC3);
        for (const int format : formats) {
            cv::Mat picture = noisy;
            cv::Mat cleanPicture = clean;
            if (format == PIX_FMT_GRAY8) {
                cv::cvtColor(noisy, picture, cv::COLOR_BGR2GRAY);
                cv::cvtColor(clean, cleanPicture, cv::COLOR_BGR2GRAY);
            } else if (format == PIX_FMT_BGRA) {
                cv::Mat alpha(size, CV_8UC1);
                cv::randu(alpha, cv::Scalar::all(0), cv::Scalar::all(256));
                cv::merge(std::vector<cv::Mat>{noisy, alpha}, picture);
            }
            for (const DenoiseCase& c : cases) {
                SCOPED_TRACE(c.name + " on " + PixFmtDescription::Find(format)->name + " " +
                             std::to_string(size.width) + "x" + std::to_string(size.height));
                SP<IDataVideo> frame = FrameFrom(runtime, format, picture);
                runtime.One(*c.settings())->Process(frame);
                cv::Mat result = PlaneOf(*frame, 0);
                if (format == PIX_FMT_BGRA) {
                    cv::Mat alpha;
                    cv::Mat alphaBefore;
                    cv::extractChannel(result, alpha, 3);
                    cv::extractChannel(picture, alphaBefore, 3);
                    EXPECT_TRUE(SamePixels(alpha, alphaBefore));
                    cv::cvtColor(result, result, cv::COLOR_BGRA2BGR);
                }
                const cv::Mat expected = c.expected(format == PIX_FMT_BGRA ? noisy : picture);
                const cv::Rect kept(0, 0, size.width - c.edge, size.height - c.edge);
                EXPECT_TRUE(SamePixels(result(kept), expected(kept)));
                if (c.edge == 0)
                    continue;
                // Along the last row and column the picture is nearer the clean one than the noisy input.
                const cv::Rect edges[] = {cv::Rect(0, size.height - 1, size.width, 1),
                                          cv::Rect(size.width - 1, 0, 1, size.height)};
                for (const cv::Rect& edge : edges) {
                    const cv::Mat noisyEdge = format == PIX_FMT_BGRA ? noisy(edge) : picture(edge);
                    EXPECT_LT(cv::norm(result(edge), cleanPicture(edge), cv::NORM_L1),
                              cv::norm(noisyEdge, cleanPicture(edge), cv::NORM_L1));
                }
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(PoolSizes, ElementwiseBandsTest, ::testing::Values(1, 3, 8));

}  // namespace
}  // namespace OperationTests
