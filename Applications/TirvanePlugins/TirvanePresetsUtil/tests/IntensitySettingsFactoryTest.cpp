/*
 * Checks how the factory turns a JSON node into an intensity setting: none, blending or slider,
 * chosen by the number in "type". Blending is followed furthest, from the intensity a user sets to
 * the core value kept in an effects package, and back. The rest pins down which nodes are refused
 * with std::invalid_argument and which odd values are accepted or saturated.
 */
#include "PresetsTestSupport.h"

#include <TirvanePresetsUtil/Settings/BlendingSetting.h>
#include <TirvanePresetsUtil/Settings/IntensitySettingsFactory.h>
#include <TirvanePresetsUtil/Settings/SliderSetting.h>

#include <gtest/gtest.h>

#include <string>

namespace Zelbor {
namespace Tirvane {
namespace TirvanePresets {
namespace {

using namespace Testing;

std::unique_ptr<IIntensitySetting> Create(const std::string& json)
{
    return IntensitySettingsFactory().Create(Node(json));
}

// Casting to a reference throws std::bad_cast for another kind of setting. The result is valid
// only while the unique_ptr keeps the object.
BlendingSetting& AsBlending(const std::unique_ptr<IIntensitySetting>& setting)
{
    return dynamic_cast<BlendingSetting&>(*setting);
}

TEST(IntensitySettingsFactoryTest, KindsByType)
{
    const std::unique_ptr<IIntensitySetting> none = IntensitySettingsFactory().Create(nullptr);
    EXPECT_EQ(none->GetClassId(), "intensityNone");
    EXPECT_EQ(none->GetType(), 0);
    // An absent, unknown or non-numeric type falls back to 0, the setting without intensity,
    // instead of being an error.
    const std::vector<std::pair<std::string, int>> cases = {
        {"{}", 0},
        {R"({"type": 3})", 0},
        {R"({"type": 1})", 1},
        {R"({"type": 2, "sliderSetting": {"begin": 0, "end": 1}})", 2},
        {R"({"type": "x"})", 0}};
    for (const auto& c : cases)
        EXPECT_EQ(Create(c.first)->GetType(), c.second) << c.first;
    EXPECT_EQ(Create(R"({"type": 1})")->GetClassId(), "blendSetting");
    EXPECT_EQ(InvalidArgument([] { Create(R"({"type": 2})"); }),
              "Slider Setting(effectID: , parameter: sliderSetting) is not valid!")
        << "a slider without its object has no range";
}

TEST(IntensitySettingsFactoryTest, BlendingMapsIntensityOntoTheCoreRange)
{
    const std::unique_ptr<IIntensitySetting> plain = Create(R"({"type": 1})");
    BlendingSetting& blending = AsBlending(plain);
    EXPECT_EQ(blending.Value(), 255);
    EXPECT_EQ(blending.GetCoreRange(), std::make_pair(1, 255));
    EXPECT_EQ(std::make_pair(blending.Min(), blending.Max()), std::make_pair(1, 100));
    // The scale runs backwards: intensity 100 gives the lowest core value and 1 the highest. At 50
    // the result is 127, whereas a straight line between the two ends would give 255 - 49 * 254 /
    // 99, about 129.
    const std::vector<std::pair<int, int>> plainCases = {{100, 1}, {1, 255}, {50, 127}};
    for (const auto& c : plainCases) {
        blending.SetValue(c.first);
        EXPECT_EQ(blending.ValueToCore(), c.second) << c.first;
    }
    EXPECT_EQ(blending.SetValueFromCore(255), 1);
    EXPECT_EQ(blending.SetValueFromCore(1), 100);

    // The filters' form, unwrapped; and the wrapped form reads alike.
    for (const std::string json :
         {R"({"type": 1, "blendSetting": {"begin": 0, "end": 127}})",
          R"({"type": 1, "blendSetting": {"name": "blendSetting", "data": {"begin": 0, "end": 127}}})"}) {
        const std::unique_ptr<IIntensitySetting> read = Create(json);
        BlendingSetting& half = AsBlending(read);
        // Intensity 100 takes "begin" and 1 takes "end", so the configured 0 to 127 replaces the
        // default 1 to 255.
        half.SetValue(100);
        EXPECT_EQ(half.ValueToCore(), 0) << json;
        half.SetValue(1);
        EXPECT_EQ(half.ValueToCore(), 127) << json;
    }

    DovizIded::EffectsSettings effects;
    blending.SetValue(100);
    // The package holds the core value, not the intensity, so 100 is saved as 1, and a blend value
    // of 255 loads as 1.
    EXPECT_TRUE(blending.SaveValue(effects));
    EXPECT_EQ(effects.GetPackage().GetBlendValue(), 1);
    effects.GetPackage().SetBlendValue(255);
    EXPECT_TRUE(blending.LoadValue(effects));
    EXPECT_EQ(blending.Value(), 1);

    const std::unique_ptr<IIntensitySetting> copy = blending.Clone();
    EXPECT_EQ(copy->Value(), 1);
    copy->SetValue(100);
    EXPECT_EQ(AsBlending(copy).ValueToCore(), 1);
}

TEST(IntensitySettingsFactoryTest, SlidersAreStrictAndChecked)
{
    const std::unique_ptr<IIntensitySetting> slider = Create(
        R"({"type": 2, "sliderSetting": {"name": ")" + Sepia() +
        R"(", "data": {"begin": 0, "end": 100, "variables": [{"setting": "Threshold", "begin": 0, "end": 1}]}}})");
    DovizIded::EffectsSettings none;
    // Settings without the slider's effect are an error here. Comparing with "nothing thrown" asks
    // for an exception without fixing its text.
    EXPECT_NE(InvalidArgument([&] { slider->LoadValue(none); }), "nothing thrown");
    EXPECT_EQ(InvalidArgument([&] {
                  Create(R"({"type": 2, "sliderSetting": {"name": ")" + Sepia() +
                         R"(", "data": {"begin": 0, "end": 1, "variables": [{"setting": "Bogus"}]}}})");
              }),
              "Slider Setting(effectID: " + Sepia() + ", parameter: Bogus) is not valid!");
}

// Blending nodes from preset files: core ends outside the blend range are refused, values saturate.
TEST(IntensitySettingsFactoryTest, BlendingReadingRefusesBadRanges)
{
    // Core ends may lie from 0 to 255, so -1 and 256 are just outside. An end as large as 1e300 is
    // refused too, not saturated.
    const std::vector<std::pair<std::string, std::string>> refused = {{R"({"begin": -1})", "begin"},
                                                                      {R"({"end": 256})", "end"},
                                                                      {R"({"end": 1e300})", "end"},
                                                                      {R"({"begin": -2147483648})", "begin"}};
    for (const auto& c : refused)
        EXPECT_EQ(InvalidArgument([&] { Create(R"({"type": 1, "blendSetting": )" + c.first + "}"); }),
                  "Blend Setting(parameter: " + c.second + ") is not valid!")
            << c.first;
    // The value is cut to the range of int but not to 1 to 100. The lowest int is written as a
    // difference because 2147483648 itself does not fit an int.
    const std::vector<std::pair<std::string, int>> values = {
        {"1e300", 2147483647}, {"-1e300", -2147483647 - 1}, {"2147483647", 2147483647}, {"42", 42}};
    for (const auto& c : values)
        EXPECT_EQ(Create(R"({"type": 1, "blendSetting": {"value": )" + c.first + "}}")->Value(), c.second)
            << c.first;
}

}  // namespace
}  // namespace TirvanePresets
}  // namespace Tirvane
}  // namespace Zelbor
