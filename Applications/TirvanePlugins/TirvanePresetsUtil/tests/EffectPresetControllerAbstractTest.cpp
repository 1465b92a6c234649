/*
 * Checks how preset records are read and written: the accepted JSON forms, the defaults for
 * missing fields, the handling of empty or unknown effects, and a full round trip. Most tests
 * deserialize a record and look at the preset directly. The round trip also needs sliders and an
 * intensity, so it uses ReadController and InitIntensity.
 */
#include "PresetDocumentSupport.h"

#include <EditCore/Serialization/SerializerHelper.h>

#include <gtest/gtest.h>

#include <string>

namespace Zelbor {
namespace Tirvane {
namespace TirvanePresets {
namespace {

using namespace Testing;

const std::string SEPIA_ITEM = R"({"keyEffectItem": {"name": "EFFECT_SEPIA", "data": {"Threshold": 0.2}}})";
const std::string VIBRANCE_ITEM =
    R"({"keyEffectItem": {"name": "EFFECT_VIBRANCE", "data": {"Strength": 10}}})";

// Reads the record alone, with no separate step for intensity or default sliders.
SP<TestPresetController> Read(const std::string& record)
{
    SP<TestPresetController> preset(new TestPresetController());
    preset->Deserialize(Node(record));
    return preset;
}

// The effects of a preset as text, to compare presets read from different forms.
std::string EffectsText(const DovizIded::EffectsSettings& effects)
{
    const SP<RudidUtil::SerializerString> writer = RudidUtil::SerializerString::Create();
    DovizIded::CoreUtil::SerializerHelper::WriteEffects(writer, "effects", effects.EffectsConst());
    return writer->ToString();
}

// Collections as arrays or as objects keyed "0", "1", ...; "settings" wrapped with an empty name or
// not; effects wrapped or bare: the same preset.
TEST(EffectPresetControllerAbstractTest, EveryFormGivesTheSamePreset)
{
    const std::string array = "[" + SEPIA_ITEM + ", " + VIBRANCE_ITEM + "]";
    const std::string keyed = R"({"0": )" + SEPIA_ITEM + R"(, "1": )" + VIBRANCE_ITEM + "}";
    // Here the sepia threshold stands beside the name instead of under "data", while the vibrance
    // item stays wrapped, so one collection mixes both forms.
    const std::string bare =
        R"([{"keyEffectItem": {"name": "EFFECT_SEPIA", "Threshold": 0.2}}, )" + VIBRANCE_ITEM + "]";
    const std::vector<std::string> records = {
        R"({"name": "A", "keyEffectsCollection": )" + array + "}",
        R"({"name": "A", "keyEffectsCollection": )" + keyed + "}",
        R"({"name": "A", "keyEffectsCollection": )" + bare + "}",
        R"({"name": "A", "settings": {"keyEffectsCollection": )" + keyed + "}}",
        R"({"name": "A", "settings": {"name": "", "data": {"keyEffectsCollection": )" + array + "}}}",
    };
    const SP<TestPresetController> first = Read(records.front());
    // The first preset is checked against fixed values, because the loop only compares presets
    // with each other and would also pass if all of them came out empty.
    ASSERT_EQ(first->GetEffects().GetEffects().size(), 2u);
    EXPECT_DOUBLE_EQ(Parameter(first->GetEffects().GetEffects()[0], "Threshold"), 0.2);
    for (const std::string& record : records) {
        const SP<TestPresetController> preset = Read(record);
        EXPECT_EQ(EffectsText(preset->GetEffects()), EffectsText(first->GetEffects())) << record;
        EXPECT_EQ(preset->GetID(), "A") << "without an id the name is the id";
    }
}

TEST(EffectPresetControllerAbstractTest, RecordDefaults)
{
    // This record gives none of the optional fields, so the values below are the defaults.
    const SP<TestPresetController> preset = Read(PresetRecord("A"));
    EXPECT_EQ(preset->GetPreviewPolicy().cropPolicy, 1);
    EXPECT_EQ(preset->GetPreviewPolicy().fitPolicy, 0);
    EXPECT_EQ(preset->GetPreviewPolicy().padColor, Proc::Color(18, 33, 52, 255));
    EXPECT_FALSE(preset->IsPopular());
    EXPECT_TRUE(preset->GetImageName().empty());
    // Without "settings_preview" the preview holds the very same objects.
    ASSERT_EQ(preset->GetPreviewEffects().GetEffects().size(), 2u);
    // The lists hold pointers, so equality here means shared objects and not merely equal
    // parameters.
    EXPECT_EQ(preset->GetPreviewEffects().GetEffects(), preset->GetEffects().GetEffects());

    // The extra text is inserted among the record's fields, which is why it ends with a comma.
    const SP<TestPresetController> own = Read(PresetRecord(
        "B", R"("id": "b-1", "popular": true, "image": "b.png", "previewCropPolicy": 0, "previewFitPolicy": 1,
               "settings_preview": {"keyEffectsCollection": [)" +
                 SEPIA_ITEM + "]}, "));
    EXPECT_EQ(own->GetID(), "b-1");
    EXPECT_TRUE(own->IsPopular());
    EXPECT_EQ(own->GetImageName(), "b.png");
    EXPECT_EQ(own->GetPreviewPolicy().cropPolicy, 0);
    EXPECT_EQ(own->GetPreviewPolicy().fitPolicy, 1);
    ASSERT_EQ(own->GetPreviewEffects().GetEffects().size(), 1u);
    // With preview settings of its own, the preset holds a separate sepia effect for the preview.
    EXPECT_NE(own->GetPreviewEffects().GetEffects()[0], own->GetEffects().GetEffects()[0]);
}

// Elements without an effect are left out; an effect the editing core does not know is an error.
TEST(EffectPresetControllerAbstractTest, NullAndUnknownEffects)
{
    // Of the three elements only the middle one carries an effect, so one remains.
    const SP<TestPresetController> preset =
        Read(R"({"name": "A", "keyEffectsCollection": [{}, )" + SEPIA_ITEM + R"(, {"other": 1}]})");
    ASSERT_EQ(preset->GetEffects().GetEffects().size(), 1u);
    EXPECT_TRUE(preset->GetEffects().GetEffects()[0]);
    EXPECT_ANY_THROW(
        Read(R"({"name": "A", "keyEffectsCollection": [{"keyEffectItem": {"name": "EFFECT_NOPE"}}]})"));
}

// A user preset written and read back keeps its name, id, popular flag, effects (with the default
// sliders) and intensity, and loses its picture and preview policies.
TEST(EffectPresetControllerAbstractTest, UserPresetRoundTrip)
{
    const SP<TestPresetController> preset = ReadController(
        PresetRecord("A", R"("id": "a-1", "popular": true, "image": "a.png", "previewCropPolicy": 0, )"),
        SLIDER_INTENSITY);
    // The new value is not applied, so the effects still hold strength 10. On the parameter range
    // of 0 to 40 that reads back as 25, not 70.
    preset->SetIntensity(70, false);
    const SP<RudidUtil::SerializerString> writer = RudidUtil::SerializerString::Create();
    preset->Serialize(writer);

    const SP<TestPresetController> read = ReadController(writer->ToString(), "");
    const SP<const RudidUtil::ISerializer> written = Node(writer->ToString());
    // The intensity is set up from the node just written, so the checks below cover what Serialize
    // stored.
    read->InitIntensity(written->GetChild("intensity"));
    EXPECT_EQ(read->GetName(), "A");
    EXPECT_EQ(read->GetID(), "a-1");
    EXPECT_TRUE(read->IsPopular());
    EXPECT_EQ(EffectsText(read->GetEffects()), EffectsText(preset->GetEffects()));
    // Type 2 is the slider intensity.
    EXPECT_EQ(read->GetIntensitySettingType(), 2);
    EXPECT_EQ(read->GetIntensity(), 25) << "the intensity's value comes from the effects written";
    EXPECT_EQ(read->IntensityMax(), 100);
    EXPECT_TRUE(read->GetImageName().empty());
    // The source record had 0, so reading the default 1 shows that the policy was not written.
    EXPECT_EQ(read->GetPreviewPolicy().cropPolicy, 1);
    // Slider equality covers names, ranges, values and parameters, but not titles.
    EXPECT_EQ(read->GetSettingsDefault(), preset->GetSettingsDefault());

    const SP<TestPresetController> blended = ReadController(PresetRecord("B"), R"({"type": 1})");
    // A blending intensity stores its value in its own object, not in the effects. The 40
    // therefore survives without being applied, unlike the slider's 70 above.
    blended->SetIntensity(40, false);
    const SP<RudidUtil::SerializerString> blendWriter = RudidUtil::SerializerString::Create();
    blended->Serialize(blendWriter);
    const SP<const RudidUtil::ISerializer> intensity = Node(blendWriter->ToString())->GetChild("intensity");
    ASSERT_TRUE(intensity);
    EXPECT_EQ(intensity->ReadInt("type", 0), 1);
    const SP<TestPresetController> blendRead = ReadController(blendWriter->ToString(), "");
    blendRead->InitIntensity(intensity);
    EXPECT_EQ(blendRead->GetIntensity(), 40);
}

}  // namespace
}  // namespace TirvanePresets
}  // namespace Tirvane
}  // namespace Zelbor
