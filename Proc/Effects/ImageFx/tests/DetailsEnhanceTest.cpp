#include <Testing/RecordingEffects.h>
#include "ColourEffectsTestSupport.h"

#include <ImageFx/Effects/DetailsEnhance.h>

#include <PictureParams/SettingsEffectCLAHE.h>
#include <PictureParams/SettingsEffectDetailsEnhance.h>

#include <MediaCore/Settings/SettingsEffectAlphaInserter.h>
#include <MediaCore/Settings/SettingsEffectColorBalance.h>
#include <MediaCore/Settings/SettingsEffectExtraAlphaExtractor.h>

#include <gtest/gtest.h>

namespace Zelbor {
namespace Proc {
namespace Testing {
namespace {

// Sub-effects in the order the effect makes them.
constexpr int BLENDER = 0;
constexpr int EQUALIZER = 1;
constexpr int BALANCE = 2;
constexpr int BACK_CONVERTER = 3;
constexpr int WORK_CONVERTER = 4;
constexpr int ALPHA_PATH = 5;  // the extractor or the inserter, made with the first frame

struct DetailsFixture
{
    SP<RecordingFactory> factory{new RecordingFactory(Effects())};
    SP<IOneInputEffectVideo> effect{CreateDetailsEnhance(factory, Frames())};
    Journal& journal = factory->GetJournal();

    void SetStrength(int strength)
    {
        SettingsEffectDetailsEnhance settings;
        settings.Strength = strength;
        effect->SetSettings(settings);
    }
};

SP<IDataVideo> Gradient(int format, std::uint32_t width = 40, std::uint32_t height = 24)
{
    return MakeFrame(format, width, height, [](int p, std::uint32_t x, std::uint32_t y) {
        return static_cast<int>((x * 6 + y * 3 + static_cast<std::uint32_t>(p) * 40) % 256);
    });
}

TEST(DetailsEnhanceTest, MidToneTablePeaksInTheMiddle)
{
    const std::array<std::uint8_t, 256> table = DetailsMidToneTable();
    const std::vector<std::pair<int, int>> cases = {{0, 0},     {1, 1},     {64, 127},  {127, 253},
                                                    {128, 255}, {129, 253}, {191, 129}, {255, 0}};
    for (const auto& [level, mask] : cases)
        EXPECT_EQ(table[static_cast<std::size_t>(level)], mask) << "level " << level;
}

// The strength sets the equaliser's clip limit and the colour balance's gamma; 0 leaves frames alone.
TEST(DetailsEnhanceTest, StrengthSetsTheSubEffects)
{
    struct Case
    {
        int strength;
        double clipLimit;
        int gamma;
    };
    for (const Case& c : {Case{40, 1.0, -6}, Case{100, 2.5, -15}, Case{-10, -0.25, 1}}) {
        SCOPED_TRACE(c.strength);
        DetailsFixture f;
        f.SetStrength(c.strength);
        const auto clahe = f.journal.SettingsOf<SettingsEffectCLAHE>(EQUALIZER);
        const auto balance = f.journal.SettingsOf<SettingsEffectColorBalance>(BALANCE);
        ASSERT_FALSE(clahe.empty());
        ASSERT_FALSE(balance.empty());
        EXPECT_NEAR(clahe.back()->ClipLimit, c.clipLimit, 1e-9);
        EXPECT_EQ(balance.back()->Gamma, c.gamma);
        EXPECT_EQ(balance.back()->GammaWeight, 100);
        EXPECT_EQ(balance.back()->Brightness, 0);
    }

    DetailsFixture f;
    SP<IDataVideo> frame = Gradient(PIX_FMT_BGR24);
    const IDataVideo* before = frame.get();
    f.effect->Process(frame);
    EXPECT_EQ(frame.get(), before);
    EXPECT_EQ(ProcessedCount(*f.effect), 0u);
    EXPECT_TRUE(f.journal.Of(JournalEntry::Process).empty());
}

// Formats with alpha take the mask as the copy's alpha, the others as its extra alpha planes; the
// caller's frame is never written and the result comes back in its format.
TEST(DetailsEnhanceTest, AlphaPathFollowsTheFormat)
{
    struct Case
    {
        int format;
        bool inserter;
    };
    for (const Case& c : {Case{PIX_FMT_BGRA, true}, Case{PIX_FMT_YUVA420P, true}, Case{PIX_FMT_BGR24, false},
                          Case{PIX_FMT_YUV420P, false}, Case{PIX_FMT_YUVJ444P, false}}) {
        SCOPED_TRACE(c.format);
        DetailsFixture f;
        f.SetStrength(60);
        const SP<IDataVideo> input = Gradient(c.format);
        const auto samples = AllSamples(*input);
        SP<IDataVideo> frame = input;
        f.effect->Process(frame);
        EXPECT_EQ(AllSamples(*input), samples);
        EXPECT_NE(frame.get(), input.get());
        EXPECT_EQ(frame->GetPixelFormat(), c.format);
        EXPECT_NE(AllSamples(*frame), samples);

        const auto made = f.journal.Of(
            c.inserter ? JournalEntry::CreateTwo : JournalEntry::CreateOne,
            c.inserter ? SettingsEffectAlphaInserter::CLASS_ID : SettingsEffectExtraAlphaExtractor::CLASS_ID);
        ASSERT_EQ(made.size(), 1u);
        EXPECT_EQ(made.front().effect, ALPHA_PATH);
        // A frame already in YUVJ444P is copied before the work converter sees it.
        if (c.format == PIX_FMT_YUVJ444P) {
            for (const JournalEntry& e : f.journal.CallsOf(WORK_CONVERTER, JournalEntry::Process))
                EXPECT_NE(e.frame, input.get());
        }
    }
}

// The back converter and the alpha path are set up again only when the format changes.
TEST(DetailsEnhanceTest, FormatChangesReconfigure)
{
    DetailsFixture f;
    f.SetStrength(50);
    for (const int format : {PIX_FMT_BGR24, PIX_FMT_BGR24, PIX_FMT_YUV420P}) {
        SP<IDataVideo> frame = Gradient(format);
        f.effect->Process(frame);
        EXPECT_EQ(frame->GetPixelFormat(), format);
        if (format == PIX_FMT_BGR24) {
            EXPECT_EQ(f.journal.SettingsOf<SettingsColorspaceConverter>(BACK_CONVERTER).size(), 1u);
            EXPECT_EQ(f.journal.SettingsOf<SettingsEffectExtraAlphaExtractor>(ALPHA_PATH).size(), 1u);
        }
    }
    const auto back = f.journal.SettingsOf<SettingsColorspaceConverter>(BACK_CONVERTER);
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back.back()->Formats, std::vector<int>{PIX_FMT_YUV420P});
    const auto extractor = f.journal.SettingsOf<SettingsEffectExtraAlphaExtractor>(ALPHA_PATH);
    ASSERT_EQ(extractor.size(), 2u);
    EXPECT_EQ(extractor.back()->Format, PIX_FMT_YUV420P);
    EXPECT_EQ(f.journal.SettingsOf<SettingsColorspaceConverter>(WORK_CONVERTER).front()->Formats,
              std::vector<int>{PIX_FMT_YUVJ444P});
    EXPECT_EQ(f.journal.CallsOf(BLENDER, JournalEntry::Process).size(), 3u);
}

}  // namespace
}  // namespace Testing
}  // namespace Proc
}  // namespace Zelbor
