/*
 * Tests the automatic enhancement effect through a recording factory, which journals the
 * sub-effects it creates, the settings they receive and the frames they process. EnhanceFixture
 * builds the effect on that factory, and the tests then read the journal alongside the resulting
 * frame. They cover the creation order, the final blend chosen by the strength, the handling of
 * alpha, and the state after a failure. Sub-effects are addressed by their creation number, so the
 * constants below depend on the order that the first test pins down.
 */
#include <Testing/RecordingEffects.h>
#include "ColourEffectsTestSupport.h"
#include "ImageFxRuntime.h"

#include <ImageFx/Effects/AutoEnhance.h>

#include <PictureParams/SettingsEffectAutoEnhance.h>
#include <PictureParams/SettingsEffectCLAHE.h>
#include <PictureParams/SettingsEffectColorBalanceAuto.h>

#include <MediaCore/Settings/SettingsEffectAlphaExtractor.h>
#include <MediaCore/Settings/SettingsEffectAlphaInserter.h>
#include <MediaCore/Settings/SettingsEffectBlur.h>
#include <MediaCore/Settings/SettingsEffectColorBalance.h>
#include <MediaCore/Settings/SettingsEffectExtraAlphaExtractor.h>
#include <MediaCore/Settings/SettingsEffectImageBlender.h>

#include <BaseRuntime/Exceptions/EffectException.h>
#include <BaseRuntime/Progress/PerformanceTimer.h>

#include <gtest/gtest.h>

namespace Zelbor {
namespace Proc {
namespace Testing {
namespace {

// Zero-based positions in the creation order. Adding or moving a sub-effect in the creator shifts
// them, and the journal queries would then look at the wrong one.
constexpr int ENHANCE_BLENDER = 2;
constexpr int ENHANCE_CLAHE = 4;
constexpr int AUTO_BALANCE = 6;
constexpr int ENHANCE_BACK_CONVERTER = 8;
constexpr int YUV_CONVERTER = 9;

struct EnhanceFixture
{
    // The automatic colour balance comes from this library's registration.
    bool registered = (RegisterImageFx(), true);
    // The order of the members matters: registration runs first, the effect is created from the
    // factory, and the journal refers into the factory.
    SP<RecordingFactory> factory{new RecordingFactory(Effects())};
    SP<IOneInputEffectVideo> effect{CreateAutoEnhance(factory, Frames())};
    Journal& journal = factory->GetJournal();

    void SetStrength(double strength)
    {
        SettingsEffectAutoEnhance settings;
        settings.Strength = strength;
        effect->SetSettings(settings);
    }
};

SP<IDataVideo> Photo(int format)
{
    // A gradient that wraps at 256, shifted by 50 per channel so that the channels differ. Channel
    // 1 at x = 10, y = 4 is 50 + 28 + 50 = 128.
    return MakeFrame(format, 48, 32, [](int p, std::uint32_t x, std::uint32_t y) {
        return static_cast<int>((x * 5 + y * 7 + static_cast<std::uint32_t>(p) * 50) % 256);
    });
}

TEST(AutoEnhanceTest, CreatorMakesAndSetsTheSubEffects)
{
    EnhanceFixture f;
    // Class and number of inputs in the order of creation. The two converters at the end share a
    // class, so only their position tells them apart.
    const std::vector<std::pair<std::string, JournalEntry::Kind>> expected = {
        {SettingsEffectAlphaExtractor::CLASS_ID, JournalEntry::CreateOne},
        {SettingsEffectAlphaInserter::CLASS_ID, JournalEntry::CreateTwo},
        {SettingsEffectImageBlender::CLASS_ID, JournalEntry::CreateTwo},
        {SettingsEffectBlur::CLASS_ID, JournalEntry::CreateOne},
        {"EFFECT_CLAHE", JournalEntry::CreateOne},
        {SettingsEffectColorBalance::CLASS_ID, JournalEntry::CreateOne},
        {"EFFECT_COLOR_BALANCE_AUTO", JournalEntry::CreateOne},
        {SettingsEffectExtraAlphaExtractor::CLASS_ID, JournalEntry::CreateOne},
        {SettingsColorspaceConverter::CLASS_ID, JournalEntry::CreateOne},
        {SettingsColorspaceConverter::CLASS_ID, JournalEntry::CreateOne},
    };
    std::vector<JournalEntry> made;
    // The journal holds other kinds of entry too, so the creations are filtered out before
    // counting.
    for (const JournalEntry& e : f.journal.entries) {
        if (e.kind == JournalEntry::CreateOne || e.kind == JournalEntry::CreateTwo)
            made.push_back(e);
    }
    ASSERT_EQ(made.size(), expected.size());
    for (std::size_t i = 0; i < made.size(); ++i) {
        EXPECT_EQ(made[i].classId, expected[i].first) << i;
        EXPECT_EQ(made[i].kind, expected[i].second) << i;
        EXPECT_EQ(f.factory->GetImplNames()[i], ImplNames::DEFAULT) << i;
    }
    EXPECT_EQ(f.journal.SettingsOf<SettingsColorspaceConverter>(YUV_CONVERTER).at(0)->Formats,
              std::vector<int>{PIX_FMT_YUV444P});
    // Exactly one setting is expected after creation; the weight of the final blend is set later,
    // while a frame is processed.
    const auto blend = f.journal.SettingsOf<SettingsEffectImageBlender>(ENHANCE_BLENDER);
    ASSERT_EQ(blend.size(), 1u);
    EXPECT_EQ(blend[0]->Opacity, 127);
    EXPECT_EQ(blend[0]->X, 0);
    EXPECT_EQ(blend[0]->Y, 0);
    EXPECT_DOUBLE_EQ(f.journal.SettingsOf<SettingsEffectCLAHE>(ENHANCE_CLAHE).at(0)->ClipLimit, 2.0);

    // The automatic colour balance is this library's own.
    EXPECT_EQ(f.journal.made.at(AUTO_BALANCE)->GetStatistic()[Core::PerformanceTimer::IMPL_NAME].GetString(),
              "EFFECT_COLOR_BALANCE_AUTO_" + ImplNames::ZELBOR);
}

// Full strength gives the enhanced frame as it is; less mixes the untouched frame back in with the
// weight 255 - strength * 255 / 100.
TEST(AutoEnhanceTest, StrengthDecidesTheFinalBlend)
{
    struct Case
    {
        double strength;
        int finalWeight;  // -1: no final blend
    };
    // Strengths about 1e-5 or less away from 100 count as full. For 50 the weight is 255 - 127.5 =
    // 127.5, cut to 127, and for 0 it is 255.
    for (const Case& c :
         {Case{100.0, -1}, Case{100.000005, -1}, Case{99.99999, -1}, Case{0.0, 255}, Case{50.0, 127}}) {
        SCOPED_TRACE(c.strength);
        EnhanceFixture f;
        f.SetStrength(c.strength);
        const SP<IDataVideo> input = Photo(PIX_FMT_BGR24);
        const auto samples = AllSamples(*input);
        // Both pointers start on the same frame. Process may replace the one it is given, but must
        // not write into the shared samples.
        SP<IDataVideo> frame = input;
        f.effect->Process(frame);
        EXPECT_EQ(AllSamples(*input), samples);
        EXPECT_EQ(frame->GetPixelFormat(), PIX_FMT_BGR24);

        const auto blends = f.journal.CallsOf(ENHANCE_BLENDER, JournalEntry::Process);
        // Four blends belong to the enhancement itself, and a fifth mixes the original back in
        // when the strength is below full.
        ASSERT_EQ(blends.size(), c.finalWeight < 0 ? 4u : 5u);
        if (c.finalWeight >= 0) {
            const auto weights = f.journal.SettingsOf<SettingsEffectImageBlender>(ENHANCE_BLENDER);
            EXPECT_EQ(weights.back()->Opacity, c.finalWeight);
            EXPECT_EQ(blends.back().second, input.get());
        }
        // Weight 255 takes the original alone, so no trace of the enhancement may remain.
        if (c.strength == 0.0) {
            EXPECT_EQ(AllSamples(*frame), samples);
        }
    }
}

// Alpha is taken out before and put back after; two frames of one format set the back converter once.
TEST(AutoEnhanceTest, AlphaIsKeptAndTheBackConverterFollowsTheFormat)
{
    EnhanceFixture f;
    for (int i = 0; i < 2; ++i) {
        // Alpha varies across the frame, so a constant or shifted alpha plane would be noticed.
        // The colour factors keep the values within a byte: at most 39 * 6 = 234 and 29 * 8 = 232.
        const SP<IDataVideo> input = MakePacked(PIX_FMT_BGRA, 40, 30, [](std::uint32_t x, std::uint32_t y) {
            return std::vector<int>{static_cast<int>(x * 6), static_cast<int>(y * 8), 120,
                                    static_cast<int>((x * 13 + y * 3) % 256)};
        });
        SP<IDataVideo> frame = input;
        f.effect->Process(frame);
        ASSERT_EQ(frame->GetPixelFormat(), PIX_FMT_BGRA);
        for (std::uint32_t y = 0; y < 30; y += 7) {
            for (std::uint32_t x = 0; x < 40; x += 5)
                EXPECT_EQ(PixelAt(*frame, x, y)[3], PixelAt(*input, x, y)[3]) << x << "," << y;
        }
    }
    EXPECT_EQ(f.journal.SettingsOf<SettingsColorspaceConverter>(ENHANCE_BACK_CONVERTER).size(), 1u);
}

// Strengths within 1e-5 are equal: the stored value stays as it was.
TEST(AutoEnhanceTest, NearStrengthChangesNothing)
{
    EnhanceFixture f;
    // Starts far from 100, so the next call really stores its value. The last one differs from it
    // by only 1e-8 and is ignored, which the exact comparison shows.
    f.SetStrength(50.0);
    f.SetStrength(100.00000001);
    f.SetStrength(100.0);
    EXPECT_EQ(dynamic_cast<const SettingsEffectAutoEnhance&>(f.effect->GetSettingsBase()).Strength,
              100.00000001);
}

// A failure inside the enhancement leaves the caller's frame as it was.
TEST(AutoEnhanceTest, AFailureLeavesTheFrame)
{
    EnhanceFixture f;
    // Makes the automatic colour balance fail, a step within the enhancement, so work has begun
    // when the exception comes.
    f.journal.failClass = "EFFECT_COLOR_BALANCE_AUTO";
    f.journal.failAt = 2;
    const SP<IDataVideo> input = Photo(PIX_FMT_BGR24);
    const auto samples = AllSamples(*input);
    SP<IDataVideo> frame = input;
    EXPECT_THROW(f.effect->Process(frame), EffectException);
    // The caller's pointer must not be left on a half-finished frame, and the failed frame is not
    // counted as processed.
    EXPECT_EQ(frame.get(), input.get());
    EXPECT_EQ(AllSamples(*input), samples);
    EXPECT_EQ(ProcessedCount(*f.effect), 0u);
}

}  // namespace
}  // namespace Testing
}  // namespace Proc
}  // namespace Zelbor
