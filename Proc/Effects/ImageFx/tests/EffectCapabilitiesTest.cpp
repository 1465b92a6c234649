/*
 * Runs a table of colour effects over frames in fourteen pixel formats and compares each input
 * frame, sample by sample, before and after processing. A table row pairs the function that
 * creates an effect with one that builds its settings. The test creates the effect once per row,
 * sets it up, checks the capability flags and then reuses that effect for the formats in turn, so
 * nothing kept from one format may spoil the next.
 */
#include "ColourEffectsTestSupport.h"

#include <ImageFx/Effects/BalanceLuma.h>
#include <ImageFx/Effects/BlackWhite.h>
#include <ImageFx/Effects/ColorBalanceAuto.h>
#include <ImageFx/Effects/ColorReduce.h>
#include <ImageFx/Effects/TintTemperature.h>
#include <ImageFx/Effects/WhiteBalance.h>

#include <PictureParams/SettingsEffectBalanceLuma.h>
#include <PictureParams/SettingsEffectBlackWhite.h>
#include <PictureParams/SettingsEffectColorBalanceAuto.h>
#include <PictureParams/SettingsEffectColorReduce.h>
#include <PictureParams/SettingsEffectTintTemperature.h>
#include <PictureParams/SettingsEffectWhiteBalance.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Zelbor {
namespace Proc {
namespace Testing {
namespace {

using CapabilityCreate = SP<IOneInputEffectVideo> (*)(const SP<const IEffectFactory>&,
                                                      const SP<const IFactoryDataVideo>&);

// The settings are held as a function rather than an object because the rows use different classes
// derived from Settings, and a const table of unique_ptr could not be filled from an initializer
// list.
struct CapabilityCase
{
    const char* name;
    CapabilityCreate create;
    std::function<std::unique_ptr<Settings>()> settings;
};

const std::vector<CapabilityCase>& CapabilityCases()
{
    // Built at the first call and kept until the program ends, so the returned reference stays
    // valid while the test loops over it.
    static const std::vector<CapabilityCase> cases = {
        {"luma balance", &CreateBalanceLuma,
         [] { return std::make_unique<SettingsEffectBalanceLuma>(40, -20, 5, false); }},
        {"luma balance with automatic contrast", &CreateBalanceLuma,
         [] { return std::make_unique<SettingsEffectBalanceLuma>(10, 0, 0, true); }},
        {"tint and temperature", &CreateTintTemperature,
         [] {
             auto s = std::make_unique<SettingsEffectTintTemperature>();
             s->Tint = 12;
             s->Temperature = -25;
             return s;
         }},
        {"white balance", &CreateWhiteBalance,
         [] {
             auto s = std::make_unique<SettingsEffectWhiteBalance>();
             s->Color = Color(200, 150, 100, 255);
             return s;
         }},
        {"black and white", &CreateBlackWhite,
         [] {
             auto s = std::make_unique<SettingsEffectBlackWhite>();
             s->Threshold = 0.4;
             return s;
         }},
        {"automatic colour balance", &CreateColorBalanceAuto,
         [] {
             auto s = std::make_unique<SettingsEffectColorBalanceAuto>();
             s->ChannelStretch = true;
             s->LumaStretch = true;
             s->Exposure = 2;
             return s;
         }},
        {"colour reduction", &CreateColorReduce,
         [] {
             auto s = std::make_unique<SettingsEffectColorReduce>();
             s->RatioThreshold = 1.05;
             return s;
         }},
    };
    return cases;
}

}  // namespace

// An effect that says it keeps its input leaves every sample of the frame it gets as it was, in every
// format it says so for, and gives a frame of its own; each says so, and that it spreads its work, for
// BGRA, the editing core's working format.
TEST(EffectCapabilitiesTest, EffectsThatKeepTheirInputLeaveItAlone)
{
    StartRuntime();
    const int formats[] = {PIX_FMT_BGRA,  PIX_FMT_RGBA,    PIX_FMT_RGB24,   PIX_FMT_BGR24,   PIX_FMT_ARGB,
                           PIX_FMT_ABGR,  PIX_FMT_RGB0,    PIX_FMT_BGR0,    PIX_FMT_0RGB,    PIX_FMT_0BGR,
                           PIX_FMT_GRAY8, PIX_FMT_YUV444P, PIX_FMT_YUV420P, PIX_FMT_YUVA444P};
    // 66 000 pixels: enough for the effects to spread their bands over the pool.
    constexpr std::uint32_t width = 300;
    constexpr std::uint32_t height = 220;
    for (const CapabilityCase& c : CapabilityCases()) {
        const SP<IOneInputEffectVideo> effect = c.create(Effects(), Frames());
        effect->SetSettings(*c.settings());
        // Compares the whole value, so a missing flag fails and so does an additional one.
        EXPECT_EQ(effect->GetCapabilities(PIX_FMT_BGRA), IOneInputEffectVideo::CAPABILITY_SPREADS_WORK |
                                                             IOneInputEffectVideo::CAPABILITY_KEEPS_INPUT)
            << c.name;
        for (const int format : formats) {
            const std::string name = std::string(c.name) + " on " + PixFmtDescription::Find(format)->name;
            // A format without the flag is skipped, because the effect may then change its input.
            // BGRA cannot drop out unnoticed, since the check above fails without the flag.
            if ((effect->GetCapabilities(format) & IOneInputEffectVideo::CAPABILITY_KEEPS_INPUT) == 0)
                continue;
            const SP<IDataVideo> input =
                MakeFrame(format, width, height, [](int p, std::uint32_t x, std::uint32_t y) {
                    // The remainder keeps samples within 0 to 250, and p changes the horizontal
                    // step. At x = 10, y = 4 the value is 30 + 20 + 14 = 64 for p = 0 and 74 for p
                    // = 1.
                    return static_cast<int>((x * (3 + p) + y * 5 + (x ^ y)) % 251);
                });
            const std::vector<std::vector<std::uint8_t>> before = AllSamples(*input);
            // A second handle to the same frame: Process may point it at another frame while input
            // still holds the original for the comparison.
            SP<IDataVideo> frame = input;
            effect->Process(frame);
            EXPECT_EQ(AllSamples(*input), before) << name;
            ASSERT_TRUE(frame) << name;
            EXPECT_NE(frame.get(), input.get()) << name;
            // An effect that only copied its input would pass the checks above, so the samples
            // must also differ.
            EXPECT_NE(AllSamples(*frame), before) << name;
        }
    }
}

}  // namespace Testing
}  // namespace Proc
}  // namespace Zelbor
