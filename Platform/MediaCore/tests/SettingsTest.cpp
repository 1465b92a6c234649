/*
 * Checks the settings classes and the small value types they are built from. AllCases describes
 * each settings class once, and the contract macro turns that list into tests. The tests after it
 * cover what differs between classes: near comparison of real fields, constructor argument order,
 * wrapping of angles and hue, and the output size of the resizer. The last group covers the crop
 * box, the point and the colour, whose equality operators the settings checks also rely on.
 */
#include <MediaCore/Effects/IResize.h>
#include <MediaCore/Settings/Color.h>
#include <MediaCore/Settings/CropInfo.h>
#include <MediaCore/Settings/Point.h>
#include <MediaCore/Settings/Settings.h>
#include <MediaCore/Settings/SettingsColorspaceConverter.h>
#include <MediaCore/Settings/SettingsEffectAlphaExtractor.h>
#include <MediaCore/Settings/SettingsEffectAlphaInserter.h>
#include <MediaCore/Settings/SettingsEffectBlur.h>
#include <MediaCore/Settings/SettingsEffectColorBalance.h>
#include <MediaCore/Settings/SettingsEffectCrop.h>
#include <MediaCore/Settings/SettingsEffectExtraAlphaExtractor.h>
#include <MediaCore/Settings/SettingsEffectFlip.h>
#include <MediaCore/Settings/SettingsEffectImageBlender.h>
#include <MediaCore/Settings/SettingsEffectMidEqualizer.h>
#include <MediaCore/Settings/SettingsEffectNoiseVideo.h>
#include <MediaCore/Settings/SettingsEffectOilPaint.h>
#include <MediaCore/Settings/SettingsEffectPad.h>
#include <MediaCore/Settings/SettingsEffectPosterize.h>
#include <MediaCore/Settings/SettingsEffectRotate.h>
#include <MediaCore/Settings/SettingsEffectSmartBlur.h>
#include <MediaCore/Settings/SettingsEffectTranspose.h>
#include <MediaCore/Settings/SettingsResizer.h>

#include <BaseRuntime/Exceptions/SettingsException.h>

#include <Testing/SettingsContract.h>

#include <gtest/gtest.h>
#include <boost/exception/get_error_info.hpp>

#include <climits>
#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <vector>

namespace Zelbor {
namespace Proc {
namespace {

using Testing::Case;
using Testing::NearCase;
using Testing::SettingsCase;

// The expected default of the colour fields below; ColorTest checks that a default-constructed
// Color equals it.
const Color OPAQUE_BLACK(0, 0, 0, 255);

// Each entry gives the settings type and its class identifier; Change alters one field and
// Defaults checks a default-constructed state. The alpha inserter and extractor entries give the
// identifier alone. A new settings class joins the contract tests by adding an entry here.
std::vector<SettingsCase> AllCases()
{
    return {
        Case<SettingsResizer>("EFFECT_RESIZER")
            .Change([](auto& s) { s.Options = "x"; })
            .Defaults([](const auto& s) {
                EXPECT_TRUE(s.Options.empty());
                // In the size cases further down, mode 4 works from Width and Height and mode 3
                // from Scale.
                EXPECT_EQ(s.Mode, 4);
                EXPECT_EQ(s.Fit, 1);
                EXPECT_EQ(s.Width, 0);
                EXPECT_EQ(s.Height, 0);
                EXPECT_EQ(s.AspectNum, 1);
                EXPECT_EQ(s.AspectDen, 1);
                EXPECT_EQ(s.Scale, 1.0);
                EXPECT_FALSE(s.ExactWidth);
                EXPECT_FALSE(s.ExactHeight);
                EXPECT_EQ(s.Method, 2);
            }),
        Case<SettingsColorspaceConverter>("EFFECT_COLORSPACE_CONVERTER")
            .Change([](auto& s) { s.Formats.push_back(2); })
            .Defaults([](const auto& s) {
                EXPECT_TRUE(s.Formats.empty());
                EXPECT_EQ(s.PadColor, OPAQUE_BLACK);
                EXPECT_FALSE(s.PickNearest);
                EXPECT_FALSE(s.FullRange);
                EXPECT_FALSE(s.Dither);
            }),
        Case<SettingsEffectImageBlender>("EFFECT_IMAGE_BLENDER")
            .Change([](auto& s) { s.Y = 3; })
            .Defaults([](const auto& s) {
                EXPECT_EQ(s.Opacity, 255);
                EXPECT_EQ(s.X, 0);
                EXPECT_EQ(s.Y, 0);
                EXPECT_EQ(s.AlphaMode, SettingsEffectImageBlender::BLEND_ALPHA_OVER);
            }),
        Case<SettingsEffectAlphaInserter>("EFFECT_ALPHA_INSERTER"),
        Case<SettingsEffectAlphaExtractor>("EFFECT_ALPHA_EXTRACTOR"),
        Case<SettingsEffectExtraAlphaExtractor>("EFFECT_EXTRA_ALPHA_EXTRACTOR")
            .Change([](auto& s) { s.Format = 2; })
            .Defaults([](const auto& s) { EXPECT_EQ(s.Format, -1); }),
        Case<SettingsEffectPad>("EFFECT_PAD")
            .Change([](auto& s) { s.Crop.bottom = 1; })
            .Defaults([](const auto& s) {
                EXPECT_EQ(s.PadMode, SettingsEffectPad::PAD_COLOR);
                EXPECT_EQ(s.Crop, CropInfo(0, 0, 0, 0));
                EXPECT_EQ(s.PadColor, OPAQUE_BLACK);
            }),
        Case<SettingsEffectFlip>("EFFECT_FLIP")
            .Change([](auto& s) { s.Vertical = true; })
            .Defaults([](const auto& s) {
                EXPECT_FALSE(s.Horizontal);
                EXPECT_FALSE(s.Vertical);
            }),
        Case<SettingsEffectTranspose>("EFFECT_TRANSPOSE")
            .Change([](auto& s) { s.AddAngle90(); })
            .Defaults([](const auto& s) { EXPECT_EQ(s.Angle, 0); }),
        Case<SettingsEffectCrop>("EFFECT_CROP")
            .Change([](auto& s) { s.Height = 5; })
            .Defaults([](const auto& s) {
                // The unsigned literals match the unsigned fields and avoid a signed comparison
                // warning.
                EXPECT_EQ(s.X, 0u);
                EXPECT_EQ(s.Y, 0u);
                EXPECT_EQ(s.Width, 0u);
                EXPECT_EQ(s.Height, 0u);
            }),
        Case<SettingsEffectRotate>("EFFECT_ROTATE")
            .Change([](auto& s) { s.FillColor.a = 0; })
            .Defaults([](const auto& s) {
                EXPECT_EQ(s.Angle, 0.0);
                EXPECT_EQ(s.Method, 2);
                EXPECT_EQ(s.Border, 0);
                EXPECT_TRUE(s.AutoCrop);
                EXPECT_EQ(s.FillColor, OPAQUE_BLACK);
            }),
        Case<SettingsEffectBlur>("EFFECT_BLUR")
            .Change([](auto& s) { s.ChromaSigmaY = 2.0; })
            .Defaults([](const auto& s) {
                EXPECT_EQ(s.Algorithm, SettingsEffectBlur::ALGORITHM_GAUSSIAN);
                EXPECT_EQ(s.Steps, 1);
                EXPECT_EQ(s.SigmaX, 1.0);
                EXPECT_EQ(s.SigmaY, 0.0);
                EXPECT_EQ(s.ChromaSteps, 0);
                EXPECT_EQ(s.ChromaSigmaX, 0.0);
                EXPECT_EQ(s.ChromaSigmaY, 0.0);
            }),
        Case<SettingsEffectColorBalance>("EFFECT_COLOR_BALANCE")
            .Change([](auto& s) { s.GammaWeight = 0; })
            .Defaults([](const auto& s) {
                // The braced list deduces a single element type, so this compiles only while all
                // eight fields have the same type.
                for (int v : {s.Brightness, s.Contrast, s.Saturation, s.Hue, s.Gamma, s.GammaRed,
                              s.GammaGreen, s.GammaBlue})
                    EXPECT_EQ(v, 0);
                // Kept out of the loop because its default is 100; that is also why Change sets it
                // to 0, a value that differs from the default.
                EXPECT_EQ(s.GammaWeight, 100);
            }),
        Case<SettingsEffectSmartBlur>("EFFECT_SMARTBLUR")
            .Change([](auto& s) { s.ChromaThreshold = 9; })
            .Defaults([](const auto& s) {
                EXPECT_EQ(s.LumaRadius, 1);
                EXPECT_EQ(s.ChromaRadius, 1);
                // The two radii are checked apart from these because they start at 1.
                for (int v : {s.LumaBlur, s.ChromaBlur, s.LumaSharpen, s.ChromaSharpen, s.LumaThreshold,
                              s.ChromaThreshold})
                    EXPECT_EQ(v, 0);
            }),
        Case<SettingsEffectNoiseVideo>("EFFECT_NOISE_VIDEO")
            .Change([](auto& s) { s.Seed = 7; })
            .Defaults([](const auto& s) {
                EXPECT_EQ(s.Strength, 0);
                EXPECT_EQ(s.Method, 0);
                EXPECT_EQ(s.Seed, 0u);
            }),
        Case<SettingsEffectOilPaint>("EFFECT_OIL_PAINT")
            .Change([](auto& s) { s.Sigma = 2.0f; })
            .Defaults([](const auto& s) {
                EXPECT_EQ(s.Radius, 6);
                EXPECT_EQ(s.Sigma, 1.0f);
            }),
        Case<SettingsEffectPosterize>("EFFECT_POSTERIZE")
            .Change([](auto& s) { s.OutputIndices = true; })
            .Defaults([](const auto& s) {
                EXPECT_EQ(s.ColorsNumber, 5);
                EXPECT_FALSE(s.OutputIndices);
                EXPECT_EQ(s.Channel, -1);
                EXPECT_EQ(s.Gamma, 1.0f);
            }),
        Case<SettingsEffectMidEqualizer>("EFFECT_MID_EQUALIZER")
            .Change([](auto& s) { s.Strength = 15; })
            .Defaults([](const auto& s) { EXPECT_EQ(s.Strength, 0); }),
    };
}

ZELBOR_SETTINGS_CONTRACT_TESTS(SettingsClassTest, AllCases);

// A settings class that relies on the base for comparison and filling.
class TestOnlySettings : public Settings
{
public:
    const std::string& GetClassId() const override
    {
        // Static, so the returned reference stays valid after the call.
        static const std::string id = "TEST_ONLY";
        return id;
    }
    // The caller owns the returned object.
    Settings* Clone() const override { return new TestOnlySettings(*this); }
};

// The two base-class defaults throw different types: comparison throws std::logic_error, while
// filling from a string throws SettingsException with the text attached as Boost error
// information. Both texts name the class identifier, so a class that forgot an override can be
// found from the message.
TEST(SettingsBaseTest, DefaultsThrowWithTheClassId)
{
    const TestOnlySettings settings;
    try {
        // Comparing the object with itself also shows that the base takes no shortcut for equal
        // addresses.
        settings.IsEqualTo(settings);
        // Without this the test would pass when nothing is thrown.
        FAIL() << "no exception";
    } catch (const std::logic_error& e) {
        // rfind with position 0 can match only at the start, so this is a prefix test and what()
        // may carry more text after it.
        EXPECT_EQ(
            std::string(e.what()).rfind("Not implemented comparison for settings CLASS_ID=TEST_ONLY", 0), 0u)
            << e.what();
    }

    TestOnlySettings target;
    try {
        target.Deserialize("Width=3");
        FAIL() << "no exception";
    } catch (const SettingsException& e) {
        const std::string* text = boost::get_error_info<TagDescription>(e);
        // get_error_info returns null when the exception carries no such tag, so this has to stop
        // the test before the text is read.
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(*text, "Not implemented fill from string for settings CLASS_ID=TEST_ONLY");
    }
}

TEST(SettingsBaseTest, IResizeIsRegisteredUnderTheResizerId)
{
    // Comparing addresses demands one shared object; two separate strings with equal text would
    // fail.
    EXPECT_EQ(&IResize::CLASS_ID, &SettingsResizer::CLASS_ID);
}

// Carries a pair of numbers and whether they should count as equal; it needs no set-up of its own.
class SettingsToleranceTest : public ::testing::TestWithParam<NearCase>
{
};

// Runs the same pair through three classes, so that they keep one tolerance. The rotate settings
// are compared through IsEqualTo and the other two through the equality operator.
TEST_P(SettingsToleranceTest, RealFieldsCompareNear)
{
    const NearCase& c = GetParam();
    SettingsEffectRotate rotateA(c.a), rotateB(c.b);
    EXPECT_EQ(rotateA.IsEqualTo(rotateB), c.equal);

    SettingsResizer resizerA, resizerB;
    resizerA.Scale = c.a;
    resizerB.Scale = c.b;
    EXPECT_EQ(resizerA == resizerB, c.equal);

    SettingsEffectBlur blurA, blurB;
    blurA.ChromaSigmaY = c.a;
    blurB.ChromaSigmaY = c.b;
    EXPECT_EQ(blurA == blurB, c.equal);
}

// The limit lies between the pairs: a difference of 0.00001 is still equal, 0.00002 is not, in
// both directions. NaN on either side or on both is unequal.
INSTANTIATE_TEST_SUITE_P(Values, SettingsToleranceTest,
                         ::testing::Values(NearCase{0.5, 0.5, true}, NearCase{0.5, 0.500009, true},
                                           NearCase{0.5, 0.49999, true}, NearCase{0.5, 0.50002, false},
                                           NearCase{0.5, 0.49998, false}, NearCase{NAN, NAN, false},
                                           NearCase{NAN, 0.5, false}, NearCase{0.5, NAN, false}));

// A plain TEST does not use the fixture of the same name, and the parameterised tests are reported
// under the Values prefix, so the two groups stay separate.
TEST(SettingsToleranceTest, NaNIsNotEqualToItsOwnClone)
{
    const SettingsEffectRotate rotate(std::numeric_limits<double>::quiet_NaN());
    // Clone hands over a raw pointer, which the unique_ptr frees.
    const std::unique_ptr<Settings> clone(rotate.Clone());
    // Code that skips settings equal to the current ones, as ApplySettings does, will therefore
    // not skip settings that hold NaN.
    EXPECT_FALSE(rotate.IsEqualTo(*clone));

    const SettingsEffectOilPaint paint(3, std::numeric_limits<float>::quiet_NaN());
    EXPECT_FALSE(paint == paint);
}

// Neighbouring arguments often share a type, so a swapped pair would still compile. Distinct
// values such as 4, 5 and 127 make a swap visible.
TEST(SettingsConstructionTest, CallersArgumentOrders)
{
    const SettingsEffectImageBlender blender(4, 5, 127, SettingsEffectImageBlender::BLEND_ALPHA_KEEP);
    EXPECT_EQ(blender.Opacity, 127);
    EXPECT_EQ(blender.X, 4);
    EXPECT_EQ(blender.Y, 5);
    EXPECT_EQ(blender.AlphaMode, SettingsEffectImageBlender::BLEND_ALPHA_KEEP);

    // The lone flag sets PickNearest; the two other flags must stay false.
    SettingsColorspaceConverter converter({2, 3}, true);
    EXPECT_EQ(converter.Formats, (std::vector<int>{2, 3}));
    EXPECT_TRUE(converter.PickNearest);
    EXPECT_FALSE(converter.FullRange);
    EXPECT_FALSE(converter.Dither);
    EXPECT_EQ(converter.PadColor, OPAQUE_BLACK);
    // The three-argument form leaves the pad colour opaque.
    converter.SetPadColor(255, 128, 1);
    EXPECT_EQ(converter.PadColor, Color(255, 128, 1, 255));

    const SettingsEffectPad pad(CropInfo(1, 2, 3, 4), SettingsEffectPad::PAD_MIRROR);
    EXPECT_EQ(pad.PadMode, SettingsEffectPad::PAD_MIRROR);
    EXPECT_EQ(pad.Crop, CropInfo(1, 2, 3, 4));
    EXPECT_EQ(pad.PadColor, OPAQUE_BLACK);
}

// Angle counts quarter turns and the two methods keep it within 0 to 3.
TEST(SettingsTransposeTest, QuarterTurnsWrap)
{
    SettingsEffectTranspose transpose;
    // One step back from 0 must give 3, not -1.
    transpose.SubAngle90();
    EXPECT_EQ(transpose.Angle, 3);
    transpose.AddAngle90();
    EXPECT_EQ(transpose.Angle, 0);
    // Six turns from 0 leave 6 mod 4 = 2.
    for (int i = 0; i < 6; ++i)
        transpose.AddAngle90();
    EXPECT_EQ(transpose.Angle, 2);
    // The field is public and can be set out of range; a step from -1 must still land on 0.
    transpose.Angle = -1;
    transpose.AddAngle90();
    EXPECT_EQ(transpose.Angle, 0);
}

// Hues wrap into -180 to 179, except that exactly 180 is kept as given. So 181 becomes 181 - 360 =
// -179, but 540, which is 180 plus a full turn, becomes -180.
TEST(SettingsColorBalanceTest, SetHueWrapsAllButPlus180)
{
    const std::map<int, int> cases = {{0, 0},      {179, 179},  {180, 180}, {-180, -180}, {181, -179},
                                      {-181, 179}, {540, -180}, {359, -1},  {-540, -180}, {720, 0}};
    SettingsEffectColorBalance balance;
    for (const auto& c : cases) {
        balance.SetHue(c.first);
        EXPECT_EQ(balance.GetHue(), c.second) << "hue " << c.first;
    }
    // Only the range is checked here. Adding 180 to INT_MAX in int arithmetic would overflow, so
    // the wrapping has to avoid such a step.
    for (int extreme : {INT_MIN, INT_MAX}) {
        balance.SetHue(extreme);
        EXPECT_GE(balance.GetHue(), -180);
        EXPECT_LE(balance.GetHue(), 179);
    }
}

// The size the resizer produces for an input description.
struct ResizeCase
{
    // Also becomes the suffix of the test name, so it must be unique and hold only characters
    // GoogleTest accepts there, without spaces.
    const char* name;
    int mode;
    // With both sides given, 1 and 4 ignore the input's proportions; 2 and 5 keep them inside the
    // box, and 5 does not enlarge a smaller input.
    int fit;
    // A side of -1 follows from the other and the input's proportions: height 300 for a 1000 by
    // 500 input gives width 600.
    int width;
    int height;
    double scale;
    // Applied to both sides. When false, odd sizes go up to the next even number, 301 by 201
    // becoming 302 by 202.
    bool exact;
    // Width, height, then the pixel aspect as numerator and denominator.
    Conf::FrameInfo input;
    Conf::FrameInfo expected;
};

class SettingsResizerSizeTest : public ::testing::TestWithParam<ResizeCase>
{
};

// The resizer's own aspect is left at 1:1. The mode 4 cases return that aspect, while the mode 3
// case with 4:3 pixels returns the input's.
TEST_P(SettingsResizerSizeTest, OutputFrameSize)
{
    const ResizeCase& c = GetParam();
    SettingsResizer resizer;
    resizer.Mode = c.mode;
    resizer.Fit = c.fit;
    resizer.Width = c.width;
    resizer.Height = c.height;
    resizer.Scale = c.scale;
    resizer.ExactWidth = c.exact;
    resizer.ExactHeight = c.exact;
    const Conf::FrameInfo output = resizer.GetOutputFrameSize(c.input);
    EXPECT_EQ(output.width, c.expected.width);
    EXPECT_EQ(output.height, c.expected.height);
    EXPECT_EQ(output.aspectNum, c.expected.aspectNum);
    EXPECT_EQ(output.aspectDen, c.expected.aspectDen);
}

// FitShrinks scales by 2048 / 4000 = 0.512, so 3000 rows become 1536. FitEnlarges scales by 2048 /
// 800 = 2.56, so 600 columns become 1536. In WidePixels, 100 by 100 pixels of aspect 2:1 show as
// 200 by 100, which fills a 400 box as 400 by 200 square pixels. Scale rounds 500.5 up to 501 and
// 250.5 up to 251.
INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsResizerSizeTest,
    ::testing::Values(
        ResizeCase{"Exact", 4, 1, 300, 200, 1.0, true, {1000, 500, 1, 1}, {300, 200, 1, 1}},
        ResizeCase{"BothGiven", 4, 4, 301, 201, 1.0, true, {10, 10, 1, 1}, {301, 201, 1, 1}},
        ResizeCase{"OddRoundedUpToEven", 4, 1, 301, 201, 1.0, false, {10, 10, 1, 1}, {302, 202, 1, 1}},
        ResizeCase{"FitShrinks", 4, 5, 2048, 2048, 1.0, true, {4000, 3000, 1, 1}, {2048, 1536, 1, 1}},
        ResizeCase{"FitKeepsSmaller", 4, 5, 2048, 2048, 1.0, true, {800, 600, 1, 1}, {800, 600, 1, 1}},
        ResizeCase{"FitEnlarges", 4, 2, 2048, 2048, 1.0, true, {600, 800, 1, 1}, {1536, 2048, 1, 1}},
        ResizeCase{"WidthFollows", 4, 5, -1, 300, 1.0, true, {1000, 500, 1, 1}, {600, 300, 1, 1}},
        ResizeCase{"HeightFollows", 4, 4, 250, -1, 1.0, true, {1000, 500, 1, 1}, {250, 125, 1, 1}},
        ResizeCase{"WidePixels", 4, 2, 400, 400, 1.0, true, {100, 100, 2, 1}, {400, 200, 1, 1}},
        ResizeCase{"Scale", 3, 1, 0, 0, 0.5, true, {1001, 501, 4, 3}, {501, 251, 4, 3}},
        ResizeCase{"ScaleNeverBelowOne", 3, 1, 0, 0, 0.0001, true, {100, 10, 1, 1}, {1, 1, 1, 1}}),
    [](const ::testing::TestParamInfo<ResizeCase>& info) { return std::string(info.param.name); });

TEST(SettingsResizerTest, SetTargetTakesSizeAndAspect)
{
    SettingsResizer resizer;
    resizer.SetTarget(Conf::FrameInfo{640, 480, 16, 15});
    EXPECT_EQ(resizer.Width, 640);
    EXPECT_EQ(resizer.Height, 480);
    EXPECT_EQ(resizer.AspectNum, 16);
    EXPECT_EQ(resizer.AspectDen, 15);
}

// The box is given as x start, x end, y start, y end, with the ends exclusive: the single pixel
// (3, 4) gives (3, 4, 4, 5).
TEST(CropInfoTest, ApartGrowsFromEmpty)
{
    CropInfo box = CropInfo::Empty();
    // Starts at the maximum and ends at 0 let plain minimum and maximum take over the first point.
    EXPECT_EQ(box, CropInfo(0xFFFFFFFFu, 0, 0xFFFFFFFFu, 0));
    EXPECT_TRUE(box.IsEmpty());
    box.Apart(3, 4);
    EXPECT_EQ(box, CropInfo(3, 4, 4, 5));
    box.Apart(1, 7);
    // This point already lies inside the box and must not change it.
    box.Apart(2, 5);
    EXPECT_EQ(box, CropInfo(1, 4, 4, 8));
    EXPECT_EQ(box.Width(), 3u);
    EXPECT_EQ(box.Height(), 4u);

    // A zero record and a box started at (w, 0, h, 0) are empty too.
    CropInfo zero;
    // A plain minimum would keep the starts at 0, so an empty box has to be replaced by the point
    // instead of extended.
    zero.Apart(5, 6);
    EXPECT_EQ(zero, CropInfo(5, 6, 6, 7));
    CropInfo frame(10, 0, 8, 0);
    frame.Apart(9, 0);
    EXPECT_EQ(frame, CropInfo(9, 10, 0, 1));
}

// Takes the smaller starts and the larger ends, in either order of operands. An empty box is
// neutral: it must not pull the result towards 0 or the maximum.
TEST(CropInfoTest, UnionIsTheSmallestBoxHoldingBoth)
{
    const CropInfo a(1, 4, 2, 3);
    const CropInfo b(3, 9, 0, 2);
    EXPECT_EQ(a.Union(b), CropInfo(1, 9, 0, 3));
    EXPECT_EQ(b.Union(a), CropInfo(1, 9, 0, 3));
    EXPECT_EQ(a.Union(CropInfo::Empty()), a);
    EXPECT_EQ(CropInfo::Empty().Union(b), b);
    EXPECT_TRUE(CropInfo::Empty().Union(CropInfo::Empty()).IsEmpty());
}

TEST(PointTest, ComparisonArithmeticAndOrder)
{
    using Geometry::Point;
    const Point<int> a(1, 2), b(3, -4);
    EXPECT_EQ(a + b, Point<int>(4, -2));
    EXPECT_EQ(b - a, Point<int>(2, -6));
    EXPECT_EQ(-a, Point<int>(-1, -2));
    EXPECT_EQ(a * 3, Point<int>(3, 6));
    EXPECT_EQ(b / 2, Point<int>(1, -2));
    Point<int> c = a;
    c += b;
    c -= a;
    EXPECT_EQ(c, b);
    EXPECT_NE(a, b);
    // The conversion truncates towards zero: -1.9 becomes -1, where rounding or flooring would
    // give -2.
    EXPECT_EQ(Point<int>(Point<double>(2.9, -1.9)), Point<int>(2, -1));

    // Ordered by x, then by y.
    const std::map<Point<int>, int> order = {{{2, 0}, 3}, {{1, 5}, 2}, {{1, -5}, 1}};
    int expected = 1;
    // The entries are inserted out of order, and the map visits them by the point's ordering. The
    // numbers must therefore come out as 1, 2, 3; EXPECT_EQ evaluates the increment once.
    for (const auto& entry : order)
        EXPECT_EQ(entry.second, expected++);
}

// The names list the bytes from the lowest up, as they lie in little-endian memory. For bgra the
// lowest byte is blue, 0x33, and the highest alpha, 0x44, which gives 0x44112233. Four different
// channel values expose any swap.
TEST(ColorTest, PackedWords)
{
    const Color c(0x11, 0x22, 0x33, 0x44);
    EXPECT_EQ(c.bgra(), 0x44112233u);
    EXPECT_EQ(c.rgba(), 0x44332211u);
    EXPECT_EQ(Color::FromBGRA(0x44112233u), c);
    EXPECT_EQ(Color::FromRGBA(0x44332211u), c);
    EXPECT_EQ(Color::FromARGB(0x33221144u), c);
    EXPECT_EQ(Color::FromABGR(0x11223344u), c);
    EXPECT_EQ(Color(), OPAQUE_BLACK);
}

// Opacity is clamped to 0 to 1, scaled by 255 and rounded: 0.5 gives 127.5 and so 128. NaN must
// give 0, which needs care because comparisons with NaN are false and a simple clamp can let it
// through.
TEST(ColorTest, WhiteAndBlackTakeOpacityAsAlpha)
{
    const struct
    {
        double opacity;
        std::uint8_t alpha;
    } cases[] = {{1.0, 255}, {0.5, 128}, {0.0, 0}, {2.0, 255}, {-1.0, 0}, {NAN, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(Color::White(c.opacity), Color(255, 255, 255, c.alpha)) << c.opacity;
        EXPECT_EQ(Color::Black(c.opacity), Color(0, 0, 0, c.alpha)) << c.opacity;
    }
}

// The BT.601 luma, rounded, 0 for black and 255 for white whatever the alpha.
TEST(ColorTest, LumaWeighsTheChannels)
{
    // The weights are 0.299, 0.587 and 0.114. Pure green gives 0.587 * 255 = 149.685, so 150, and
    // (10, 200, 30) gives 2.99 + 117.4 + 3.42 = 123.81, so 124. Truncating instead of rounding
    // would fail both.
    const struct
    {
        Color colour;
        int luma;
    } cases[] = {{Color(0, 0, 0), 0},      {Color(255, 255, 255, 0), 255}, {Color(255, 0, 0), 76},
                 {Color(0, 255, 0), 150},  {Color(0, 0, 255), 29},         {Color(128, 128, 128), 128},
                 {Color(10, 200, 30), 124}};
    for (const auto& c : cases)
        EXPECT_EQ(c.colour.y(), c.luma)
            << int(c.colour.r) << "," << int(c.colour.g) << "," << int(c.colour.b);
}

}  // namespace
}  // namespace Proc
}  // namespace Zelbor
