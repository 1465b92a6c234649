// Selection masks as PNG pictures: what the encoder writes is a standard 8-bit grey PNG (Qt's reader and
// the mask reader give the very pixels back), for masks of every shape, including those whose compressed
// rows fill several data chunks.
#include "DocumentTestSupport.h"
#include "Paint/MaskOps.h"
#include "Paint/MaskPng.h"

#include <gtest/gtest.h>
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <QByteArray>
#include <QImage>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace Zelbor {
namespace DovizIded {
namespace {

using Testing::StartRuntime;

TEST(MaskPngTest, EncodedMasksReadBackPixelForPixel)
{
    StartRuntime();
    struct Case
    {
        std::string name;
        int width;
        int height;
        std::function<void(cv::Mat&)> draw;
    };
    const std::vector<Case> cases = {
        {"one pixel", 1, 1, [](cv::Mat& m) { m = 200; }},
        {"empty", 33, 17, [](cv::Mat&) {}},
        {"full", 64, 48, [](cv::Mat& m) { m = 255; }},
        {"soft disc, odd width", 301, 199,
         [](cv::Mat& m) {
             cv::circle(m, {150, 100}, 60, cv::Scalar(255), -1, cv::LINE_AA);
             cv::GaussianBlur(m, m, {0, 0}, 4);
         }},
        {"every value along a row", 256, 3,
         [](cv::Mat& m) {
             for (int x = 0; x < m.cols; ++x)
                 m.at<std::uint8_t>(1, x) = static_cast<std::uint8_t>(255 - x);
         }},
        // Noise does not compress: its data spans many chunks.
        {"noise over several data chunks", 1500, 1000, [](cv::Mat& m) { cv::randu(m, 0, 256); }},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const SP<Proc::IDataVideo> mask = MaskOps::CreateMask(static_cast<std::uint32_t>(test.width),
                                                              static_cast<std::uint32_t>(test.height));
        cv::Mat pixels = MaskOps::View(*mask);
        pixels = 0;
        test.draw(pixels);

        std::vector<std::uint8_t> bytes;
        ASSERT_TRUE(MaskPng::Encode(*mask, bytes));
        const QByteArray png(reinterpret_cast<const char*>(bytes.data()), static_cast<int>(bytes.size()));
        // The signature, then the header chunk: 8 bits of grey.
        ASSERT_GT(png.size(), 26);
        EXPECT_TRUE(png.startsWith(QByteArray("\x89PNG\r\n\x1a\n", 8)));
        EXPECT_EQ(png.mid(12, 4), QByteArray("IHDR"));
        EXPECT_EQ(png.at(24), 8);
        EXPECT_EQ(png.at(25), 0);

        const QImage image = QImage::fromData(png, "PNG");
        ASSERT_EQ(image.format(), QImage::Format_Grayscale8);
        ASSERT_EQ(image.size(), QSize(test.width, test.height));
        const SP<Proc::IDataVideo> decoded = MaskPng::Decode(png);
        ASSERT_TRUE(decoded);
        const cv::Mat back = MaskOps::View(*decoded);
        for (int y = 0; y < test.height; ++y) {
            ASSERT_EQ(
                std::memcmp(image.constScanLine(y), pixels.ptr(y), static_cast<std::size_t>(test.width)), 0)
                << "Qt's reader, row " << y;
            ASSERT_EQ(std::memcmp(back.ptr(y), pixels.ptr(y), static_cast<std::size_t>(test.width)), 0)
                << "the mask reader, row " << y;
        }
    }
}

}  // namespace
}  // namespace DovizIded
}  // namespace Zelbor
