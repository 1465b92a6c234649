/*
 * Checks how a slider maps its integer position linearly onto effect parameters and back. Sliders
 * are built from JSON text, then LoadValue turns a parameter into a position and SaveValue writes
 * the position into a list of effects. The list is changed in place, so later checks in a test see
 * what earlier saves wrote. Strictness decides whether a missing effect throws or is reported by
 * the return value.
 */
#include "PresetsTestSupport.h"

#include <TirvanePresetsUtil/Settings/SliderSetting.h>

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace Zelbor {
namespace Tirvane {
namespace TirvanePresets {
namespace {

using namespace Testing;

// A slider of the named effect from its serialized fields.
SliderSetting Slider(const std::string& fields, bool strict = true)
{
    SliderSetting slider(strict);
    // The fields are pasted in as JSON members without outer braces. The name given here is the
    // effect of sub-settings that have no effectID of their own.
    slider.Deserialize(Node(R"({"name": ")" + Sepia() + R"(", )" + fields + "}"));
    return slider;
}

// The first sub-setting falls as the slider rises and belongs to the slider's own effect; the
// second has equal ends, so it can be written but gives no position.
const std::string TWO_EFFECTS = R"("title": "Tone", "begin": -50, "end": 50, "variables": [
    {"setting": "Threshold", "begin": 0.58999, "end": 0.40999},
    {"effectID": "EFFECT_VIBRANCE", "setting": "Strength", "begin": 7, "end": 7}])";

TEST(SliderSettingTest, LoadsFromTheFirstSubSettingAndSavesEvery)
{
    SliderSetting slider = Slider(TWO_EFFECTS);
    EXPECT_EQ(slider.GetClassId(), "sliderSetting");
    EXPECT_EQ(slider.GetType(), 2);
    EXPECT_EQ(slider.GetName(), Sepia());
    EXPECT_EQ(slider.GetEffectIDs(), (std::set<std::string>{Sepia(), Vibrance()}));

    DovizIded::EffectsSettings effects;
    effects.GetEffects() = {Effect(Sepia(), "Threshold", 0.5), Effect(Vibrance(), "Strength", 3)};
    // Set to 12 first so that the 0 must come from the load: (0.5 - 0.58999) / (0.40999 - 0.58999)
    // is about 0.49994, which over -50…50 gives about -0.006 and rounds to 0.
    slider.SetValue(12);
    EXPECT_TRUE(slider.LoadValue(effects));
    EXPECT_EQ(slider.Value(), 0);

    // Position -50 is the begin end, so the threshold becomes 0.58999 and loads back as -50.
    slider.SetValue(-50);
    EXPECT_TRUE(slider.SaveValue(effects));
    EXPECT_DOUBLE_EQ(Parameter(effects.GetEffects()[0], "Threshold"), 0.58999);
    EXPECT_EQ(Parameter(effects.GetEffects()[1], "Strength"), 7)
        << "a constant sub-setting writes its constant";
    EXPECT_TRUE(slider.LoadValue(effects));
    EXPECT_EQ(slider.Value(), -50);
}

TEST(SliderSettingTest, RoundsHalfAwayFromZero)
{
    // Over 0…100 onto 0…1000 a parameter p loads p / 10.
    SliderSetting slider =
        Slider(R"("begin": 0, "end": 100, "variables": [{"setting": "Threshold", "begin": 0, "end": 1000}])");
    // -5 gives -0.5 and so -1, and 25 gives 2.5 and so 3. The results -1 and -3 lie below the
    // slider's begin of 0: loading does not clamp to the slider's range.
    const std::vector<std::pair<double, int>> cases = {{-4, 0}, {-5, -1}, {495, 50}, {25, 3}, {-25, -3}};
    for (const auto& c : cases) {
        DovizIded::EffectsSettings effects;
        effects.GetEffects() = {Effect(Sepia(), "Threshold", c.first)};
        ASSERT_TRUE(slider.LoadValue(effects));
        EXPECT_EQ(slider.Value(), c.second) << c.first;
    }
}

TEST(SliderSettingTest, MissingEffectsByStrictness)
{
    const std::string prefix = "Slider Setting(effectID: " + Sepia() + ", parameter: Threshold)";
    // The effect of the first sub-setting, the one loading reads from, is absent.
    DovizIded::EffectsSettings onlyVibrance;
    onlyVibrance.GetEffects() = {Effect(Vibrance(), "Strength", 3)};

    SliderSetting strict = Slider(TWO_EFFECTS, true);
    strict.SetValue(20);
    EXPECT_EQ(InvalidArgument([&] { strict.LoadValue(onlyVibrance); }),
              prefix + " can't be obtained from effects list!");
    // A failed load leaves the position as it was.
    EXPECT_EQ(strict.Value(), 20);
    EXPECT_EQ(InvalidArgument([&] { strict.SaveValue(onlyVibrance); }),
              prefix + " can't be set for effects list!");

    // The lenient slider skips the absent sepia and still writes the vibrance, from 3 to 7.
    SliderSetting lenient = Slider(TWO_EFFECTS, false);
    lenient.SetValue(20);
    EXPECT_FALSE(lenient.LoadValue(onlyVibrance));
    EXPECT_EQ(lenient.Value(), 20);
    EXPECT_TRUE(lenient.SaveValue(onlyVibrance)) << "the last sub-setting's effect is there";
    EXPECT_EQ(Parameter(onlyVibrance.GetEffects()[0], "Strength"), 7);
}

TEST(SliderSettingTest, LoadsNothingWithoutARangeToReadFrom)
{
    DovizIded::EffectsSettings effects;
    effects.GetEffects() = {Effect(Sepia(), "Threshold", 0.5)};
    SliderSetting empty(true);
    empty.SetValue(9);
    EXPECT_FALSE(empty.LoadValue(effects)) << "no sub-setting";
    EXPECT_EQ(empty.Value(), 9);
    // With no sub-setting there is nothing to write, and saving still counts as a success.
    EXPECT_TRUE(empty.SaveValue(effects));

    // Equal ends leave no range to divide by, so no position can be derived. Even a strict slider
    // returns false here instead of throwing, because the effect itself is present.
    SliderSetting constant =
        Slider(R"("begin": 0, "end": 10, "variables": [{"setting": "Threshold", "begin": 2, "end": 2}])");
    constant.SetValue(4);
    EXPECT_FALSE(constant.LoadValue(effects));
    EXPECT_EQ(constant.Value(), 4);
}

TEST(SliderSettingTest, RangeAndEquality)
{
    // Fractions are cut toward zero, not rounded down: -1.9 becomes -1. An end below the begin is
    // accepted.
    EXPECT_EQ(Slider(R"("begin": 1.9, "end": 5)").Min(), 1);
    EXPECT_EQ(Slider(R"("begin": -1.9, "end": 5)").Min(), -1);
    EXPECT_EQ(Slider(R"("begin": 0, "end": -7.9)").Max(), -7);

    const std::string variables =
        R"("begin": 0, "end": 10, "variables": [{"setting": "Threshold", "begin": 0, "end": )";
    // The title takes no part in equality, while sub-setting ranges are compared closely enough to
    // tell 1 from 1.0000001.
    EXPECT_EQ(Slider(R"("title": "A", )" + variables + "1}]"),
              Slider(R"("title": "B", )" + variables + "1}]"));
    EXPECT_NE(Slider(variables + "1}]"), Slider(variables + "1.0000001}]"));
}

TEST(SliderSettingTest, WritesWhatItReads)
{
    const SliderSetting slider = Slider(TWO_EFFECTS);
    const SP<RudidUtil::SerializerString> writer = RudidUtil::SerializerString::Create();
    writer->WriteObject("sliderSetting", slider);
    SliderSetting read(true);
    ASSERT_TRUE(writer->ReadObject("sliderSetting", read));
    EXPECT_EQ(read.GetName(), "sliderSetting") << "the name is the node's";
    EXPECT_EQ(read.GetTitle(), "Tone");
    const SP<RudidUtil::SerializerString> again = RudidUtil::SerializerString::Create();
    again->WriteObject("sliderSetting", read);
    // The two sliders have different names by now, yet write the same text, so the name is not
    // part of what is written.
    EXPECT_EQ(again->ToString(), writer->ToString());
}

// Slider nodes from preset files: what reading refuses.
TEST(SliderSettingTest, ReadingRefusesBadSliders)
{
    const std::string sepia = "Slider Setting(effectID: " + Sepia();
    // Bad sub-settings are reported with their own effect and parameter, bad ends with the
    // slider's effect and "begin" or "end". 2147483648 is one above the largest int, and equal
    // ends are blamed on the end.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {R"("begin": 0, "end": 10, "variables": [{"setting": "Nothing"}])",
         sepia + ", parameter: Nothing) is not valid!"},
        {R"("begin": 0, "end": 10, "variables": [{"effectID": "EFFECT_UNKNOWN", "setting": "Threshold"}])",
         "Slider Setting(effectID: EFFECT_UNKNOWN, parameter: Threshold) is not valid!"},
        {R"("begin": 1e300, "end": 10)", sepia + ", parameter: begin) is not valid!"},
        {R"("begin": 0, "end": -1e300)", sepia + ", parameter: end) is not valid!"},
        {R"("begin": 0, "end": 2147483648)", sepia + ", parameter: end) is not valid!"},
        {R"("begin": 5, "end": 5)", sepia + ", parameter: end) is not valid!"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(InvalidArgument([&] { Slider(c.first); }), c.second) << c.first;

    // The int limits themselves are still accepted.
    const SliderSetting widest = Slider(R"("begin": -2147483648, "end": 2147483647)");
    EXPECT_EQ(widest.Min(), INT_MIN);
    EXPECT_EQ(widest.Max(), INT_MAX);
}

// Values far outside the slider's range saturate instead of overflowing.
TEST(SliderSettingTest, LoadedValuesSaturate)
{
    // The range spans 4294967295 steps, more than an int holds. A threshold of 1e10 maps to about
    // 4.3e19 and must stop at INT_MAX; -1e10 stops at INT_MIN.
    SliderSetting slider = Slider(
        R"("begin": -2147483648, "end": 2147483647, "variables": [{"setting": "Threshold", "begin": 0, "end": 1}])");
    DovizIded::EffectsSettings effects;
    effects.GetEffects() = {Effect(Sepia(), "Threshold", 1e10)};
    ASSERT_TRUE(slider.LoadValue(effects));
    EXPECT_EQ(slider.Value(), INT_MAX);
    InvokeEffectHelper::InvokeSet("Threshold", effects.GetEffects()[0], -1e10);
    ASSERT_TRUE(slider.LoadValue(effects));
    EXPECT_EQ(slider.Value(), INT_MIN);
}

}  // namespace
}  // namespace TirvanePresets
}  // namespace Tirvane
}  // namespace Zelbor
