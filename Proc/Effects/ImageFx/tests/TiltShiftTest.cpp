#include <Testing/RecordingEffects.h>
#include "ImageFxRuntime.h"
#include "SubEffectSpy.h"

#include <ImageFx/Effects/TiltShift.h>

#include <PictureParams/SettingsEffectTiltShift.h>

#include <PictureParams/SettingsEffectShapeMask.h>

#include <MediaCore/Settings/ImplNames.h>
#include <MediaCore/Settings/SettingsEffectAlphaInserter.h>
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

// The tilt-shift step by step with the runtime's own effects: the frame reduced towards 1024 x 768 (fast
// bilinear), smoothed, enlarged back to its size rounded up to even (bicubic), given the shape mask as its
// alpha and laid over a copy of the frame at full opacity, the frame's alpha kept.
SP<IDataVideo> TiltShiftStepByStep(const SP<IDataVideo>& frame, const SettingsEffectTiltShift& s)
{
    const Conf::FrameInfo info = *frame->GetFrameInfo();
    const auto make = [](const std::string& id) {
        return Effects()->CreateOneInputEffect(id, ImplNames::DEFAULT, nullptr);
    };
    SettingsResizer resize;
    resize.Mode = SettingsResizer::MODE_SIZE;
    resize.Fit = SettingsResizer::FIT_INSIDE_SHRINK;
    resize.Width = 1024;
    resize.Height = 768;
    resize.AspectNum = 1;
    resize.AspectDen = 1;
    resize.Method = SettingsResizer::METHOD_FAST_BILINEAR;
    SP<IOneInputEffectVideo> reducer = make(SettingsResizer::CLASS_ID);
    reducer->SetSettings(resize);
    SP<IDataVideo> work = frame;
    reducer->Process(work);
    if (work == frame)
        work = frame->Clone(IDataVideo::CopyDataCompact);

    SettingsEffectSmartBlur smoothing;
    smoothing.LumaRadius = 100;
    smoothing.ChromaRadius = 100;
    smoothing.SetLumaBlur(s.BLUR);
    smoothing.SetChromaBlur(s.BLUR);
    smoothing.LumaSharpen = s.SHARPEN;
    smoothing.ChromaSharpen = s.SHARPEN;
    smoothing.LumaThreshold = 0;
    smoothing.ChromaThreshold = 0;
    SP<IOneInputEffectVideo> smoother = make(SettingsEffectSmartBlur::CLASS_ID);
    smoother->SetSettings(smoothing);
    smoother->Process(work);

    resize.Fit = 0;
    resize.Width = static_cast<int>(info.width + info.width % 2);
    resize.Height = static_cast<int>(info.height + info.height % 2);
    resize.AspectNum = info.aspectNum;
    resize.AspectDen = info.aspectDen;
    resize.Method = SettingsResizer::METHOD_BICUBLIN;
    SP<IOneInputEffectVideo> enlarger = make(SettingsResizer::CLASS_ID);
    enlarger->SetSettings(resize);
    enlarger->Process(work);
    work->SetRegion(0, 0, info.width, info.height);

    SP<IOneInputEffectVideo> masker = make(SettingsEffectShapeMask::CLASS_ID);
    masker->SetSettings(s.Mask);
    SP<IDataVideo> mask = work;
    masker->Process(mask);
    SP<ITwoInputEffectVideo> inserter =
        Effects()->CreateTwoInputEffect(SettingsEffectAlphaInserter::CLASS_ID, ImplNames::DEFAULT, nullptr);
    inserter->SetSettings(SettingsEffectAlphaInserter());
    inserter->Process(work, mask);
    work->SetExtraPlane(0, static_cast<const IDataVideo&>(*mask).GetPlane(0));

    SP<IDataVideo> copy = frame->Clone(IDataVideo::CopyDataCompact);
    SP<ITwoInputEffectVideo> blender =
        Effects()->CreateTwoInputEffect(SettingsEffectImageBlender::CLASS_ID, ImplNames::DEFAULT, nullptr);
    blender->SetSettings(SettingsEffectImageBlender(0, 0, 255, SettingsEffectImageBlender::BLEND_ALPHA_KEEP));
    blender->Process(copy, work);
    return copy;
}

// Frames of packed colour pixels are enlarged and laid over a row at a time: the same bytes as the steps
// one by one, for three- and four-byte pixels, frames the reducer shrinks and frames it keeps (odd sizes
// enlarged by one pixel), alpha kept; four-byte frames of the largest size are written past the caches.
TEST(TiltShiftTest, RowByRowGivesTheStepsBytes)
{
    SettingsEffectTiltShift s;
    s.Mask.X = 0.4;
    for (const int format : {PIX_FMT_BGR24, PIX_FMT_RGB24, PIX_FMT_BGRA, PIX_FMT_RGBA}) {
        for (const auto& size :
             {std::make_pair(1600u, 1200u), std::make_pair(401u, 299u), std::make_pair(2401u, 1800u)}) {
            SCOPED_TRACE(std::to_string(format) + " " + std::to_string(size.first));
            const SP<IDataVideo> frame =
                MakeFrame(format, size.first, size.second, [](int, std::uint32_t x, std::uint32_t y) {
                    return static_cast<int>((x * 7 + y * 3 + (x / 17) * (y / 13)) % 256);
                });
            const std::vector<std::vector<std::uint8_t>> before = AllSamples(*frame);
            TiltShiftFixture f;
            f.effect->SetSettings(s);
            SP<IDataVideo> out = frame;
            f.effect->Process(out);
            EXPECT_EQ(AllSamples(*frame), before);
            ASSERT_EQ(out->GetPixelFormat(), format);
            EXPECT_TRUE(AllSamples(*out) == AllSamples(*TiltShiftStepByStep(frame, s)));
        }
    }
}

}  // namespace
}  // namespace Testing
}  // namespace Proc
}  // namespace Zelbor
