#include <Testing/RecordingEffects.h>
#include "ImageFxRuntime.h"
#include "SubEffectSpy.h"

#include <ImageFx/Effects/BlurBokeh.h>

#include <PictureParams/SettingsEffectBlurBokeh.h>
#include <PictureParams/SettingsEffectVideoGenerator.h>

#include <MediaCore/Settings/SettingsEffectImageBlender.h>

#include <BaseRuntime/Exceptions/EffectException.h>
#include <BaseRuntime/Exceptions/TranscodingErrors.h>

#include <boost/exception/get_error_info.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace Zelbor {
namespace Proc {
namespace Testing {
namespace {

// Recorded sub-effects in the order the effect makes them (the shape generator is a stand-in, not
// recorded; the colour-space base's back converter comes first, its forward converter with the first frame).
constexpr int BLENDER = 5;
constexpr int FORWARD_CONVERTER = 7;

// A gray shape picture of the size whose pixel (x, y) is value(x, y).
SP<IDataVideo> ShapePicture(std::uint32_t width, std::uint32_t height,
                            const std::function<int(std::uint32_t, std::uint32_t)>& value)
{
    return MakeFrame(PIX_FMT_GRAY8, width, height,
                     [&](int, std::uint32_t x, std::uint32_t y) { return value(x, y); });
}

struct BokehFixture
{
    explicit BokehFixture(SP<IDataVideo> shape)
    {
        spy->pictures[SettingsEffectVideoGenerator::CLASS_ID] = std::move(shape);
        effect = CreateBlurBokeh(spy, Frames());
    }

    bool registered = (RegisterImageFx(), true);
    SP<RecordingFactory> recording{new RecordingFactory(Effects())};
    SP<SpyFactory> spy{new SpyFactory(recording)};
    SP<IOneInputEffectVideo> effect;
    Journal& journal = recording->GetJournal();

    SP<IDataVideo> Run(SP<IDataVideo> frame)
    {
        effect->Process(frame);
        return frame;
    }

    // The mask the blurred frame was blended with, row by row.
    std::vector<std::vector<std::uint8_t>> LastMask() const
    {
        const std::vector<SpiedRun> blends = spy->log->Of(SettingsEffectImageBlender::CLASS_ID);
        return blends.empty() ? std::vector<std::vector<std::uint8_t>>() : blends.back().secondMask;
    }
};

SettingsEffectBlurBokeh Bokeh(double size, double strength, const std::string& name = "shape")
{
    SettingsEffectBlurBokeh s;
    s.Shape = SettingsEffectVideoGenerator(SettingsEffectVideoGenerator::PREFIX_BOKEH, name);
    s.Value1 = size;
    s.Value4 = strength;
    return s;
}

SP<IDataVideo> Varied(std::uint32_t width, std::uint32_t height, int format = PIX_FMT_BGR24)
{
    return MakeFrame(format, width, height, [](int, std::uint32_t x, std::uint32_t y) {
        return static_cast<int>((x * 29 + y * 53 + (x * y) % 7) % 256);
    });
}

std::set<int> MaskLevels(const std::vector<std::vector<std::uint8_t>>& mask)
{
    std::set<int> levels;
    for (const auto& row : mask)
        levels.insert(row.begin(), row.end());
    return levels;
}

TEST(BlurBokehTest, EmptySettingsLeaveTheFrame)
{
    RegisterImageFx();
    for (const SettingsEffectBlurBokeh& s :
         {SettingsEffectBlurBokeh(), Bokeh(0.05, 0.5, ""), Bokeh(5e-6, 0.5), Bokeh(0.05, 0.0)}) {
        const SP<IDataVideo> original = Varied(60, 40);
        SP<IDataVideo> frame = original;
        SP<IOneInputEffectVideo> effect = CreateBlurBokeh(Effects(), Frames());
        effect->SetSettings(s);
        effect->Process(frame);
        EXPECT_EQ(frame, original);
        EXPECT_EQ(ProcessedCount(*effect), 0u);
    }
}

// A working frame not larger than the kernel in both directions is refused with code 17, the frame as it
// was.
TEST(BlurBokehTest, FramesNotLargerThanTheKernelAreRefused)
{
    BokehFixture f(ShapePicture(3, 3, [](std::uint32_t, std::uint32_t) { return 255; }));
    f.effect->SetSettings(Bokeh(1.0, 0.5));  // kernel 12 x 12 on a 20 x 12 frame
    const SP<IDataVideo> original = Varied(20, 12);
    const std::vector<std::vector<std::uint8_t>> before = AllSamples(*original);
    SP<IDataVideo> frame = original;
    try {
        f.effect->Process(frame);
        ADD_FAILURE() << "a small frame taken";
    } catch (const EffectException& e) {
        const TranscodingErrors* code = boost::get_error_info<TagTranscodingErrorCode>(e);
        ASSERT_NE(code, nullptr);
        EXPECT_EQ(*code, SourceFrameTooSmall);
    }
    EXPECT_EQ(frame, original);
    EXPECT_EQ(AllSamples(*original), before);
}

// The kernel is the shape turned by 180 degrees: a shape lit only at its top-left corner moves the picture
// one pixel up and left. Strength 1 shows the blurred frame alone.
TEST(BlurBokehTest, KernelIsTheShapeTurned)
{
    BokehFixture f(
        ShapePicture(3, 3, [](std::uint32_t x, std::uint32_t y) { return x == 0 && y == 0 ? 255 : 0; }));
    f.effect->SetSettings(Bokeh(0.1, 1.0));  // scale 30 x 0.1 / 3 = 1
    const SP<IDataVideo> dot = MakePacked(PIX_FMT_BGR24, 40, 30, [](std::uint32_t x, std::uint32_t y) {
        return x == 20 && y == 12 ? std::vector<int>{150, 100, 50} : std::vector<int>{0, 0, 0};
    });
    const SP<IDataVideo> out = f.Run(dot);
    EXPECT_EQ(PixelAt(*out, 19, 11), (std::vector<int>{150, 100, 50}));
    EXPECT_EQ(PixelAt(*out, 20, 12), (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(PixelAt(*out, 21, 13), (std::vector<int>{0, 0, 0}));
    const auto blend = f.journal.SettingsOf<SettingsEffectImageBlender>(BLENDER);
    ASSERT_FALSE(blend.empty());
    EXPECT_EQ(blend.back()->Opacity, 0);
}

// A one-pixel shape blurs nothing: the result is the brightened frame, values above the threshold
// amplified (and clipped), the others as they were.
TEST(BlurBokehTest, OnePixelShapeGivesTheBrightenedFrame)
{
    BokehFixture f(ShapePicture(1, 1, [](std::uint32_t, std::uint32_t) { return 255; }));
    f.effect->SetSettings(Bokeh(1.0 / 30, 1.0));
    const SP<IDataVideo> original = Varied(40, 30);
    const std::vector<std::uint8_t> in = Samples(*original, 0);
    const std::vector<std::uint8_t> out = Samples(*f.Run(original), 0);
    ASSERT_EQ(out.size(), in.size());
    for (std::size_t i = 0; i < in.size(); ++i) {
        const int expected = in[i] > 191 ? 255 : in[i];
        ASSERT_EQ(out[i], expected) << "sample " << i;
    }
}

// A flat blurred frame gives a mask of 255 everywhere; on a varied frame with strength 1 the mask runs
// down to 0 at the bright end.
TEST(BlurBokehTest, MaskFollowsTheBlurredBrightness)
{
    BokehFixture f(ShapePicture(5, 5, [](std::uint32_t, std::uint32_t) { return 200; }));
    f.effect->SetSettings(Bokeh(0.1, 1.0));
    f.Run(MakeFrame(PIX_FMT_BGR24, 80, 60, [](int, std::uint32_t, std::uint32_t) { return 90; }));
    EXPECT_EQ(MaskLevels(f.LastMask()), std::set<int>{255});

    const SP<IDataVideo> ramp = MakeFrame(
        PIX_FMT_BGR24, 80, 60, [](int, std::uint32_t x, std::uint32_t) { return static_cast<int>(x * 3); });
    f.Run(ramp);
    const std::vector<std::vector<std::uint8_t>> mask = f.LastMask();
    ASSERT_EQ(mask.size(), 60u);
    EXPECT_EQ(mask[30][2], 255);
    EXPECT_EQ(mask[30][78], 0);
    const std::set<int> levels = MaskLevels(mask);
    EXPECT_GT(levels.size(), 5u);
}

// Frames of other formats are worked on in RGB24 or BGR24 and come back in their own; odd sizes come back
// at their own size; the frame handed in is never written.
TEST(BlurBokehTest, FormatsSizesAndTheCallersFrame)
{
    BokehFixture f(ShapePicture(4, 4, [](std::uint32_t x, std::uint32_t) { return 60 * x; }));
    f.effect->SetSettings(Bokeh(0.08, 0.5));
    SP<IDataVideo> frame = f.Run(Varied(81, 55, PIX_FMT_BGRA));
    EXPECT_EQ(frame->GetPixelFormat(), PIX_FMT_BGRA);
    EXPECT_EQ(frame->GetFrameInfo()->width, 81u);
    EXPECT_EQ(frame->GetFrameInfo()->height, 55u);
    const auto forward = f.journal.SettingsOf<SettingsColorspaceConverter>(FORWARD_CONVERTER);
    ASSERT_FALSE(forward.empty());
    EXPECT_EQ(forward[0]->Formats, (std::vector<int>{PIX_FMT_RGB24, PIX_FMT_BGR24}));

    const SP<IDataVideo> original = Varied(101, 67);
    const std::vector<std::vector<std::uint8_t>> before = AllSamples(*original);
    frame = f.Run(original);
    EXPECT_EQ(frame->GetFrameInfo()->width, 101u);
    EXPECT_EQ(frame->GetFrameInfo()->height, 67u);
    EXPECT_NE(frame, original);
    EXPECT_EQ(AllSamples(*original), before);
    EXPECT_TRUE(original->GetExtraPlane(0).IsEmpty());
    EXPECT_TRUE(original->GetExtraPlane(1).IsEmpty());
}

// The kernel follows the working frame's size: a frame of another size after the first is blurred as a
// fresh effect blurs it.
TEST(BlurBokehTest, KernelFollowsTheWorkingSize)
{
    const auto shape = [] {
        return ShapePicture(3, 3,
                            [](std::uint32_t x, std::uint32_t y) { return x == 1 || y == 1 ? 255 : 40; });
    };
    BokehFixture f(shape());
    f.effect->SetSettings(Bokeh(0.1, 1.0));
    f.Run(Varied(40, 30));
    const SP<IDataVideo> large = Varied(120, 90);
    const SP<IDataVideo> after = f.Run(large);
    BokehFixture fresh(shape());
    fresh.effect->SetSettings(Bokeh(0.1, 1.0));
    EXPECT_EQ(AllSamples(*after), AllSamples(*fresh.Run(large)));
}

// An all-black shape sums to zero: frames pass unchanged.
TEST(BlurBokehTest, BlackShapeLeavesFramesUnchanged)
{
    BokehFixture f(ShapePicture(5, 5, [](std::uint32_t, std::uint32_t) { return 0; }));
    f.effect->SetSettings(Bokeh(0.1, 0.7));
    for (int i = 0; i < 2; ++i) {
        const SP<IDataVideo> original = Varied(70, 50);
        EXPECT_EQ(AllSamples(*f.Run(original)), AllSamples(*Varied(70, 50)));
    }
}

// The stock shapes come from the picture loader of the stock effects, loaded by name.
TEST(BlurBokehTest, StockShapes)
{
    RegisterImageFx();
    for (const char* name : {"circle", "star", "heart", "triangle"}) {
        SCOPED_TRACE(name);
        const SP<IDataVideo> original = MakeFrame(
            PIX_FMT_BGR24, 160, 120,
            [](int, std::uint32_t x, std::uint32_t y) { return (x % 40 == 20 && y % 40 == 20) ? 255 : 30; });
        SP<IOneInputEffectVideo> effect = CreateBlurBokeh(Effects(), Frames());
        effect->SetSettings(Bokeh(0.1, 0.5, name));
        SP<IDataVideo> frame = original;
        effect->Process(frame);
        EXPECT_EQ(frame->GetFrameInfo()->width, 160u);
        EXPECT_NE(AllSamples(*frame), AllSamples(*original));
        // The highlight spreads into its neighbourhood.
        EXPECT_GT(PixelAt(*frame, 22, 22)[0], 30);
    }
}

}  // namespace
}  // namespace Testing
}  // namespace Proc
}  // namespace Zelbor
