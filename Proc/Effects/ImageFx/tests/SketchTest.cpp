/*
 * Checks the sketch effect from two sides: the sub-effects it creates and feeds, and the gray
 * picture it returns. Calls go from the effect through a spy factory to a recording factory and on
 * to the real effects, so the drawing itself is real. Settings are then read from the recording
 * factory's journal by sub-effect number, and frame sizes from the spy's log by class id. Journal
 * and log both grow over the life of a fixture, so a test that expects an exact count has to allow
 * for every frame it has already run.
 */
#include <Testing/RecordingEffects.h>
#include "ImageFxRuntime.h"
#include "SubEffectSpy.h"

#include <ImageFx/Effects/Sketch.h>

#include <PictureParams/SettingsEffectBlurRadial.h>
#include <PictureParams/SettingsEffectCharcoal.h>
#include <PictureParams/SettingsEffectCompose.h>
#include <PictureParams/SettingsEffectSketch.h>

#include <MediaCore/Settings/SettingsEffectNoiseVideo.h>
#include <MediaCore/Settings/SettingsEffectPad.h>

#include <gtest/gtest.h>

#include <algorithm>

namespace Zelbor {
namespace Proc {
namespace Testing {
namespace {

// Sub-effects in the order the effect makes them.
constexpr int NOISE = 1;
// These numbers are matched against the journal's effect numbers, so a change in the order in
// which the effect makes its sub-effects has to be followed here.
constexpr int MOTION = 2;
constexpr int CHARCOAL = 3;
constexpr int PAD = 4;
constexpr int COMPOSE = 5;

struct SketchFixture
{
    // Has to stay the first member: members are initialised in declaration order, and the
    // registration must be done before CreateSketch runs further down. The comma operator drops
    // the call's result and stores true.
    bool registered = (RegisterImageFx(), true);
    SP<RecordingFactory> recording{new RecordingFactory(Effects())};
    SP<SpyFactory> spy{new SpyFactory(recording)};
    SP<IOneInputEffectVideo> effect{CreateSketch(spy, Frames())};
    Journal& journal = recording->GetJournal();

    // The pointer is taken by value because Process may replace it; the caller's own pointer keeps
    // naming the frame it handed in.
    SP<IDataVideo> Run(SP<IDataVideo> frame)
    {
        effect->Process(frame);
        return frame;
    }
};

SP<IDataVideo> Photo(std::uint32_t width, std::uint32_t height, int value = -1)
{
    // A value of 0 or more gives a flat frame, the default -1 a diagonal pattern. At x 10, y 5 the
    // pattern gives v = 20 and the pixel 20, 10, 235, 255. The first and third values never agree,
    // so the input is never gray already.
    return MakePacked(PIX_FMT_BGRA, width, height, [value](std::uint32_t x, std::uint32_t y) {
        const int v = value >= 0 ? value : static_cast<int>((x + 2 * y) % 256);
        return std::vector<int>{v, v / 2, 255 - v, 255};
    });
}

// The noise, motion, charcoal and compose sub-effects get their parts of the defaults, in that order.
TEST(SketchTest, SubEffectsStartWithTheDefaults)
{
    SketchFixture f;
    const std::vector<JournalEntry> given = f.journal.Of(JournalEntry::SetSettings);
    // Four entries for five named sub-effects: PAD has none yet, as its settings depend on the
    // frame size. The assertion also guards the indexing below.
    ASSERT_EQ(given.size(), 4u);
    EXPECT_EQ(given[0].effect, NOISE);
    EXPECT_EQ(given[1].effect, MOTION);
    EXPECT_EQ(given[2].effect, CHARCOAL);
    EXPECT_EQ(given[3].effect, COMPOSE);
    const auto* noise = dynamic_cast<const SettingsEffectNoiseVideo*>(given[0].settings.get());
    const auto* motion = dynamic_cast<const SettingsEffectBlurRadial*>(given[1].settings.get());
    const auto* charcoal = dynamic_cast<const SettingsEffectCharcoal*>(given[2].settings.get());
    const auto* compose = dynamic_cast<const SettingsEffectCompose*>(given[3].settings.get());
    // A cast to the wrong settings class gives null, so this has to stop the test before the
    // pointers are read.
    ASSERT_TRUE(noise && motion && charcoal && compose);
    EXPECT_EQ(noise->Strength, 100);
    EXPECT_EQ(noise->Method, 0);
    EXPECT_EQ(motion->Mode, 1);
    EXPECT_DOUBLE_EQ(motion->Strength, 0.1);
    EXPECT_DOUBLE_EQ(motion->Angle, 135.0);
    EXPECT_EQ(charcoal->Radius, 3);
    EXPECT_DOUBLE_EQ(charcoal->Sigma, 3.0);
    EXPECT_EQ(compose->Operator, SettingsEffectCompose::OPERATOR_COLOR_DODGE);
}

// The texture is at most 512 x 512 and padded out to the photo's size; the output is gray at that size.
TEST(SketchTest, TextureIsPaddedToThePhoto)
{
    struct Case
    {
        std::uint32_t width;
        std::uint32_t height;
        std::uint32_t textureWidth;
        std::uint32_t textureHeight;
    };
    // Each side is limited to 512 on its own, without keeping the aspect ratio: 4000 x 300 gives
    // 512 x 300, and 600 x 900 gives 512 x 512.
    for (const Case& c : {Case{512, 512, 512, 512}, Case{300, 200, 300, 200}, Case{4000, 300, 512, 300},
                          Case{600, 900, 512, 512}}) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        // A new fixture for each size keeps the counts of one run from including those of the size
        // before.
        SketchFixture f;
        const SP<IDataVideo> out = f.Run(Photo(c.width, c.height));
        EXPECT_EQ(out->GetPixelFormat(), PIX_FMT_GRAY8);
        EXPECT_EQ(out->GetFrameInfo()->width, c.width);
        EXPECT_EQ(out->GetFrameInfo()->height, c.height);
        const std::vector<SpiedRun> noise = f.spy->log->Of(SettingsEffectNoiseVideo::CLASS_ID);
        ASSERT_EQ(noise.size(), 1u);
        EXPECT_EQ(noise[0].in.width, c.textureWidth);
        EXPECT_EQ(noise[0].in.height, c.textureHeight);
        const auto pad = f.journal.SettingsOf<SettingsEffectPad>(PAD);
        const std::vector<SpiedRun> padded = f.spy->log->Of(SettingsEffectPad::CLASS_ID);
        // A texture that already covers the photo must neither configure the pad nor run it.
        if (c.textureWidth == c.width && c.textureHeight == c.height) {
            EXPECT_TRUE(pad.empty());
            EXPECT_TRUE(padded.empty());
            continue;
        }
        ASSERT_EQ(pad.size(), 1u);
        // The padding is what the texture lacks on each side: 4000 x 300 needs 3488 more columns
        // and no rows, 600 x 900 needs 88 columns and 388 rows.
        EXPECT_EQ(pad[0]->Crop, CropInfo(0, c.width - c.textureWidth, 0, c.height - c.textureHeight));
        EXPECT_EQ(pad[0]->PadMode, SettingsEffectPad::PAD_TILE);
        ASSERT_EQ(padded.size(), 1u);
        EXPECT_EQ(padded[0].out.width, c.width);
        EXPECT_EQ(padded[0].out.height, c.height);
    }
}

SP<IDataVideo> Gray(std::uint32_t width, std::uint32_t height, int value)
{
    return MakeFrame(PIX_FMT_GRAY8, width, height,
                     [value](int, std::uint32_t, std::uint32_t) { return value; });
}

// White stays white under the strokes, black stays dark, the strokes show on mid-gray; the frame handed in
// is not written.
TEST(SketchTest, DrawsStrokesOverTheGrayPhoto)
{
    SketchFixture f;
    const std::vector<std::uint8_t> white = Samples(*f.Run(Gray(200, 150, 255)), 0);
    EXPECT_GE(*std::min_element(white.begin(), white.end()), 250);
    const std::vector<std::uint8_t> mid = Samples(*f.Run(Gray(200, 150, 128)), 0);
    // A flat result would have a spread of 0, so this fails when no strokes reach the picture.
    EXPECT_GT(*std::max_element(mid.begin(), mid.end()) - *std::min_element(mid.begin(), mid.end()), 10);
    const SP<IDataVideo> original = Gray(200, 150, 0);
    const std::vector<std::uint8_t> black = Samples(*f.Run(original), 0);
    EXPECT_LE(*std::max_element(black.begin(), black.end()), 5);
    EXPECT_EQ(Samples(*original, 0), std::vector<std::uint8_t>(200 * 150, 0));
}

// The pad is configured once per frame size; a charcoal sigma nearly equal changes nothing.
TEST(SketchTest, ReconfiguresOnlyOnChange)
{
    SketchFixture f;
    f.Run(Photo(700, 300));
    f.Run(Photo(700, 300));
    EXPECT_EQ(f.journal.SettingsOf<SettingsEffectPad>(PAD).size(), 1u);
    f.Run(Photo(800, 300));
    // The width alone changes, from 700 to 800, which raises the missing columns from 188 to 288
    // and so calls for new pad settings.
    EXPECT_EQ(f.journal.SettingsOf<SettingsEffectPad>(PAD).size(), 2u);

    // Counted over all sub-effects, so the check after the tiny change proves that none of them
    // was given settings again, not just the charcoal.
    const std::size_t before = f.journal.Of(JournalEntry::SetSettings).size();
    SettingsEffectSketch s;
    s.CHARCOAL.Sigma += 5e-6;
    f.effect->SetSettings(s);
    EXPECT_EQ(f.journal.Of(JournalEntry::SetSettings).size(), before);
    s.CHARCOAL.Sigma = 0.7;
    f.effect->SetSettings(s);
    // The first entry holds the defaults given at creation, so the new sigma is looked for in the
    // last one.
    const auto charcoal = f.journal.SettingsOf<SettingsEffectCharcoal>(CHARCOAL);
    EXPECT_DOUBLE_EQ(charcoal.back()->Sigma, 0.7);
}

}  // namespace
}  // namespace Testing
}  // namespace Proc
}  // namespace Zelbor
