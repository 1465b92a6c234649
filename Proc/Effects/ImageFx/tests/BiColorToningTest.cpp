#include <Testing/RecordingEffects.h>
#include "ColourEffectsTestSupport.h"

#include <ImageFx/Effects/BiColorToning.h>

#include <PictureParams/SettingsEffectBiColorToning.h>
#include <PictureParams/SettingsEffectSplitToning.h>
#include <PictureParams/SettingsEffectVibrance.h>

#include <MediaCore/Settings/SettingsEffectColorBalance.h>
#include <MediaCore/Settings/SettingsEffectImageBlender.h>

#include <gtest/gtest.h>

namespace Zelbor {
namespace Proc {
namespace Testing {
namespace {

constexpr int TONING_BLENDER = 0;
constexpr int TONING_BALANCE = 1;
constexpr int SPLIT_TONING = 2;
constexpr int VIBRANCE = 3;

SettingsEffectBiColorToning Toning()
{
    SettingsEffectBiColorToning settings;
    settings.ColorFirst = Color(40, 10, 90);
    settings.ColorSecond = Color(250, 210, 120);
    return settings;
}

TEST(BiColorToningTest, CreatorSetsTheFixedSubEffects)
{
    SP<RecordingFactory> factory(new RecordingFactory(Effects()));
    const SP<IOneInputEffectVideo> effect = CreateBiColorToning(factory, Frames());
    const Journal& journal = factory->GetJournal();
    ASSERT_EQ(journal.effects, 5);
    for (const std::string& impl : factory->GetImplNames())
        EXPECT_EQ(impl, ImplNames::DEFAULT);

    const auto blend = journal.SettingsOf<SettingsEffectImageBlender>(TONING_BLENDER);
    ASSERT_EQ(blend.size(), 1u);
    EXPECT_EQ(blend[0]->Opacity, 127);
    EXPECT_EQ(blend[0]->X, 0);
    EXPECT_EQ(blend[0]->Y, 0);
    const auto balance = journal.SettingsOf<SettingsEffectColorBalance>(TONING_BALANCE);
    ASSERT_EQ(balance.size(), 1u);
    SettingsEffectColorBalance expected;
    expected.Brightness = 10;
    expected.GammaWeight = 100;
    EXPECT_TRUE(*balance[0] == expected);
    const auto vibrance = journal.SettingsOf<SettingsEffectVibrance>(VIBRANCE);
    ASSERT_EQ(vibrance.size(), 1u);
    EXPECT_EQ(vibrance[0]->Strength, 50);
}

// The split toning gets the colours at every SetSettings, also when they did not change.
TEST(BiColorToningTest, ColoursReachTheSplitToningEveryTime)
{
    SP<RecordingFactory> factory(new RecordingFactory(Effects()));
    const SP<IOneInputEffectVideo> effect = CreateBiColorToning(factory, Frames());
    effect->SetSettings(Toning());
    effect->SetSettings(Toning());
    const auto toning = factory->GetJournal().SettingsOf<SettingsEffectSplitToning>(SPLIT_TONING);
    ASSERT_EQ(toning.size(), 2u);
    for (const SettingsEffectSplitToning* s : toning) {
        EXPECT_EQ(s->ColorFirst, Toning().ColorFirst);
        EXPECT_EQ(s->ColorSecond, Toning().ColorSecond);
    }
    EXPECT_TRUE(effect->GetSettingsBase().IsEqualTo(Toning()));
}

// Frames of two formats in a row each come back in their own format; the blender's second input is the
// frame as it arrived, its pixels untouched.
TEST(BiColorToningTest, FramesKeepTheirFormatAndTheInputStays)
{
    SP<RecordingFactory> factory(new RecordingFactory(Effects()));
    const SP<IOneInputEffectVideo> effect = CreateBiColorToning(factory, Frames());
    effect->SetSettings(Toning());
    for (const int format : {PIX_FMT_BGRA, PIX_FMT_YUV420P, PIX_FMT_RGB24}) {
        SCOPED_TRACE(format);
        const SP<IDataVideo> input = MakeFrame(format, 32, 20, [](int p, std::uint32_t x, std::uint32_t y) {
            return static_cast<int>((x * 7 + y * 5 + static_cast<std::uint32_t>(p) * 60) % 256);
        });
        const auto samples = AllSamples(*input);
        SP<IDataVideo> frame = input;
        effect->Process(frame);
        EXPECT_EQ(frame->GetPixelFormat(), format);
        EXPECT_EQ(AllSamples(*input), samples);
        EXPECT_NE(AllSamples(*frame), samples);
        const auto blends = factory->GetJournal().CallsOf(TONING_BLENDER, JournalEntry::Process);
        ASSERT_FALSE(blends.empty());
        EXPECT_EQ(blends.back().second, input.get());
        EXPECT_NE(blends.back().frame, input.get());
    }
}

}  // namespace
}  // namespace Testing
}  // namespace Proc
}  // namespace Zelbor
