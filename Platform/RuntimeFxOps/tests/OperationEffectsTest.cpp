// The runtime's operation effects as callers use them: created through the effect factory from the
// class identifier of their settings, given settings with ApplySettings, run on frames.

#include "OperationEffectsTestSupport.h"

#include <MediaCore/Settings/SettingsEffectBlur.h>
#include <MediaCore/Settings/SettingsEffectColorBalance.h>
#include <MediaCore/Settings/SettingsEffectMidEqualizer.h>
#include <MediaCore/Settings/SettingsEffectNoiseVideo.h>
#include <MediaCore/Settings/SettingsEffectOilPaint.h>
#include <MediaCore/Settings/SettingsEffectPosterize.h>
#include <MediaCore/Settings/SettingsEffectSmartBlur.h>
#include <PictureParams/SettingsEffectAcid.h>
#include <PictureParams/SettingsEffectBlurAdaptive.h>
#include <PictureParams/SettingsEffectCLAHE.h>
#include <PictureParams/SettingsEffectCharcoal.h>
#include <PictureParams/SettingsEffectCompose.h>
#include <PictureParams/SettingsEffectDenoiseChromaLuma.h>
#include <PictureParams/SettingsEffectDenoiseDct.h>
#include <PictureParams/SettingsEffectDenoiseOvercompleteWavelet.h>
#include <PictureParams/SettingsEffectDrawContours.h>
#include <PictureParams/SettingsEffectDrawShape.h>
#include <PictureParams/SettingsEffectFindContours.h>
#include <PictureParams/SettingsEffectGrayscale.h>
#include <PictureParams/SettingsEffectGuidedFilter.h>
#include <PictureParams/SettingsEffectInpaint.h>
#include <PictureParams/SettingsEffectInverseDiffusion.h>
#include <PictureParams/SettingsEffectMorphology.h>
#include <PictureParams/SettingsEffectRemapping.h>
#include <PictureParams/SettingsEffectSegmentation.h>
#include <PictureParams/SettingsEffectSepia.h>
#include <PictureParams/SettingsEffectShade.h>
#include <PictureParams/SettingsEffectSplitToning.h>
#include <PictureParams/SettingsEffectVibrance.h>

#include <BaseRuntime/Exceptions/EffectException.h>
#include <BaseRuntime/Exceptions/EffectStopped.h>
#include <BaseRuntime/Progress/ProgressControllerStub.h>

#include <opencv2/photo.hpp>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <tuple>
#include <typeinfo>
#include <utility>
#include <vector>

namespace OperationTests {
namespace {

using Geometry::Point;

// The result of Find is dereferenced at once, so the format has to be one the description table
// knows. The name goes into the trace messages of the tests, and a failing check then tells which
// format it ran on.
std::string DescribeFormat(int format)
{
    return PixFmtDescription::Find(format)->name;
}

// Every effect of the operations table, with settings that change a picture, and whether it keeps the
// alpha of frames that carry one.
struct OneInputCase
{
    // The name is more than a label: OperationsKeepSizeAndFormat compares it with "vibrance" and
    // "grayscale" to pick out the effects that alter colour alone, so renaming either of those two
    // cases changes what is checked.
    std::string name;
    // A factory instead of an object, because settings sit behind a unique_ptr to the base class
    // and can't be copied. Each run on a format calls it and gets settings no earlier run has
    // touched.
    std::function<std::unique_ptr<Settings>()> settings;
    // Handed to the runtime together with the settings to choose the implementation. The oil paint
    // case asks for the ImageMagick one, the others for the default.
    std::string impl;
    // False means that the alpha is not compared at all, not that it is expected to change. The
    // two blurs, posterize and morphology are marked so.
    bool keepsAlpha;
};

// The table is built anew on each call. The lambdas return pointers to their own settings class,
// and std::function converts them to a pointer to Settings. A new one-input effect is covered on
// all of FORMATS by adding a row here, with values strong enough to alter the test picture.
std::vector<OneInputCase> OneInputCases()
{
    return {
        {"blur", [] { return std::make_unique<SettingsEffectBlur>(SettingsEffectBlur::ALGORITHM_GAUSSIAN); },
         ImplNames::DEFAULT, false},
        {"box blur",
         [] {
             auto s = std::make_unique<SettingsEffectBlur>(SettingsEffectBlur::ALGORITHM_BOX);
             s->SigmaX = 2.0;
             return s;
         },
         ImplNames::DEFAULT, false},
        {"smart blur",
         [] {
             auto s = std::make_unique<SettingsEffectSmartBlur>();
             s->LumaRadius = 20;
             s->ChromaRadius = 20;
             s->LumaBlur = 80;
             s->ChromaBlur = 80;
             return s;
         },
         ImplNames::DEFAULT, true},
        {"adaptive blur",
         [] {
             auto s = std::make_unique<SettingsEffectBlurAdaptive>();
             s->Radius = 2.9;
             s->Sigma = 70.0;
             return s;
         },
         ImplNames::DEFAULT, true},
        {"chroma and luma denoise",
         [] {
             auto s = std::make_unique<SettingsEffectDenoiseChromaLuma>();
             s->LumaStrength = 30.0;
             s->ChromaStrength = 30.0;
             return s;
         },
         ImplNames::DEFAULT, true},
        {"DCT denoise",
         [] {
             auto s = std::make_unique<SettingsEffectDenoiseDct>();
             s->Sigma = 30.0;
             return s;
         },
         ImplNames::DEFAULT, true},
        {"wavelet denoise",
         [] {
             auto s = std::make_unique<SettingsEffectDenoiseOvercompleteWavelet>();
             s->Depth = 8;
             s->LumaStrength = 30.0;
             s->ChromaStrength = 45.0;
             return s;
         },
         ImplNames::DEFAULT, true},
        {"colour balance",
         [] {
             auto s = std::make_unique<SettingsEffectColorBalance>();
             s->Brightness = 20;
             s->Contrast = 30;
             s->Saturation = 40;
             s->SetHue(30);
             s->Gamma = -20;
             s->GammaRed = 10;
             return s;
         },
         ImplNames::DEFAULT, true},
        {"CLAHE",
         [] {
             auto s = std::make_unique<SettingsEffectCLAHE>();
             s->ClipLimit = 2.0;
             return s;
         },
         ImplNames::DEFAULT, true},
        {"vibrance",
         [] {
             auto s = std::make_unique<SettingsEffectVibrance>();
             s->Strength = 60;
             return s;
         },
         ImplNames::DEFAULT, true},
        {"split toning",
         [] {
             auto s = std::make_unique<SettingsEffectSplitToning>();
             s->ColorFirst = Color(40, 0, 90);
             s->ColorSecond = Color(255, 230, 120);
             return s;
         },
         ImplNames::DEFAULT, true},
        {"posterize", [] { return std::make_unique<SettingsEffectPosterize>(3, false, -1, 1.0f); },
         ImplNames::DEFAULT, false},
        {"grayscale",
         [] { return std::make_unique<SettingsEffectGrayscale>(SettingsEffectGrayscale::METHOD_AVERAGE); },
         ImplNames::DEFAULT, true},
        {"noise",
         [] {
             return std::make_unique<SettingsEffectNoiseVideo>(30, SettingsEffectNoiseVideo::METHOD_GAUSSIAN,
                                                               7);
         },
         ImplNames::DEFAULT, true},
        {"charcoal",
         [] {
             auto s = std::make_unique<SettingsEffectCharcoal>();
             s->Radius = 2;
             s->Sigma = 0.7;
             return s;
         },
         ImplNames::DEFAULT, true},
        {"inverse diffusion", [] { return std::make_unique<SettingsEffectInverseDiffusion>(60.0); },
         ImplNames::DEFAULT, true},
        {"sepia",
         [] {
             auto s = std::make_unique<SettingsEffectSepia>();
             s->Threshold = 0.8;
             return s;
         },
         ImplNames::DEFAULT, true},
        {"acid", [] { return std::make_unique<SettingsEffectAcid>(2, 1.0); }, ImplNames::DEFAULT, true},
        {"shade",
         [] {
             auto s = std::make_unique<SettingsEffectShade>();
             s->Value1 = 30.0;
             s->Value2 = 45.0;
             return s;
         },
         ImplNames::DEFAULT, true},
        {"oil paint", [] { return std::make_unique<SettingsEffectOilPaint>(2, 1.0f); }, IMAGEMAGICK, true},
        {"morphology",
         [] {
             return std::make_unique<SettingsEffectMorphology>(SettingsEffectMorphology::OPERATION_DILATE, 1,
                                                               SettingsEffectMorphology::KERNEL_RECT, 1);
         },
         ImplNames::DEFAULT, false},
    };
}

// Chosen for their different layouts: packed colours with blue or red first, alpha last or first,
// a padding byte in place of alpha, a single grey channel, one plane per colour, and planar YUV
// with subsampled or full-size chroma, with and without alpha.
const std::vector<int> FORMATS = {PIX_FMT_BGR24,    PIX_FMT_BGRA,    PIX_FMT_RGB24, PIX_FMT_ARGB,
                                  PIX_FMT_RGB0,     PIX_FMT_GRAY8,   PIX_FMT_GBRP,  PIX_FMT_YUV420P,
                                  PIX_FMT_YUVJ444P, PIX_FMT_YUVA420P};

class OperationEffectsTest : public ::testing::Test
{
protected:
    // GoogleTest builds a new fixture object for each test, so each test starts with its own
    // runtime and no effect or frame passes from one test to the next.
    Runtime runtime;
};

// Every operation keeps the size and pixel format of its frame, changes a picture, keeps the alpha where
// it says so, and keeps the frame's time stamps.
TEST_F(OperationEffectsTest, OperationsKeepSizeAndFormat)
{
    // The width of 37 is odd, so rows end neither on a whole pair of pixels, which matters to
    // subsampled chroma, nor on a whole vector step.
    const cv::Mat picture = TestPicture(37, 22);
    for (const OneInputCase& c : OneInputCases()) {
        for (const int format : FORMATS) {
            SCOPED_TRACE(c.name + " on " + DescribeFormat(format));
            SP<IDataVideo> frame = FrameOfFormat(runtime, format, picture);
            frame->SetPts(1234);
            frame->SetTime(5678);
            // The comparison after the run needs these planes to be independent of the frame,
            // since many of the effects write into the pixels they were given.
            const std::vector<cv::Mat> before = PlanesOf(*frame);
            const cv::Mat alphaBefore = AlphaOf(*frame);

            // Process takes the handle by reference and may point it at another frame. All checks
            // below therefore go through the handle, whether the effect worked in place or made a
            // new frame, and the time stamps have to survive both ways.
            runtime.One(*c.settings(), c.impl)->Process(frame);

            ASSERT_TRUE(frame);
            EXPECT_EQ(frame->GetPixelFormat(), format);
            EXPECT_EQ(frame->GetFrameInfo()->width, 37u);
            EXPECT_EQ(frame->GetFrameInfo()->height, 22u);
            EXPECT_EQ(frame->GetPts(), 1234);
            EXPECT_EQ(frame->GetTime(), 5678);
            // Vibrance and grayscale have nothing to alter in a picture that is already grey, so
            // on GRAY8 an unchanged result is right and the check for a change is left out.
            const bool colourOnly = c.name == "vibrance" || c.name == "grayscale";
            if (!(colourOnly && format == PIX_FMT_GRAY8)) {
                EXPECT_FALSE(SamePlanes(before, PlanesOf(*frame)));
            }
            // For formats without alpha the matrix taken before the run is empty, and there is
            // nothing to compare.
            if (c.keepsAlpha && !alphaBefore.empty()) {
                EXPECT_TRUE(SamePixels(alphaBefore, AlphaOf(*frame)));
            }
        }
    }
}

// Operations that leave their result in a new frame do not touch the frame they were handed, which
// the callers still read (the edge removal reads the source after its grey conversion, the two-colour
// toning blends the toned picture with its input, the details effect masks with the luma it
// equalised).
TEST_F(OperationEffectsTest, NewFrameOperationsLeaveTheirInputAlone)
{
    const cv::Mat picture = TestPicture(24, 16);
    const std::vector<std::pair<std::string, std::function<std::unique_ptr<Settings>()>>> cases = {
        {"grayscale",
         [] { return std::make_unique<SettingsEffectGrayscale>(SettingsEffectGrayscale::METHOD_LUMA); }},
        {"split toning", [] { return std::make_unique<SettingsEffectSplitToning>(); }},
        {"CLAHE",
         [] {
             auto s = std::make_unique<SettingsEffectCLAHE>();
             s->ClipLimit = 3.0;
             return s;
         }},
        {"posterize indices", [] { return std::make_unique<SettingsEffectPosterize>(4, true, -1, 1.0f); }},
        {"remapping",
         [] {
             // The function is asked for a destination pixel and answers with the source position
             // to read. Adding 3 to x thus moves the content three pixels to the left.
             return std::make_unique<SettingsEffectRemapping>([](int x, int y) {
                 return std::make_pair(static_cast<float>(x + 3), static_cast<float>(y));
             });
         }},
    };
    for (const auto& c : cases) {
        for (const int format : {PIX_FMT_BGR24, PIX_FMT_GRAY8, PIX_FMT_YUV420P}) {
            SCOPED_TRACE(c.first + " on " + DescribeFormat(format));
            const SP<IDataVideo> input = FrameOfFormat(runtime, format, picture);
            const std::vector<cv::Mat> before = PlanesOf(*input);
            // A second handle to the same frame. Process may repoint this one, while input keeps
            // the original alive and reachable for the two checks that follow.
            SP<IDataVideo> handle = input;
            runtime.One(*c.second())->Process(handle);
            EXPECT_NE(handle.get(), input.get());
            EXPECT_TRUE(SamePlanes(before, PlanesOf(*input)));
        }
    }

    // The two-input case has its own run because the effect is created and called differently. The
    // window is 40 x 30 against an object of 24 x 16, so the two frames need not agree in size.
    const SP<IDataVideo> object = FrameFrom(runtime, PIX_FMT_BGR24, picture);
    const SP<IDataVideo> window =
        FrameFrom(runtime, PIX_FMT_BGR24, cv::Mat(30, 40, CV_8UC3, cv::Scalar(220, 200, 180)));
    // PlaneOf looks into the frame's own pixels, so without the clone the comparison at the end
    // would set the plane against itself.
    const cv::Mat objectBefore = PlaneOf(*object, 0).clone();
    SP<IDataVideo> handle = object;
    runtime.Two(SettingsEffectMidEqualizer(15))->Process(handle, window);
    EXPECT_NE(handle.get(), object.get());
    EXPECT_TRUE(SamePixels(objectBefore, PlaneOf(*object, 0)));
}

// Operations work where the frame lies: on a frame narrowed to a region of a larger one they change
// that region only (the face effects hand narrowed frames to them).
TEST_F(OperationEffectsTest, NarrowedFramesChangeOnlyTheirRegion)
{
    const std::vector<std::pair<std::string, std::function<std::unique_ptr<Settings>()>>> cases = {
        {"blur", [] { return std::make_unique<SettingsEffectBlur>(SettingsEffectBlur::ALGORITHM_GAUSSIAN); }},
        {"morphology",
         [] {
             return std::make_unique<SettingsEffectMorphology>(SettingsEffectMorphology::OPERATION_ERODE, 1,
                                                               SettingsEffectMorphology::KERNEL_RECT, 2);
         }},
        {"colour balance",
         [] {
             auto s = std::make_unique<SettingsEffectColorBalance>();
             s->Brightness = 40;
             return s;
         }},
        {"draw contours",
         [] {
             // The polygon reaches from -5 to 40 both ways, past all four sides of the 16 x 12
             // region. The drawing has to be cut at the region's edges; cut at the large frame's
             // edges instead, it would paint pixels that must not change.
             auto s = std::make_unique<SettingsEffectDrawContours>(
                 std::vector<Point<int>>{{-5, -5}, {40, -5}, {40, 40}, {-5, 40}}, Color(9, 9, 9));
             return s;
         }},
    };
    for (const auto& c : cases) {
        for (const int format : {PIX_FMT_BGR24, PIX_FMT_GRAY8, PIX_FMT_YUV420P}) {
            SCOPED_TRACE(c.first + " on " + DescribeFormat(format));
            cv::Mat picture(32, 40, CV_8UC3);
            // The upper bound of randu is exclusive, so the values run from 30 to 219. Added
            // brightness then has room to show, and the polygon's colour 9 differs from whatever
            // it covers in the packed and grey frames.
            cv::randu(picture, cv::Scalar::all(30), cv::Scalar::all(220));
            const SP<IDataVideo> whole = FrameOfFormat(runtime, format, picture);
            const cv::Mat lumaBefore = PlaneOf(*whole, 0).clone();
            // The clone shares the pixels of the whole frame. Narrowing it moves the window of the
            // clone alone, so whatever the effect writes through the region can be read back from
            // the whole frame.
            SP<IDataVideo> region = whole->Clone(IDataVideo::ShareData);
            region->SetRegion(8, 6, 16, 12);

            runtime.One(*c.second())->Process(region);

            const cv::Mat lumaAfter = PlaneOf(*whole, 0);
            // The comparison is done on single bytes, because reshape(1) spreads the channels out
            // as columns. For BGR24 the region's x of 8 and width of 16 become byte columns 24 to
            // 71.
            const int bytes = lumaAfter.channels();
            const cv::Rect inside(8, 6, 16, 12);
            cv::Mat changed;
            cv::compare(lumaBefore.reshape(1), lumaAfter.reshape(1), changed, cv::CMP_NE);
            // The copy has the region blanked out and must be empty afterwards. The original stays
            // complete for the last check, which makes sure the effect did something at all and
            // did not pass by leaving the frame alone.
            cv::Mat outside = changed.clone();
            outside(cv::Rect(inside.x * bytes, inside.y, inside.width * bytes, inside.height)).setTo(0);
            EXPECT_EQ(cv::countNonZero(outside), 0);
            EXPECT_GT(cv::countNonZero(changed), 0);
        }
    }
}

// Working in place over the frame's own rows (a narrowed frame here, so rows are longer than the
// picture) gives what OpenCV gives on a separate copy.
TEST_F(OperationEffectsTest, InPlaceResultsMatchOpenCv)
{
    cv::Mat picture(30, 44, CV_8UC4);
    cv::randu(picture, cv::Scalar::all(0), cv::Scalar::all(255));
    const cv::Rect region(5, 4, 30, 21);
    // The clone cuts the region off from its surroundings. OpenCV filters given a view into a
    // larger matrix read the real pixels beyond the view's edge, whereas the effect is expected to
    // repeat the region's own edge pixels.
    const cv::Mat source = picture(region).clone();

    cv::Mat blurred;
    // An empty size lets OpenCV derive the kernel from sigma: for bytes, 2.5 * 6 + 1 = 16, made
    // odd, gives 17 taps. The border mode matters as much, since 8 pixels along each side of the
    // region depend on it.
    cv::GaussianBlur(source, blurred, cv::Size(), 2.5, 2.5, cv::BORDER_REPLICATE);
    // The effect's size of 2 is a radius and corresponds to a kernel of 2 * 2 + 1 = 5 pixels. The
    // default border value keeps pixels outside the region from winning the maximum.
    cv::Mat dilated;
    cv::dilate(source, dilated, cv::getStructuringElement(cv::MORPH_ELLIPSE, cv::Size(5, 5)),
               cv::Point(-1, -1), 2, cv::BORDER_CONSTANT, cv::morphologyDefaultBorderValue());

    auto blur = std::make_unique<SettingsEffectBlur>(SettingsEffectBlur::ALGORITHM_GAUSSIAN);
    blur->SigmaX = 2.5;
    // The list is filled by a lambda because unique_ptr can only be moved, and the elements of a
    // braced initialiser list can only be copied. The lambda still allows the result to be const.
    const std::vector<std::pair<std::unique_ptr<Settings>, cv::Mat>> cases = [&] {
        std::vector<std::pair<std::unique_ptr<Settings>, cv::Mat>> list;
        // The settings move into the list here, so blur is null from this line on.
        list.emplace_back(std::move(blur), blurred);
        list.emplace_back(
            std::make_unique<SettingsEffectMorphology>(SettingsEffectMorphology::OPERATION_DILATE, 2,
                                                       SettingsEffectMorphology::KERNEL_ELLIPSE, 2),
            dilated);
        return list;
    }();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first->GetClassId());
        const SP<IDataVideo> whole = FrameFrom(runtime, PIX_FMT_BGRA, picture);
        SP<IDataVideo> narrowed = whole->Clone(IDataVideo::ShareData);
        narrowed->SetRegion(static_cast<std::uint32_t>(region.x), static_cast<std::uint32_t>(region.y),
                            static_cast<std::uint32_t>(region.width),
                            static_cast<std::uint32_t>(region.height));
        runtime.One(*c.first)->Process(narrowed);
        // The result is read from the whole frame and not from the narrowed handle. An effect that
        // put its result in a new frame would leave the old pixels here and fail.
        EXPECT_TRUE(SamePixels(PlaneOf(*whole, 0)(region), c.second));
    }
}

// A constant picture stays constant under the smoothing operations.
TEST_F(OperationEffectsTest, ConstantPicturesStayConstant)
{
    const cv::Mat constant(25, 31, CV_8UC3, cv::Scalar(90, 140, 200));
    const std::vector<std::pair<std::string, std::function<std::unique_ptr<Settings>()>>> cases = {
        {"blur",
         [] {
             auto s = std::make_unique<SettingsEffectBlur>(SettingsEffectBlur::ALGORITHM_GAUSSIAN);
             // A sigma of 100 asks for a kernel far wider than the 31 x 25 picture, so nearly all
             // of its weight falls on repeated border pixels. Weights that did not add up to
             // exactly one would show as a drift or a slope.
             s->Steps = 2;
             s->SigmaX = 100.0;
             return s;
         }},
        {"box blur",
         [] {
             auto s = std::make_unique<SettingsEffectBlur>(SettingsEffectBlur::ALGORITHM_BOX);
             s->SigmaX = 3.0;
             return s;
         }},
        {"CLAHE",
         [] {
             auto s = std::make_unique<SettingsEffectCLAHE>();
             s->ClipLimit = 2.0;
             return s;
         }},
        {"inverse diffusion", [] { return std::make_unique<SettingsEffectInverseDiffusion>(100.0); }},
    };
    for (const auto& c : cases) {
        for (const int format : {PIX_FMT_BGR24, PIX_FMT_GRAY8, PIX_FMT_YUV444P}) {
            SCOPED_TRACE(c.first + " on " + DescribeFormat(format));
            SP<IDataVideo> frame = FrameOfFormat(runtime, format, constant);
            runtime.One(*c.second())->Process(frame);
            for (const cv::Mat& plane : PlanesOf(*frame)) {
                double low = 0.0;
                double high = 0.0;
                cv::minMaxLoc(plane.reshape(1, plane.rows * plane.channels()).colRange(0, 1), &low, &high);
                std::vector<cv::Mat> channels;
                // The channels hold different constants, 90, 140 and 200 in the packed case, so
                // low and high agree only when each channel is looked at alone. What is asked is
                // that a channel stays uniform; its level may move.
                cv::split(plane, channels);
                for (const cv::Mat& channel : channels) {
                    cv::minMaxLoc(channel, &low, &high);
                    EXPECT_EQ(low, high);
                }
            }
        }
    }

    // With the guided filter the frame to be smoothed comes first and the guide second. The very
    // small Eps lets the guide's structure through almost unweakened, yet a constant guide must
    // not divide its zero variance into something visible.
    SettingsEffectGuidedFilter guided;
    guided.Radius = 10;
    guided.Option = -1;
    guided.Eps = 1e-5;
    for (const int guideFormat : {PIX_FMT_BGR24, PIX_FMT_BGRA, PIX_FMT_GRAY8, PIX_FMT_YUV420P}) {
        SCOPED_TRACE("guide " + DescribeFormat(guideFormat));
        SP<IDataVideo> alpha = FrameFrom(runtime, PIX_FMT_GRAY8, cv::Mat(25, 31, CV_8U, cv::Scalar(77)));
        // The mask is one grey plane whatever the format of the guide, and its 77 has to come back
        // exactly, not merely as a uniform value.
        runtime.Two(guided)->Process(alpha, FrameOfFormat(runtime, guideFormat, constant));
        EXPECT_TRUE(SamePixels(PlaneOf(*alpha, 0), cv::Mat(25, 31, CV_8U, cv::Scalar(77))));
    }
}

// Morphology of a single dot in a mask: the kernel's shape grown by its radius and repeated.
TEST_F(OperationEffectsTest, MorphologyOfASingleDot)
{
    using M = SettingsEffectMorphology;
    struct Case
    {
        M::OperationType operation;
        int size;
        M::KernelType kernel;
        int iterations;
        // Indexed as expected[y][x]: each string is a row of the picture from the top, each
        // character a column.
        std::vector<std::string> expected;  // the 7 x 7 centre, '#' for 255
    };
    // Size is a radius: 1 gives a 3 x 3 kernel, and two rounds of it reach as far as one round of
    // size 2, a 5 x 5 square. Erosion removes the dot since its neighbours are 0, and opening
    // erodes first, leaving nothing to grow again. Closing grows the dot to 5 x 5 in two rounds
    // and shrinks it back in two.
    const std::vector<Case> cases = {
        {M::OPERATION_DILATE,
         1,
         M::KERNEL_RECT,
         1,
         {".......", ".......", "..###..", "..###..", "..###..", ".......", "......."}},
        {M::OPERATION_DILATE,
         1,
         M::KERNEL_RECT,
         2,
         {".......", ".#####.", ".#####.", ".#####.", ".#####.", ".#####.", "......."}},
        {M::OPERATION_DILATE,
         1,
         M::KERNEL_CROSS,
         1,
         {".......", ".......", "...#...", "..###..", "...#...", ".......", "......."}},
        {M::OPERATION_DILATE,
         2,
         M::KERNEL_RECT,
         1,
         {".......", ".#####.", ".#####.", ".#####.", ".#####.", ".#####.", "......."}},
        {M::OPERATION_ERODE,
         1,
         M::KERNEL_RECT,
         1,
         {".......", ".......", ".......", ".......", ".......", ".......", "......."}},
        {M::OPERATION_OPEN,
         1,
         M::KERNEL_RECT,
         1,
         {".......", ".......", ".......", ".......", ".......", ".......", "......."}},
        {M::OPERATION_CLOSE,
         1,
         M::KERNEL_RECT,
         2,
         {".......", ".......", ".......", "...#...", ".......", ".......", "......."}},
        {M::OPERATION_NONE,
         1,
         M::KERNEL_RECT,
         2,
         {".......", ".......", ".......", "...#...", ".......", ".......", "......."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("operation " + std::to_string(c.operation) + " size " + std::to_string(c.size) +
                     " kernel " + std::to_string(c.kernel) + " iterations " + std::to_string(c.iterations));
        // The dot at (5, 5) is the middle of the 11 x 11 mask. The compared window starts at 2, so
        // its own centre, 2 + 3, falls on the dot, and a ring two pixels wide remains around it.
        cv::Mat mask = cv::Mat::zeros(11, 11, CV_8U);
        mask.at<std::uint8_t>(5, 5) = 255;
        SP<IDataVideo> frame = FrameFrom(runtime, PIX_FMT_GRAY8, mask);
        runtime.One(M(c.operation, c.size, c.kernel, c.iterations))->Process(frame);
        const cv::Mat result = PlaneOf(*frame, 0);
        // Equal counts inside the window and in the full mask mean that nothing was painted in the
        // ring around it, which the patterns would not reveal.
        EXPECT_EQ(cv::countNonZero(result(cv::Rect(2, 2, 7, 7))), cv::countNonZero(result));
        for (int y = 0; y < 7; ++y) {
            for (int x = 0; x < 7; ++x)
                EXPECT_EQ(result.at<std::uint8_t>(y + 2, x + 2), c.expected[y][x] == '#' ? 255 : 0)
                    << x << ", " << y;
        }
    }
}

// A filled polygon, boundary included, takes the colour; finding the contours of the mask gives the
// polygon back, with holes nested under their region when asked for the tree.
TEST_F(OperationEffectsTest, FilledPolygonsComeBackAsContours)
{
    // Corners are inclusive pixel positions. The L is a block from (3, 2) to (16, 12) with a leg
    // below it that reaches from x 3 to 9 and down to y 17.
    const std::vector<Point<int>> lShape = {{3, 2}, {16, 2}, {16, 12}, {9, 12}, {9, 17}, {3, 17}};
    SP<IDataVideo> mask = FrameFrom(runtime, PIX_FMT_GRAY8, cv::Mat(20, 24, CV_8U, cv::Scalar(0)));
    runtime.One(SettingsEffectDrawContours(lShape, Color::White(0)))->Process(mask);
    cv::Mat pixels = PlaneOf(*mask, 0);
    for (const Point<int>& corner : lShape)
        EXPECT_EQ(pixels.at<std::uint8_t>(corner.y, corner.x), 255);
    // Column 12, row 15 lies in the notch of the L, right of the leg and below the block, so it
    // stays black unless the polygon were filled as its bounding box.
    EXPECT_EQ(pixels.at<std::uint8_t>(15, 12), 0);
    // Both ends count: the block is 14 columns by 11 rows, 154 pixels, and the leg adds 7 columns
    // by the 5 rows from 13 to 17, 35 pixels, 189 in all.
    EXPECT_EQ(cv::countNonZero(pixels), 14 * 11 + 7 * 5);

    const std::vector<Point<int>> rectangle = {{3, 2}, {16, 2}, {16, 12}, {3, 12}};
    // The matrix is a view of the mask's plane, so this clears the frame itself and the rectangle
    // is drawn on black again.
    pixels.setTo(0);
    runtime.One(SettingsEffectDrawContours(rectangle, Color::White(0)))->Process(mask);
    // The simple approximation keeps just the end points of straight runs, which is why four
    // corners can be expected back and not the entire boundary.
    SettingsEffectFindContours find({}, SettingsEffectFindContours::APPROX_SIMPLE);
    // The flag asks for the tree of contours, holes included, with the nesting recorded in
    // Hierarchy.
    find.Flag = 1;
    const SP<IOneInputEffectVideo> finder = runtime.One(find);
    const std::vector<cv::Mat> before = PlanesOf(*mask);
    finder->Process(mask);
    EXPECT_TRUE(SamePlanes(before, PlanesOf(*mask)));
    // The finder leaves the frame untouched and puts its answer in its own settings, from where it
    // is read after Process. The reference form of dynamic_cast throws if the effect holds
    // settings of another class, so a wrong type can't go unnoticed.
    const auto& found = dynamic_cast<const SettingsEffectFindContours&>(finder->GetSettingsBase());
    ASSERT_EQ(found.Contours.size(), 1u);
    std::vector<Point<int>> corners = found.Contours[0];
    // Where a contour starts and which way round it runs is up to the finder, so both lists are
    // sorted before they are compared.
    std::sort(corners.begin(), corners.end());
    std::vector<Point<int>> expected = rectangle;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(corners, expected);
    ASSERT_EQ(found.Hierarchy.size(), 1u);
    // As in OpenCV, the four entries are the next and previous contour on the same level, the
    // first child and the parent, with -1 for none. A lone region has none of them.
    EXPECT_EQ(found.Hierarchy[0], (std::array<int, 4>{-1, -1, -1, -1}));

    // A hole: black drawn inside; the tree puts it under the region.
    SettingsEffectDrawContours hole(std::vector<Point<int>>{{5, 4}, {12, 4}, {12, 9}, {5, 9}},
                                    Color::Black(0));
    runtime.One(hole)->Process(mask);
    // The same finder runs a second time. Two contours are expected and not three, so a run
    // replaces the results of the one before it instead of adding to them.
    finder->Process(mask);
    const auto& nested = dynamic_cast<const SettingsEffectFindContours&>(finder->GetSettingsBase());
    ASSERT_EQ(nested.Contours.size(), 2u);
    // The region comes first, without a previous contour or a parent, and names contour 1 as its
    // child. Contour 1, the hole, names contour 0 as its parent.
    EXPECT_EQ(nested.Hierarchy[0][1], -1);
    EXPECT_EQ(nested.Hierarchy[0][3], -1);
    EXPECT_EQ(nested.Hierarchy[0][2], 1);
    EXPECT_EQ(nested.Hierarchy[1][3], 0);

    // Without the flag only the outer boundary.
    SettingsEffectFindContours outer({}, SettingsEffectFindContours::APPROX_NONE);
    const SP<IOneInputEffectVideo> outerFinder = runtime.One(outer);
    outerFinder->Process(mask);
    const auto& outerFound = dynamic_cast<const SettingsEffectFindContours&>(outerFinder->GetSettingsBase());
    ASSERT_EQ(outerFound.Contours.size(), 1u);
    // Without approximation each boundary pixel is a point. The 14 x 11 rectangle has 2 * 13 + 2 *
    // 10 = 46 of them, each corner counted once, and the hole contributes none.
    EXPECT_EQ(outerFound.Contours[0].size(), static_cast<std::size_t>(2 * 13 + 2 * 10));
}

// Drawing paints the colour in the frame's format: grey (v, v, v) paints v into a mask, a colour its
// bytes into a packed frame; an outline leaves the inside alone.
TEST_F(OperationEffectsTest, DrawingUsesTheFramesFormat)
{
    // From 2 to 6 with both ends included is 5 pixels a side, so the filled square covers 25.
    const std::vector<Point<int>> square = {{2, 2}, {6, 2}, {6, 6}, {2, 6}};
    SP<IDataVideo> labels = FrameFrom(runtime, PIX_FMT_GRAY8, cv::Mat(9, 9, CV_8U, cv::Scalar(0)));
    runtime.One(SettingsEffectDrawContours(square, Color(3, 3, 3)))->Process(labels);
    EXPECT_EQ(cv::countNonZero(PlaneOf(*labels, 0) == 3), 25);

    SP<IDataVideo> photo = FrameFrom(runtime, PIX_FMT_BGRA, cv::Mat(9, 9, CV_8UC4, cv::Scalar(1, 2, 3, 4)));
    // Color takes red, green, blue and alpha, while a BGRA frame stores blue first. (200, 100, 50,
    // 255) must therefore appear as the bytes 50, 100, 200, 255.
    SettingsEffectDrawContours outline(square, Color(200, 100, 50, 255));
    // A positive thickness draws the line alone. Pixel (4, 2) lies on the top edge and takes the
    // colour, while (4, 4), the middle of the square, keeps its old bytes including the alpha of
    // 4.
    outline.Thickness = 1;
    runtime.One(outline)->Process(photo);
    const cv::Mat pixels = PlaneOf(*photo, 0);
    EXPECT_EQ(pixels.at<cv::Vec4b>(2, 4), cv::Vec4b(50, 100, 200, 255));
    EXPECT_EQ(pixels.at<cv::Vec4b>(4, 4), cv::Vec4b(1, 2, 3, 4));

    // A contour of one point marks that pixel (the face drawing draws eye points so).
    SettingsEffectDrawContours point(std::vector<Point<int>>{{7, 1}}, Color(0, 0, 255, 255));
    point.Thickness = 1;
    point.Option = 1;
    runtime.One(point)->Process(photo);
    EXPECT_EQ(PlaneOf(*photo, 0).at<cv::Vec4b>(1, 7), cv::Vec4b(255, 0, 0, 255));

    SettingsEffectDrawShape sector;
    sector.Color = Color(2, 2, 2);
    sector.CenterX = 10;
    sector.CenterY = 10;
    sector.AxisX = 6;
    sector.AxisY = 5;
    // Angles grow clockwise because y points down: 270 degrees is the top of the ellipse and 90
    // the bottom. The span 150 to 390 runs over the top and past 360 to 30, so an end angle above
    // a full turn has to be accepted.
    sector.StartAngle = 150.0;
    sector.EndAngle = 390.0;
    for (const int thickness : {1, -1}) {
        SCOPED_TRACE("thickness " + std::to_string(thickness));
        sector.Thickness = thickness;
        SP<IDataVideo> mask = FrameFrom(runtime, PIX_FMT_GRAY8, cv::Mat(21, 21, CV_8U, cv::Scalar(0)));
        runtime.One(sector)->Process(mask);
        const cv::Mat drawn = PlaneOf(*mask, 0);
        // The centre is at (10, 10) and the vertical half axis is 5, which puts the top of the arc
        // at row 5 and the bottom at row 15.
        EXPECT_EQ(drawn.at<std::uint8_t>(5, 10), 2);   // top of the arc
        EXPECT_EQ(drawn.at<std::uint8_t>(15, 10), 0);  // the bottom lies outside 150..390 degrees
        // Row 8 lies between the centre and the arc. It is painted when the negative thickness
        // fills the sector and stays black when only the line is drawn.
        EXPECT_EQ(drawn.at<std::uint8_t>(8, 10), thickness < 0 ? 2 : 0);
    }

    SettingsEffectDrawShape unknown;
    // A shape number the drawing does not know must be reported as an EffectException; a frame
    // returned without any drawing would hide the mistake.
    unknown.Shape = 4;
    SP<IDataVideo> frame = FrameFrom(runtime, PIX_FMT_GRAY8, cv::Mat(4, 4, CV_8U, cv::Scalar(0)));
    EXPECT_THROW(runtime.One(unknown)->Process(frame), EffectException);
}

// Remapping: the identity keeps the picture; a shift by whole pixels moves it exactly, the edge pixels
// repeating beyond it; subsampled chroma follows the luma.
TEST_F(OperationEffectsTest, RemappingMovesPixels)
{
    const cv::Mat picture = TestPicture(20, 12);
    for (const int format : {PIX_FMT_BGR24, PIX_FMT_BGRA, PIX_FMT_GRAY8, PIX_FMT_YUV420P}) {
        SCOPED_TRACE(DescribeFormat(format));
        SP<IDataVideo> frame = FrameOfFormat(runtime, format, picture);
        const std::vector<cv::Mat> before = PlanesOf(*frame);
        // Integer positions have to reproduce the bytes exactly in each plane, chroma included, so
        // a half-pixel error in scaling positions to subsampled planes would show here.
        runtime
            .One(SettingsEffectRemapping(
                [](int x, int y) { return std::make_pair(static_cast<float>(x), static_cast<float>(y)); }))
            ->Process(frame);
        EXPECT_TRUE(SamePlanes(before, PlanesOf(*frame)));

        runtime
            .One(SettingsEffectRemapping([](int x, int y) {
                // Reading from (x + 2, y - 2) moves the content two pixels left and two down. The
                // rows at the top would read from above the picture and repeat its first row.
                return std::make_pair(static_cast<float>(x + 2), static_cast<float>(y - 2));
            }))
            ->Process(frame);
        const std::vector<cv::Mat> after = PlanesOf(*frame);
        for (std::size_t p = 0; p < after.size(); ++p) {
            // The luma and packed planes are 20 wide. A narrower plane is subsampled chroma with
            // half the resolution, where two luma pixels are one sample.
            const int shift = after[p].cols < 20 ? 1 : 2;
            const int rows = after[p].rows;
            const int cols = after[p].cols;
            // The comparison leaves out the border that has no counterpart in the source: with a
            // shift of 2, the result from row 2 down and without its last two columns equals the
            // source from column 2 on and without its last two rows.
            EXPECT_TRUE(SamePixels(after[p](cv::Rect(0, shift, cols - shift, rows - shift)),
                                   before[p](cv::Rect(shift, 0, cols - shift, rows - shift))))
                << "plane " << p;
            // Row 0 would read source row -2 and is held to row 0; the row numbered shift reads
            // source row 0 directly. The two must agree if the edge is repeated.
            EXPECT_TRUE(SamePixels(after[p].row(0), after[p].row(shift))) << "plane " << p;
        }
    }

    SP<IDataVideo> frame = FrameFrom(runtime, PIX_FMT_GRAY8, cv::Mat(4, 4, CV_8U, cv::Scalar(1)));
    // An empty function gives no positions to read from and has to end in an EffectException, not
    // in a call through an empty std::function.
    EXPECT_THROW(runtime.One(SettingsEffectRemapping(nullptr))->Process(frame), EffectException);
}

// The remapping reads a frame narrowed to a region of a larger one and leaves it as it was: the result is
// a frame of the region's size, the region's content moved with its own edge pixels repeated, as
// cv::remap gives on a copy of the region; it says so to its callers.
TEST_F(OperationEffectsTest, RemappingReadsANarrowedFrameIntoOneOfItsOwn)
{
    cv::Mat picture(32, 40, CV_8UC3);
    cv::randu(picture, cv::Scalar::all(0), cv::Scalar::all(255));
    const SP<IDataVideo> whole = FrameOfFormat(runtime, PIX_FMT_BGRA, picture);
    const cv::Mat before = PlaneOf(*whole, 0).clone();
    // Offsets of 2.5 and 1.25 force interpolation between pixels, yet they are exact in binary and
    // in the steps of 1/32 pixel that OpenCV's linear remap uses. The results can therefore be
    // compared byte for byte.
    const auto moved = [](int x, int y) {
        return std::make_pair(static_cast<float>(x) + 2.5f, static_cast<float>(y) - 1.25f);
    };
    const cv::Rect inside(8, 6, 16, 12);
    // One pair of floats for each destination pixel holds the absolute source position, counted
    // from the region's corner and not from that of the large frame.
    cv::Mat map(inside.size(), CV_32FC2);
    for (int y = 0; y < map.rows; ++y)
        for (int x = 0; x < map.cols; ++x)
            map.at<cv::Vec2f>(y, x) = cv::Vec2f(moved(x, y).first, moved(x, y).second);
    cv::Mat expected;
    // Both coordinates are in the first map, which is why the second is empty. The replicated
    // border repeats the region's own edge, so pixels of the large frame just outside the region
    // must not flow in.
    cv::remap(before(inside).clone(), expected, map, cv::noArray(), cv::INTER_LINEAR, cv::BORDER_REPLICATE);

    SP<IDataVideo> region = whole->Clone(IDataVideo::ShareData);
    region->SetRegion(inside.x, inside.y, inside.width, inside.height);
    // Process is going to repoint region. This handle keeps the narrowed frame so that the two can
    // be told apart afterwards.
    const SP<IDataVideo> narrowed = region;
    const SP<IOneInputEffectVideo> effect = runtime.One(SettingsEffectRemapping(moved));
    // Compared for equality and not bit by bit, so a capability added to the effect later also has
    // to be added here.
    EXPECT_EQ(effect->GetCapabilities(PIX_FMT_BGRA),
              IOneInputEffectVideo::CAPABILITY_KEEPS_INPUT | IOneInputEffectVideo::CAPABILITY_SPREADS_WORK);
    effect->Process(region);

    EXPECT_NE(region.get(), narrowed.get());
    EXPECT_TRUE(SamePixels(before, PlaneOf(*whole, 0)));
    // The new frame is as large as the region, 16 x 12, and not as large as the 40 x 32 frame the
    // region was cut from.
    EXPECT_EQ(region->GetFrameInfo()->width, 16u);
    EXPECT_EQ(region->GetFrameInfo()->height, 12u);
    EXPECT_TRUE(SamePixels(expected, PlaneOf(*region, 0)));
}

// With the row form the full-resolution planes take their map from it, the function serving only the
// subsampled planes, with the same pixels; one effect gives them again for a frame of another size.
TEST_F(OperationEffectsTest, RemappingTakesTheRowForm)
{
    const auto moved = [](int x, int y) {
        return std::make_pair(static_cast<float>(x) + 1.5f, static_cast<float>(y) - 0.25f);
    };
    for (const int format : {PIX_FMT_BGRA, PIX_FMT_YUV420P}) {
        SCOPED_TRACE(DescribeFormat(format));
        // The count is atomic since the remapping reports that it spreads its work, so the
        // function may be called from several threads at the same time.
        std::atomic<int> calls{0};
        // The effect is given both forms. The point form counts its calls and the row form does
        // not, so the counter tells which planes were mapped through the function.
        const SP<IOneInputEffectVideo> effect = runtime.One(SettingsEffectRemapping(
            [&](int x, int y) {
                ++calls;
                return moved(x, y);
            },
            [&](int y, int x, int count, float* positions) {
                // Mind the order of the arguments: the row form gets y before x, the point form x
                // before y. It has to fill count pairs, x at the even and y at the odd places, for
                // the pixels from x on.
                for (int i = 0; i < count; ++i)
                    std::tie(positions[2 * i], positions[2 * i + 1]) = moved(x + i, y);
            }));
        // The size changes and then returns to the first one while the effect stays the same. A
        // map kept from an earlier frame and used for the wrong size would give different pixels
        // in the second or third round.
        for (const auto& [width, height] : {std::pair<int, int>{20, 12}, {33, 17}, {20, 12}}) {
            const cv::Mat picture = TestPicture(width, height);
            SP<IDataVideo> expected = FrameOfFormat(runtime, format, picture);
            // The reference comes from a new effect that has the point form alone, so it can't
            // share any state with the effect being checked.
            runtime.One(SettingsEffectRemapping(moved))->Process(expected);
            SP<IDataVideo> frame = FrameOfFormat(runtime, format, picture);
            // The counter is reset for each frame, because the effect lives through all three
            // sizes.
            calls = 0;
            effect->Process(frame);
            const std::vector<cv::Mat> planes = PlanesOf(*frame);
            EXPECT_TRUE(SamePlanes(PlanesOf(*expected), planes));
            std::size_t subsampled = 0;
            // Counting starts at plane 1. BGRA has no further plane, so the function must not be
            // called at all; YUV420P at 20 x 12 has two chroma planes of 10 x 6 and needs exactly
            // 120 calls.
            for (std::size_t p = 1; p < planes.size(); ++p)
                subsampled += planes[p].total();
            EXPECT_EQ(static_cast<std::size_t>(calls.load()), subsampled);
        }
    }
}

// A picture of two regions: dark red on the left, light blue on the right, with some texture.
cv::Mat TwoRegions(int width, int height)
{
    cv::Mat picture(height, width, CV_8UC3);
    // The fixed seed makes the texture the same in each run, which the exact expectations of the
    // segmentation tests depend on.
    cv::RNG generator(11);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // The upper bound is exclusive, so the jitter runs from -12 to 12. Red on the left
            // then spans 138 to 162 and blue on the right 198 to 222, far from overflowing a byte
            // and far from letting the two regions meet.
            const int jitter = generator.uniform(-12, 13);
            picture.at<cv::Vec3b>(y, x) = x < width / 2
                                              ? cv::Vec3b(30, 40, static_cast<std::uint8_t>(150 + jitter))
                                              : cv::Vec3b(static_cast<std::uint8_t>(210 + jitter), 190, 90);
        }
    }
    return picture;
}

// Oil paint keeps two regions apart: away from their border every pixel stays with its own region's
// colour.
TEST_F(OperationEffectsTest, OilPaintKeepsTwoRegionsApart)
{
    const cv::Mat picture = TwoRegions(48, 30);
    for (const int format : {PIX_FMT_BGR24, PIX_FMT_BGRA, PIX_FMT_GRAY8}) {
        SCOPED_TRACE(DescribeFormat(format));
        SP<IDataVideo> frame = FrameOfFormat(runtime, format, picture);
        // The untouched plane is cloned because it serves twice: for the mean colour of each
        // region, and to show at the end that the paint altered the picture.
        const cv::Mat reference = PlaneOf(*frame, 0).clone();
        runtime.One(SettingsEffectOilPaint(3, 1.0f), IMAGEMAGICK)->Process(frame);
        const cv::Mat painted = PlaneOf(*frame, 0);
        const cv::Scalar left = cv::mean(reference(cv::Rect(0, 0, 20, 30)));
        const cv::Scalar right = cv::mean(reference(cv::Rect(28, 0, 20, 30)));
        for (int y = 0; y < 30; ++y) {
            for (int x = 0; x < 48; ++x) {
                // The border lies at column 24. Columns 20 to 27 are skipped, so with a radius of
                // 3 the neighbourhood of column 19 ends at 22 and that of column 28 begins at 25,
                // each within its own region.
                if (x >= 20 && x < 28)
                    continue;
                const cv::Mat pixel = painted(cv::Rect(x, y, 1, 1));
                const double toLeft = cv::norm(cv::mean(pixel) - left);
                const double toRight = cv::norm(cv::mean(pixel) - right);
                // A pixel counts as belonging to the region whose mean it is nearer to. Comparing
                // the two distances avoids a fixed tolerance and works alike for one, three and
                // four channels.
                EXPECT_EQ(x < 24, toLeft < toRight) << x << ", " << y;
            }
        }
        EXPECT_FALSE(SamePixels(reference, painted));
    }
}

// GrabCut from a few hints separates the two regions; the mask carries the foreground value on the
// object. The face mask hands the label mask as the frame and the picture second: the same answer.
TEST_F(OperationEffectsTest, GrabCutSeparatesTwoRegions)
{
    const cv::Mat picture = TwoRegions(48, 30);
    // The hints start as 128, which is neither Value1 nor Value2 and so leaves the pixel for the
    // segmentation to decide. Three columns at the left are marked as object and three at the
    // right as background.
    cv::Mat hints(30, 48, CV_8U, cv::Scalar(128));
    hints.colRange(0, 3).setTo(200);
    hints.colRange(45, 48).setTo(10);
    SettingsEffectSegmentation settings;
    settings.Mode = 1;
    // The two values work in both directions: they are read from the hints as object and
    // background, and they are written into the resulting mask.
    settings.Value1 = 200;
    settings.Value2 = 10;

    SP<IDataVideo> frame = FrameFrom(runtime, PIX_FMT_BGR24, picture);
    runtime.Two(settings, OPENCV)->Process(frame, FrameFrom(runtime, PIX_FMT_GRAY8, hints));
    // The handle went in with a colour picture and comes out with a one-channel mask. If the
    // format were wrong the pixel comparison below would make no sense, hence the assertion.
    ASSERT_EQ(frame->GetPixelFormat(), PIX_FMT_GRAY8);
    cv::Mat expected(30, 48, CV_8U, cv::Scalar(10));
    expected.colRange(0, 24).setTo(200);
    EXPECT_TRUE(SamePixels(PlaneOf(*frame, 0), expected));

    // Here the labels are OpenCV's own GrabCut classes: 0 is certain background, 1 certain
    // foreground and 2 probable background. Value1 and Value2, 255 and 0, are the values written
    // to the result.
    cv::Mat labels(30, 48, CV_8U, cv::Scalar(2));
    labels.colRange(0, 3).setTo(1);
    labels.colRange(45, 48).setTo(0);
    settings.Value1 = 255;
    settings.Value2 = 0;
    SP<IDataVideo> swapped = FrameFrom(runtime, PIX_FMT_GRAY8, labels);
    // The grey frame comes first and the picture second, the reverse of the first call, so the
    // effect has to tell which of the two is the picture. The picture has four channels this time
    // although GrabCut works on three.
    runtime.Two(settings, OPENCV)->Process(swapped, FrameFrom(runtime, PIX_FMT_BGRA, [&] {
                                               cv::Mat bgra;
                                               cv::cvtColor(picture, bgra, cv::COLOR_BGR2BGRA);
                                               return bgra;
                                           }()));
    expected.colRange(0, 24).setTo(255);
    expected.colRange(24, 48).setTo(0);
    EXPECT_TRUE(SamePixels(PlaneOf(*swapped, 0), expected));

    // Hints without background: the hints' own answer.
    SP<IDataVideo> noBackground = FrameFrom(runtime, PIX_FMT_BGR24, picture);
    // The settings still hold 255 and 0 from above, so hints of 255 throughout mark all of the
    // picture as object. GrabCut needs samples of both classes, and without background the answer
    // is the hints themselves, 30 * 48 = 1440 pixels.
    runtime.Two(settings, OPENCV)
        ->Process(noBackground, FrameFrom(runtime, PIX_FMT_GRAY8, cv::Mat(30, 48, CV_8U, cv::Scalar(255))));
    EXPECT_EQ(cv::countNonZero(PlaneOf(*noBackground, 0) == 255), 30 * 48);
}

// Answers yes to each question whether to stop, so an effect that asks even once during its run is
// stopped at that point.
class StopAtOnce : public Core::ProgressControllerStub
{
public:
    bool CheckForStop() const override { return true; }
};

// A stopped segmentation returns normally and leaves the handle on the frame it was given. This
// differs from the denoise effects further down, which end a stopped run with EffectStopped.
TEST_F(OperationEffectsTest, GrabCutStoppedLeavesTheFrame)
{
    SettingsEffectSegmentation settings;
    settings.Mode = 1;
    const SP<ITwoInputEffectVideo> effect = runtime.Two(settings, OPENCV);
    // The controller goes to the effect before Process, wrapped at once in the shared pointer that
    // owns it.
    effect->SetProgressController(SP<Core::IProgressController>(new StopAtOnce));
    cv::Mat hints(10, 10, CV_8U, cv::Scalar(128));
    hints.col(0).setTo(255);
    hints.col(9).setTo(0);
    const SP<IDataVideo> input = FrameFrom(runtime, PIX_FMT_BGR24, TwoRegions(10, 10));
    SP<IDataVideo> frame = input;
    effect->Process(frame, FrameFrom(runtime, PIX_FMT_GRAY8, hints));
    EXPECT_EQ(frame.get(), input.get());
}

// Inpainting fills a masked square from its surroundings and leaves the rest; working on the masked
// box only gives what OpenCV gives for the whole picture.
TEST_F(OperationEffectsTest, InpaintFillsAMaskedSquare)
{
    // The picture is a smooth slope: blue rises by 2 a column from 60 to 158 and red by 3 a row
    // from 50 to 167. No value overflows, and a good fill can be judged by how near it comes to
    // the slope.
    cv::Mat picture(40, 50, CV_8UC3);
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 50; ++x)
            picture.at<cv::Vec3b>(y, x) =
                cv::Vec3b(static_cast<std::uint8_t>(60 + 2 * x), 120, static_cast<std::uint8_t>(50 + 3 * y));
    }
    cv::Mat damaged = picture.clone();
    // The hole is painted in a colour that occurs nowhere in the slope, so pixels that were not
    // filled stand out by far more than the tolerance.
    damaged(cv::Rect(20, 15, 10, 10)).setTo(cv::Scalar(255, 0, 255));
    cv::Mat mask = cv::Mat::zeros(40, 50, CV_8U);
    mask(cv::Rect(20, 15, 10, 10)).setTo(255);

    SettingsEffectInpaint settings;
    // The value is the inpainting radius, the same 5.0 that is given to cv::inpaint for the
    // reference.
    settings.Value = 5.0;
    SP<IDataVideo> frame = FrameFrom(runtime, PIX_FMT_BGR24, damaged);
    runtime.Two(settings)->Process(frame, FrameFrom(runtime, PIX_FMT_GRAY8, mask));
    const cv::Mat result = PlaneOf(*frame, 0);

    cv::Mat direct;
    cv::inpaint(damaged, mask, direct, 5.0, cv::INPAINT_TELEA);
    // Equality with the whole-picture result holds only if the box around the hole is widened
    // enough to contain all the pixels the method reads within its radius.
    EXPECT_TRUE(SamePixels(result, direct));
    EXPECT_TRUE(SamePixels(result(cv::Rect(0, 0, 50, 15)), picture(cv::Rect(0, 0, 50, 15))));
    cv::Mat difference;
    cv::absdiff(result(cv::Rect(20, 15, 10, 10)), picture(cv::Rect(20, 15, 10, 10)), difference);
    double worst = 0.0;
    // minMaxLoc takes a position-independent maximum over one channel only, so the three channels
    // are first laid out as one.
    cv::minMaxLoc(difference.reshape(1), nullptr, &worst);
    EXPECT_LE(worst, 12.0);

    // Alpha bytes and subsampled chroma are filled too; an empty mask changes nothing.
    for (const int format : {PIX_FMT_BGRA, PIX_FMT_YUV420P}) {
        SCOPED_TRACE(DescribeFormat(format));
        SP<IDataVideo> other = FrameOfFormat(runtime, format, damaged);
        runtime.Two(settings)->Process(other, FrameFrom(runtime, PIX_FMT_GRAY8, mask));
        // The reference is the undamaged picture in the same format. All planes are compared over
        // their full area, so the mask also has to be brought to the size of the chroma planes,
        // and pixels beyond the hole must stay in place.
        SP<IDataVideo> clean = FrameOfFormat(runtime, format, picture);
        const std::vector<cv::Mat> got = PlanesOf(*other);
        const std::vector<cv::Mat> want = PlanesOf(*clean);
        for (std::size_t p = 0; p < got.size(); ++p) {
            cv::absdiff(got[p], want[p], difference);
            cv::minMaxLoc(difference.reshape(1), nullptr, &worst);
            EXPECT_LE(worst, 14.0) << "plane " << p;
        }
        // Taken from the frame that has already been filled: with a mask of zeros there is no
        // hole, and a second run must return exactly these bytes.
        const std::vector<cv::Mat> before = PlanesOf(*other);
        runtime.Two(settings)->Process(other,
                                       FrameFrom(runtime, PIX_FMT_GRAY8, cv::Mat::zeros(40, 50, CV_8U)));
        EXPECT_TRUE(SamePlanes(before, PlanesOf(*other)));
    }

    // The frame is 4 x 4 and the mask 50 x 40. A mask that does not fit its frame is refused with
    // an EffectException instead of being scaled or read past its end.
    SP<IDataVideo> small = FrameFrom(runtime, PIX_FMT_GRAY8, cv::Mat::zeros(4, 4, CV_8U));
    EXPECT_THROW(runtime.Two(settings)->Process(small, FrameFrom(runtime, PIX_FMT_GRAY8, mask)),
                 EffectException);
}

// The alpha of a four-channel frame is filled in a pass of its own: with the one value the pixels around
// the hole have (opaque photos, the usual case), and by Telea's method when they differ; the colours are
// OpenCV's either way.
TEST_F(OperationEffectsTest, InpaintFillsAlphaWithTheOneValueAroundTheHole)
{
    cv::Mat colour(30, 40, CV_8UC3);
    cv::RNG generator(5);
    cv::randu(colour, cv::Scalar::all(0), cv::Scalar::all(255));
    cv::Mat mask = cv::Mat::zeros(30, 40, CV_8U);
    // The hole covers columns 12 to 19 and rows 10 to 15, well inside the picture, so it has a
    // complete ring of known pixels around it.
    mask(cv::Rect(12, 10, 8, 6)).setTo(255);
    cv::Mat expectedColour;
    cv::inpaint(colour, mask, expectedColour, 4.0, cv::INPAINT_TELEA);
    SettingsEffectInpaint settings;
    settings.Value = 4.0;
    struct Case
    {
        // Tells which answer is expected for the alpha: the one constant everywhere, or the result
        // of cv::inpaint on the alpha plane alone.
        bool uniform;
        // The alpha outside the hole. 77 is in the table beside 255 so that a fill that merely
        // made the hole opaque would fail.
        std::uint8_t around;
    };
    for (const Case& c : {Case{true, 255}, Case{true, 77}, Case{false, 200}}) {
        SCOPED_TRACE(std::to_string(c.around) + (c.uniform ? " uniform" : " varied"));
        cv::Mat alpha(30, 40, CV_8U, cv::Scalar(c.around));
        // The first 12 rows get an alpha of 40 and the rest keep 200. The hole begins at row 10,
        // so the change falls within its height and the pixels around it hold both values.
        if (!c.uniform)
            alpha(cv::Rect(0, 0, 40, 12)).setTo(40);
        // The alpha in the hole is cleared after everything else is set, so the right value can't
        // be there already from the start.
        alpha.setTo(0, mask);
        cv::Mat bgra;
        cv::merge(std::vector<cv::Mat>{colour, alpha}, bgra);
        SP<IDataVideo> frame = FrameFrom(runtime, PIX_FMT_BGRA, bgra);
        runtime.Two(settings)->Process(frame, FrameFrom(runtime, PIX_FMT_GRAY8, mask));
        std::vector<cv::Mat> channels;
        cv::split(PlaneOf(*frame, 0), channels);
        cv::Mat gotColour;
        // The first three channels are put back together without the alpha. The colours must equal
        // OpenCV's for a three-channel picture, so the alpha must not have had any influence on
        // them.
        cv::merge(std::vector<cv::Mat>(channels.begin(), channels.begin() + 3), gotColour);
        EXPECT_TRUE(SamePixels(gotColour, expectedColour));
        cv::Mat expectedAlpha;
        if (c.uniform)
            expectedAlpha = cv::Mat(30, 40, CV_8U, cv::Scalar(c.around));
        else
            cv::inpaint(alpha, mask, expectedAlpha, 4.0, cv::INPAINT_TELEA);
        EXPECT_TRUE(SamePixels(channels[3], expectedAlpha));
    }
}

// Settings come from presets and project files: absurd radii and sizes are kept to the frame and
// finish, or fail with EffectException; nothing asks for gigabytes or crashes.
TEST_F(OperationEffectsTest, AbsurdSettingsFinishOrFailCleanly)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    std::vector<std::unique_ptr<Settings>> oneInput;
    auto blur = std::make_unique<SettingsEffectBlur>(SettingsEffectBlur::ALGORITHM_GAUSSIAN);
    // A kernel derived from this sigma would have more elements than fit into memory, so the size
    // must be limited before it is allocated.
    blur->SigmaX = 1e12;
    blur->Steps = 3;
    oneInput.push_back(std::move(blur));
    auto box = std::make_unique<SettingsEffectBlur>(SettingsEffectBlur::ALGORITHM_BOX);
    box->SigmaX = nan;
    oneInput.push_back(std::move(box));
    // A radius equal to the largest int makes the usual 2 * size + 1 overflow, and 1000 rounds of
    // a huge kernel would not finish in reasonable time unless the size is held to that of the
    // frame.
    oneInput.push_back(std::make_unique<SettingsEffectMorphology>(
        SettingsEffectMorphology::OPERATION_CLOSE, std::numeric_limits<int>::max(),
        SettingsEffectMorphology::KERNEL_ELLIPSE, 1000));
    auto charcoal = std::make_unique<SettingsEffectCharcoal>();
    charcoal->Radius = 40000;
    charcoal->Sigma = 1e300;
    oneInput.push_back(std::move(charcoal));
    oneInput.push_back(std::make_unique<SettingsEffectOilPaint>(40000, 1e9f));
    oneInput.push_back(std::make_unique<SettingsEffectPosterize>(100000, false, -1, -3.0f));
    auto sharpen = std::make_unique<SettingsEffectInverseDiffusion>(1e300);
    sharpen->Edge = 1e300;
    oneInput.push_back(std::move(sharpen));
    for (const std::unique_ptr<Settings>& settings : oneInput) {
        SCOPED_TRACE(settings->GetClassId());
        SP<IDataVideo> frame = FrameOfFormat(runtime, PIX_FMT_BGRA, TestPicture(16, 12));
        // The oil paint is asked for by its implementation name here as well; the other settings
        // go to their default implementations.
        const std::string impl =
            settings->GetClassId() == SettingsEffectOilPaint::CLASS_ID ? IMAGEMAGICK : ImplNames::DEFAULT;
        // Either outcome passes: a result that still has its width, or an EffectException. An
        // exception of any other type leaves the try block, and GoogleTest reports it as a
        // failure.
        try {
            runtime.One(*settings, impl)->Process(frame);
            EXPECT_EQ(frame->GetFrameInfo()->width, 16u);
        } catch (const EffectException&) {
        }
    }

    SettingsEffectInpaint inpaint;
    inpaint.Value = 40000.0;
    SettingsEffectGuidedFilter guided;
    guided.Radius = 40000;
    guided.Eps = nan;
    cv::Mat mask = cv::Mat::zeros(12, 16, CV_8U);
    mask(cv::Rect(4, 4, 3, 3)).setTo(255);
    // The two settings have different classes, so they are walked through as pointers to the base.
    // The objects live on the stack of the test and outlast the loop.
    for (const Settings* settings : std::vector<const Settings*>{&inpaint, &guided}) {
        SCOPED_TRACE(settings->GetClassId());
        SP<IDataVideo> frame = FrameFrom(runtime, PIX_FMT_GRAY8, mask);
        try {
            runtime.Two(*settings)->Process(frame,
                                            FrameOfFormat(runtime, PIX_FMT_BGR24, TestPicture(16, 12)));
            EXPECT_EQ(frame->GetFrameInfo()->width, 16u);
        } catch (const EffectException&) {
        }
    }
}

// Two-input operations that need their second frame say so instead of passing the frame on.
TEST_F(OperationEffectsTest, MissingSecondFramesThrow)
{
    const std::vector<std::string> ids = {
        SettingsEffectCompose::CLASS_ID, SettingsEffectGuidedFilter::CLASS_ID,
        SettingsEffectMidEqualizer::CLASS_ID, SettingsEffectInpaint::CLASS_ID};
    for (const std::string& id : ids) {
        SCOPED_TRACE(id);
        SP<IDataVideo> frame = FrameFrom(runtime, PIX_FMT_GRAY8, cv::Mat(4, 4, CV_8U, cv::Scalar(9)));
        // The effects are created from their class identifiers without settings being passed in,
        // so the missing frame has to be noticed with whatever settings a new effect has.
        EXPECT_THROW(runtime.Two(id)->Process(frame, nullptr), EffectException);
    }
    SP<IDataVideo> frame = FrameFrom(runtime, PIX_FMT_GRAY8, cv::Mat(4, 4, CV_8U, cv::Scalar(9)));
    // Kept apart from the loop because the segmentation is created with the OpenCV implementation
    // named explicitly.
    EXPECT_THROW(runtime.Two(SettingsEffectSegmentation::CLASS_ID, OPENCV)->Process(frame, nullptr),
                 EffectException);
}

// The mid-equalizer moves the colours by its strength toward those of equal rank in the window.
TEST_F(OperationEffectsTest, MidEqualizerMovesColoursTowardTheWindow)
{
    cv::Mat object(10, 10, CV_8UC3);
    cv::randu(object, cv::Scalar(40, 40, 40), cv::Scalar(60, 60, 60));
    // The window has one colour throughout, so whatever rank an object pixel has, its counterpart
    // is the same (240, 140, 40). That makes the expected mean easy to state. The window has 168
    // pixels and the object 100, so ranks have to be relative to the size.
    const SP<IDataVideo> window =
        FrameFrom(runtime, PIX_FMT_BGR24, cv::Mat(14, 12, CV_8UC3, cv::Scalar(240, 140, 40)));
    for (const int strength : {0, 15, 100}) {
        SCOPED_TRACE("strength " + std::to_string(strength));
        SP<IDataVideo> frame = FrameFrom(runtime, PIX_FMT_BGR24, object);
        runtime.Two(SettingsEffectMidEqualizer(strength))->Process(frame, window);
        const cv::Scalar mean = cv::mean(PlaneOf(*frame, 0));
        const cv::Scalar before = cv::mean(object);
        const cv::Scalar target(240, 140, 40);
        // The mean moves linearly with the strength. For a blue mean of 50 and a strength of 15 it
        // goes to 50 + 190 * 0.15 = 78.5. Strength 0 must leave it, and 100 must reach the
        // window's colour; the tolerance of 1 is for rounding single pixels.
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(mean[c], before[c] + (target[c] - before[c]) * strength / 100.0, 1.0);
    }
}

// Composition by operator, on grey frames.
TEST_F(OperationEffectsTest, ComposeOperators)
{
    using C = SettingsEffectCompose;
    struct Case
    {
        C::OperatorType op;
        int backdrop;
        int source;
        int expected;
    };
    // Multiply gives 200 * 128 / 255 = 100. Screen gives 255 - 155 * 155 / 255 = 161. Dodge
    // divides by the inverted source, 60 * 255 / 204 = 75, reaches 255 for 100 on 155, and keeps a
    // black backdrop black. Burn gives 255 - 55 * 255 / 128 = 145. An opaque source laid over
    // replaces the backdrop.
    const std::vector<Case> cases = {
        {C::OPERATOR_OVER, 100, 30, 30},         {C::OPERATOR_MULTIPLY, 200, 128, 100},
        {C::OPERATOR_SCREEN, 100, 100, 161},     {C::OPERATOR_COLOR_DODGE, 100, 155, 255},
        {C::OPERATOR_COLOR_DODGE, 60, 51, 75},   {C::OPERATOR_COLOR_DODGE, 0, 200, 0},
        {C::OPERATOR_COLOR_BURN, 200, 128, 145}, {C::OPERATOR_PLUS, 100, 100, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("operator " + std::to_string(c.op) + " on " + std::to_string(c.backdrop));
        SP<IDataVideo> frame =
            FrameFrom(runtime, PIX_FMT_GRAY8, cv::Mat(3, 5, CV_8U, cv::Scalar(c.backdrop)));
        runtime.Two(C(c.op))->Process(
            frame, FrameFrom(runtime, PIX_FMT_GRAY8, cv::Mat(3, 5, CV_8U, cv::Scalar(c.source))));
        EXPECT_EQ(PlaneOf(*frame, 0).at<std::uint8_t>(1, 2), c.expected);
    }

    // A half-transparent source over an opaque colour frame.
    SP<IDataVideo> frame = FrameFrom(runtime, PIX_FMT_BGR24, cv::Mat(2, 2, CV_8UC3, cv::Scalar(0, 0, 200)));
    runtime.Two(C(C::OPERATOR_OVER))
        ->Process(frame,
                  FrameFrom(runtime, PIX_FMT_BGRA, cv::Mat(2, 2, CV_8UC4, cv::Scalar(200, 0, 0, 128))));
    // The alpha of 128 is a share of 0.502. Blue becomes 200 * 0.502 = 100.4 and red keeps 200 *
    // 0.498 = 99.6, and both round to 100. The result keeps the three channels of the backdrop.
    EXPECT_EQ(PlaneOf(*frame, 0).at<cv::Vec3b>(0, 0), cv::Vec3b(100, 0, 100));
}

// A photo-sized composition gives the bytes of the same rows composed one by one, for every operator
// and every pair of backdrop and source bytes, opaque or not; so does one effect given the operators in
// turn.
TEST_F(OperationEffectsTest, ComposeOfLargeFramesMatchesSmallOnes)
{
    using C = SettingsEffectCompose;
    constexpr int WIDTH = 1024;
    constexpr int HEIGHT = 256;  // one pixel for each pair of bytes, and enough of them for a large frame
    cv::Mat backdrop(HEIGHT, WIDTH, CV_8UC4);
    cv::Mat source(HEIGHT, WIDTH, CV_8UC4);
    for (int y = 0; y < HEIGHT; ++y) {
        for (int x = 0; x < WIDTH; ++x) {
            // The index runs through all pixels. Its low byte is the backdrop and the bits above
            // are the source, which pass 255 and wrap in the cast to a byte. Each of the 65536
            // pairs thus occurs four times, in rows 64 apart.
            const int i = y * WIDTH + x;
            // The other channels are derived from the same byte by inverting or multiplying it, so
            // a pixel carries different values in blue, green and red and a mix-up of channels
            // changes the result.
            const int d = i & 255;
            const int s = i >> 8;
            // Every eleventh backdrop and every thirteenth source pixel is translucent.
            const auto pixel = [](int b, int g, int r, int a) {
                return cv::Vec4b(static_cast<std::uint8_t>(b), static_cast<std::uint8_t>(g),
                                 static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(a));
            };
            backdrop.at<cv::Vec4b>(y, x) =
                pixel(d, 255 - d, (d * 7) & 255, x % 11 == 0 ? (d * 3) & 255 : 255);
            source.at<cv::Vec4b>(y, x) = pixel(s, (s * 5) & 255, 255 - s, x % 13 == 0 ? (s * 9) & 255 : 255);
        }
    }
    struct Formats
    {
        int backdrop;
        int source;
    };
    for (const Formats formats :
         {Formats{PIX_FMT_BGR24, PIX_FMT_BGR24}, Formats{PIX_FMT_BGRA, PIX_FMT_BGR24},
          Formats{PIX_FMT_BGRA, PIX_FMT_BGRA}, Formats{PIX_FMT_BGR24, PIX_FMT_BGRA},
          Formats{PIX_FMT_GRAY8, PIX_FMT_GRAY8}, Formats{PIX_FMT_GRAY8, PIX_FMT_BGRA}}) {
        // Brings the common BGRA pattern to the format wanted, dropping the alpha where the format
        // has none. The conversion treats each pixel alone, so a single row converted by itself
        // has the same bytes as that row in the large frame.
        const auto frameOf = [&](int format, const cv::Mat& bgra) {
            if (format == PIX_FMT_BGRA)
                return FrameFrom(runtime, format, bgra);
            cv::Mat converted;
            cv::cvtColor(bgra, converted, format == PIX_FMT_GRAY8 ? cv::COLOR_BGRA2GRAY : cv::COLOR_BGRA2BGR);
            return FrameFrom(runtime, format, converted);
        };
        // Created once for a pair of formats and then given each operator in turn, in contrast to
        // compose, which is new for each operator. Anything the effect prepares for an operator
        // has to be renewed by SetSettings.
        const SP<ITwoInputEffectVideo> reconfigured = runtime.Two(C(C::OPERATOR_OVER));
        // The loop counts through the enumeration, so the operators must be numbered without gaps
        // between these two. One placed outside that range would not be covered.
        for (int op = C::OPERATOR_OVER; op <= C::OPERATOR_COLOR_BURN; ++op) {
            SCOPED_TRACE("operator " + std::to_string(op) + " formats " + std::to_string(formats.backdrop) +
                         ", " + std::to_string(formats.source));
            const SP<ITwoInputEffectVideo> compose = runtime.Two(C(static_cast<C::OperatorType>(op)));
            SP<IDataVideo> whole = frameOf(formats.backdrop, backdrop);
            compose->Process(whole, frameOf(formats.source, source));
            const cv::Mat composed = PlaneOf(*whole, 0);
            reconfigured->SetSettings(C(static_cast<C::OperatorType>(op)));
            SP<IDataVideo> again = frameOf(formats.backdrop, backdrop);
            reconfigured->Process(again, frameOf(formats.source, source));
            ASSERT_TRUE(SamePixels(composed, PlaneOf(*again, 0)));
            // The same rows once more as frames of 1024 x 1 pixels. That takes the route for small
            // frames, while the large frame may be divided among threads, and the two have to
            // agree in each byte.
            for (int y = 0; y < HEIGHT; ++y) {
                const cv::Range row(y, y + 1);
                SP<IDataVideo> one = frameOf(formats.backdrop, backdrop.rowRange(row).clone());
                compose->Process(one, frameOf(formats.source, source.rowRange(row).clone()));
                ASSERT_TRUE(SamePixels(composed.rowRange(row), PlaneOf(*one, 0))) << "row " << y;
            }
        }
    }
}

// Noise: equal settings give equal noise, another seed other noise; alpha stays.
TEST_F(OperationEffectsTest, NoiseFollowsItsSeed)
{
    const cv::Mat picture = TestPicture(16, 16);
    // Each call creates a new effect and a new frame, so equal noise for equal seeds comes from
    // the seed itself and not from a generator that lives on in an effect.
    auto noisy = [&](std::uint32_t seed) {
        SP<IDataVideo> frame = FrameOfFormat(runtime, PIX_FMT_BGRA, picture);
        runtime.One(SettingsEffectNoiseVideo(40, SettingsEffectNoiseVideo::METHOD_UNIFORM, seed))
            ->Process(frame);
        return frame;
    };
    const SP<IDataVideo> a = noisy(5);
    EXPECT_TRUE(SamePixels(PlaneOf(*a, 0), PlaneOf(*noisy(5), 0)));
    EXPECT_FALSE(SamePixels(PlaneOf(*a, 0), PlaneOf(*noisy(6), 0)));
    // The frame starts with an alpha of 200 throughout, and a noise strength of 40 would be
    // visible on it at once if the alpha were treated as a fourth colour.
    EXPECT_EQ(cv::countNonZero(AlphaOf(*a) != 200), 0);

    SP<IDataVideo> frame = FrameOfFormat(runtime, PIX_FMT_BGR24, picture);
    // The second argument is the method, and 7 is none that the effect knows. It has to be refused
    // with an EffectException.
    EXPECT_THROW(runtime.One(SettingsEffectNoiseVideo(10, 7))->Process(frame), EffectException);
}

// Posterize: values fall onto the level values; indices go to a new frame and stay below the count.
TEST_F(OperationEffectsTest, PosterizeLevels)
{
    // One row holding each byte value once, so that position and input value are the same and the
    // result can be read as a table.
    cv::Mat ramp(1, 256, CV_8U);
    for (int v = 0; v < 256; ++v)
        ramp.at<std::uint8_t>(v) = static_cast<std::uint8_t>(v);
    SP<IDataVideo> frame = FrameFrom(runtime, PIX_FMT_GRAY8, ramp);
    runtime.One(SettingsEffectPosterize(3, false, -1, 1.0f))->Process(frame);
    const cv::Mat values = PlaneOf(*frame, 0);
    EXPECT_EQ(values.at<std::uint8_t>(0), 0);
    // Three levels divide the 256 values into bands of about 85.3, and the levels are 0, 127.5
    // rounded to 128, and 255. 84 is still in the first band and 86 in the second, so the two
    // checks enclose the boundary.
    EXPECT_EQ(values.at<std::uint8_t>(84), 0);
    EXPECT_EQ(values.at<std::uint8_t>(86), 128);
    EXPECT_EQ(values.at<std::uint8_t>(255), 255);
    // The comparisons give masks, and their conjunction marks pixels that match none of the three
    // levels. There must be none.
    EXPECT_EQ(cv::countNonZero((values != 0) & (values != 128) & (values != 255)), 0);

    SP<IDataVideo> indices = FrameFrom(runtime, PIX_FMT_GRAY8, ramp);
    // The second argument asks for the index of the level instead of its value. Five levels are
    // numbered from 0, so 255 maps to 4.
    runtime.One(SettingsEffectPosterize(5, true, -1, 1.0f))->Process(indices);
    double highest = 0.0;
    cv::minMaxLoc(PlaneOf(*indices, 0), nullptr, &highest);
    EXPECT_EQ(highest, 4.0);

    // One channel of a packed frame; a channel the frame lacks throws.
    SP<IDataVideo> colour =
        FrameFrom(runtime, PIX_FMT_BGR24, cv::Mat(2, 2, CV_8UC3, cv::Scalar(100, 100, 100)));
    // Channel 1 is green. With two levels, 0 and 255, the 100 lies in the lower half and becomes
    // 0, while blue and red keep their 100. Channel 3 does not exist in a frame whose channels are
    // 0 to 2.
    runtime.One(SettingsEffectPosterize(2, false, 1, 1.0f))->Process(colour);
    EXPECT_EQ(PlaneOf(*colour, 0).at<cv::Vec3b>(0, 0), cv::Vec3b(100, 0, 100));
    EXPECT_THROW(runtime.One(SettingsEffectPosterize(2, false, 3, 1.0f))->Process(colour), EffectException);
}

// Grey conversion by method, and colour effects that keep grey pixels grey.
TEST_F(OperationEffectsTest, GreyConversionAndColourStrength)
{
    using G = SettingsEffectGrayscale;
    // For blue 50, green 50 and red 200 the average is 300 / 3 = 100, the luma 5.7 + 29.35 + 59.8
    // = 94.85, rounded to 95, and the lightness, the mean of the largest and smallest channel,
    // (200 + 50) / 2 = 125.
    const std::vector<std::pair<G::MethodType, int>> cases = {
        {G::METHOD_AVERAGE, 100}, {G::METHOD_LUMA, 95}, {G::METHOD_LIGHTNESS, 125}};
    for (const auto& c : cases) {
        SCOPED_TRACE("method " + std::to_string(c.first));
        SP<IDataVideo> frame =
            FrameFrom(runtime, PIX_FMT_BGR24, cv::Mat(1, 1, CV_8UC3, cv::Scalar(50, 50, 200)));
        runtime.One(G(c.first))->Process(frame);
        EXPECT_EQ(PlaneOf(*frame, 0).at<cv::Vec3b>(0, 0), cv::Vec3b(c.second, c.second, c.second));
    }

    // Every layout of colours comes back grey at its own luma: red, green and blue found where each
    // format keeps them, YUV samples read and written in their range.
    const cv::Mat picture = TestPicture(12, 8);
    cv::Mat luma;
    cv::cvtColor(picture, luma, cv::COLOR_BGR2GRAY);
    for (const int format : FORMATS) {
        SCOPED_TRACE(DescribeFormat(format));
        SP<IDataVideo> frame = FrameOfFormat(runtime, format, picture);
        const cv::Mat yBefore = PlaneOf(*frame, 0).clone();
        runtime.One(G(G::METHOD_LUMA))->Process(frame);
        const PixFmtDescription* description = PixFmtDescription::Find(format);
        cv::Mat difference;
        double worst = 0.0;
        // In planar YUV the luma is already there and has to stay, within two levels for rounding,
        // while both chroma planes go to the neutral 128. A fourth plane with alpha is not looked
        // at here.
        if ((description->flags & PixFmtDescription::FLAG_PLANAR_YUV) != 0) {
            cv::absdiff(PlaneOf(*frame, 0), yBefore, difference);
            cv::minMaxLoc(difference, nullptr, &worst);
            EXPECT_LE(worst, 2.0);
            for (int plane = 1; plane <= 2; ++plane) {
                cv::absdiff(PlaneOf(*frame, plane), cv::Scalar(128), difference);
                cv::minMaxLoc(difference, nullptr, &worst);
                EXPECT_LE(worst, 2.0) << "plane " << plane;
            }
            continue;
        }
        for (int plane = 0; plane < description->planes; ++plane) {
            std::vector<cv::Mat> channels;
            cv::split(PlaneOf(*frame, plane), channels);
            // The letters of the format's name tell the order of the channels in memory: in "argb"
            // the first is alpha, in "rgb0" the last is padding. Those two are skipped, and the
            // others must all hold the luma.
            const std::string name = description->name;
            for (std::size_t c = 0; c < channels.size(); ++c) {
                if (format != PIX_FMT_GBRP && (name[c] == 'a' || name[c] == '0'))
                    continue;
                cv::absdiff(channels[c], luma, difference);
                cv::minMaxLoc(difference, nullptr, &worst);
                EXPECT_LE(worst, 1.0) << "plane " << plane << " channel " << c;
            }
        }
    }

    // Three pixels of rising saturation: a grey one, a dull one with 40 levels between red and
    // blue, and a vivid one with 250.
    cv::Mat colours(1, 3, CV_8UC3);
    colours.at<cv::Vec3b>(0, 0) = cv::Vec3b(90, 90, 90);
    colours.at<cv::Vec3b>(0, 1) = cv::Vec3b(80, 100, 120);
    colours.at<cv::Vec3b>(0, 2) = cv::Vec3b(0, 20, 250);
    SP<IDataVideo> frame = FrameFrom(runtime, PIX_FMT_BGR24, colours);
    SettingsEffectVibrance vibrance;
    vibrance.Strength = 100;
    runtime.One(vibrance)->Process(frame);
    const cv::Mat result = PlaneOf(*frame, 0);
    EXPECT_EQ(result.at<cv::Vec3b>(0, 0), cv::Vec3b(90, 90, 90));
    // The gain is the distance between red and blue after the run divided by that before. Vibrance
    // strengthens by 1 + strength * (1 - saturation): for the dull pixel, of saturation 40 / 255,
    // about 1.84, and for the vivid one, of 250 / 255, about 1.02.
    const double dullGain = (result.at<cv::Vec3b>(0, 1)[2] - result.at<cv::Vec3b>(0, 1)[0]) / 40.0;
    const double vividGain = (result.at<cv::Vec3b>(0, 2)[2] - result.at<cv::Vec3b>(0, 2)[0]) / 250.0;
    EXPECT_GT(dullGain, 1.5);
    EXPECT_LT(vividGain, 1.1);

    // Neutral colour balance settings leave a picture as it is.
    SP<IDataVideo> neutral = FrameFrom(runtime, PIX_FMT_BGR24, TestPicture(8, 8));
    const cv::Mat before = PlaneOf(*neutral, 0).clone();
    // Settings as constructed must be neutral and return the same bytes, so even one level lost in
    // converting to chroma and back would fail.
    runtime.One(SettingsEffectColorBalance())->Process(neutral);
    EXPECT_TRUE(SamePixels(before, PlaneOf(*neutral, 0)));
}

// The per-pixel colour effects, which run in fixed point or through tables, stay within one level of the
// exact rule for every colour, in frames of three and four channels whose rows do not fill whole vector
// steps.
TEST_F(OperationEffectsTest, FastColourEffectsFollowTheExactRule)
{
    const auto toByte = [](double value) {
        return static_cast<int>(std::lround(std::clamp(value, 0.0, 255.0)));
    };
    // Integer luma with weights in thousandths; adding 500 rounds to the nearest. For (50, 50,
    // 200) it is (5700 + 29350 + 59800 + 500) / 1000 = 95. Sepia and toning are defined on this
    // rounded value, whereas the vibrance rule uses the unrounded one.
    const auto luma = [](int b, int g, int r) { return (114 * b + 587 * g + 299 * r + 500) / 1000; };
    using Rule = std::function<cv::Vec3i(int, int, int)>;
    const auto vibrance = [&](double strength) -> Rule {
        // Captured by value because strength is a parameter of the outer lambda and no longer
        // exists when the rule is called.
        return [=](int b, int g, int r) {
            const double saturation = (std::max({b, g, r}) - std::min({b, g, r})) / 255.0;
            // Raising depends on the pixel: the more saturated it is, the less is added. Lowering
            // is the same for all pixels, and at -1 the factor is 0 and the pixel falls to its
            // luma.
            const double factor = strength > 0.0 ? 1.0 + strength * (1.0 - saturation) : 1.0 + strength;
            const double l = 0.299 * r + 0.587 * g + 0.114 * b;
            return cv::Vec3i(toByte(l + (b - l) * factor), toByte(l + (g - l) * factor),
                             toByte(l + (r - l) * factor));
        };
    };
    // The threshold of 80 percent on the scale of bytes, 204. It corresponds to the Threshold of
    // 80 in the sepia case below.
    const double t = 0.8 * 255.0;
    // For a luma of 100 red is 100 + 51 = 151, green 100 + 255 - 238 = 117 and blue 100 - 34 = 66.
    // Blue and green are held to at least t / 7, about 29, so dark pixels keep a slight tint
    // instead of turning black.
    const Rule sepia = [&](int b, int g, int r) {
        const double i = luma(b, g, r);
        const double red = i > t ? 255.0 : i + 255.0 - t;
        const double green = i > 7.0 * t / 6.0 ? 255.0 : i + 255.0 - 7.0 * t / 6.0;
        const double blue = i < t / 6.0 ? 0.0 : i - t / 6.0;
        return cv::Vec3i(toByte(std::max(blue, t / 7.0)), toByte(std::max(green, t / 7.0)), toByte(red));
    };
    const Color dark{10, 40, 90, 255};
    const Color light{250, 220, 180, 255};
    // Blends from the dark colour at luma 0 to the light one at 255. At luma 128 the share is
    // 0.502, and blue becomes 90 + 90 * 0.502, about 135.
    const Rule toning = [&](int b, int g, int r) {
        const double share = luma(b, g, r) / 255.0;
        return cv::Vec3i(toByte(dark.b + (light.b - dark.b) * share),
                         toByte(dark.g + (light.g - dark.g) * share),
                         toByte(dark.r + (light.r - dark.r) * share));
    };
    // The turn by 30 degrees and the saturation of 40, a factor of 1.4, are combined into one
    // matrix for the chroma pair.
    const double turnCos = std::cos(30.0 * CV_PI / 180.0) * 1.4;
    const double turnSin = std::sin(30.0 * CV_PI / 180.0) * 1.4;
    const Rule chromaTurn = [&](int b, int g, int r) {
        const double l = 0.299 * r + 0.587 * g + 0.114 * b;
        const double cb = 0.564 * (b - l);
        const double cr = 0.713 * (r - l);
        const double b2 = l + (cb * turnCos - cr * turnSin) / 0.564;
        const double r2 = l + (cb * turnSin + cr * turnCos) / 0.713;
        // Green is solved from the luma equation with the new red and blue, so the turn keeps the
        // luma as long as no channel has to be limited to the range of a byte.
        const double g2 = (l - 0.299 * r2 - 0.114 * b2) / 0.587;
        return cv::Vec3i(toByte(b2), toByte(g2), toByte(r2));
    };
    const auto vibranceOf = [](int strength) {
        auto s = std::make_unique<SettingsEffectVibrance>();
        s->Strength = strength;
        return std::unique_ptr<Settings>(std::move(s));
    };
    struct Case
    {
        std::string name;
        std::function<std::unique_ptr<Settings>()> settings;
        Rule rule;
    };
    const std::vector<Case> cases = {
        {"vibrance 100", [&] { return vibranceOf(100); }, vibrance(1.0)},
        {"vibrance 37", [&] { return vibranceOf(37); }, vibrance(0.37)},
        {"vibrance -40", [&] { return vibranceOf(-40); }, vibrance(-0.4)},
        {"vibrance -100", [&] { return vibranceOf(-100); }, vibrance(-1.0)},
        {"sepia",
         [] {
             auto s = std::make_unique<SettingsEffectSepia>();
             s->Threshold = 80;
             return std::unique_ptr<Settings>(std::move(s));
         },
         sepia},
        {"colour balance: saturation 40, hue 30",
         [] {
             auto s = std::make_unique<SettingsEffectColorBalance>();
             s->Saturation = 40;
             s->Hue = 30;
             return std::unique_ptr<Settings>(std::move(s));
         },
         chromaTurn},
        {"split toning",
         [&] {
             auto s = std::make_unique<SettingsEffectSplitToning>();
             s->ColorFirst = dark;
             s->ColorSecond = light;
             return std::unique_ptr<Settings>(std::move(s));
         },
         toning},
    };
    // Colours in steps of 5 of blue and red and every green, 61 columns a row.
    cv::Mat colours(52 * 52 * 256 / 61 + 1, 61, CV_8UC3, cv::Scalar(0, 0, 0));
    // Blue and red take 52 values each and green 256, in all 692224 colours. In rows of 61 this
    // needs 11348 rows, whose last 4 pixels stay black. A width of 61 leaves a remainder beside
    // any vector step of 4, 8 or 16 pixels.
    int index = 0;
    for (int b = 0; b < 256; b += 5) {
        for (int r = 0; r < 256; r += 5) {
            for (int g = 0; g < 256; ++g, ++index)
                colours.at<cv::Vec3b>(index / colours.cols, index % colours.cols) = cv::Vec3b(b, g, r);
        }
    }
    for (const Case& c : cases) {
        for (const int format : {PIX_FMT_BGRA, PIX_FMT_BGR24}) {
            SCOPED_TRACE(c.name + " " + DescribeFormat(format));
            // For BGR24 the input merely refers to the colours. For BGRA the conversion gives it
            // pixels of its own, with an alpha of 255, and leaves the colours as they are.
            cv::Mat input = colours;
            if (format == PIX_FMT_BGRA)
                cv::cvtColor(colours, input, cv::COLOR_BGR2BGRA);
            SP<IDataVideo> frame = FrameFrom(runtime, format, input);
            runtime.One(*c.settings())->Process(frame);
            const cv::Mat result = PlaneOf(*frame, 0);
            int worst = 0;
            for (int y = 0; y < colours.rows; ++y) {
                for (int x = 0; x < colours.cols; ++x) {
                    const cv::Vec3b in = colours.at<cv::Vec3b>(y, x);
                    const cv::Vec3i expected = c.rule(in[0], in[1], in[2]);
                    // The step is the number of channels, so the same loop reads packed frames of
                    // three and of four bytes a pixel.
                    const std::uint8_t* out = result.ptr<std::uint8_t>(y) + x * result.channels();
                    for (int i = 0; i < 3; ++i)
                        worst = std::max(worst, std::abs(out[i] - expected[i]));
                    // Asserted for each pixel, because an effect that treats four bytes at a time
                    // could easily write into the alpha.
                    if (format == PIX_FMT_BGRA) {
                        ASSERT_EQ(out[3], 255);
                    }
                }
            }
            // The largest error is collected over all colours and checked once, since a separate
            // expectation for each would slow the run and flood the log. One level is allowed for
            // the rounding of fixed point and tables.
            EXPECT_LE(worst, 1);
        }
    }
}

// Colour balance gives every colour the same bytes whether its pixel lies in a run of whole vector steps
// or is done on its own, and stays within one level of the tone curves and the chroma turn worked out
// per pixel in floating point.
TEST_F(OperationEffectsTest, ColourBalanceRowsFollowThePerPixelRule)
{
    struct Case
    {
        std::string name;
        // The order matters, as the cases below are filled in by position: both channel gammas
        // stand between gamma and saturation.
        int brightness, contrast, gamma, gammaRed, gammaBlue, saturation, hue;
    };
    // Besides ordinary values the cases hold the extremes: a saturation of -100 scales the chroma
    // to 0, 100 doubles it, and the last case leaves the chroma alone so that the tone curves are
    // seen by themselves.
    const std::vector<Case> cases = {
        {"curves and turn", 20, 30, -20, 10, 0, 40, 30},
        {"grey out", 0, 0, 0, 0, 0, -100, 0},
        {"vivid, turned back", -15, -50, 35, 0, -25, 100, -170},
        {"curves alone", 40, 60, 10, 0, 30, 0, 0},
    };
    const auto curve = [](int v, int gamma, int brightness, int contrast) {
        // A gamma of 50 halves the exponent and brightens, while -20 gives an exponent of 2 to the
        // power 0.4, about 1.32, and darkens. Black and white stay fixed under any gamma.
        const double toned = 255.0 * std::pow(v / 255.0, std::pow(2.0, -gamma / 50.0));
        // Stopping at 99 keeps the divisor at 1 or more, since a contrast of 100 would divide by
        // zero. A contrast of 30 gives a factor of 100 / 70, one of -50 gives 0.5, both about the
        // middle grey of 127.5.
        const int limited = std::clamp(contrast, -100, 99);
        const double factor = limited >= 0 ? 100.0 / (100.0 - limited) : (100.0 + limited) / 100.0;
        return static_cast<int>(
            std::lround(std::clamp((toned - 127.5) * factor + 127.5 + brightness * 1.275, 0.0, 255.0)));
    };
    // Colours in steps of 5 of blue and red and steps of 3 of green, 61 columns a row, and the same
    // colours one a row.
    std::vector<cv::Vec3b> all;
    for (int b = 0; b < 256; b += 5)
        for (int r = 0; r < 256; r += 5)
            for (int g = 0; g < 256; g += 3)
                all.emplace_back(b, g, r);
    // 52 * 52 * 86 = 232544 colours make 3812 full rows of 61. The division drops the last 12, so
    // both pictures hold the same number of pixels and no row is incomplete.
    cv::Mat wide(static_cast<int>(all.size() / 61), 61, CV_8UC3);
    // With a width of one, no row is long enough for a vector step, so each pixel goes through the
    // code for leftovers.
    cv::Mat column(wide.rows * wide.cols, 1, CV_8UC3);
    for (int i = 0; i < column.rows; ++i) {
        wide.at<cv::Vec3b>(i / 61, i % 61) = all[static_cast<std::size_t>(i)];
        column.at<cv::Vec3b>(i, 0) = all[static_cast<std::size_t>(i)];
    }
    for (const Case& c : cases) {
        SettingsEffectColorBalance s;
        s.Brightness = c.brightness;
        s.Contrast = c.contrast;
        s.Gamma = c.gamma;
        s.GammaRed = c.gammaRed;
        s.GammaBlue = c.gammaBlue;
        s.Saturation = c.saturation;
        s.Hue = c.hue;
        // The curve above has no term for this weight, so the rule holds for the value set here.
        s.GammaWeight = 100;
        const double scale = (100.0 + c.saturation) / 100.0;
        const double cosine = std::cos(c.hue * CV_PI / 180.0) * scale;
        const double sine = std::sin(c.hue * CV_PI / 180.0) * scale;
        for (const int format : {PIX_FMT_BGRA, PIX_FMT_BGR24}) {
            SCOPED_TRACE(c.name + " " + DescribeFormat(format));
            // Runs the effect with a new frame on either picture. The result is cloned because the
            // frame it lies in ends with the call.
            const auto run = [&](const cv::Mat& colours) {
                cv::Mat input = colours;
                if (format == PIX_FMT_BGRA) {
                    cv::cvtColor(colours, input, cv::COLOR_BGR2BGRA);
                    // 77 instead of the 255 that the conversion puts in, so that an effect writing
                    // a full alpha is told apart from one that keeps it.
                    input.forEach<cv::Vec4b>([](cv::Vec4b& p, const int*) { p[3] = 77; });
                }
                SP<IDataVideo> frame = FrameFrom(runtime, format, input);
                runtime.One(s)->Process(frame);
                return PlaneOf(*frame, 0).clone();
            };
            const cv::Mat rows = run(wide);
            const cv::Mat single = run(column);
            int worst = 0;
            for (int i = 0; i < column.rows; ++i) {
                const std::uint8_t* out = rows.ptr<std::uint8_t>(i / 61) + (i % 61) * rows.channels();
                const std::uint8_t* alone = single.ptr<std::uint8_t>(i);
                // All channels are compared, exactly and with no tolerance: a colour must not
                // depend on its place in the row, or flat areas would show a seam near the right
                // edge.
                ASSERT_EQ(0, std::memcmp(out, alone, static_cast<std::size_t>(rows.channels())))
                    << "colour " << i;
                if (format == PIX_FMT_BGRA) {
                    ASSERT_EQ(out[3], 77);
                }
                const cv::Vec3b in = all[static_cast<std::size_t>(i)];
                // The gamma of a channel is added to the common one. In the first case red is
                // toned with -20 + 10 = -10 and green and blue with -20. The curve returns whole
                // levels, so the chroma turn starts from rounded values as it would from a table.
                const double b = curve(in[0], c.gamma + c.gammaBlue, c.brightness, c.contrast);
                const double g = curve(in[1], c.gamma, c.brightness, c.contrast);
                const double r = curve(in[2], c.gamma + c.gammaRed, c.brightness, c.contrast);
                const double l = 0.299 * r + 0.587 * g + 0.114 * b;
                const double cb = 0.564 * (b - l);
                const double cr = 0.713 * (r - l);
                const double b2 = l + (cb * cosine - cr * sine) / 0.564;
                const double r2 = l + (cb * sine + cr * cosine) / 0.713;
                const double g2 = (l - 0.299 * r2 - 0.114 * b2) / 0.587;
                const double expected[3] = {b2, g2, r2};
                for (int k = 0; k < 3; ++k)
                    worst = std::max(worst, std::abs(out[k] - static_cast<int>(std::lround(
                                                                  std::clamp(expected[k], 0.0, 255.0)))));
            }
            EXPECT_LE(worst, 1);
        }
    }
}

// Smart blur: equal blur and sharpen cancel out; blur smooths; a threshold protects strong detail.
TEST_F(OperationEffectsTest, SmartBlurAmountsAndThreshold)
{
    // Sets luma and chroma alike, so the outcome does not depend on which of the two the effect
    // applies to a grey frame. It returns a copy, and the input stays as it was for the
    // comparisons.
    auto run = [&](const cv::Mat& grey, int blur, int sharpen, int threshold) {
        SettingsEffectSmartBlur s;
        s.LumaRadius = s.ChromaRadius = 15;
        s.LumaBlur = s.ChromaBlur = blur;
        s.LumaSharpen = s.ChromaSharpen = sharpen;
        s.LumaThreshold = s.ChromaThreshold = threshold;
        SP<IDataVideo> frame = FrameFrom(runtime, PIX_FMT_GRAY8, grey);
        runtime.One(s)->Process(frame);
        return PlaneOf(*frame, 0).clone();
    };
    cv::Mat noisy(20, 20, CV_8U);
    cv::randu(noisy, cv::Scalar::all(100), cv::Scalar::all(140));
    // Blurring and sharpening by the same 40 add up to no change, which must hold exactly and not
    // within a tolerance.
    EXPECT_TRUE(SamePixels(run(noisy, 40, 40, 0), noisy));
    cv::Scalar mean;
    cv::Scalar deviationBefore;
    cv::Scalar deviationAfter;
    // Measured without the outer two pixels on each side, where repeated border pixels would alter
    // the spread. Full blurring has to more than halve it.
    cv::meanStdDev(noisy(cv::Rect(2, 2, 16, 16)), mean, deviationBefore);
    cv::meanStdDev(run(noisy, 100, 0, 0)(cv::Rect(2, 2, 16, 16)), mean, deviationAfter);
    EXPECT_LT(deviationAfter[0], deviationBefore[0] / 2);

    cv::Mat step(20, 20, CV_8U, cv::Scalar(100));
    step.colRange(10, 20).setTo(200);
    const cv::Mat blurredEdge = run(step, 100, 0, 0);
    // Column 9 is the last dark one before the step from 100 to 200. Blurring without a threshold
    // must lift it clearly, which shows that the next check is not passed by a blur that does
    // nothing.
    EXPECT_GT(blurredEdge.at<std::uint8_t>(5, 9), 120);
    // The step of 100 levels is far above the threshold of 20, so the columns on both sides of it
    // have to come back unchanged.
    const cv::Mat protectedEdge = run(step, 100, 0, 20);
    EXPECT_TRUE(SamePixels(protectedEdge.colRange(9, 11), step.colRange(9, 11)));
}

// The classic noise reductions at the values of the denoise presets: on a seeded noisy colour picture of
// two flat areas with a step edge between them, the noise deviation in the flat areas drops by a third or
// more, the step stays a step, and size and format are kept.
TEST_F(OperationEffectsTest, DenoiseEffectsFlattenNoiseAndKeepAStepEdge)
{
    cv::Mat clean(96, 128, CV_8UC3, cv::Scalar(70, 80, 90));
    clean.colRange(64, 128).setTo(cv::Scalar(180, 170, 160));
    // Signed 16-bit values, because the noise is negative half of the time. The sum is formed in
    // this type too, and only the final conversion limits it to the range of a byte.
    cv::Mat noise(clean.size(), CV_16SC3);
    cv::RNG rng(20260);
    rng.fill(noise, cv::RNG::NORMAL, cv::Scalar::all(0), cv::Scalar::all(12));
    cv::Mat noisy;
    clean.convertTo(noisy, CV_16SC3);
    noisy += noise;
    noisy.convertTo(noisy, CV_8UC3);

    // Both areas end 12 pixels from the step at column 64 and 8 from the border of the picture, so
    // neither the softened step nor the border treatment counts as noise.
    const cv::Rect flatAreas[] = {cv::Rect(8, 8, 44, 80), cv::Rect(76, 8, 44, 80)};
    // The areas are measured apart and then added, since the step itself would dominate a common
    // deviation. For the noisy picture the sum of two areas by three channels at about 12 each is
    // near 72, so a result has to stay below about 48.
    auto deviation = [&](const cv::Mat& image) {
        double sum = 0.0;
        for (const cv::Rect& area : flatAreas) {
            cv::Scalar mean;
            cv::Scalar spread;
            cv::meanStdDev(image(area), mean, spread);
            sum += spread[0] + spread[1] + spread[2];
        }
        return sum;
    };

    auto adaptive = [] {
        auto s = std::make_unique<SettingsEffectBlurAdaptive>();
        s->Radius = 2.9;
        s->Sigma = 70.0;
        return std::unique_ptr<Settings>(std::move(s));
    };
    auto chromaLuma = [](double luma, double chroma) {
        auto s = std::make_unique<SettingsEffectDenoiseChromaLuma>();
        s->LumaStrength = luma;
        s->ChromaStrength = chroma;
        return std::unique_ptr<Settings>(std::move(s));
    };
    auto dct = [] {
        auto s = std::make_unique<SettingsEffectDenoiseDct>();
        s->Sigma = 20.0;
        return std::unique_ptr<Settings>(std::move(s));
    };
    auto wavelet = [](double luma, double chroma) {
        auto s = std::make_unique<SettingsEffectDenoiseOvercompleteWavelet>();
        s->Depth = 8;
        s->LumaStrength = luma;
        s->ChromaStrength = chroma;
        return std::unique_ptr<Settings>(std::move(s));
    };
    struct Case
    {
        std::string name;
        std::unique_ptr<Settings> settings;
    };
    // A plain array, because the settings can't be copied out of an initialiser list as a vector
    // would need. One settings object serves both formats.
    Case cases[] = {
        {"adaptive blur 2.9 / 70", adaptive()},          {"chroma and luma 8 / 8", chromaLuma(8.0, 8.0)},
        {"chroma and luma 5 / 5", chromaLuma(5.0, 5.0)}, {"DCT 20", dct()},
        {"wavelet 15 / 45", wavelet(15.0, 45.0)},        {"wavelet 22 / 65", wavelet(22.0, 65.0)},
    };
    for (const int format : {PIX_FMT_BGR24, PIX_FMT_BGRA}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name + " on " + DescribeFormat(format));
            SP<IDataVideo> frame = FrameOfFormat(runtime, format, noisy);
            runtime.One(*c.settings)->Process(frame);
            ASSERT_EQ(frame->GetPixelFormat(), format);
            ASSERT_EQ(frame->GetFrameInfo()->width, 128u);
            ASSERT_EQ(frame->GetFrameInfo()->height, 96u);
            cv::Mat result = PlaneOf(*frame, 0).clone();
            if (result.channels() == 4)
                cv::cvtColor(result, result, cv::COLOR_BGRA2BGR);
            EXPECT_LE(deviation(result), deviation(noisy) * 2.0 / 3.0);
            // The step (110, 90 and 70 levels): two pixels either side of it keep three quarters of it.
            const cv::Scalar left = cv::mean(result(cv::Rect(60, 8, 2, 80)));
            const cv::Scalar right = cv::mean(result(cv::Rect(66, 8, 2, 80)));
            const double steps[] = {110.0, 90.0, 70.0};
            for (int channel = 0; channel < 3; ++channel)
                EXPECT_GT(right[channel] - left[channel], 0.75 * steps[channel]) << channel;
        }
    }
}

// Stops after the given number of strips were reported, and counts what it was told.
class StopAfterStrips : public Core::ProgressControllerStub
{
public:
    explicit StopAfterStrips(long long strips) : m_strips(strips) {}
    void Notify(Core::NotifyEvent event) override { events.push_back(event); }
    // The parameter hides the member of the same name, so the member needs this.
    void SetMaximum(long long maximum) override { this->maximum = maximum; }
    void IncProgress(long long delta) override { done += delta; }
    // Derived from the progress reported so far. With 0 the answer is yes from the first question
    // on; with 5 it becomes yes once the fifth step has been reported.
    bool CheckForStop() const override { return m_strips >= 0 && done >= m_strips; }

    // Kept in the order of arrival, since the tests check the sequence of start and end as well as
    // their presence.
    std::vector<Core::NotifyEvent> events;
    long long maximum = 0;
    long long done = 0;

private:
    long long m_strips;
};

// A tall picture is denoised in strips: each row gets what OpenCV gives it on the whole picture, the
// progress goes strip by strip, and a stop request between strips ends the run with EffectStopped and the
// frame as it was.
TEST_F(OperationEffectsTest, NonLocalMeansDenoisesTallPicturesStripByStrip)
{
    // 1100 rows are enough for two strips, as the maximum checked below shows, while the 40
    // columns keep the run short.
    cv::Mat noisy(1100, 40, CV_8UC3);
    cv::RNG random(7);
    random.fill(noisy, cv::RNG::NORMAL, cv::Scalar(120, 100, 90), cv::Scalar(25, 25, 25));
    cv::Mat expected;
    // With OpenCV's default windows of 21 for the search and 7 for the template, a pixel depends
    // on rows up to 10 + 3 = 13 away. A strip must therefore be given rows beyond its own ends, or
    // the rows near the seam would differ.
    cv::fastNlMeansDenoisingColored(noisy, expected, 9.0f, 11.0f);
    cv::Mat grey;
    cv::cvtColor(noisy, grey, cv::COLOR_BGR2GRAY);
    cv::Mat expectedGrey;
    cv::fastNlMeansDenoising(grey, expectedGrey, 9.0f);

    SettingsEffectDenoiseChromaLuma settings;
    settings.LumaStrength = 9.0;
    settings.ChromaStrength = 11.0;
    for (const int format : {PIX_FMT_BGR24, PIX_FMT_BGRA, PIX_FMT_GRAY8}) {
        SCOPED_TRACE(DescribeFormat(format));
        const cv::Mat& denoised = format == PIX_FMT_GRAY8 ? expectedGrey : expected;
        const SP<IOneInputEffectVideo> effect = runtime.One(settings);
        // The plain pointer is kept to read the counts later. The shared pointer owns the object,
        // so it may be used just as long as the effect still holds this controller, not after the
        // next SetProgressController.
        auto* counter = new StopAfterStrips(-1);
        effect->SetProgressController(SP<Core::IProgressController>(counter));
        SP<IDataVideo> frame = FrameOfFormat(runtime, format, noisy);
        effect->Process(frame);
        cv::Mat result = PlaneOf(*frame, 0).clone();
        if (result.channels() == 4)
            cv::cvtColor(result, result, cv::COLOR_BGRA2BGR);
        EXPECT_TRUE(SamePixels(result, denoised));
        EXPECT_EQ(counter->maximum, 2);
        EXPECT_EQ(counter->done, 2);
        EXPECT_EQ(counter->events,
                  (std::vector<Core::NotifyEvent>{Core::NotifyStarted, Core::NotifyFinished}));

        // 0 stops before any work, 1 between the two strips, and 2 when all strips are done but
        // the run has not ended. Even then the frame must not have received the result.
        for (const long long strips : {0, 1, 2}) {
            SCOPED_TRACE(strips);
            auto* stopper = new StopAfterStrips(strips);
            effect->SetProgressController(SP<Core::IProgressController>(stopper));
            SP<IDataVideo> stopped = FrameOfFormat(runtime, format, noisy);
            const cv::Mat before = PlaneOf(*stopped, 0).clone();
            // The same effect that has just finished a run is used for the stopped ones, and each
            // of them gets a new frame.
            EXPECT_THROW(effect->Process(stopped), EffectStopped);
            // The strips already denoised must not show in the frame, so results have to be held
            // elsewhere until the last question about a stop has been answered.
            EXPECT_TRUE(SamePixels(PlaneOf(*stopped, 0), before));
            // The progress hears the end (its view closes); asked before the run, the stop is heard before
            // the start is told.
            EXPECT_EQ(stopper->events, strips == 0 ? std::vector<Core::NotifyEvent>{Core::NotifyStopped}
                                                   : (std::vector<Core::NotifyEvent>{Core::NotifyStarted,
                                                                                     Core::NotifyStopped}));
        }
    }
}

// The wavelet denoise reports its levels as its progress; a stop request between levels ends the run with
// EffectStopped and the frame as it was.
TEST_F(OperationEffectsTest, WaveletDenoiseReportsItsLevelsAndHearsAStop)
{
    cv::Mat noisy(96, 128, CV_8UC3);
    cv::RNG random(11);
    random.fill(noisy, cv::RNG::NORMAL, cv::Scalar(120, 100, 90), cv::Scalar(25, 25, 25));
    SettingsEffectDenoiseOvercompleteWavelet settings;
    settings.Depth = 4;
    settings.LumaStrength = 15.0;
    settings.ChromaStrength = 45.0;
    const SP<IOneInputEffectVideo> effect = runtime.One(settings);

    auto* counter = new StopAfterStrips(-1);
    effect->SetProgressController(SP<Core::IProgressController>(counter));
    SP<IDataVideo> frame = FrameOfFormat(runtime, PIX_FMT_BGR24, noisy);
    effect->Process(frame);
    EXPECT_FALSE(SamePixels(PlaneOf(*frame, 0), noisy));
    // With a depth of 4 the run reports 12 steps, three times the depth, and the steps done have
    // to add up to the announced maximum.
    EXPECT_EQ(counter->maximum, 12);
    EXPECT_EQ(counter->done, 12);
    EXPECT_EQ(counter->events, (std::vector<Core::NotifyEvent>{Core::NotifyStarted, Core::NotifyFinished}));

    // Five of the twelve steps put the stop in the middle of the run, after results for some
    // levels exist already.
    auto* stopper = new StopAfterStrips(5);
    effect->SetProgressController(SP<Core::IProgressController>(stopper));
    SP<IDataVideo> stopped = FrameOfFormat(runtime, PIX_FMT_BGR24, noisy);
    EXPECT_THROW(effect->Process(stopped), EffectStopped);
    EXPECT_TRUE(SamePixels(PlaneOf(*stopped, 0), noisy));
    // Exactly five: the effect asks after each step and does not report another one once the stop
    // has been requested.
    EXPECT_EQ(stopper->done, 5);
    EXPECT_EQ(stopper->events, (std::vector<Core::NotifyEvent>{Core::NotifyStarted, Core::NotifyStopped}));
}

// Strengths of 0 and depths below 1 leave the picture as it is.
TEST_F(OperationEffectsTest, DenoiseEffectsWithoutStrengthLeaveThePicture)
{
    const cv::Mat picture = TestPicture(40, 30);
    auto chromaLuma = std::make_unique<SettingsEffectDenoiseChromaLuma>();
    // Both strengths have to be 0, as either one alone would still alter the picture.
    chromaLuma->LumaStrength = chromaLuma->ChromaStrength = 0.0;
    auto dct = std::make_unique<SettingsEffectDenoiseDct>();
    dct->Sigma = 0.0;
    auto wavelet = std::make_unique<SettingsEffectDenoiseOvercompleteWavelet>();
    wavelet->Depth = 0;
    auto adaptive = std::make_unique<SettingsEffectBlurAdaptive>();
    // A radius of 0.2 does not reach the neighbouring pixel at a distance of 1, so there is
    // nothing to blend with.
    adaptive->Radius = 0.2;
    // The four unique_ptr types differ, so plain base pointers are collected for the loop. The
    // owners above outlive it.
    for (const Settings* settings :
         std::initializer_list<const Settings*>{chromaLuma.get(), dct.get(), wavelet.get(), adaptive.get()}) {
        SCOPED_TRACE(settings->GetClassId());
        SP<IDataVideo> frame = FrameFrom(runtime, PIX_FMT_BGR24, picture);
        runtime.One(*settings)->Process(frame);
        // Exact equality: a detour through another colour space or through floating point would
        // not do, even if the difference were a single level.
        EXPECT_TRUE(SamePixels(PlaneOf(*frame, 0), picture));
    }
}

}  // namespace
}  // namespace OperationTests
