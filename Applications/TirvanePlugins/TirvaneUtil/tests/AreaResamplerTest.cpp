// The area resampler against OpenCV's area resize, whole-number enlargement, and the format of what it
// gives for opaque and translucent pictures.
#include <TirvaneUtil/UI/AreaResampler.h>

#include <opencv2/imgproc.hpp>

#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <cstdlib>
#include <random>

namespace Zelbor {
namespace Tirvane {
namespace Testing {
namespace {

// Noise over a gradient, so that neighbouring pixels differ and every channel carries its own values.
QImage NoisePicture(int width, int height, bool translucent, unsigned seed)
{
    // The fixed seed gives the same picture on every run, so a failure can be repeated.
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> noise(0, 255);
    QImage image(width, height, translucent ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        // Red is noise shifted by the column, green is pure noise, and blue depends on the row
        // alone, wrapping at 256: row 37 gives 259 & 255 = 3. Opaque pictures get alpha 255.
        for (int x = 0; x < width; ++x)
            row[x] = qRgba((noise(random) + x * 3) & 255, noise(random), (y * 7) & 255,
                           translucent ? noise(random) : 255);
    }
    return image;
}

// Builds a header over the image's own memory without copying, so the image must outlive the
// matrix and writes through the matrix land in the image. The stride is passed because scan lines
// may be padded.
cv::Mat Wrap(const QImage& image)
{
    return cv::Mat(image.height(), image.width(), CV_8UC4, const_cast<uchar*>(image.constBits()),
                   static_cast<size_t>(image.bytesPerLine()));
}

// The largest difference of any channel between two pictures of the same size.
int MaxDifference(const QImage& a, const QImage& b)
{
    // Both pictures must have equal size and 32 bits per pixel, as rows are read as QRgb. Alpha
    // counts as well, so an opaque result must carry 255 there.
    int worst = 0;
    for (int y = 0; y < a.height(); ++y) {
        const auto* rowA = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* rowB = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            worst = std::max(
                {worst, std::abs(qRed(rowA[x]) - qRed(rowB[x])), std::abs(qGreen(rowA[x]) - qGreen(rowB[x])),
                 std::abs(qBlue(rowA[x]) - qBlue(rowB[x])), std::abs(qAlpha(rowA[x]) - qAlpha(rowB[x]))});
        }
    }
    return worst;
}

TEST(AreaResamplerTest, ShrinkingStaysWithinOneLevelOfOpenCvArea)
{
    // From 97 to 40 columns a target pixel covers 2.425 source columns, so edge columns count in
    // part. From 120x80 to 30x20 it is the plain mean of 4x4 = 16 pixels.
    struct Case
    {
        QSize from, to;
    } const cases[] = {
        {{97, 61}, {40, 30}},     // uneven ratios on both sides
        {{120, 80}, {30, 20}},    // whole-number ratio: block sums
        {{64, 48}, {63, 47}},     // hardly any shrink: most pixels straddle two cells
        {{200, 33}, {7, 32}},     // a strong shrink across, a slight one down
        {{13, 9}, {1, 1}},        // the mean of everything
        {{300, 300}, {299, 17}},  // more rows than one band
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from.width() << "x" << c.from.height() << " to " << c.to.width()
                                        << "x" << c.to.height());
        const QImage source = NoisePicture(c.from.width(), c.from.height(), false, 7);
        const QImage result = AreaResampler::Resample(source, c.to);
        ASSERT_EQ(result.size(), c.to);
        EXPECT_EQ(result.format(), QImage::Format_RGB32);

        QImage expected(c.to, QImage::Format_RGB32);
        cv::Mat target = Wrap(expected);
        cv::resize(Wrap(source), target, target.size(), 0, 0, cv::INTER_AREA);
        // OpenCV allocates a new buffer when the target's size or type does not fit. The result
        // would then miss the image, and the comparison would read unset pixels.
        ASSERT_EQ(target.data, expected.constBits());
        EXPECT_LE(MaxDifference(result, expected), 1);
    }
}

TEST(AreaResamplerTest, TranslucentPicturesAreAveragedThenPremultiplied)
{
    // Colours are averaged without regard to alpha and multiplied afterwards. Red 200 at alpha 0
    // beside red 100 at alpha 255 gives red 150 at about half alpha, so roughly 75 premultiplied;
    // averaging premultiplied values would give 50.
    const QImage source = NoisePicture(90, 70, true, 11);
    const QImage result = AreaResampler::Resample(source, QSize(37, 29));
    ASSERT_EQ(result.format(), QImage::Format_ARGB32_Premultiplied);

    QImage expected(37, 29, QImage::Format_ARGB32);
    cv::Mat target = Wrap(expected);
    cv::resize(Wrap(source), target, target.size(), 0, 0, cv::INTER_AREA);
    EXPECT_LE(MaxDifference(result, expected.convertToFormat(QImage::Format_ARGB32_Premultiplied)), 1);

    // A premultiplied source is averaged as it is.
    const QImage premultiplied = source.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // The expected image is premultiplied from the start, so OpenCV averages the stored values and
    // no conversion follows.
    QImage expectedPremultiplied(37, 29, QImage::Format_ARGB32_Premultiplied);
    cv::Mat premultipliedTarget = Wrap(expectedPremultiplied);
    cv::resize(Wrap(premultiplied), premultipliedTarget, premultipliedTarget.size(), 0, 0, cv::INTER_AREA);
    EXPECT_LE(MaxDifference(AreaResampler::Resample(premultiplied, QSize(37, 29)), expectedPremultiplied), 1);
}

TEST(AreaResamplerTest, WholeNumberEnlargementRepeatsEveryPixel)
{
    for (const bool translucent : {false, true}) {
        const QImage source =
            NoisePicture(23, 17, translucent, 5).convertToFormat(QImage::Format_ARGB32_Premultiplied);
        for (const int factor : {1, 2, 3, 7}) {
            SCOPED_TRACE(testing::Message() << "factor " << factor << (translucent ? ", translucent" : ""));
            const QImage result = AreaResampler::Resample(source, source.size() * factor);
            ASSERT_EQ(result.size(), source.size() * factor);
            // Mismatches are counted so that a broken factor reports one failure, not up to 19159
            // for factor 7 (161x119 pixels). With factor 3, result pixel (7, 4) must equal source
            // pixel (2, 1).
            int wrong = 0;
            for (int y = 0; y < result.height(); ++y)
                for (int x = 0; x < result.width(); ++x)
                    wrong += result.pixel(x, y) != source.pixel(x / factor, y / factor);
            EXPECT_EQ(wrong, 0);
        }
    }
}

TEST(AreaResamplerTest, OtherFormatsAreConvertedAndNullStaysNull)
{
    QImage grey(40, 20, QImage::Format_Grayscale8);
    for (int y = 0; y < grey.height(); ++y)
        for (int x = 0; x < grey.width(); ++x)
            grey.scanLine(y)[x] = static_cast<uchar>(x * 6);
    // Halving both sides averages 2x2 blocks. Target column 3 covers source columns 6 and 7, with
    // values 36 and 42, hence 39; the rows are identical and change nothing.
    const QImage result = AreaResampler::Resample(grey, QSize(20, 10));
    ASSERT_EQ(result.size(), QSize(20, 10));
    EXPECT_EQ(result.format(), QImage::Format_RGB32);
    EXPECT_EQ(result.pixel(3, 4), qRgb(39, 39, 39)) << "the mean of columns 6 and 7";
    EXPECT_TRUE(AreaResampler::Resample(QImage(), QSize(5, 5)).isNull());
    // Target sides below one are raised to one, so a non-null source still yields a picture.
    EXPECT_EQ(AreaResampler::Resample(grey, QSize(0, -3)).size(), QSize(1, 1));
}

}  // namespace
}  // namespace Testing
}  // namespace Tirvane
}  // namespace Zelbor
