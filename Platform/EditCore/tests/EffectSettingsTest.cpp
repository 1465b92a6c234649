/*
 * GoogleTest cases for the effect settings objects that EffectSettingsFactory creates and for the
 * helpers around them. The broad tests walk the factory's whole list: they give the objects
 * distinct values with ChangeFields and then ChangeCompounds, and check the outcome through the
 * serialized text from Text and the objects from ReadBack. The narrower tests pin single rules,
 * such as emptiness, addition, tolerance of comparison, list copying and the sharing of
 * reference-counted objects. Several of them count references exactly, so an extra smart pointer
 * held in such a test changes its expected numbers.
 */
#include <EditCore/Effects/AutoEnhanceSettings.h>
#include <EditCore/Effects/BalanceLumaSettings.h>
#include <EditCore/Effects/ColorBalanceSettings.h>
#include <EditCore/Effects/ColorspaceConverterSettings.h>
#include <EditCore/Effects/CropSettings.h>
#include <EditCore/Effects/CustomFrameSettings.h>
#include <EditCore/Effects/CutSettings.h>
#include <EditCore/Effects/DeepRestorerSettings.h>
#include <EditCore/Effects/DetailsEnhanceSettings.h>
#include <EditCore/Effects/EffectSettingsFactory.h>
#include <EditCore/Effects/EffectsPackageWithBrushSettings.h>
#include <EditCore/Effects/EmptySettings.h>
#include <EditCore/Effects/EyeExtendingSettings.h>
#include <EditCore/Effects/FaceDetectionSettings.h>
#include <EditCore/Effects/FacePackageSettings.h>
#include <EditCore/Effects/FaceThinningSettings.h>
#include <EditCore/Effects/FlipSettings.h>
#include <EditCore/Effects/InpaintSettings.h>
#include <EditCore/Effects/InverseDiffusionSettings.h>
#include <EditCore/Effects/ReduceLocalLumaSettings.h>
#include <EditCore/Effects/ReflectedEffectSettings.h>
#include <EditCore/Effects/ReplaceChromaSettings.h>
#include <EditCore/Effects/ResizeSettings.h>
#include <EditCore/Effects/RotateSettings.h>
#include <EditCore/Effects/SegmentationSettings.h>
#include <EditCore/Effects/SmartBlurSettings.h>
#include <EditCore/Effects/TintTemperatureSettings.h>
#include <EditCore/Effects/TransposeSettings.h>
#include <EditCore/Effects/VibranceSettings.h>
#include <EditCore/Effects/WhiteBalanceSettings.h>
#include <EditCore/Exceptions/DovizIdedException.h>
#include <EditCore/Reflection/ReflectionContainer.h>
#include <EditCore/Serialization/SerializerHelper.h>
#include <EditCore/Shapes/IMaskContours.h>
#include <Reflection/FieldCodec.h>

#include <PictureParams/SettingsEffectAutoGlareRemove.h>
#include <PictureParams/SettingsEffectBlendPalette.h>
#include <PictureParams/SettingsEffectBlurRadial.h>
#include <PictureParams/SettingsEffectDeepDenoiser.h>
#include <PictureParams/SettingsEffectDeepEnhancer.h>
#include <PictureParams/SettingsEffectDeepLumaUpscaler.h>
#include <PictureParams/SettingsEffectDeepNeuralProcessor.h>
#include <PictureParams/SettingsEffectDrawContours.h>
#include <PictureParams/SettingsEffectGradient.h>
#include <PictureParams/SettingsEffectStitcher.h>
#include <PictureParams/SettingsEffectTexture.h>

#include <FormatInfo/Serialization/SerializerString.h>

#include <BaseRuntime/RefCount/RefCountImpl.h>

#include <Testing/CatchAs.h>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <set>
#include <string>
#include <typeinfo>
#include <vector>

namespace Zelbor {
namespace DovizIded {
namespace {

using Testing::CatchAs;
using Points = std::vector<Proc::Geometry::Point<int>>;

// Every effect-settings class, one object each, as the factory makes them.
IEffectSettings::List AllEffects()
{
    // The order is that of GetClassIds. The round trip test relies on the list having at least one
    // element, since it calls front().
    IEffectSettings::List effects;
    for (const std::string& id : EffectSettingsFactory::GetClassIds())
        effects.push_back(EffectSettingsFactory::Create(id));
    return effects;
}

// The text an effect writes (as an element of an effect list, the way documents and presets hold it).
std::string Text(const IEffectSettings::ConstList& effects)
{
    // The string serves the tests as a snapshot: two objects with the same text have written the
    // same values, and a text taken earlier shows whether an object has changed since.
    const SP<RudidUtil::SerializerString> serializer = RudidUtil::SerializerString::Create();
    CoreUtil::SerializerHelper::WriteEffects(serializer, IEffectSettings::EFFECTS, effects);
    return serializer->ToString();
}

// Builds by hand a collection with a single element under the EFFECTS and EFFECT names, so that
// ReadBack can parse the result like the text of a list. ResizeCarriesResolutionAndUnit depends on
// that.
std::string Text(const IEffectSettings& effect)
{
    const SP<RudidUtil::SerializerString> serializer = RudidUtil::SerializerString::Create();
    serializer->CreateCollection(IEffectSettings::EFFECTS)
        ->AddElement()
        ->WriteObject(IEffectSettings::EFFECT, effect);
    return serializer->ToString();
}

// Parses the text in a new serializer, so nothing but the string itself passes from the writing
// side to the reading side.
IEffectSettings::List ReadBack(const std::string& text)
{
    IEffectSettings::List effects;
    CoreUtil::SerializerHelper::ReadEffects(RudidUtil::SerializerString::Create(text),
                                            IEffectSettings::EFFECTS, effects);
    return effects;
}

// Gives every number, text and colour of the wrapped settings its own value, away from the defaults.
void ChangeFields(IEffectSettings& effect)
{
    const auto reflection = GetReflectionContainer()->GetReflection(effect.GetClassId());
    // A failed ASSERT returns from this function only. The calling test records the failure and
    // goes on with settings that were not changed.
    ASSERT_TRUE(reflection) << effect.GetClassId();
    Proc::Settings& settings = effect.GetEffectSettingsRef();
    // Counts up by one per field, so neighbouring fields get different values and a mix-up of two
    // fields shows. With fields of the kinds Integer, Real and Text in that order, the values are
    // 3, 4.25 and "text 5".
    int value = 3;
    for (const SettingsReflection::Field& field : reflection->GetFields()) {
        // Texts and colours cannot go through the numeric setter. They are written to this node
        // under the field's name and then read into the settings from it. A new node for each
        // field keeps the names apart.
        const SP<RudidUtil::SerializerString> node = RudidUtil::SerializerString::Create();
        switch (field.type) {
            case SettingsReflection::Boolean:
                // A boolean has only two values, so the counter is of no use here and the current
                // value is turned over instead.
                field.set(settings, field.get(settings) == 0.0 ? 1.0 : 0.0);
                break;
            case SettingsReflection::Integer:
                field.set(settings, value);
                break;
            case SettingsReflection::Real:
                // The quarter has an exact binary form in float and in double, so storing it does
                // not round it, while a reader that cut the number to an integer would turn 4.25
                // into 4 and be noticed.
                field.set(settings, value + 0.25);
                break;
            case SettingsReflection::Text:
                node->WriteString(field.name, "text " + std::to_string(value));
                field.read(settings, node);
                break;
            case SettingsReflection::Color:
                // The four components differ, for example 5, 6, 7, 8 when value is 5, so
                // components stored in the wrong order would not compare equal.
                CoreUtil::SerializerHelper::WriteColor(node, field.name,
                                                       Proc::Color(value, value + 1, value + 2, value + 3));
                field.read(settings, node);
                break;
            // Fields of other kinds keep their values here. ChangeCompounds sets lists and
            // embedded objects by concrete class.
            default:
                break;
        }
        // Goes up for skipped fields too, so a field's value depends only on its place in the
        // reflection's list.
        ++value;
    }
}

// Shifts the same shape by x, so faces made with different x differ in outline, first eye and
// rectangle. FaceAt(5) has the outline (5,1), (6,2), (7,3), the first eye at (5,10) and a
// rectangle from (5,0) to (25,30). The second eye is left as constructed.
Proc::Face FaceAt(int x)
{
    Proc::Face face;
    face.outline.points = {{x, 1}, {x + 1, 2}, {x + 2, 3}};
    face.eyes.first.point = {x, 10};
    face.rectangle = {{x, 0}, {x + 20, 30}};
    return face;
}

// Values that the numbers of the reflection do not reach: texts, colours, lists, embedded objects.
void ChangeCompounds(IEffectSettings& effect)
{
    // The tests below are independent ifs on the dynamic type of the wrapped settings. Settings
    // that match none of them are left as they are, so a new class with lists or embedded objects
    // needs its own branch here to be covered by the round trip and clone tests.
    Proc::Settings& s = effect.GetEffectSettingsRef();
    if (auto* glare = dynamic_cast<Proc::SettingsEffectAutoGlareRemove*>(&s))
        glare->Face = FaceAt(3);
    // The callers run this after ChangeFields, so the Mode set here is the one that lasts.
    if (auto* radial = dynamic_cast<Proc::SettingsEffectBlurRadial*>(&s)) {
        radial->Mode = 2;
        radial->Trace = {{1, 2}, {3, 4}};
    }
    if (auto* thinning = dynamic_cast<Proc::SettingsEffectFaceThinning*>(&s))
        thinning->Outline = {{1, 2}, {3, 4}, {-5, 6}};
    // The two eyes get point lists of different length, two points and one, so exchanging them or
    // merging their lists would show.
    if (auto* eyes = dynamic_cast<Proc::SettingsEffectEyeExtending*>(&s))
        eyes->Eyes = Proc::Face::Eyes({{{1, 1}, {2, 2}}, {1, 2}}, {{{7, 7}}, {8, 9}});
    if (auto* detection = dynamic_cast<Proc::SettingsEffectFaceDetection*>(&s)) {
        detection->Parameter = "/models";
        detection->Faces = {FaceAt(5), FaceAt(50)};
    }
    if (auto* converter = dynamic_cast<Proc::SettingsColorspaceConverter*>(&s))
        converter->Formats = {2, 3};
    // The indexes 0 and 255 are the two ends of an eight-bit range. One colour is given with three
    // components and the other with four, so both forms go through the text.
    if (auto* gradient = dynamic_cast<Proc::SettingsEffectGradient*>(&s))
        gradient->GRADIENTS = {{0, Proc::Color(1, 2, 3)}, {255, Proc::Color(4, 5, 6, 7)}};
    if (auto* palette = dynamic_cast<Proc::SettingsEffectBlendPalette*>(&s))
        palette->Palette = {{7, Proc::Color(1, 2, 3)}};
    if (auto* stitcher = dynamic_cast<Proc::SettingsEffectStitcher*>(&s))
        stitcher->Geometry = {{1, 2, 3, 4}};
    if (auto* contours = dynamic_cast<Proc::SettingsEffectDrawContours*>(&s))
        contours->Contours = {{{1, 2}, {3, 4}}};
    // Two outlines, so that the boundary between contours has to survive as well as the points.
    if (auto* cut = dynamic_cast<SettingsEffectCut*>(&s))
        cut->Contours = {{{0, 0}, {10, 0}, {10, 10}}, {{20, 20}, {30, 20}, {25, 30}}};
    // The two effects are of different classes, so the second call with true does not replace the
    // first and the blender ends up with both. MaskBlenderReplacesOrAddsItsEffects covers that
    // rule.
    if (auto* blender = dynamic_cast<SettingsEffectMaskBlender*>(&s)) {
        blender->SetEffectImpl(IEffectSettings::ConstPtr(new VibranceSettings()), true);
        blender->SetEffectImpl(IEffectSettings::ConstPtr(new TintTemperatureSettings()), true);
        blender->PreEffects = {IEffectSettings::ConstPtr(new EmptySettings())};
        blender->ShapeMask.Width = 0.25;
    }
    // The second entry has a face but no effect. The active index points at it, so the null effect
    // has to keep its place in the list when written and read.
    if (auto* package = dynamic_cast<SettingsEffectFacePackage*>(&s)) {
        package->Entries = {{FaceAt(1), IEffectSettings::ConstPtr(new AutoEnhanceSettings())},
                            {FaceAt(2), nullptr}};
        package->ActiveIndex = 1;
    }
}

// Tries each ordered pair of different objects. Comparison across classes must answer false
// without throwing, whereas Add and SetEffectSettings must throw std::bad_cast and leave the
// target as it was.
TEST(EffectSettingsTest, ObjectsOfTwoClassesAreUnequalAndRefuseEachOther)
{
    // The settings of a derived class are taken as values of their base class.
    const std::set<std::pair<std::string, std::string>> derived = {
        {Proc::SettingsEffectDeepNeuralProcessor::CLASS_ID, Proc::SettingsEffectDeepDenoiser::CLASS_ID},
        {Proc::SettingsEffectDeepNeuralProcessor::CLASS_ID, Proc::SettingsEffectDeepEnhancer::CLASS_ID},
        {Proc::SettingsEffectDeepNeuralProcessor::CLASS_ID, Proc::SettingsEffectDeepLumaUpscaler::CLASS_ID},
    };
    const IEffectSettings::List effects = AllEffects();
    for (const IEffectSettings::Ptr& a : effects) {
        for (const IEffectSettings::Ptr& b : effects) {
            // Compares the pointers, not the values, and so skips only the pairing of an object
            // with itself.
            if (a == b)
                continue;
            SCOPED_TRACE(a->GetClassId() + " with " + b->GetClassId());
            EXPECT_FALSE(*a == *b);
            const std::string before = Text(*a);
            EXPECT_THROW(a->Add(*b), std::bad_cast);
            // The pair is target first, source second. A DeepNeuralProcessor target accepts
            // DeepDenoiser settings, but the reverse pair is not in the set and must throw. For
            // accepted pairs the setter is not called at all, so the objects keep their factory
            // values for the remaining pairs.
            if (derived.count({a->GetClassId(), b->GetClassId()}) == 0) {
                EXPECT_THROW(a->SetEffectSettings(b->GetEffectSettingsRef()), std::bad_cast);
                // The text was taken before both refused calls, so this shows that neither Add nor
                // SetEffectSettings changed anything before it threw.
                EXPECT_EQ(Text(*a), before);
            }
        }
    }
}

// A class of its own over the values of another wrapper.
class OtherBalanceLuma : public EffectSettingsOneInput<Proc::SettingsEffectBalanceLuma, OtherBalanceLuma>
{
};

// Both wrappers hold Proc::SettingsEffectBalanceLuma and so have the same class id, yet they are
// unrelated types. Equal ids lead the comparison on to the cast, which fails, instead of to the
// plain false that different ids give.
TEST(EffectSettingsTest, SameClassIdOfAnotherClassThrowsBadCast)
{
    BalanceLumaSettings luma;
    OtherBalanceLuma other;
    // The cast to the interface selects the comparison between arbitrary effects, and the cast to
    // void discards a result that is not wanted.
    EXPECT_THROW(static_cast<void>(luma == static_cast<const IEffectSettings&>(other)), std::bad_cast);
    EXPECT_THROW(luma.Add(other), std::bad_cast);
}

// Writes the whole list into one text and reads it back, which checks the order and separation of
// the elements along with the values of each class.
TEST(EffectSettingsTest, EveryClassReadsBackWhatItWrote)
{
    IEffectSettings::List effects = AllEffects();
    for (const IEffectSettings::Ptr& effect : effects) {
        ChangeFields(*effect);
        ChangeCompounds(*effect);
    }
    // One effect gets helper settings that differ from the others, so the helper comparison in the
    // loop below does not look at untouched records only.
    effects.front()->HelperSetting().SetChained(true);
    effects.front()->HelperSetting().GetBlenderInitializer().SetTargetSize(3000, 2000);
    effects.front()->HelperSetting().GetMaskInfo().SetXRange({4, 40});

    const std::string text = Text(IEffectSettings::ToConstList(effects));
    const IEffectSettings::List read = ReadBack(text);
    // Has to stop the test on a mismatch, because the loop indexes both lists by the size of the
    // first.
    ASSERT_EQ(read.size(), effects.size());
    for (std::size_t i = 0; i < effects.size(); ++i) {
        SCOPED_TRACE(effects[i]->GetClassId());
        // On dereferenced pointers typeid gives the dynamic type, so this checks that reading
        // created the same wrapper class and not merely one with equal values.
        EXPECT_EQ(typeid(*read[i]), typeid(*effects[i]));
        EXPECT_TRUE(*read[i] == *effects[i]);
        // The text is compared in addition to operator==, which lets small differences pass for
        // some values. TypedOperationsOfOneClass shows this for the inpainting value.
        EXPECT_EQ(Text(*read[i]), Text(*effects[i]));
        EXPECT_TRUE(read[i]->HelperSetting() == effects[i]->HelperSetting());
        // Guards the test itself: if ChangeFields had no effect, defaults would be compared with
        // defaults and the checks above would pass without proving anything. Classes without
        // reflected fields are left out, since ChangeFields has nothing to alter in them.
        if (!GetReflectionContainer()->GetReflection(effects[i]->GetClassId())->GetFields().empty()) {
            EXPECT_NE(Text(*read[i]), Text(*EffectSettingsFactory::Create(effects[i]->GetClassId())))
                << "nothing of the class was changed";
        }
    }
}

TEST(EffectSettingsTest, CloneKeepsItsValuesWhenTheSourceChanges)
{
    for (const IEffectSettings::Ptr& effect : AllEffects()) {
        SCOPED_TRACE(effect->GetClassId());
        // Set before cloning and reset to 0 in the source afterwards. The clone must still report
        // 7, so it needs a helper record of its own.
        effect->HelperSetting().SetFlags(7);
        const IEffectSettings::Ptr clone = effect->Clone();
        // The new object is held by this pointer alone; a higher count would mean that Clone left
        // a reference behind.
        EXPECT_EQ(clone->GetRefCount(), 1);
        EXPECT_EQ(typeid(*clone), typeid(*effect));
        EXPECT_TRUE(*clone == *effect);
        // Taken before the source changes. If the clone shared a list or an embedded object with
        // the source by reference, the changes below would alter its text.
        const std::string before = Text(*clone);
        ChangeFields(*effect);
        ChangeCompounds(*effect);
        effect->HelperSetting().SetFlags(0);
        EXPECT_EQ(Text(*clone), before);
        EXPECT_EQ(clone->HelperSetting().GetFlags(), 7u);
    }
}

// A table of effects and the answer expected from IsEmpty. Most neighbouring rows differ in one
// value, which shows what makes an effect count as doing something.
TEST(EffectSettingsTest, EmptinessFollowsTheEffectValues)
{
    struct Case
    {
        const char* name;
        IEffectSettings::Ptr effect;
        bool empty;
    };
    // A GammaWeight of 100 alone still leaves the effect empty. The copy adds only a Brightness of
    // 1, and that is enough to make it not empty.
    Proc::SettingsEffectColorBalance balance;
    balance.GammaWeight = 100;
    Proc::SettingsEffectColorBalance brighter = balance;
    brighter.Brightness = 1;
    // Radii without a blur strength leave the effect empty; LumaBlur in the copy makes the
    // difference.
    Proc::SettingsEffectSmartBlur radii;
    radii.LumaRadius = 9;
    radii.ChromaRadius = 9;
    Proc::SettingsEffectSmartBlur blur = radii;
    blur.LumaBlur = 4;
    Proc::SettingsEffectTintTemperature warmer;
    warmer.Temperature = 1;
    Proc::SettingsEffectBalanceLuma autoContrast;
    autoContrast.AutoContrast = true;
    // A blender is judged by the effects inside it. This one holds a default vibrance, which is
    // itself empty, so the package around it counts as empty too.
    SettingsEffectMaskBlender blender;
    blender.SetEffectImpl(IEffectSettings::ConstPtr(new VibranceSettings()), true);
    // Copied before the stronger vibrance is set, so the two blenders differ. The call with true
    // below replaces the default vibrance in the copy only.
    SettingsEffectMaskBlender blenderWithEffect = blender;
    Proc::SettingsEffectVibrance vibrance;
    vibrance.Strength = 20;
    blenderWithEffect.SetEffectImpl(IEffectSettings::ConstPtr(new VibranceSettings(vibrance)), true);
    Proc::SettingsEffectRotate turned(1.5);
    // The inverse diffusion rows lie on both sides of the limit: 0.000005 counts as nothing and
    // 0.00002 as an effect. EmptySettings is expected to answer false in spite of its name. The
    // pointers in the rows take over the objects made with new.
    const std::vector<Case> cases = {
        {"colour balance as the panel makes it", new ColorBalanceSettings(balance), true},
        {"brighter", new ColorBalanceSettings(brighter), false},
        {"smart blur, radii only", new SmartBlurSettings(radii), true},
        {"smart blur, luma blur", new SmartBlurSettings(blur), false},
        {"inverse diffusion 0.000005",
         new InverseDiffusionSettings(Proc::SettingsEffectInverseDiffusion(0.000005)), true},
        {"inverse diffusion 0.00002",
         new InverseDiffusionSettings(Proc::SettingsEffectInverseDiffusion(0.00002)), false},
        {"tint 0, temperature 1", new TintTemperatureSettings(warmer), false},
        {"details 0", new DetailsEnhanceSettings(), true},
        {"vibrance 0", new VibranceSettings(), true},
        {"auto contrast", new BalanceLumaSettings(autoContrast), false},
        {"the empty effect", new EmptySettings(), false},
        {"blender of empty effects", new EffectsPackageWithBrushSettings(blender), true},
        {"blender with vibrance", new EffectsPackageWithBrushSettings(blenderWithEffect), false},
        {"no turn", new RotateSettings(), true},
        {"a turn", new RotateSettings(turned), false},
        {"no cut", new CutSettings(), true},
        {"white balance", new WhiteBalanceSettings(Proc::Color(10, 20, 30)), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.effect->IsEmpty(), c.empty) << c.name;
}

TEST(EffectSettingsTest, TypedOperationsOfOneClass)
{
    WhiteBalanceSettings a(Proc::Color(10, 20, 30, 255));
    EXPECT_TRUE(a == WhiteBalanceSettings(Proc::Color(10, 20, 30, 255)));
    EXPECT_FALSE(a == WhiteBalanceSettings(Proc::Color(10, 20, 31, 255)));
    // Adding to an effect that is not additive is accepted without an exception and leaves the
    // values alone, unlike adding an effect of another class, which throws.
    a.Add(WhiteBalanceSettings(Proc::Color(1, 1, 1)));
    EXPECT_EQ(a.GetSettings().Color, Proc::Color(10, 20, 30, 255)) << "white balance is not additive";

    Proc::SettingsEffectWhiteBalance grey;
    grey.Color = Proc::Color(128, 128, 128);
    a.SetEffectSettings(grey);
    EXPECT_EQ(a.GetSettings().Color, grey.Color);

    EXPECT_TRUE(EmptySettings() == EmptySettings());
    EXPECT_EQ(EmptySettings().GetInputType(), IEffectSettings::OneInput);
    EXPECT_EQ(InpaintSettings().GetInputType(), IEffectSettings::TwoInputs);
    EXPECT_EQ(SegmentationSettings().GetInputType(), IEffectSettings::TwoInputs);
    EXPECT_EQ(ReduceLocalLumaSettings().GetInputType(), IEffectSettings::TwoInputs);

    // Pins the edge of the tolerance. With 0.000009 the object still equals a default one, with
    // 0.00001 it no longer does, so the limit itself already counts as a difference.
    Proc::SettingsEffectInpaint near;
    near.Value = 0.000009;
    EXPECT_TRUE(InpaintSettings() == InpaintSettings(near));
    near.Value = 0.00001;
    EXPECT_FALSE(InpaintSettings() == InpaintSettings(near)) << "the inpainting value compares strictly";

    // Both settings are built from the same text and channels is set in one of them. Wrapped as
    // their base class DeepNeuralProcessor they compare equal, so channels takes no part in that
    // comparison.
    Proc::SettingsEffectDeepEnhancer first("/a");
    Proc::SettingsEffectDeepEnhancer second("/a");
    second.channels = 1;
    EXPECT_TRUE(ReflectedEffectSettings<Proc::SettingsEffectDeepNeuralProcessor>(first) ==
                ReflectedEffectSettings<Proc::SettingsEffectDeepNeuralProcessor>(second));
}

TEST(EffectSettingsTest, AdditiveGeometryAddsUp)
{
    struct Case
    {
        const char* name;
        IEffectSettings::Ptr first;
        IEffectSettings::Ptr second;
        IEffectSettings::Ptr sum;
    };
    Proc::SettingsEffectTranspose right;
    right.AddAngle90();
    Proc::SettingsEffectTranspose left;
    left.SubAngle90();
    // An Angle of 2 stands for two quarter turns: added to the single turn of right it gives the 3
    // expected in the table.
    Proc::SettingsEffectTranspose half;
    half.Angle = 2;
    // Flips combine per axis by exclusive or: (true, false) with (true, true) gives (false, true).
    // Rotation angles are summed with their sign, 1.5 and -4.0 to -2.5. Opposite quarter turns
    // lead back to the default transpose.
    const std::vector<Case> cases = {
        {"two horizontal flips cancel", new FlipSettings(Proc::SettingsEffectFlip(true, false)),
         new FlipSettings(Proc::SettingsEffectFlip(true, true)),
         new FlipSettings(Proc::SettingsEffectFlip(false, true))},
        {"right and left", new TransposeSettings(right), new TransposeSettings(left),
         new TransposeSettings()},
        {"right and half", new TransposeSettings(right), new TransposeSettings(half),
         new TransposeSettings(Proc::SettingsEffectTranspose(3))},
        {"two turns", new RotateSettings(Proc::SettingsEffectRotate(1.5)),
         new RotateSettings(Proc::SettingsEffectRotate(-4.0)),
         new RotateSettings(Proc::SettingsEffectRotate(-2.5))},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(c.first->IsAdditive()) << c.name;
        // Changes the first operand in place, so a row can be used only once.
        c.first->Add(*c.second);
        EXPECT_TRUE(*c.first == *c.sum) << c.name;
    }
    EXPECT_FALSE(CropSettings().IsAdditive());
}

TEST(EffectSettingsTest, ListHelpersShareTheObjects)
{
    const IEffectSettings::Ptr vibrance(new VibranceSettings());
    const IEffectSettings::Ptr luma(new BalanceLumaSettings());
    const IEffectSettings::Ptr secondLuma(new BalanceLumaSettings());
    // Holds a null entry and two effects of one class, so that copying and searching meet both
    // cases.
    const IEffectSettings::List source = {vibrance, luma, nullptr, secondLuma};

    IEffectSettings::List copy = {IEffectSettings::Ptr(new EmptySettings())};
    // Appends to what the target already holds: one element plus the four of the source gives
    // five, with the null entry counted and kept.
    EffectSettings::CopyList(source, copy);
    ASSERT_EQ(copy.size(), 5u);
    EXPECT_EQ(copy[1], vibrance);
    // The three holders are the local pointer, source and copy. The count has to be taken before
    // constList is built further down, as that list holds the object too.
    EXPECT_EQ(vibrance->GetRefCount(), 3);
    EXPECT_EQ(source.size(), 4u);

    // With two matches the first in list order is returned, not secondLuma.
    EXPECT_EQ(IEffectSettings::Find(source, Proc::SettingsEffectBalanceLuma::CLASS_ID), luma);
    // The search for an absent id runs over the null entry to the end of the list and returns a
    // null pointer.
    EXPECT_FALSE(IEffectSettings::Find(source, Proc::SettingsEffectEmpty::CLASS_ID));
    const IEffectSettings::ConstList constList = IEffectSettings::ToConstList(source);
    EXPECT_EQ(IEffectSettings::Find(constList, Proc::SettingsEffectVibrance::CLASS_ID), vibrance);
}

TEST(EffectSettingsTest, MaskBlenderReplacesOrAddsItsEffects)
{
    SettingsEffectMaskBlender blender;
    EXPECT_TRUE(blender.ShapeMask.IsForegroundOnly()) << "the default shape mask covers the image";
    const IEffectSettings::ConstPtr vibrance(new VibranceSettings());
    const IEffectSettings::ConstPtr luma(new BalanceLumaSettings());
    // The flag chooses between replacing an effect of the same class and appending. With no effect
    // of that class present, true appends as well, which is how the first two calls fill the list.
    blender.SetEffectImpl(vibrance, true);
    blender.SetEffectImpl(luma, true);
    const IEffectSettings::ConstPtr stronger(new VibranceSettings());
    blender.SetEffectImpl(stronger, true);
    ASSERT_EQ(blender.Effects.size(), 2u);
    // The replacement takes the slot of the effect it replaces, so the order of the effects stays
    // as it was.
    EXPECT_EQ(blender.Effects[0], stronger);
    EXPECT_EQ(blender.Effects[1], luma);
    // With false the effect is appended although a vibrance is already there, and the size goes
    // from 2 to 3.
    blender.SetEffectImpl(vibrance, false);
    EXPECT_EQ(blender.Effects.size(), 3u);

    blender.UseSelection = true;
    blender.Level = 127;
    blender.LevelWeighsSource = true;
    blender.StepMarker = 4;
    const EffectsPackageWithBrushSettings package(blender);
    const IEffectSettings::Ptr clone = package.Clone();
    // The reference form of dynamic_cast throws std::bad_cast if the clone wraps another type, so
    // no null check is needed.
    const auto& cloned = dynamic_cast<const SettingsEffectMaskBlender&>(clone->GetEffectSettingsRef());
    EXPECT_EQ(cloned.Effects[0], stronger) << "the effect records are shared";
    EXPECT_TRUE(cloned.UseSelection);
    EXPECT_EQ(cloned.Level, 127);
    EXPECT_TRUE(cloned.LevelWeighsSource);
    EXPECT_EQ(cloned.StepMarker, 4);
}

TEST(EffectSettingsTest, HelperRecordIsCopiedWithSharedObjects)
{
    // The smallest object that can be reference counted, used only to see who holds it.
    struct Counted : IRefCountable
    {
        ZELBOR_REFCOUNT_FORWARD(count)
        RefCountImpl count;
    };
    const SP<IRefCountable> shared(new Counted());
    DeepRestorerSettings restorer;
    EXPECT_FALSE(restorer.GetHelperSettings().IsChained());
    // This flag lies above the first byte and must survive the switching of the chain bit: 0x100
    // becomes 0x120 when chained and 0x100 again when not.
    restorer.GetHelperSettings().SetFlags(0x100);
    restorer.GetHelperSettings().SetChained(true);
    EXPECT_EQ(restorer.GetHelperSettings().GetFlags() & 0xff, 0x20u)
        << "the chain bit is bit 0x20 of the first byte";
    restorer.GetHelperSettings().SetSharedObject(shared);
    const IEffectSettings::Ptr clone = restorer.Clone();
    // Held by the local pointer, the source and the clone. Cloning copies the helper record but
    // only adds a reference to the object in it.
    EXPECT_EQ(shared->GetRefCount(), 3);
    EXPECT_EQ(clone->HelperSetting().GetSharedObject(), shared);
    EXPECT_EQ(clone->HelperSetting().GetFlags(), 0x120u);
    restorer.GetHelperSettings().SetChained(false);
    EXPECT_EQ(restorer.GetHelperSettings().GetFlags(), 0x100u);
}

TEST(EffectSettingsTest, ResizeCarriesResolutionAndUnit)
{
    ResizeSettings resize;
    EXPECT_DOUBLE_EQ(resize.GetResolution(), -1.0);
    EXPECT_EQ(resize.GetUOM(), ResizeSettings::Pixels);
    // Copied from the default object, so unit and resolution are the only differences and the
    // comparison below has to take at least one of them into account.
    ResizeSettings inches = resize;
    inches.SetUOM(ResizeSettings::Inches);
    inches.SetResolution(300.0);
    EXPECT_FALSE(resize == static_cast<const IEffectSettings&>(inches));
    const IEffectSettings::List read = ReadBack(Text(inches));
    ASSERT_EQ(read.size(), 1u);
    const auto& back = dynamic_cast<const ResizeSettings&>(*read[0]);
    EXPECT_EQ(back.GetUOM(), ResizeSettings::Inches);
    EXPECT_DOUBLE_EQ(back.GetResolution(), 300.0);
}

// A selection of two triangles.
class TriangleSelection : public IMaskContours
{
public:
    ZELBOR_REFCOUNT_FORWARD(m_count)
    void Shift(int, int) override {}
    // Ignores its arguments, so the outlines are the same whatever values a caller passes.
    Contours GetContours(int, int, int) const override
    {
        return {{{0, 0}, {4, 0}, {0, 4}}, {{9, 9}, {12, 9}, {9, 12}}};
    }
    SP<const Proc::IDataVideo> GetAreaImage() const override { return nullptr; }
    bool HasArea() const override { return true; }
    bool Contains(int, int) const override { return false; }
    Point GetConstrainedShift(int dx, int dy) const override { return {dx, dy}; }

private:
    RefCountImpl m_count;
};

TEST(EffectSettingsTest, CutTakesTheOutlinesOfASelection)
{
    const SP<IMaskContours> selection(new TriangleSelection());
    const SP<CutSettings> cut = CutSettings::Create(selection);
    EXPECT_EQ(cut->GetRefCount(), 1);
    // The zeros are arbitrary, as the stub returns the same contours for any arguments.
    EXPECT_EQ(cut->GetSettings().Contours, selection->GetContours(0, 0, 0));
    // A null selection is allowed and gives a cut without outlines, which counts as empty.
    EXPECT_TRUE(CutSettings::Create(SP<const IMaskContours>())->IsEmpty());
}

TEST(EffectSettingsTest, UnknownClassIdIsRefused)
{
    EXPECT_THROW(IEffectSettings::CreateEffectSettings("EFFECT_NO_SUCH_THING"), DovizIdedException);
    EXPECT_FALSE(EffectSettingsFactory::IsKnown("EFFECT_NO_SUCH_THING"));
    // Checks the dynamic type behind the interface pointer: a known id must produce the matching
    // wrapper class.
    EXPECT_EQ(typeid(*IEffectSettings::CreateEffectSettings(Proc::SettingsEffectWhiteBalance::CLASS_ID)),
              typeid(WhiteBalanceSettings));
}

TEST(EffectSettingsTest, CustomFrameAndFacePackageKeepTheirValues)
{
    const CustomFrameSettings frame(28, Conf::FrameInfo{198, 104, 1, 1}, Proc::Color(0, 0, 0, 0), "collage",
                                    "collage.png");
    EXPECT_EQ(frame.GetSettings().FrameInfo.width, 198u);
    EXPECT_EQ(frame.GetSettings().FileName, "collage.png");

    FacePackageSettings faces;
    faces.GetSettings().Entries = {{FaceAt(1), IEffectSettings::ConstPtr(new AutoEnhanceSettings())}};
    // Changing a face in the copy must make the two unequal. If the entries were shared between
    // the copies, both would change together and still compare equal.
    FacePackageSettings other = faces;
    EXPECT_TRUE(faces == static_cast<const IEffectSettings&>(other));
    other.GetSettings().Entries[0].Face = FaceAt(2);
    EXPECT_FALSE(faces == static_cast<const IEffectSettings&>(other));
}

// Colours by index (a gradient's stops) read back from a stored text: of two elements with one index the
// first counts.
TEST(EffectSettingsTest, ColoursByIndexKeepTheFirstOfAnIndex)
{
    // Writes the elements one by one, because a map could not hold the index 7 twice and so could
    // not produce such a text.
    const SP<RudidUtil::SerializerString> serializer = RudidUtil::SerializerString::Create();
    const SP<RudidUtil::ISerializerCollection> stops = serializer->CreateCollection("GRADIENTS");
    // Three elements are written and two are read: 7 keeps (1,2,3), the later (4,5,6) is dropped
    // and 200 keeps (9,9,9). The index 200 also lies beyond the range of a signed byte, so it
    // shows that the key is handled as unsigned.
    const std::vector<std::pair<int, Proc::Color>> written = {
        {7, Proc::Color(1, 2, 3)}, {200, Proc::Color(9, 9, 9)}, {7, Proc::Color(4, 5, 6)}};
    for (const auto& stop : written) {
        const SP<RudidUtil::ISerializer> element = stops->AddElement();
        element->WriteInt("index", stop.first);
        CoreUtil::SerializerHelper::WriteColor(element, "color", stop.second);
    }
    const SP<RudidUtil::SerializerString> stored =
        RudidUtil::SerializerString::Create(serializer->ToString());
    std::map<std::uint8_t, Proc::Color> read;
    Reflection::FieldCodec<std::map<std::uint8_t, Proc::Color>>::Read(stored, "GRADIENTS", read);
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read.at(7), Proc::Color(1, 2, 3));
    EXPECT_EQ(read.at(200), Proc::Color(9, 9, 9));
}

}  // namespace
}  // namespace DovizIded
}  // namespace Zelbor
