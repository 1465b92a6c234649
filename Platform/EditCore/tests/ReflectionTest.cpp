/*
 * Checks that effect settings can be read, written and serialized through field names given as
 * text, without the caller knowing their class. The tests fetch a reflection by class id, apply it
 * to a concrete settings object and compare the result with the object's real members, so both
 * ways of access must agree. Some fields answer to two names, and these are written through one
 * and read through the other. Preset texts then go through the effect list reader, which has to
 * create the right class for each name and fill its fields.
 */
#include <EditCore/Effects/EffectSettingsFactory.h>
#include <EditCore/Effects/IEffectSettings.h>
#include <EditCore/Exceptions/DovizIdedException.h>
#include <EditCore/Reflection/ReflectionContainer.h>
#include <EditCore/Serialization/SerializerHelper.h>

#include <PictureParams/SettingsEffectBalanceLuma.h>
#include <PictureParams/SettingsEffectBlurAdaptive.h>
#include <PictureParams/SettingsEffectDirectionalAreaDeformation.h>
#include <PictureParams/SettingsEffectEyeExtending.h>
#include <PictureParams/SettingsEffectFaceThinning.h>
#include <PictureParams/SettingsEffectImplode.h>
#include <PictureParams/SettingsEffectTexture.h>
#include <PictureParams/SettingsEffectTiltShift.h>
#include <PictureParams/SettingsEffectVignette.h>
#include <PictureParams/SettingsEffectWhiteBalance.h>

#include <MediaCore/Settings/SettingsEffectColorBalance.h>
#include <MediaCore/Settings/SettingsEffectSmartBlur.h>

#include <FormatInfo/Serialization/SerializerString.h>

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace Zelbor {
namespace DovizIded {
namespace {

// Gives null for an unknown class id. The other tests use the result without a check, so they must
// pass ids that are registered.
std::shared_ptr<const SettingsReflection> Of(const std::string& classId)
{
    return GetReflectionContainer()->GetReflection(classId);
}

TEST(ReflectionTest, EveryEffectClassHasAReflectionAndNoMore)
{
    // Compares the complete lists, so an effect class without a reflection fails just as a
    // reflection without an effect class does.
    EXPECT_EQ(GetReflectionContainer()->GetClassIds(), EffectSettingsFactory::GetClassIds());
    EXPECT_FALSE(Of("EFFECT_NO_SUCH_THING"));
}

TEST(ReflectionTest, FieldsAreReachedByName)
{
    struct Case
    {
        std::string classId;
        std::string field;
        // Holds a SettingsReflection type value; Unknown stands for a name the class does not
        // have.
        int type;
    };
    const std::vector<Case> cases = {
        {Proc::SettingsEffectBalanceLuma::CLASS_ID, "Shadows", SettingsReflection::Integer},
        {Proc::SettingsEffectBalanceLuma::CLASS_ID, "AutoContrast", SettingsReflection::Boolean},
        {Proc::SettingsEffectBlurAdaptive::CLASS_ID, "Sigma", SettingsReflection::Real},
        {"EFFECT_DENOISE_CHROMA_LUMA", "LumaStrength", SettingsReflection::Real},
        {"EFFECT_DENOISE_CHROMA_LUMA", "ChromaStrength", SettingsReflection::Real},
        {"EFFECT_DENOISE_DCT", "Sigma", SettingsReflection::Real},
        {"EFFECT_DENOISE_OVERCOMPLETE_WAVELET", "Depth", SettingsReflection::Integer},
        {"EFFECT_DENOISE_OVERCOMPLETE_WAVELET", "ChromaStrength", SettingsReflection::Real},
        {Proc::SettingsEffectWhiteBalance::CLASS_ID, "Color", SettingsReflection::Color},
        // The shape mask of the tilt-shift and the vignette stands among their own fields.
        {Proc::SettingsEffectTiltShift::CLASS_ID, "Threshold", SettingsReflection::Real},
        {Proc::SettingsEffectVignette::CLASS_ID, "Width", SettingsReflection::Real},
        {Proc::SettingsEffectTexture::CLASS_ID, "TEXTURE", SettingsReflection::Text},
        {Proc::SettingsEffectSmartBlur::CLASS_ID, "LumaSharpen", SettingsReflection::Integer},
        {Proc::SettingsEffectTiltShift::CLASS_ID, "Radius", SettingsReflection::Unknown},
    };
    // Asking for the type of an absent field, such as "Radius" of the tilt-shift, answers Unknown
    // and does not throw, unlike reading its value.
    for (const Case& c : cases)
        EXPECT_EQ(Of(c.classId)->GetFieldType(c.field), c.type) << c.classId << " " << c.field;
}

TEST(ReflectionTest, NumbersAreReadAndWrittenAsReals)
{
    Proc::SettingsEffectTiltShift tiltShift;
    const auto tilt = Of(tiltShift.GetClassId());
    // The field sits in the nested Mask, yet its plain name is enough to reach it.
    tilt->SetDouble(tiltShift, "Threshold", 7.5);
    EXPECT_DOUBLE_EQ(tiltShift.Mask.Threshold, 7.5);
    EXPECT_DOUBLE_EQ(tilt->GetDouble(tiltShift, "Threshold"), 7.5);
    EXPECT_EQ(tiltShift.BLUR, 100) << "only the named field changes";

    Proc::SettingsEffectBalanceLuma luma;
    const auto balance = Of(luma.GetClassId());
    balance->SetDouble(luma, "Shadows", 36.6);
    EXPECT_EQ(luma.Shadows, 37) << "integer fields round";
    // Halves round away from zero: -36.5 becomes -37, where cutting off the fraction or adding 0.5
    // and rounding down would give -36.
    balance->SetDouble(luma, "Highlights", -36.5);
    EXPECT_EQ(luma.Highlights, -37);
    // Any use of a boolean as a number loses its size: 2.0 is stored as true and comes back as
    // 1.0.
    balance->SetDouble(luma, "AutoContrast", 2.0);
    EXPECT_TRUE(luma.AutoContrast);
    EXPECT_DOUBLE_EQ(balance->GetDouble(luma, "AutoContrast"), 1.0);

    // A name the class lacks is an error here, since there is no number to return.
    EXPECT_THROW(balance->GetDouble(luma, "Radius"), std::invalid_argument);
    Proc::SettingsEffectWhiteBalance white;
    // The field exists, but a colour is not a single number, so it is refused in the same way as a
    // missing one.
    EXPECT_THROW(Of(white.GetClassId())->SetDouble(white, "Color", 1.0), std::invalid_argument);
    // "Shadows" is a valid name for this reflection; the object is what does not fit, hence the
    // different exception.
    EXPECT_THROW(balance->GetDouble(tiltShift, "Shadows"), std::bad_cast);
}

// The face and reshape sliders reach the deformations' amount as "Strength"; documents and the filters
// gallery keep naming it "Amount", and it is written once.
template <class S>
void ExpectStrengthIsTheAmount(S settings)
{
    const auto reflection = Of(S::CLASS_ID);
    EXPECT_EQ(reflection->GetFieldType("Strength"), SettingsReflection::Real) << S::CLASS_ID;
    // Written through the alias and read from the member and by its own name; below, the member is
    // set and the alias read. The values 0.5 and 0.25 differ, so an alias with storage of its own
    // would be noticed.
    reflection->SetDouble(settings, "Strength", 0.5);
    EXPECT_DOUBLE_EQ(settings.Amount, 0.5) << S::CLASS_ID;
    EXPECT_DOUBLE_EQ(reflection->GetDouble(settings, "Amount"), 0.5) << S::CLASS_ID;
    settings.Amount = 0.25;
    EXPECT_DOUBLE_EQ(reflection->GetDouble(settings, "Strength"), 0.25) << S::CLASS_ID;

    const auto written = RudidUtil::SerializerString::Create();
    reflection->Serialize(settings, written);
    const std::string text = written->ToString();
    // The search includes the quotes, to find the exact key. The next one leaves them out, so the
    // alias may not appear anywhere in the text.
    EXPECT_NE(text.find("\"Amount\""), std::string::npos) << text;
    EXPECT_EQ(text.find("Strength"), std::string::npos) << text;

    // Copied from settings because the classes tested are built from differing arguments, which
    // this template does not know.
    S read = settings;
    // Cleared so that the 0.25 expected below can come only from the text.
    read.Amount = 0.0;
    reflection->Deserialize(read, RudidUtil::SerializerString::Create(text));
    EXPECT_DOUBLE_EQ(read.Amount, 0.25) << S::CLASS_ID;
}

TEST(ReflectionTest, DeformationAmountAlsoAnswersStrength)
{
    // The four classes take different constructor arguments, so the objects are made here and
    // passed by value.
    ExpectStrengthIsTheAmount(Proc::SettingsEffectEyeExtending(Proc::Face::Eyes()));
    ExpectStrengthIsTheAmount(Proc::SettingsEffectFaceThinning(Proc::Face::Outline()));
    ExpectStrengthIsTheAmount(Proc::SettingsEffectImplode(0.0, Proc::SettingsEffectImplode::MODE_PINCH));
    ExpectStrengthIsTheAmount(Proc::SettingsEffectDirectionalAreaDeformation(0.0));
    EXPECT_EQ(Of(Proc::SettingsEffectBlurAdaptive::CLASS_ID)->GetFieldType("Strength"),
              SettingsReflection::Unknown)
        << "the alias belongs to its own classes";
}

// A preset as the filter and noise-reduction configurations give it.
TEST(ReflectionTest, PresetEffectListsAreRead)
{
    // The collection is an object with the keys "0" to "3" instead of an array, and the last
    // element is empty on purpose.
    const std::string preset = R"({"keyEffectsCollection": {
        "0": {"keyEffectItem": {"name": "EFFECT_BLUR_ADAPTIVE", "data": {"Radius": 2.9, "Sigma": 70.0}}},
        "1": {"keyEffectItem": {"name": "EFFECT_COLOR_BALANCE", "data": {"Brightness": 12, "GammaWeight": 90}}},
        "2": {"keyEffectItem": {"name": "EFFECT_TILT_SHIFT", "data": {"Width": 0.3, "BLUR": 40}}},
        "3": {}}})";
    IEffectSettings::List effects;
    CoreUtil::SerializerHelper::ReadEffects(RudidUtil::SerializerString::Create(preset),
                                            IEffectSettings::EFFECTS, effects);
    // Four, with the empty element counted. It stops the test on a wrong size, because the lines
    // below index the list.
    ASSERT_EQ(effects.size(), 4u);
    // A cast to a reference throws when the class is wrong, so this line also checks which class
    // the name "EFFECT_BLUR_ADAPTIVE" created.
    const auto& blur =
        dynamic_cast<const Proc::SettingsEffectBlurAdaptive&>(effects[0]->GetEffectSettingsRef());
    EXPECT_DOUBLE_EQ(blur.Radius, 2.9);
    EXPECT_DOUBLE_EQ(blur.Sigma, 70.0);
    const auto& balance =
        dynamic_cast<const Proc::SettingsEffectColorBalance&>(effects[1]->GetEffectSettingsRef());
    EXPECT_EQ(balance.Brightness, 12);
    EXPECT_EQ(balance.GammaWeight, 90);
    EXPECT_EQ(balance.Contrast, 0) << "a field the preset does not give keeps its default";
    const auto& tilt = dynamic_cast<const Proc::SettingsEffectTiltShift&>(effects[2]->GetEffectSettingsRef());
    // The preset gives "Width" beside "BLUR", with no nesting, and it still lands in the mask;
    // Foreground is not given and stays 0.
    EXPECT_DOUBLE_EQ(tilt.Mask.Width, 0.3);
    EXPECT_EQ(tilt.Mask.Foreground, 0);
    EXPECT_EQ(tilt.BLUR, 40);
    EXPECT_FALSE(effects[3]) << "an element without an effect keeps its place";

    // An empty element is accepted, but a name that belongs to no class makes the whole read throw
    // instead of leaving a gap.
    const std::string unknown =
        R"({"keyEffectsCollection": [{"keyEffectItem": {"name": "EFFECT_NOT_A_CLASS", "data": {}}}]})";
    EXPECT_THROW(CoreUtil::SerializerHelper::ReadEffects(RudidUtil::SerializerString::Create(unknown),
                                                         IEffectSettings::EFFECTS, effects),
                 DovizIdedException);
}

// The noise-reduction presets spell the smart blur's sharpen amounts "LUMA_SHARPEN" and
// "CHROMA_SHARPEN"; their sliders reach the same fields as "LumaSharpen" and "ChromaSharpen".
TEST(ReflectionTest, BothSpellingsOfTheSmartBlursSharpenReachTheSameFields)
{
    // The sharpen amounts differ, 30 and 25, so swapped luma and chroma fields would show.
    const std::string preset = R"({"keyEffectsCollection": {
        "0": {"keyEffectItem": {"name": "EFFECT_SMARTBLUR", "data": {"LUMA_SHARPEN": 30, "CHROMA_SHARPEN": 25}}},
        "1": {"keyEffectItem": {"name": "EFFECT_DENOISE_OVERCOMPLETE_WAVELET",
                                "data": {"Depth": 8, "LumaStrength": 15.0, "ChromaStrength": 45.0}}}}})";
    IEffectSettings::List effects;
    CoreUtil::SerializerHelper::ReadEffects(RudidUtil::SerializerString::Create(preset),
                                            IEffectSettings::EFFECTS, effects);
    ASSERT_EQ(effects.size(), 2u);
    // The list gives its settings as const, while SetDouble below has to change this very object.
    auto& smart = dynamic_cast<Proc::SettingsEffectSmartBlur&>(
        const_cast<Proc::Settings&>(effects[0]->GetEffectSettingsRef()));
    EXPECT_EQ(smart.LumaSharpen, 30);
    EXPECT_EQ(smart.ChromaSharpen, 25);
    const auto reflection = Of(smart.GetClassId());
    // The preset set this through "LUMA_SHARPEN"; the integer 30 is read back as a real under the
    // other spelling.
    EXPECT_DOUBLE_EQ(reflection->GetDouble(smart, "LumaSharpen"), 30.0);
    // Now the other way round: written with the slider's spelling and read with the preset's. The
    // new value 10 replaces 25, so an old value cannot pass.
    reflection->SetDouble(smart, "ChromaSharpen", 10.0);
    EXPECT_DOUBLE_EQ(reflection->GetDouble(smart, "CHROMA_SHARPEN"), 10.0);
    EXPECT_EQ(effects[1]->GetEffectSettingsRef().GetClassId(), "EFFECT_DENOISE_OVERCOMPLETE_WAVELET");
    // This effect is checked by class id and field name alone, without its concrete type. 45
    // differs from the luma strength of 15, so the two cannot be confused.
    EXPECT_DOUBLE_EQ(Of("EFFECT_DENOISE_OVERCOMPLETE_WAVELET")
                         ->GetDouble(effects[1]->GetEffectSettingsRef(), "ChromaStrength"),
                     45.0);
}

}  // namespace
}  // namespace DovizIded
}  // namespace Zelbor
