#include <Testing/RecordingEffects.h>
#include "ImageFxRuntime.h"
#include "SubEffectSpy.h"

#include <ImageFx/Effects/TiltShift.h>

#include <PictureParams/SettingsEffectTiltShift.h>

#include <MediaCore/Settings/SettingsEffectImageBlender.h>
#include <MediaCore/Settings/SettingsEffectSmartBlur.h>
#include <MediaCore/Settings/SettingsResizer.h>

#include <gtest/gtest.h>

#include <cstdlib>

namespace Zelbor {
namespace Proc {
namespace Testing {
namespace {

// Sub-effects in the order the effect makes them.
constexpr int CONVERTER = 0;
constexpr int SMOOTHER = 1;
constexpr int MASK = 2;
constexpr int BLENDER = 3;
constexpr int REDUCER = 6;
constexpr int ENLARGER = 7;

struct TiltShiftFixture
{
    // The runtime knows this library's effects before the effect is made.
    bool registered = (RegisterImageFx(), true);
    SP<RecordingFactory> factory{new RecordingFactory(Effects())};
    SP<IOneInputEffectVideo> effect{CreateTiltShift(factory, Frames())};
    Journal& journal = factory->GetJournal();

    std::size_t Runs(int subEffect) const { return journal.CallsOf(subEffect, JournalEntry::Process).size(); }
};

// A checkerboard of 2-pixel squares: any blur flattens it.
SP<IDataVideo> Checker(std::uint32_t width, std::uint32_t height, int format = PIX_FMT_BGR24)
{
    return MakeFrame(format, width, height, [format](int, std::uint32_t x, std::uint32_t y) {
        const std::uint32_t pixel = format == PIX_FMT_BGR24 ? x / 3 : x;
        return ((pixel / 2 + y / 2) % 2) != 0 ? 230 : 20;
    });
}

// How far a 5 x 5 patch around the pixel strays from the checkerboard: 0 where untouched.
int Smoothing(const IDataVideo& frame, const IDataVideo& original, std::uint32_t x, std::uint32_t y)
{
    int total = 0;
    for (std::uint32_t j = y - 2; j <= y + 2; ++j) {
        for (std::uint32_t i = x - 2; i <= x + 2; ++i)
            total += std::abs(PixelAt(frame, i, j)[1] - PixelAt(original, i, j)[1]);
    }
    return total;
}

TEST(TiltShiftTest, EmptySettingsLeaveTheFrame)
{
    SettingsEffectTiltShift nothing;
    nothing.BLUR = 0;
    nothing.SHARPEN = 0;
    SettingsEffectTiltShift foregroundEverywhere;
    foregroundEverywhere.Mask.Foreground = 90;
    foregroundEverywhere.Mask.Background = 90;
    for (const SettingsEffectTiltShift& s : {nothing, foregroundEverywhere}) {
        TiltShiftFixture f;
        f.effect->SetSettings(s);
        const SP<IDataVideo> original = Checker(64, 48);
        SP<IDataVideo> frame = original;
        f.effect->Process(frame);
        EXPECT_EQ(frame, original);
        EXPECT_TRUE(f.journal.Of(JournalEntry::Process).empty());
    }
}

// The smoother runs with 10-pixel radii and the blur and sharpen strengths; the picture is reduced towards
// 1024 x 768 and enlarged back to its size rounded up to even.
TEST(TiltShiftTest, SubEffectsGetTheirSettings)
{
    TiltShiftFixture f;
    const auto initial = f.journal.SettingsOf<SettingsEffectSmartBlur>(SMOOTHER);
    ASSERT_EQ(initial.size(), 1u);
    EXPECT_EQ(initial[0]->LumaRadius, 100);
    EXPECT_EQ(initial[0]->ChromaRadius, 100);
    EXPECT_EQ(initial[0]->LumaBlur, 100);
    EXPECT_EQ(initial[0]->ChromaBlur, 100);
    EXPECT_EQ(initial[0]->LumaSharpen, 0);
    const auto blend = f.journal.SettingsOf<SettingsEffectImageBlender>(BLENDER);
    ASSERT_EQ(blend.size(), 1u);
    EXPECT_EQ(blend[0]->Opacity, 255);
    EXPECT_EQ(blend[0]->AlphaMode, SettingsEffectImageBlender::BLEND_ALPHA_KEEP);

    SettingsEffectTiltShift s;
    s.BLUR = 40;
    s.SHARPEN = 15;
    f.effect->SetSettings(s);
    const auto given = f.journal.SettingsOf<SettingsEffectSmartBlur>(SMOOTHER);
    ASSERT_EQ(given.size(), 2u);
    EXPECT_EQ(given[1]->LumaBlur, 40);
    EXPECT_EQ(given[1]->ChromaBlur, 40);
    EXPECT_EQ(given[1]->LumaSharpen, 15);
    EXPECT_EQ(given[1]->ChromaSharpen, 15);
    EXPECT_EQ(given[1]->LumaThreshold, 0);

    SP<IDataVideo> frame = Checker(1001, 667);
    f.effect->Process(frame);
    EXPECT_EQ(frame->GetFrameInfo()->width, 1001u);
    EXPECT_EQ(frame->GetFrameInfo()->height, 667u);
    EXPECT_EQ(frame->GetPixelFormat(), PIX_FMT_BGR24);
    const auto reducer = f.journal.SettingsOf<SettingsResizer>(REDUCER);
    const auto enlarger = f.journal.SettingsOf<SettingsResizer>(ENLARGER);
    ASSERT_EQ(reducer.size(), 1u);
    ASSERT_EQ(enlarger.size(), 1u);
    EXPECT_EQ(reducer[0]->Width, 1024);
    EXPECT_EQ(reducer[0]->Height, 768);
    EXPECT_EQ(reducer[0]->Fit, SettingsResizer::FIT_INSIDE_SHRINK);
    EXPECT_EQ(enlarger[0]->Width, 1002);
    EXPECT_EQ(enlarger[0]->Height, 668);
}

// The inside of the shape keeps the picture, the outside is blurred; the frame handed in is not written.
TEST(TiltShiftTest, BlursOutsideTheShape)
{
    TiltShiftFixture f;
    f.effect->SetSettings(SettingsEffectTiltShift());
    const SP<IDataVideo> original = Checker(240, 160);
    const std::vector<std::vector<std::uint8_t>> before = AllSamples(*original);
    SP<IDataVideo> frame = original;
    f.effect->Process(frame);
    EXPECT_EQ(AllSamples(*original), before);
    EXPECT_EQ(Smoothing(*frame, *original, 120, 80), 0);
    EXPECT_GT(Smoothing(*frame, *original, 5, 5), 500);
    EXPECT_GT(Smoothing(*frame, *original, 234, 154), 500);
}

// A change of the shape alone is used on the next frame of the same size; a change of the strength alone
// keeps the mask.
TEST(TiltShiftTest, FollowsShapeAndStrengthChanges)
{
    TiltShiftFixture f;
    SettingsEffectTiltShift s;
    f.effect->SetSettings(s);
    const SP<IDataVideo> original = Checker(240, 160);
    SP<IDataVideo> frame = original;
    f.effect->Process(frame);
    EXPECT_EQ(Smoothing(*frame, *original, 120, 80), 0);

    s.Mask.X = 0.15;
    f.effect->SetSettings(s);
    frame = original;
    f.effect->Process(frame);
    EXPECT_GT(Smoothing(*frame, *original, 120, 80), 500);
    EXPECT_EQ(Smoothing(*frame, *original, 36, 80), 0);
    EXPECT_EQ(f.Runs(MASK), 2u);

    s.BLUR = 60;
    f.effect->SetSettings(s);
    frame = original;
    f.effect->Process(frame);
    EXPECT_EQ(f.Runs(MASK), 2u);
    EXPECT_EQ(f.journal.SettingsOf<SettingsEffectSmartBlur>(SMOOTHER).back()->LumaBlur, 60);
}

// A frame up to 4 pixels wide is smoothed at its own size.
TEST(TiltShiftTest, NarrowFramesAreNotResized)
{
    TiltShiftFixture f;
    f.effect->SetSettings(SettingsEffectTiltShift());
    SP<IDataVideo> frame = Checker(4, 30);
    f.effect->Process(frame);
    EXPECT_EQ(frame->GetFrameInfo()->width, 4u);
    EXPECT_EQ(frame->GetFrameInfo()->height, 30u);
    EXPECT_EQ(f.Runs(REDUCER), 0u);
    EXPECT_EQ(f.Runs(ENLARGER), 0u);
    EXPECT_EQ(f.Runs(SMOOTHER), 1u);
    EXPECT_EQ(f.Runs(CONVERTER), 1u);
}

}  // namespace
}  // namespace Testing
}  // namespace Proc
}  // namespace Zelbor
