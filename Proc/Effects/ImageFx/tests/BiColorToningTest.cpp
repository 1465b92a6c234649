#include <Testing/RecordingEffects.h>
#include "ColourEffectsTestSupport.h"
#include "VariedColours.h"

#include <ImageFx/Effects/BiColorToning.h>

#include <PictureParams/SettingsEffectBiColorToning.h>
#include <PictureParams/SettingsEffectSplitToning.h>
#include <PictureParams/SettingsEffectVibrance.h>

#include <MediaCore/Settings/SettingsEffectColorBalance.h>
#include <MediaCore/Settings/SettingsEffectImageBlender.h>

#include <MediaCore/Effects/ITwoInputEffectVideo.h>

#include <gtest/gtest.h>

#include <string>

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

// The toning as the chain of the runtime's effects, frame by frame: split toning, the frame as it came
// blended over the result at opacity 127, vibrance 50, brightness 10.
SP<IDataVideo> ChainedToning(const SettingsEffectBiColorToning& settings, const SP<IDataVideo>& frame)
{
    const auto one = [](const std::string& classId, const Settings& s) {
        SP<IOneInputEffectVideo> effect =
            Effects()->CreateOneInputEffect(classId, ImplNames::DEFAULT, nullptr);
        effect->SetSettings(s);
        return effect;
    };
    SettingsEffectSplitToning toning;
    toning.ColorFirst = settings.ColorFirst;
    toning.ColorSecond = settings.ColorSecond;
    SP<IDataVideo> work = frame;
    one(SettingsEffectSplitToning::CLASS_ID, toning)->Process(work);
    SP<ITwoInputEffectVideo> blender =
        Effects()->CreateTwoInputEffect(SettingsEffectImageBlender::CLASS_ID, ImplNames::DEFAULT, nullptr);
    SettingsEffectImageBlender blend;
    blend.Opacity = 127;
    blender->SetSettings(blend);
    blender->Process(work, frame);
    SettingsEffectVibrance vibrance;
    vibrance.Strength = 50;
    one(SettingsEffectVibrance::CLASS_ID, vibrance)->Process(work);
    SettingsEffectColorBalance balance;
    balance.Brightness = 10;
    balance.GammaWeight = 100;
    one(SettingsEffectColorBalance::CLASS_ID, balance)->Process(work);
    return work;
}

// BGRA frames large enough for the pool go through the toning in one pass: within one level of the
// chain of the runtime's effects over pairs of colours, on every colour cube corner and alpha edge, with
// pixels after the last whole vector; the frame handed in keeps its pixels.
TEST(BiColorToningTest, OnePassMatchesTheChainOfRuntimeEffects)
{
    struct Case
    {
        Color first, second;
    };
    const std::vector<Case> cases = {
        {Color(40, 20, 90), Color(250, 220, 140)}, {Color(0, 0, 0), Color(255, 255, 255)},
        {Color(255, 255, 255), Color(0, 0, 0)},    {Color(128, 128, 128), Color(128, 128, 128)},
        {Color(255, 0, 0), Color(0, 0, 255)},      {Color(3, 250, 7), Color(254, 1, 255)},
    };
    // The varied colours with random alpha, and the same opaque but for the first row.
    const SP<IDataVideo> varied = VariedColours(PIX_FMT_BGRA);
    const SP<IDataVideo> opaque = varied->Clone(IDataVideo::CopyData);
    const Plane plane = opaque->GetPlane(0);
    for (std::uint32_t y = 1; y < plane.rows; ++y) {
        for (std::uint32_t x = 3; x < plane.widthBytes; x += 4)
            *plane.GetOffsetPtr(x, y) = 255;
    }
    for (const SP<IDataVideo>& input : {varied, opaque}) {
        SCOPED_TRACE(input == opaque ? "opaque" : "random alpha");
        const auto samples = AllSamples(*input);
        for (const Case& c : cases) {
            SettingsEffectBiColorToning settings;
            settings.ColorFirst = c.first;
            settings.ColorSecond = c.second;
            const SP<IDataVideo> expected = ChainedToning(settings, input);
            const SP<IDataVideo> actual = RunOnce(&CreateBiColorToning, settings, input);
            EXPECT_NE(actual.get(), input.get());
            EXPECT_LE(LargestDifference(*actual, *expected), 1)
                << int{c.first.r} << "," << int{c.first.g} << "," << int{c.first.b} << " to "
                << int{c.second.r} << "," << int{c.second.g} << "," << int{c.second.b};
            EXPECT_EQ(AllSamples(*input), samples);
        }
    }
}

}  // namespace
}  // namespace Testing
}  // namespace Proc
}  // namespace Zelbor
