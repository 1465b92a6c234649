/*
 * Exercises the geometry effects (resize, flip, transpose, crop, pad and rotate) on small frames
 * whose bytes reveal where each pixel came from. Most tests paint a frame, run it through Applied
 * with one settings object and compare the rows with a coordinate formula, a hand-written table or
 * OpenCV's result. Several also check that an effect with nothing to do hands back the same frame,
 * and that UpdateFormatCodec predicts the size the frame really gets. The last group chains flip
 * and transpose to bring stored EXIF orientations upright.
 */
#include "GeometryTestFrames.h"

#include <MediaCore/Codecs/IFormatCodecVideo.h>
#include <MediaCore/Effects/IResize.h>
#include <MediaCore/Settings/SettingsEffectCrop.h>
#include <MediaCore/Settings/SettingsEffectFlip.h>
#include <MediaCore/Settings/SettingsEffectPad.h>
#include <MediaCore/Settings/SettingsEffectRotate.h>
#include <MediaCore/Settings/SettingsEffectTranspose.h>
#include <MediaCore/Settings/SettingsResizer.h>

#include <BaseRuntime/Exceptions/EffectException.h>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <cmath>
#include <cstring>
#include <typeinfo>
#include <utility>

using namespace GeometryTesting;

namespace {

constexpr double PI = 3.14159265358979323846;

// A GRAY8 frame whose pixel (x, y) is 10 * y + x + 1: every pixel tells where it came from.
SP<IDataVideo> Numbered(std::uint32_t width, std::uint32_t height)
{
    SP<IDataVideo> frame = GetRuntime().Frame(PIX_FMT_GRAY8, width, height);
    // The numbers are distinct only while the frame has at most ten columns, and they must stay
    // within a byte. The tests keep to sizes such as 3 x 2, whose values are 1 2 3 / 11 12 13.
    Paint(*frame, [](int x, int y, int) { return 10 * y + x + 1; });
    return frame;
}

// The numbers of a Numbered frame: position (x, y) holds the source pixel source(x, y).
std::vector<std::vector<int>> Expected(int width, int height,
                                       const std::function<std::pair<int, int>(int, int)>& source)
{
    std::vector<std::vector<int>> rows(static_cast<std::size_t>(height), std::vector<int>(width));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const std::pair<int, int> from = source(x, y);
            // The pair holds x first and y second, so source pixel (2, 1) gives 13. The formula
            // must stay the same as in Numbered.
            rows[y][x] = 10 * from.second + from.first + 1;
        }
    }
    return rows;
}

// Builds an effect for the settings and runs one frame through it. The pointer is a copy that
// Process may replace, so the caller can still compare the returned frame with its own.
SP<IDataVideo> Applied(const Settings& settings, SP<IDataVideo> frame)
{
    GetRuntime().One(settings)->Process(frame);
    return frame;
}

// Both exact flags are set, so odd sizes are kept; Even clears them again. A side of -1 is derived
// from the other one by the frame's proportions.
SettingsResizer SizeSettings(int width, int height, int fit = SettingsResizer::FIT_EXACT)
{
    SettingsResizer settings;
    settings.Mode = SettingsResizer::MODE_SIZE;
    settings.Fit = fit;
    settings.Width = width;
    settings.Height = height;
    settings.ExactWidth = true;
    settings.ExactHeight = true;
    return settings;
}

}  // namespace

// ---------------------------------------------------------------------------------------------------
// Resizer

struct ResizeCase
{
    const char* name;
    SettingsResizer settings;
    // The size expected for the 40 x 30 input of the test.
    std::uint32_t width;
    std::uint32_t height;
};

class GeometryResizerSizeTest : public ::testing::TestWithParam<ResizeCase>
{
};

TEST_P(GeometryResizerSizeTest, GivesTheSizeTheSettingsAskFor)
{
    const ResizeCase& c = GetParam();
    // The list mixes packed, gray, subsampled planar and palette layouts, with and without alpha,
    // since their planes differ in size and bytes per pixel.
    for (const int format :
         {PIX_FMT_BGR24, PIX_FMT_BGRA, PIX_FMT_GRAY8, PIX_FMT_YUV420P, PIX_FMT_YUVA422P, PIX_FMT_PAL8}) {
        SCOPED_TRACE(FormatName(format));
        SP<IDataVideo> frame = GetRuntime().Frame(format, 40, 30);
        FillPlanes(*frame, {90, 90, 90, 90});
        frame->SetPts(77);
        frame = Applied(c.settings, frame);
        ASSERT_EQ(frame->GetPixelFormat(), format);
        EXPECT_EQ(frame->GetFrameInfo()->width, c.width);
        EXPECT_EQ(frame->GetFrameInfo()->height, c.height);
        EXPECT_EQ(frame->GetPts(), 77);
        // GetOutputFrameSize computes the size from the settings alone, so it has to agree with
        // the frame that really comes out.
        EXPECT_EQ(frame->GetFrameInfo()->width,
                  c.settings.GetOutputFrameSize(Conf::FrameInfo{40, 30, 1, 1}).width);
        // A constant picture stays constant in every plane, whatever the interpolation.
        const PixFmtDescription& description = Describe(format);
        for (int p = 0; p < description.planes; ++p) {
            // Plane 1 of PAL8 holds the palette and no picture rows, so the constant check does
            // not apply to it.
            if (format == PIX_FMT_PAL8 && p == 1)
                continue;
            for (const std::vector<int>& row : Rows(*frame, p))
                for (const int value : row)
                    ASSERT_EQ(value, 90) << "plane " << p;
        }
    }
}

// The settings arrive by value, so the helper changes a copy and can wrap the result of another
// helper.
SettingsResizer WithMethod(SettingsResizer settings, int method)
{
    settings.Method = method;
    return settings;
}

// With exact false, odd results are rounded up to even: half of 40 x 30 is 20 x 15, which becomes
// 20 x 16.
SettingsResizer Scaled(double scale, bool exact)
{
    SettingsResizer settings;
    settings.Mode = SettingsResizer::MODE_SCALE;
    settings.Scale = scale;
    settings.ExactWidth = exact;
    settings.ExactHeight = exact;
    return settings;
}

SettingsResizer Even(SettingsResizer settings)
{
    settings.ExactWidth = false;
    settings.ExactHeight = false;
    return settings;
}

// All sizes follow from 40 x 30. A height of 15 gives the width 15 * 40 / 30 = 20. Fitting into
// 100 x 100 uses the smaller factor, 100 / 40 = 2.5, and gives 100 x 75. The shrink-only variant
// leaves the frame at 40 x 30 because it would have to grow.
INSTANTIATE_TEST_SUITE_P(
    Sizes, GeometryResizerSizeTest,
    ::testing::Values(
        ResizeCase{"Exact", SizeSettings(17, 9), 17, 9},
        ResizeCase{"Bilinear", WithMethod(SizeSettings(64, 48), SettingsResizer::METHOD_BILINEAR), 64, 48},
        ResizeCase{"Area", WithMethod(SizeSettings(7, 5), SettingsResizer::METHOD_AREA), 7, 5},
        ResizeCase{"Lanczos", WithMethod(SizeSettings(80, 60), SettingsResizer::METHOD_LANCZOS), 80, 60},
        ResizeCase{"WidthFollowsHeight", SizeSettings(-1, 15), 20, 15},
        ResizeCase{"HeightFollowsWidth", SizeSettings(20, -1), 20, 15},
        ResizeCase{"OddRoundedUpToEven", Even(SizeSettings(17, 9)), 18, 10},
        ResizeCase{"FitInside", SizeSettings(100, 100, SettingsResizer::FIT_INSIDE), 100, 75},
        ResizeCase{"ShrinkOnlyKeepsSmallFrames", SizeSettings(100, 100, SettingsResizer::FIT_INSIDE_SHRINK),
                   40, 30},
        ResizeCase{"ScaleHalf", Scaled(0.5, true), 20, 15},
        ResizeCase{"ScaleOddToEven", Scaled(0.5, false), 20, 16}),
    [](const ::testing::TestParamInfo<ResizeCase>& info) { return std::string(info.param.name); });

TEST(GeometryResizerTest, NearestPixelRepeatsEachPixel)
{
    SP<IDataVideo> frame = Numbered(3, 2);
    frame = Applied(WithMethod(SizeSettings(6, 4), SettingsResizer::METHOD_POINT), frame);
    // Doubling both sides makes each source pixel a 2 x 2 block: result pixel (5, 3) shows source
    // (2, 1), the value 13.
    EXPECT_EQ(Rows(*frame), Expected(6, 4, [](int x, int y) { return std::make_pair(x / 2, y / 2); }));
}

TEST(GeometryResizerTest, AreaAveragesTheCoveredPixels)
{
    SP<IDataVideo> frame = GetRuntime().Frame(PIX_FMT_GRAY8, 4, 2);
    const int values[2][4] = {{0, 100, 200, 50}, {20, 40, 60, 81}};
    Paint(*frame, [&](int x, int y, int) { return values[y][x]; });
    frame = Applied(WithMethod(SizeSettings(2, 1), SettingsResizer::METHOD_AREA), frame);
    // Each result pixel covers a 2 x 2 block. The left one is (0 + 100 + 20 + 40) / 4 = 40, the
    // right one (200 + 50 + 60 + 81) / 4 = 97.75, rounded to 98.
    EXPECT_EQ(Rows(*frame), (std::vector<std::vector<int>>{{40, 98}}));
}

// Columns alternating 0 and 200, shrunk to a third: pixel x of the result covers columns 3x to 3x + 2.
SP<IDataVideo> StripesShrunkToAThird(int method)
{
    SP<IDataVideo> frame = GetRuntime().Frame(PIX_FMT_GRAY8, 30, 3);
    // The value depends on the column only. The three rows are equal, so reducing them to one
    // changes nothing and the result shows the horizontal filter alone.
    Paint(*frame, [](int x, int, int) { return x % 2 * 200; });
    return Applied(WithMethod(SizeSettings(10, 1), method), frame);
}

TEST(GeometryResizerTest, SmoothingMethodsAverageTheCoveredPixelsWhenShrinkingStrongly)
{
    std::vector<int> averages;
    // An even result pixel covers the values 0, 200, 0 with the mean 66.7, an odd one covers 200,
    // 0, 200 with the mean 133.3. A method that only sampled a few columns would give other
    // numbers.
    for (int x = 0; x < 10; ++x)
        averages.push_back(x % 2 == 0 ? 67 : 133);
    for (const int method : {SettingsResizer::METHOD_BILINEAR, SettingsResizer::METHOD_BICUBIC,
                             SettingsResizer::METHOD_BICUBLIN, SettingsResizer::METHOD_LANCZOS}) {
        SCOPED_TRACE(method);
        EXPECT_EQ(Rows(*StripesShrunkToAThird(method)), (std::vector<std::vector<int>>{averages}));
    }
}

// Bicubic enlargement of byte planes (the bicubic and bicubic-luma methods) gives OpenCV's cubic
// resize to within 1 in every byte (packed colour pixels have a path of their own, gray and planar
// frames OpenCV's bytes): hard edges that overshoot, frame borders, odd sizes, one direction kept.
TEST(GeometryResizerTest, BicubicEnlargementFollowsOpenCv)
{
    struct Case
    {
        int format;
        int width, height, toWidth, toHeight;
    };
    // The sizes include a frame of 3 x 2, smaller than the four-tap cubic kernel, so every sample
    // there touches a border. Going from 40 x 30 to 40 x 90 keeps the width.
    for (const Case& c : {Case{PIX_FMT_GRAY8, 7, 5, 50, 31}, Case{PIX_FMT_BGR24, 37, 23, 401, 250},
                          Case{PIX_FMT_BGRA, 37, 23, 400, 251}, Case{PIX_FMT_BGRA, 40, 30, 40, 90},
                          Case{PIX_FMT_RGB24, 3, 2, 13, 17}, Case{PIX_FMT_YUV420P, 24, 16, 130, 96}}) {
        for (const int method : {SettingsResizer::METHOD_BICUBIC, SettingsResizer::METHOD_BICUBLIN}) {
            SCOPED_TRACE(FormatName(c.format) + " to " + std::to_string(c.toWidth) + "x" +
                         std::to_string(c.toHeight) + ", method " + std::to_string(method));
            SP<IDataVideo> frame = GetRuntime().Frame(c.format, c.width, c.height);
            const PixFmtDescription& description = Describe(c.format);
            for (int p = 0; p < description.planes; ++p) {
                const Plane plane = frame->GetPlane(p);
                for (std::uint32_t y = 0; y < plane.rows; ++y) {
                    // Here x counts bytes, so the channels of a packed pixel differ from each
                    // other. In plane 0 of row 0, bytes 0 to 2 are 0, 255, 0 from the block
                    // pattern and byte 3 is 111 from the ramp.
                    for (std::uint32_t x = 0; x < plane.widthBytes; ++x) {
                        // Blocks of black and white beside a smooth ramp.
                        const std::uint32_t v =
                            (x / 3 + y / 2) % 3 == 0 ? 255 * ((x + y) % 2) : (x * 37 + y * 11 + p) % 256;
                        *plane.GetOffsetPtr(x, y) = static_cast<std::uint8_t>(v);
                    }
                }
            }
            const SP<IDataVideo> result =
                Applied(WithMethod(SizeSettings(c.toWidth, c.toHeight), method), frame);
            for (int p = 0; p < description.planes; ++p) {
                // The cast to const selects the GetPlane overload that returns a ConstPlane.
                const ConstPlane from = static_cast<const IDataVideo&>(*frame).GetPlane(p);
                const ConstPlane to = static_cast<const IDataVideo&>(*result).GetPlane(p);
                const int type = CV_8UC(description.bytesPerPixel[p]);
                const int bytes = description.bytesPerPixel[p];
                // Wraps the plane's memory without copying it, so the frame must outlive the
                // matrix. The const_cast is needed because cv::Mat takes a non-const pointer; the
                // data is only read. The stride is passed on because rows may be longer than their
                // pixels.
                const cv::Mat source(static_cast<int>(from.rows), static_cast<int>(from.widthBytes) / bytes,
                                     type, const_cast<std::uint8_t*>(from.data),
                                     static_cast<std::size_t>(from.stride));
                const cv::Mat ours(static_cast<int>(to.rows), static_cast<int>(to.widthBytes) / bytes, type,
                                   const_cast<std::uint8_t*>(to.data), static_cast<std::size_t>(to.stride));
                cv::Mat reference;
                // The zero factors make OpenCV derive the scale from the two sizes. Each plane
                // uses its own size: the chroma of 24 x 16 is 12 x 8 and grows to 65 x 48.
                cv::resize(source, reference, ours.size(), 0.0, 0.0, cv::INTER_CUBIC);
                cv::Mat difference;
                cv::absdiff(ours, reference, difference);
                double largest = 0.0;
                // minMaxLoc accepts a single channel only, so the difference is viewed as one
                // channel, which turns the limit into one for every byte.
                cv::minMaxLoc(difference.reshape(1), nullptr, &largest);
                EXPECT_LE(largest, 1.0) << "plane " << p;
            }
        }
    }
}

TEST(GeometryResizerTest, FastBilinearSamplesAtEveryScale)
{
    // The centre of result pixel x falls on source column 3x + 1.
    std::vector<int> samples;
    // Pixel 0 reads column 1, which is 200, and pixel 1 reads column 4, which is 0. The result
    // alternates between the full values, where the smoothing methods give 67 and 133.
    for (int x = 0; x < 10; ++x)
        samples.push_back((3 * x + 1) % 2 * 200);
    EXPECT_EQ(Rows(*StripesShrunkToAThird(SettingsResizer::METHOD_FAST_BILINEAR)),
              (std::vector<std::vector<int>>{samples}));
}

TEST(GeometryResizerTest, SameSizeLeavesTheFrameAlone)
{
    SP<IDataVideo> frame = Numbered(4, 3);
    // The second pointer keeps the original frame alive, so its address cannot be reused by a new
    // frame and equal addresses really mean the same object.
    const SP<IDataVideo> before = frame;
    frame = Applied(SizeSettings(4, 3), frame);
    EXPECT_EQ(frame.get(), before.get());
}

// The effect made for resizer settings has to be reachable as IResize under the same class id.
// Settings of another effect are refused with std::bad_cast, and the last check makes sure that
// the failed call left the earlier settings in place.
TEST(GeometryResizerTest, IsTheRuntimeResizeInterface)
{
    const SP<IOneInputEffectVideo> effect = GetRuntime().One(SizeSettings(8, 6));
    EXPECT_NE(dynamic_cast<IResize*>(effect.get()), nullptr);
    EXPECT_EQ(IResize::CLASS_ID, SettingsResizer::CLASS_ID);
    EXPECT_THROW(effect->SetSettings(SettingsEffectFlip(true, false)), std::bad_cast);
    EXPECT_TRUE(effect->GetSettingsBase().IsEqualTo(SizeSettings(8, 6)));
}

TEST(GeometryResizerTest, DescribesTheOutputSize)
{
    SP<Conf::IFormatCodecVideo> codec = Conf::IFormatCodecVideo::Create();
    codec->InitByPixelAspect(40, 30, 1, 1);
    // The width of -1 has to be resolved from the description's own 40 x 30, without any frame
    // being processed.
    GetRuntime().One(SizeSettings(-1, 15))->UpdateFormatCodec(codec);
    EXPECT_EQ(codec->GetFrameInfo().width, 20u);
    EXPECT_EQ(codec->GetFrameInfo().height, 15u);
}

// ---------------------------------------------------------------------------------------------------
// Flip, transpose, crop

struct TurnCase
{
    const char* name;
    // Runs the effect of the case; With builds it from a settings object.
    std::function<SP<IDataVideo>(SP<IDataVideo>)> run;
    int width;
    int height;
    std::function<std::pair<int, int>(int, int)> source;  // output (x, y) shows input source(x, y)
};

class GeometryTurnTest : public ::testing::TestWithParam<TurnCase>
{
};

// The input is 3 x 2.
TEST_P(GeometryTurnTest, MovesEveryPixelWhereItBelongs)
{
    const TurnCase& c = GetParam();
    const SP<IDataVideo> frame = c.run(Numbered(3, 2));
    ASSERT_EQ(frame->GetFrameInfo()->width, static_cast<std::uint32_t>(c.width));
    ASSERT_EQ(frame->GetFrameInfo()->height, static_cast<std::uint32_t>(c.height));
    // Whole rows are compared, so a pixel in the wrong place shows up by its number, which names
    // the source position.
    EXPECT_EQ(Rows(*frame), Expected(c.width, c.height, c.source));
}

std::function<SP<IDataVideo>(SP<IDataVideo>)> With(const Settings& settings)
{
    // The settings passed in are temporaries that are gone before the test runs, so the returned
    // function owns a clone. Clone keeps the derived type, and the shared pointer keeps the lambda
    // copyable, as std::function demands.
    std::shared_ptr<Settings> copy(settings.Clone());
    return [copy](SP<IDataVideo> frame) { return Applied(*copy, frame); };
}

// The angle is in degrees. With autoCrop the frame keeps its size, without it the frame grows to
// hold the turned picture.
SettingsEffectRotate Turned(double angle, bool autoCrop)
{
    SettingsEffectRotate settings(angle);
    settings.AutoCrop = autoCrop;
    settings.Method = SettingsResizer::METHOD_BICUBIC;
    return settings;
}

// The formulas run from output to input. For the clockwise quarter, output (0, 0) shows input (0,
// 1), the value 11: the lower left corner moves to the upper left. Transpose takes quarters or
// degrees, so 3, -1 and 270 mean the same turn and 4 means none. The clipped crop keeps only pixel
// (2, 1). Rotating by 90 or 180 degrees must move pixels exactly, with no interpolation blur.
INSTANTIATE_TEST_SUITE_P(
    Turns, GeometryTurnTest,
    ::testing::Values(TurnCase{"FlipHorizontal", With(SettingsEffectFlip(true, false)), 3, 2,
                               [](int x, int y) { return std::make_pair(2 - x, y); }},
                      TurnCase{"FlipVertical", With(SettingsEffectFlip(false, true)), 3, 2,
                               [](int x, int y) { return std::make_pair(x, 1 - y); }},
                      TurnCase{"FlipBoth", With(SettingsEffectFlip(true, true)), 3, 2,
                               [](int x, int y) { return std::make_pair(2 - x, 1 - y); }},
                      TurnCase{"NoFlip", With(SettingsEffectFlip(false, false)), 3, 2,
                               [](int x, int y) { return std::make_pair(x, y); }},
                      TurnCase{"QuarterClockwise", With(SettingsEffectTranspose(1)), 2, 3,
                               [](int x, int y) { return std::make_pair(y, 1 - x); }},
                      TurnCase{"HalfTurn", With(SettingsEffectTranspose(2)), 3, 2,
                               [](int x, int y) { return std::make_pair(2 - x, 1 - y); }},
                      TurnCase{"QuarterAnticlockwise", With(SettingsEffectTranspose(3)), 2, 3,
                               [](int x, int y) { return std::make_pair(2 - y, x); }},
                      TurnCase{"NegativeQuarter", With(SettingsEffectTranspose(-1)), 2, 3,
                               [](int x, int y) { return std::make_pair(2 - y, x); }},
                      TurnCase{"DegreesOfPresets", With(SettingsEffectTranspose(270)), 2, 3,
                               [](int x, int y) { return std::make_pair(2 - y, x); }},
                      TurnCase{"NoTurn", With(SettingsEffectTranspose(4)), 3, 2,
                               [](int x, int y) { return std::make_pair(x, y); }},
                      TurnCase{"Crop", With(SettingsEffectCrop(1, 0, 2, 2)), 2, 2,
                               [](int x, int y) { return std::make_pair(x + 1, y); }},
                      TurnCase{"CropClipped", With(SettingsEffectCrop(2, 1, 10, 10)), 1, 1,
                               [](int x, int y) { return std::make_pair(x + 2, y + 1); }},
                      TurnCase{"RotateQuarter", With(Turned(90.0, false)), 2, 3,
                               [](int x, int y) { return std::make_pair(y, 1 - x); }},
                      TurnCase{"RotateHalfKeepsSize", With(Turned(-180.0, true)), 3, 2,
                               [](int x, int y) { return std::make_pair(2 - x, 1 - y); }}),
    [](const ::testing::TestParamInfo<TurnCase>& info) { return std::string(info.param.name); });

TEST(GeometryTransposeTest, QuarterTurnSwapsThePixelAspect)
{
    SP<IDataVideo> frame = GetRuntime().Frame(PIX_FMT_BGR24, 6, 4, 2, 3);
    frame = Applied(SettingsEffectTranspose(1), frame);
    // Pixels of shape 2:3 lie on their side after a quarter turn, so 6 x 4 with 2:3 becomes 4 x 6
    // with 3:2. The description below must report the same for the opposite quarter.
    EXPECT_EQ(*frame->GetFrameInfo(), (Conf::FrameInfo{4, 6, 3, 2}));

    SP<Conf::IFormatCodecVideo> codec = Conf::IFormatCodecVideo::Create();
    codec->InitByPixelAspect(6, 4, 2, 3);
    GetRuntime().One(SettingsEffectTranspose(3))->UpdateFormatCodec(codec);
    EXPECT_EQ(codec->GetFrameInfo(), (Conf::FrameInfo{4, 6, 3, 2}));
}

// Packed pixels move whole; planar and subsampled planes turn with the frame.
TEST(GeometryTransposeTest, TurnsEveryPlaneOfEveryFormat)
{
    // Walks the whole format table, so a format added there is covered without a change here.
    for (const PixFmtDescription& description : PixFmtDescription::s_pixelFormatRecords) {
        SCOPED_TRACE(description.name);
        SP<IDataVideo> frame = GetRuntime().Frame(description.format, 8, 4);
        std::vector<int> values;
        // Each plane gets its own constant, 30, 70, 110 and 150, so mixed-up planes would be
        // noticed.
        for (int p = 0; p < description.planes; ++p)
            values.push_back(30 + 40 * p);
        FillPlanes(*frame, values);
        if (description.planes == 1 || (description.flags & PixFmtDescription::FLAG_PALETTE) != 0) {
            // Single-plane and palette frames get values that depend on the position, which makes
            // every move visible. Odd bytes of a pixel are 100 higher, so a turn that split pixels
            // into bytes would show too.
            Paint(*frame, [](int x, int y, int c) { return 10 * y + x + 100 * (c % 2); });
        }
        // A deep copy is needed because the comparison below reads the picture as it was before
        // the turn.
        const SP<IDataVideo> before = frame->Clone(IDataVideo::CopyData);
        frame = Applied(SettingsEffectTranspose(1), frame);
        ASSERT_EQ(frame->GetFrameInfo()->width, 4u);
        ASSERT_EQ(frame->GetFrameInfo()->height, 8u);
        for (int p = 1; p < description.planes; ++p) {
            // The second plane of a palette format is the palette, which does not turn with the
            // picture.
            if ((description.flags & PixFmtDescription::FLAG_PALETTE) != 0)
                break;
            for (const std::vector<int>& row : Rows(*frame, p))
                for (const int value : row)
                    ASSERT_EQ(value, values[p]) << "plane " << p;
        }
        if (description.planes == 1 || (description.flags & PixFmtDescription::FLAG_PALETTE) != 0) {
            const int bytes = description.bytesPerPixel[0];
            // Output pixel (x, y) shows input pixel (y, 3 - x): output (0, 0) comes from (0, 3),
            // the lower left corner of the 8 x 4 frame. The channel offset c is added after the
            // multiplication, so the bytes within a pixel keep their order.
            for (std::uint32_t y = 0; y < 8; ++y)
                for (std::uint32_t x = 0; x < 4; ++x)
                    for (int c = 0; c < bytes; ++c)
                        ASSERT_EQ(ByteAt(*frame, 0, x * bytes + c, y),
                                  ByteAt(*before, 0, y * bytes + c, 3 - x));
        }
    }
}

TEST(GeometryFlipTest, MirrorsInPlace)
{
    SP<IDataVideo> frame = GetRuntime().Frame(PIX_FMT_BGRA, 5, 3);
    Paint(*frame, [](int x, int y, int c) { return 40 * c + 10 * y + x; });
    const SP<IDataVideo> before = frame;
    frame = Applied(SettingsEffectFlip(true, false), frame);
    // The flip has to work inside the frame it was given and not hand back a new one.
    EXPECT_EQ(frame.get(), before.get());
    // Row 1 is checked. Pixel 0 must now hold what pixel 4 held, 40 * c + 14, with the four
    // channels still in their old order.
    for (std::uint32_t x = 0; x < 5; ++x)
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(ByteAt(*frame, 0, x * 4 + c, 1), 40 * c + 10 + (4 - static_cast<int>(x)));
}

TEST(GeometryCropTest, CutsChromaAtTheSubsampledPosition)
{
    SP<IDataVideo> frame = GetRuntime().Frame(PIX_FMT_YUV420P, 8, 6);
    for (int p = 0; p < 3; ++p) {
        const Plane plane = frame->GetPlane(p);
        for (std::uint32_t y = 0; y < plane.rows; ++y)
            for (std::uint32_t x = 0; x < plane.widthBytes; ++x)
                *plane.GetOffsetPtr(x, y) = static_cast<std::uint8_t>(50 * p + 10 * y + x);
    }
    // Starts at the odd column 3. Luma begins there with 23, while chroma begins at 3 >> 1 = 1 and
    // 2 >> 1 = 1. The three rows need two chroma rows, since the count is rounded up.
    frame = Applied(SettingsEffectCrop(3, 2, 4, 3), frame);
    ASSERT_EQ(frame->GetFrameInfo()->width, 4u);
    ASSERT_EQ(frame->GetFrameInfo()->height, 3u);
    EXPECT_EQ(Rows(*frame, 0),
              (std::vector<std::vector<int>>{{23, 24, 25, 26}, {33, 34, 35, 36}, {43, 44, 45, 46}}));
    // Chroma from (1, 1), 2 x 2.
    EXPECT_EQ(Rows(*frame, 1), (std::vector<std::vector<int>>{{61, 62}, {71, 72}}));
    EXPECT_EQ(Rows(*frame, 2), (std::vector<std::vector<int>>{{111, 112}, {121, 122}}));
}

TEST(GeometryCropTest, WholeFrameIsKeptAndNothingLeftThrows)
{
    SP<IDataVideo> frame = Numbered(3, 2);
    const SP<IDataVideo> before = frame;
    EXPECT_EQ(Applied(SettingsEffectCrop(0, 0, 3, 2), frame).get(), before.get());
    // A crop starting at column 3 of a 3-pixel-wide frame has nothing left, and neither has one of
    // width 0. Both throw, because an empty frame cannot be returned. The local pointer is
    // untouched by the first throw, so the second call starts from the same frame.
    EXPECT_THROW(Applied(SettingsEffectCrop(3, 0, 1, 1), frame), EffectException);
    EXPECT_THROW(Applied(SettingsEffectCrop(0, 0, 0, 2), frame), EffectException);
}

// ---------------------------------------------------------------------------------------------------
// Pad

struct PadCase
{
    const char* name;
    SettingsEffectPad::Mode mode;
    // The order is left, right, top, bottom: (1, 2, 1, 0) turns 3 x 2 into 6 x 3.
    CropInfo margins;
    std::vector<std::vector<int>> rows;
};

class GeometryPadTest : public ::testing::TestWithParam<PadCase>
{
};

// The input is 3 x 2: 1 2 3 / 11 12 13.
TEST_P(GeometryPadTest, FillsTheMarginsAroundThePicture)
{
    const PadCase& c = GetParam();
    const SP<IDataVideo> frame =
        Applied(SettingsEffectPad(c.margins, c.mode, Color(70, 70, 70)), Numbered(3, 2));
    EXPECT_EQ(Rows(*frame), c.rows);
}

// Tiling continues the picture periodically, so the column left of 1 is 3 and the row above the
// first is the last. Mirroring repeats the edge pixel: 1 2 3 with two columns on the left and one
// on the right becomes 2 1 1 2 3 3. A right margin of 7 on a width of 3 needs more than two copies
// of the picture.
INSTANTIATE_TEST_SUITE_P(
    Modes, GeometryPadTest,
    ::testing::Values(
        PadCase{"Colour",
                SettingsEffectPad::PAD_COLOR,
                CropInfo(1, 2, 1, 0),
                {{70, 70, 70, 70, 70, 70}, {70, 1, 2, 3, 70, 70}, {70, 11, 12, 13, 70, 70}}},
        PadCase{"Tile",
                SettingsEffectPad::PAD_TILE,
                CropInfo(1, 2, 1, 1),
                {{13, 11, 12, 13, 11, 12}, {3, 1, 2, 3, 1, 2}, {13, 11, 12, 13, 11, 12}, {3, 1, 2, 3, 1, 2}}},
        PadCase{"Mirror",
                SettingsEffectPad::PAD_MIRROR,
                CropInfo(2, 1, 0, 1),
                {{2, 1, 1, 2, 3, 3}, {12, 11, 11, 12, 13, 13}, {12, 11, 11, 12, 13, 13}}},
        PadCase{"TileWiderThanThePicture",
                SettingsEffectPad::PAD_TILE,
                CropInfo(0, 7, 0, 0),
                {{1, 2, 3, 1, 2, 3, 1, 2, 3, 1}, {11, 12, 13, 11, 12, 13, 11, 12, 13, 11}}},
        PadCase{"RightAndBottomOnly",
                SettingsEffectPad::PAD_MIRROR,
                CropInfo(0, 1, 0, 2),
                {{1, 2, 3, 3}, {11, 12, 13, 13}, {11, 12, 13, 13}, {1, 2, 3, 3}}}),
    [](const ::testing::TestParamInfo<PadCase>& info) { return std::string(info.param.name); });

// Frames large enough to be padded by several threads give OpenCV's border of every mode, to the last row.
TEST(GeometryPadLargeTest, GivesOpenCvsBorderOfEveryMode)
{
    // BORDER_REFLECT is the OpenCV mode that repeats the edge pixel, as the mirror cases above
    // expect; BORDER_REFLECT_101 would leave it out.
    const std::pair<SettingsEffectPad::Mode, int> modes[] = {
        {SettingsEffectPad::PAD_COLOR, cv::BORDER_CONSTANT},
        {SettingsEffectPad::PAD_TILE, cv::BORDER_WRAP},
        {SettingsEffectPad::PAD_MIRROR, cv::BORDER_REFLECT}};
    SP<IDataVideo> picture = GetRuntime().Frame(PIX_FMT_GRAY8, 300, 200);
    const Plane plane = picture->GetPlane(0);
    for (std::uint32_t y = 0; y < plane.rows; ++y)
        for (std::uint32_t x = 0; x < plane.widthBytes; ++x)
            *plane.GetOffsetPtr(x, y) = static_cast<std::uint8_t>(x * 7 + y * 13);
    // Shares the picture's memory, so the picture has to stay alive and unchanged while OpenCV
    // reads it.
    const cv::Mat source(200, 300, CV_8U, plane.data, static_cast<std::size_t>(plane.stride));
    for (const auto& mode : modes) {
        SCOPED_TRACE(mode.second);
        // The right margin is twice the width of 300 and the bottom margin exceeds the height of
        // 200, so tiling and mirroring have to wrap more than once. The result is 903 x 660.
        const CropInfo margins(3, 600, 150, 310);
        const SP<IDataVideo> padded =
            Applied(SettingsEffectPad(margins, mode.first, Color(70, 70, 70)), picture);
        cv::Mat expected;
        // OpenCV takes the margins as top, bottom, left, right, unlike CropInfo.
        cv::copyMakeBorder(source, expected, 150, 310, 3, 600, mode.second, cv::Scalar(70));
        const ConstPlane out = static_cast<const IDataVideo&>(*padded).GetPlane(0);
        ASSERT_EQ(out.rows, static_cast<std::uint32_t>(expected.rows));
        ASSERT_EQ(out.widthBytes, static_cast<std::uint32_t>(expected.cols));
        // Compares row by row and only over the visible bytes, because the two images may have
        // different strides.
        for (int y = 0; y < expected.rows; ++y)
            ASSERT_EQ(std::memcmp(out.GetOffsetPtr(0, static_cast<std::uint32_t>(y)), expected.ptr(y),
                                  static_cast<std::size_t>(expected.cols)),
                      0)
                << "row " << y;
    }
}

TEST(GeometryPadColourTest, UsesThePadColourInTheFramesFormat)
{
    const Color pad(200, 100, 50, 255);
    for (const int format : {PIX_FMT_BGRA, PIX_FMT_RGB24, PIX_FMT_YUV420P, PIX_FMT_GBRP}) {
        SCOPED_TRACE(FormatName(format));
        SP<IDataVideo> frame = GetRuntime().Frame(format, 4, 4);
        FillPlanes(*frame, {0, 0, 0, 0});
        // The left and top margins are even, so they fall on whole chroma samples in YUV420P.
        frame = Applied(SettingsEffectPad(CropInfo(2, 2, 2, 0), SettingsEffectPad::PAD_COLOR, pad), frame);
        ASSERT_EQ(frame->GetFrameInfo()->width, 8u);
        ASSERT_EQ(frame->GetFrameInfo()->height, 6u);
        // A frame filled with the pad colour serves as the reference, so the test needs no colour
        // formula of its own for each format.
        SP<IDataVideo> filled = GetRuntime().Frame(format, 8, 6);
        filled->Fill(pad);
        const PixFmtDescription& description = Describe(format);
        for (int p = 0; p < description.planes; ++p) {
            const int bytes = description.bytesPerPixel[p];
            for (int c = 0; c < bytes; ++c) {
                EXPECT_EQ(ByteAt(*frame, p, c, 0), ByteAt(*filled, p, c, 0)) << "plane " << p;
                // The byte where the picture begins in this plane. In BGRA it is pixel 2, so byte
                // 8 + c; in the chroma planes of YUV420P it is sample (1, 1). The picture was
                // filled with zeros, so anything else means that the margin ran into it.
                const std::uint32_t inside = (2u >> description.GetPlaneShiftW(p)) * bytes + c;
                EXPECT_EQ(ByteAt(*frame, p, inside, 2u >> description.GetPlaneShiftH(p)), 0) << "plane " << p;
            }
        }
    }
}

TEST(GeometryPadColourTest, NoMarginsLeaveTheFrameAlone)
{
    SP<IDataVideo> frame = Numbered(3, 2);
    const SP<IDataVideo> before = frame;
    // A default CropInfo stands for four empty margins.
    EXPECT_EQ(Applied(SettingsEffectPad(CropInfo(), SettingsEffectPad::PAD_MIRROR), frame).get(),
              before.get());
}

// ---------------------------------------------------------------------------------------------------
// Rotate

TEST(GeometryRotateTest, GrowingFrameHoldsTheWholePictureOnTheFillColour)
{
    SP<IDataVideo> frame = GetRuntime().Frame(PIX_FMT_BGR24, 40, 20);
    frame->Fill(Color(10, 200, 30));
    SettingsEffectRotate settings = Turned(30.0, false);
    // The fill colour differs from the picture in all three channels, so the corner and centre
    // checks cannot be mistaken for each other.
    settings.FillColor = Color(255, 0, 255);
    frame = Applied(settings, frame);
    // The bounding box of 40 x 20 turned by 30 degrees is 34.64 + 10 = 44.64 wide and 20 + 17.32 =
    // 37.32 high. Both are rounded up, to 45 x 38, so no part of the picture is cut off.
    const double radians = 30.0 * PI / 180.0;
    EXPECT_EQ(frame->GetFrameInfo()->width,
              static_cast<std::uint32_t>(std::ceil(40 * std::cos(radians) + 20 * std::sin(radians))));
    EXPECT_EQ(frame->GetFrameInfo()->height,
              static_cast<std::uint32_t>(std::ceil(40 * std::sin(radians) + 20 * std::cos(radians))));
    // A corner lies outside the turned picture, the centre inside.
    EXPECT_EQ(ByteAt(*frame, 0, 0, 0), 255);
    EXPECT_EQ(ByteAt(*frame, 0, 1, 0), 0);
    EXPECT_EQ(ByteAt(*frame, 0, 2, 0), 255);
    const std::uint32_t cx = frame->GetFrameInfo()->width / 2;
    const std::uint32_t cy = frame->GetFrameInfo()->height / 2;
    // The bytes are blue, green, red, so the picture colour (10, 200, 30) reads as 30, 200, 10.
    EXPECT_EQ(ByteAt(*frame, 0, cx * 3, cy), 30);
    EXPECT_EQ(ByteAt(*frame, 0, cx * 3 + 1, cy), 200);
    EXPECT_EQ(ByteAt(*frame, 0, cx * 3 + 2, cy), 10);

    SP<Conf::IFormatCodecVideo> codec = Conf::IFormatCodecVideo::Create();
    codec->InitByPixelAspect(40, 20, 1, 1);
    // The description must grow by the same rounding as the frame, or whoever allocates from it
    // would get the wrong size.
    GetRuntime().One(settings)->UpdateFormatCodec(codec);
    EXPECT_EQ(codec->GetFrameInfo().width, frame->GetFrameInfo()->width);
    EXPECT_EQ(codec->GetFrameInfo().height, frame->GetFrameInfo()->height);
}

TEST(GeometryRotateTest, AutoCropKeepsTheSizeAndCoversEveryPixel)
{
    for (const int format : {PIX_FMT_GRAY8, PIX_FMT_YUV420P, PIX_FMT_BGRA}) {
        SCOPED_TRACE(FormatName(format));
        SP<IDataVideo> frame = GetRuntime().Frame(format, 30, 20);
        FillPlanes(*frame, {120, 60, 200, 255});
        SettingsEffectRotate settings = Turned(-17.0, true);
        // Replicating the border keeps samples interpolated at the picture's edge at the plane's
        // constant, so any other value in the result points to an uncovered pixel.
        settings.Border = SettingsEffectRotate::BORDER_REPLICATE;
        frame = Applied(settings, frame);
        ASSERT_EQ(frame->GetFrameInfo()->width, 30u);
        ASSERT_EQ(frame->GetFrameInfo()->height, 20u);
        const PixFmtDescription& description = Describe(format);
        // BGRA has a single plane, whose bytes were all filled with 120, alpha included. The other
        // formats expect one constant for each plane.
        const std::vector<int> expected =
            format == PIX_FMT_BGRA ? std::vector<int>{120} : std::vector<int>{120, 60, 200};
        for (int p = 0; p < description.planes; ++p)
            for (const std::vector<int>& row : Rows(*frame, p))
                for (const int value : row)
                    ASSERT_EQ(value, expected[p]) << "plane " << p;
    }
}

TEST(GeometryRotateTest, NoAngleLeavesTheFrameAlone)
{
    SP<IDataVideo> frame = Numbered(3, 2);
    const SP<IDataVideo> before = frame;
    // An angle of zero must skip the resampling altogether, so the very same frame is returned.
    EXPECT_EQ(Applied(Turned(0.0, false), frame).get(), before.get());
}

// ---------------------------------------------------------------------------------------------------
// EXIF orientation: the image reader mirrors first, then turns, as the tag's table says.

struct OrientationCase
{
    // The value of the EXIF tag, 1 to 8. From 5 on, the stored picture has width and height
    // exchanged.
    int orientation;
    bool horizontal;
    bool vertical;
    // The sign selects the direction, so at most one of the two loops in the test runs.
    int addQuarters;  // AddAngle90 (positive) or SubAngle90 (negative) calls
    // The stored pixel (x, y) shows the upright pixel stored(x, y); upright is W x H.
    std::function<std::pair<int, int>(int, int, int, int)> stored;
};

class GeometryOrientationTest : public ::testing::TestWithParam<OrientationCase>
{
};

TEST_P(GeometryOrientationTest, StoredPictureComesOutUpright)
{
    const OrientationCase& c = GetParam();
    constexpr int W = 4;
    constexpr int H = 3;
    const bool swapped = c.orientation >= 5;
    const int storedW = swapped ? H : W;
    const int storedH = swapped ? W : H;
    SP<IDataVideo> frame = GetRuntime().Frame(PIX_FMT_BGR24, storedW, storedH);
    // Gives each stored pixel the number of the upright pixel it shows. The channels are 100
    // apart, and the largest value, 24 + 200, still fits a byte.
    Paint(*frame, [&](int x, int y, int channel) {
        const std::pair<int, int> upright = c.stored(x, y, W, H);
        return 10 * upright.second + upright.first + 1 + 100 * channel;
    });

    SettingsEffectTranspose turn;
    for (int i = 0; i < c.addQuarters; ++i)
        turn.AddAngle90();
    for (int i = 0; i < -c.addQuarters; ++i)
        turn.SubAngle90();
    // The flip must come before the turn. For orientation 5 the vertical flip makes (x, y) show (3
    // - y, x), and the clockwise quarter then brings (x, y) back to itself. Turned first, the
    // picture would end up half a turn off.
    if (c.horizontal || c.vertical)
        frame = Applied(SettingsEffectFlip(c.horizontal, c.vertical), frame);
    // Upright and merely mirrored pictures need no turn, so the effect is not run for them.
    if (turn.Angle != 0)
        frame = Applied(turn, frame);

    ASSERT_EQ(frame->GetFrameInfo()->width, static_cast<std::uint32_t>(W));
    ASSERT_EQ(frame->GetFrameInfo()->height, static_cast<std::uint32_t>(H));
    // After both steps the frame has to carry the plain numbering again, in every channel.
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            for (int channel = 0; channel < 3; ++channel)
                ASSERT_EQ(ByteAt(*frame, 0, x * 3 + channel, y), 10 * y + x + 1 + 100 * channel)
                    << "at " << x << ", " << y;
}

// The formulas describe how the camera stored the picture. In orientation 6, stored (0, 0) shows
// upright (3, 0), the upper right corner, so one clockwise quarter puts it back. In orientation 8
// it shows (0, 2), the lower left corner, which needs the opposite quarter.
INSTANTIATE_TEST_SUITE_P(
    Exif, GeometryOrientationTest,
    ::testing::Values(
        OrientationCase{1, false, false, 0, [](int x, int y, int, int) { return std::make_pair(x, y); }},
        OrientationCase{2, true, false, 0,
                        [](int x, int y, int w, int) { return std::make_pair(w - 1 - x, y); }},
        OrientationCase{3, false, false, 2,
                        [](int x, int y, int w, int h) { return std::make_pair(w - 1 - x, h - 1 - y); }},
        OrientationCase{4, false, true, 0,
                        [](int x, int y, int, int h) { return std::make_pair(x, h - 1 - y); }},
        OrientationCase{5, false, true, 1, [](int x, int y, int, int) { return std::make_pair(y, x); }},
        OrientationCase{6, false, false, 1,
                        [](int x, int y, int w, int) { return std::make_pair(w - 1 - y, x); }},
        OrientationCase{7, false, true, -1,
                        [](int x, int y, int w, int h) { return std::make_pair(w - 1 - y, h - 1 - x); }},
        OrientationCase{8, false, false, -1,
                        [](int x, int y, int, int h) { return std::make_pair(y, h - 1 - x); }}),
    [](const ::testing::TestParamInfo<OrientationCase>& info) {
        return "Orientation" + std::to_string(info.param.orientation);
    });
