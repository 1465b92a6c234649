#include <Testing/RecordingEffects.h>
#include "ImageFxRuntime.h"

#include <ImageFx/Effects/Vignette.h>

#include <PictureParams/SettingsEffectShapeMask.h>
#include <PictureParams/SettingsEffectVignette.h>

#include <MediaCore/Settings/ImplNames.h>
#include <MediaCore/Settings/SettingsEffectAlphaInserter.h>
#include <MediaCore/Settings/SettingsEffectImageBlender.h>

#include <gtest/gtest.h>

#include <algorithm>

namespace Zelbor {
namespace Proc {
namespace Testing {
namespace {

// Sub-effects in the order the effect makes them.
constexpr int CONVERTER = 0;
constexpr int MASK = 1;
constexpr int BLENDER = 2;
constexpr int EXTRACTOR = 3;
constexpr int INSERTER = 4;

struct VignetteFixture
{
    // The runtime knows this library's effects before the effect is made.
    bool registered = (RegisterImageFx(), true);
    SP<RecordingFactory> factory{new RecordingFactory(Effects())};
    SP<IOneInputEffectVideo> effect{CreateVignette(factory, Frames())};
    Journal& journal = factory->GetJournal();

    std::size_t Runs(int subEffect) const { return journal.CallsOf(subEffect, JournalEntry::Process).size(); }
};

SP<IDataVideo> Flat(std::uint32_t width, std::uint32_t height, int format = PIX_FMT_BGR24, int value = 128)
{
    return MakeFrame(format, width, height, [value](int, std::uint32_t, std::uint32_t) { return value; });
}

TEST(VignetteTest, ConvertsToPackedFormatsAndKeepsThem)
{
    VignetteFixture f;
    const auto converter = f.journal.SettingsOf<SettingsColorspaceConverter>(CONVERTER);
    ASSERT_EQ(converter.size(), 1u);
    EXPECT_EQ(converter[0]->Formats, (std::vector<int>{8, 25, 26, 27, 28, 2, 3}));
    EXPECT_TRUE(converter[0]->PickNearest);

    f.effect->SetSettings(SettingsEffectVignette());
    SP<IDataVideo> frame = Flat(90, 60);
    f.effect->Process(frame);
    EXPECT_EQ(frame->GetPixelFormat(), PIX_FMT_BGR24);

    frame = Flat(90, 60, PIX_FMT_YUV420P);
    f.effect->Process(frame);
    const std::vector<int> listed = converter[0]->Formats;
    EXPECT_NE(std::find(listed.begin(), listed.end(), frame->GetPixelFormat()), listed.end());
    EXPECT_EQ(frame->GetFrameInfo()->width, 90u);
}

// By default the inside of the ellipse stays and a black border darkens the edges; Foreground 255 and
// Background 0 colour the inside instead. The frame handed in is not written.
TEST(VignetteTest, ColoursOutsideOrInsideTheShape)
{
    struct Case
    {
        std::uint8_t foreground;
        std::uint8_t background;
        int centre;
        int corner;
    };
    for (const Case& c : {Case{0, 255, 128, 0}, Case{255, 0, 0, 128}}) {
        SCOPED_TRACE(c.foreground);
        VignetteFixture f;
        SettingsEffectVignette s;
        s.Mask.Foreground = c.foreground;
        s.Mask.Background = c.background;
        f.effect->SetSettings(s);
        const SP<IDataVideo> original = Flat(120, 80);
        SP<IDataVideo> frame = original;
        f.effect->Process(frame);
        EXPECT_EQ(PixelAt(*frame, 60, 40), (std::vector<int>{c.centre, c.centre, c.centre}));
        EXPECT_EQ(PixelAt(*frame, 0, 0), (std::vector<int>{c.corner, c.corner, c.corner}));
        EXPECT_EQ(PixelAt(*original, 0, 0), (std::vector<int>{128, 128, 128}));
    }
}

TEST(VignetteTest, ForegroundEverywhereIsEmpty)
{
    VignetteFixture f;
    SettingsEffectVignette s;
    s.Mask.Width = 4.0;
    s.Mask.Height = 4.0;
    f.effect->SetSettings(s);
    const SP<IDataVideo> original = Flat(50, 40);
    SP<IDataVideo> frame = original;
    f.effect->Process(frame);
    EXPECT_EQ(frame, original);
    EXPECT_TRUE(f.journal.Of(JournalEntry::Process).empty());
}

// A change of the colour alone refills the colour frame and keeps the mask and its extra alpha; a change
// of the mask rebuilds them.
TEST(VignetteTest, ColourChangeKeepsTheMask)
{
    VignetteFixture f;
    SettingsEffectVignette s;
    f.effect->SetSettings(s);
    SP<IDataVideo> frame = Flat(120, 80);
    f.effect->Process(frame);
    ASSERT_EQ(f.Runs(MASK), 1u);
    ASSERT_EQ(f.Runs(EXTRACTOR), 1u);
    ASSERT_EQ(f.Runs(INSERTER), 1u);

    s.Color = Color(255, 0, 0, 255);
    f.effect->SetSettings(s);
    frame = Flat(120, 80);
    f.effect->Process(frame);
    EXPECT_EQ(f.Runs(MASK), 1u);
    EXPECT_EQ(f.Runs(EXTRACTOR), 1u);
    EXPECT_EQ(f.Runs(INSERTER), 2u);
    // Packed colour pixels are laid over a row at a time, without the blender.
    EXPECT_EQ(f.Runs(BLENDER), 0u);
    EXPECT_EQ(PixelAt(*frame, 0, 0), (std::vector<int>{0, 0, 255}));  // blue, green, red
    EXPECT_EQ(PixelAt(*frame, 60, 40), (std::vector<int>{128, 128, 128}));

    s.Mask.Width = 0.8;
    f.effect->SetSettings(s);
    frame = Flat(120, 80);
    f.effect->Process(frame);
    EXPECT_EQ(f.Runs(MASK), 2u);
    EXPECT_EQ(f.Runs(EXTRACTOR), 2u);
}

// Packed colour pixels of three bytes, or four with alpha last, are laid over in one pass over the rows:
// the bytes of the runtime's blender laying the colour frame, with the shape mask for its alpha, over a copy
// of the frame at full opacity and keeping the frame's alpha.
TEST(VignetteTest, RowByRowGivesTheBlendersBytes)
{
    SettingsEffectVignette s;
    s.Color = Color(200, 40, 90, 255);
    struct Case
    {
        int format;
        std::uint32_t width;  // odd: a tail on each row beyond the vector steps
        std::uint32_t height;
    };
    // The last two are large enough to be written past the caches.
    for (const Case& c :
         {Case{PIX_FMT_BGR24, 333, 211}, Case{PIX_FMT_RGB24, 333, 211}, Case{PIX_FMT_BGRA, 333, 211},
          Case{PIX_FMT_RGBA, 333, 211}, Case{PIX_FMT_BGR24, 3001, 1900}, Case{PIX_FMT_BGRA, 2301, 1900}}) {
        const int format = c.format;
        SCOPED_TRACE(std::to_string(format) + " " + std::to_string(c.width));
        const SP<IDataVideo> frame = MakeFrame(
            format, c.width, c.height,
            [](int, std::uint32_t x, std::uint32_t y) { return static_cast<int>((x * 5 + y * 11) % 256); });
        VignetteFixture f;
        f.effect->SetSettings(s);
        SP<IDataVideo> out = frame;
        f.effect->Process(out);
        ASSERT_EQ(out->GetPixelFormat(), format);

        SP<IOneInputEffectVideo> masker =
            Effects()->CreateOneInputEffect(SettingsEffectShapeMask::CLASS_ID, ImplNames::DEFAULT, nullptr);
        masker->SetSettings(s.Mask);
        SP<IDataVideo> mask = frame;
        masker->Process(mask);
        SP<IDataVideo> colours = Frames()->CreateDataVideo(format, frame->GetFrameInfo());
        colours->Fill(s.Color);
        SP<ITwoInputEffectVideo> inserter = Effects()->CreateTwoInputEffect(
            SettingsEffectAlphaInserter::CLASS_ID, ImplNames::DEFAULT, nullptr);
        inserter->SetSettings(SettingsEffectAlphaInserter());
        inserter->Process(colours, mask);
        colours->SetExtraPlane(0, static_cast<const IDataVideo&>(*mask).GetPlane(0));
        SP<IDataVideo> expected = frame->Clone(IDataVideo::CopyDataCompact);
        SP<ITwoInputEffectVideo> blender = Effects()->CreateTwoInputEffect(
            SettingsEffectImageBlender::CLASS_ID, ImplNames::DEFAULT, nullptr);
        blender->SetSettings(
            SettingsEffectImageBlender(0, 0, 255, SettingsEffectImageBlender::BLEND_ALPHA_KEEP));
        blender->Process(expected, colours);
        EXPECT_TRUE(AllSamples(*out) == AllSamples(*expected));
    }
}

}  // namespace
}  // namespace Testing
}  // namespace Proc
}  // namespace Zelbor
