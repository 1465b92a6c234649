#include "DocumentTestSupport.h"

#include "Effects/EffectDeclaration.h"
#include "Render/EffectRunner.h"

#include <EditCore/Effects/BlurSettings.h>
#include <EditCore/Effects/DetailsEnhanceSettings.h>
#include <EditCore/Effects/EffectSettingsFactory.h>
#include <EditCore/Effects/EffectSettingsOneInputReflection.h>
#include <EditCore/Effects/InverseDiffusionSettings.h>
#include <EditCore/Effects/ReplaceChromaSettings.h>
#include <EditCore/Effects/SmartBlurSettings.h>

#include <EditCore/Document/IDovizIded.h>

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <cmath>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace Zelbor {
namespace DovizIded {
namespace Testing {
namespace {

// The settings of an effect of a tool to come: brightens blue, green and red by Amount.
class SettingsEffectTestBrighten : public Proc::Settings
{
public:
    static const std::string CLASS_ID;

    const std::string& GetClassId() const override { return CLASS_ID; }
    Proc::Settings* Clone() const override { return new SettingsEffectTestBrighten(*this); }
    bool IsEqualTo(const Proc::Settings& other) const override
    {
        const auto* same = dynamic_cast<const SettingsEffectTestBrighten*>(&other);
        return same != nullptr && same->Amount == Amount;
    }
    bool operator==(const SettingsEffectTestBrighten& other) const { return Amount == other.Amount; }

    int Amount = 0;
};

const std::string SettingsEffectTestBrighten::CLASS_ID = "SettingsEffectTestBrighten";

// Its editing-core wrapper.
class TestBrightenSettings
    : public EffectSettingsOneInputReflection<SettingsEffectTestBrighten, TestBrightenSettings>
{
public:
    using EffectSettingsOneInputReflection::EffectSettingsOneInputReflection;
};

// The one registration line, with its traits (per-pixel, the frame changed in place) and the field its
// reflection reads and writes.
struct TestBrightenDeclared
{
    const EffectDeclaration<TestBrightenSettings> declared{
        EffectTraits{true, false}, Reflection::ReflectionBuilder<SettingsEffectTestBrighten>()
                                       .Add("Amount", &SettingsEffectTestBrighten::Amount)
                                       .Build()};
};

// Takes the test effect out of the catalog again: the other tests go through every class declared.
struct TestBrightenWithdrawn
{
    ~TestBrightenWithdrawn() { EffectCatalog::Withdraw(SettingsEffectTestBrighten::CLASS_ID); }
};

const std::string BRIGHTEN = "TEST_BRIGHTEN";

IEffectSettings::Ptr Brighten(int amount)
{
    SettingsEffectTestBrighten values;
    values.Amount = amount;
    SP<TestBrightenSettings> effect(new TestBrightenSettings(values));
    effect->SetImplName(BRIGHTEN);
    return effect;
}

// The runtime's side of the test effect (a runtime plug-in's own registration).
void RegisterRuntimeBrighten()
{
    static std::once_flag registered;
    std::call_once(registered, [] {
        StartRuntime();
        Core::CoreManager::Instance().GetEffectRegistry()->RegisterOneInputEffect(
            SettingsEffectTestBrighten::CLASS_ID, BRIGHTEN,
            Proc::IEffectRegistry::OneInputCreator([](const auto&, const auto&) {
                return SP<Proc::IOneInputEffectVideo>(new TestEffect<SettingsEffectTestBrighten>(
                    SettingsEffectTestBrighten(),
                    [](SP<Proc::IDataVideo>& frame, SettingsEffectTestBrighten& s) {
                        ShiftPixels(*frame, s.Amount);
                    }));
            }),
            0);
    });
}

}  // namespace

// An effect declared with its traits by one line beside its wrapper is known to the settings factory,
// runs band by band as a per-pixel effect, and goes through apply, undo, redo and the previews.
TEST(EffectCatalogTest, ADeclaredEffectIsUsedEverywhere)
{
    const TestBrightenDeclared declared;
    const TestBrightenWithdrawn withdrawn;
    RegisterRuntimeBrighten();
    ASSERT_TRUE(EffectSettingsFactory::IsKnown(SettingsEffectTestBrighten::CLASS_ID));
    EXPECT_TRUE(dynamic_cast<TestBrightenSettings*>(
                    EffectSettingsFactory::Create(SettingsEffectTestBrighten::CLASS_ID).get()) != nullptr);
    EXPECT_TRUE(EffectRunner::AllPerPixel({Brighten(3)}));
    EXPECT_FALSE(EffectRunner::AllPerPixel({Brighten(3), Slow()}));

    const SP<Proc::IDataVideo> picture = MakePicture(300, 200);
    DocumentFixture f(picture);
    const std::uint32_t original = f.CurrentChecksum();
    SP<Proc::IDataVideo> expected = CopyOf(*picture);
    ShiftPixels(*expected, 7);

    f.Drawer().ApplyEffectsSettings(Package(Brighten(7)), {});
    ASSERT_EQ(f.Drawer().GetStepCount(), 1u);
    EXPECT_EQ(f.CurrentChecksum(), Checksum(*expected));
    f.Undo().Undo();
    EXPECT_EQ(f.CurrentChecksum(), original);
    f.Undo().Redo();
    EXPECT_EQ(f.CurrentChecksum(), Checksum(*expected));

    // The preview at full size shows what the step gives.
    Conf::FrameInfo request;
    request.width = 300;
    request.height = 200;
    const PreviewPolicy policy(PreviewPolicy::CropNone, PreviewPolicy::FitInside, Proc::Color(0, 0, 0, 255),
                               true);
    f.Undo().Undo();
    const SP<Proc::IDataVideo> preview = f.Drawer().RenderPreview(Package(Brighten(7)), request, policy, -1);
    EXPECT_EQ(Checksum(*preview), Checksum(*expected));
}

// The colour replacement measures its mask on a scaled copy of the whole frame and samples one position of
// it: it runs on the whole frame, never band by band.
TEST(EffectCatalogTest, ColourReplacementIsNotBanded)
{
    const IEffectSettings::Ptr replace(new ReplaceChromaSettings());
    EXPECT_FALSE(EffectRunner::AllPerPixel({replace}));
}

// Its settings are written into a saved session and read back from it through the declared reflection.
TEST(EffectCatalogTest, ADeclaredEffectComesBackWithTheSession)
{
    const TestBrightenDeclared declared;
    const TestBrightenWithdrawn withdrawn;
    RegisterRuntimeBrighten();
    const SP<Proc::IDataVideo> picture = MakePicture(120, 80);
    SP<Proc::IDataVideo> expected = CopyOf(*picture);
    ShiftPixels(*expected, 7);

    const QTemporaryDir folder;
    const IDovizIded::Initializer init = PastedPicture(picture, folder, "brighten");
    {
        const SP<IDovizIded> document = IDovizIded::Create(init);
        document->GetDrawer()->ApplyEffectsSettings(Package(Brighten(7)), {});
        document->GetIOEngine().SaveSession();
    }

    const SP<IDovizIded> restored = IDovizIded::Create(init);
    const SP<IDovizIdedDrawer> drawer = restored->GetDrawer();
    ASSERT_EQ(drawer->GetStepCount(), 1u);
    const IEffectSettings::Ptr found = drawer->GetEffectSettings(SettingsEffectTestBrighten::CLASS_ID);
    const auto* effect = dynamic_cast<TestBrightenSettings*>(found.get());
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->GetSettings().Amount, 7);
    EXPECT_EQ(Checksum(*drawer->GetCurrentFrame()), Checksum(*expected));
    restored->GetUndoEngine()->Undo();
    EXPECT_EQ(Checksum(*drawer->GetCurrentFrame()), Checksum(*picture));
    restored->GetUndoEngine()->Redo();
    EXPECT_EQ(Checksum(*drawer->GetCurrentFrame()), Checksum(*expected));
}

// Effects that look at neighbouring pixels over distances in pixels have them scaled with the image (here
// to a quarter); the other fields stay. The effect given is never changed.
TEST(EffectCatalogTest, NeighbourhoodDistancesScaleWithTheImage)
{
    using Blur = Proc::SettingsEffectBlur;
    using Sharp = Proc::SettingsEffectInverseDiffusion;
    using Smart = Proc::SettingsEffectSmartBlur;
    Smart smart;
    smart.LumaRadius = 100;
    smart.ChromaRadius = 3;
    smart.LumaBlur = 40;
    smart.LumaThreshold = 20;
    Sharp sharp(60.0);
    sharp.Edge = 2.0;
    Sharp sharpDefault(60.0);
    sharpDefault.Edge = 0.0;
    Blur blur;
    blur.SigmaX = 16.0;
    blur.ChromaSteps = 1;
    blur.ChromaSigmaX = 4.0;
    blur.ChromaSigmaY = 2.0;
    Blur edgeKeeping;
    edgeKeeping.SigmaX = 8.0;
    Blur box(Blur::ALGORITHM_BOX);
    box.SigmaX = 8.0;
    Proc::SettingsEffectDetailsEnhance details;
    details.Strength = 70;
    const auto blurFields = [](const Proc::Settings& settings) {
        const auto& s = dynamic_cast<const Blur&>(settings);
        return std::vector<double>{s.SigmaX, s.SigmaY, s.ChromaSigmaX, s.ChromaSigmaY, double(s.Steps)};
    };

    // Each case's fields as numbers: before, and once scaled.
    const struct
    {
        const char* name;
        IEffectSettings::Ptr effect;
        std::function<std::vector<double>(const Proc::Settings&)> fields;
        std::vector<double> scaled;
    } cases[] = {
        {"smart blur: radii in tenths, a blurring radius stays at least one",
         IEffectSettings::Ptr(new SmartBlurSettings(smart)),
         [](const Proc::Settings& settings) {
             const auto& s = dynamic_cast<const Smart&>(settings);
             return std::vector<double>{double(s.LumaRadius), double(s.ChromaRadius), double(s.LumaBlur),
                                        double(s.LumaThreshold)};
         },
         {25, 1, 40, 20}},
        {"sharpening: the smoothing's deviation",
         IEffectSettings::Ptr(new InverseDiffusionSettings(sharp)),
         [](const Proc::Settings& settings) {
             const auto& s = dynamic_cast<const Sharp&>(settings);
             return std::vector<double>{s.Amplitude, s.Edge};
         },
         {60.0, 0.5}},
        {"sharpening: the default deviation of one pixel",
         IEffectSettings::Ptr(new InverseDiffusionSettings(sharpDefault)),
         [](const Proc::Settings& settings) {
             const auto& s = dynamic_cast<const Sharp&>(settings);
             return std::vector<double>{s.Amplitude, s.Edge};
         },
         {60.0, 0.25}},
        {"blur: sigmas, a Y sigma that follows X stays",
         IEffectSettings::Ptr(new BlurSettings(blur)),
         blurFields,
         {4.0, 0.0, 1.0, 0.5, 1.0}},
        {"blur: a Gaussian that keeps edges does not shrink to a softening",
         IEffectSettings::Ptr(new BlurSettings(edgeKeeping)),
         blurFields,
         {std::nextafter(Blur::SOFTENING_SIGMA, 4.0), 0.0, 0.0, 0.0, 1.0}},
        {"blur: box radii scale",
         IEffectSettings::Ptr(new BlurSettings(box)),
         blurFields,
         {2.0, 0.0, 0.0, 0.0, 1.0}},
        {"details: tiles counted per image",
         IEffectSettings::Ptr(new DetailsEnhanceSettings(details)),
         [](const Proc::Settings& settings) {
             return std::vector<double>{
                 double(dynamic_cast<const Proc::SettingsEffectDetailsEnhance&>(settings).Strength)};
         },
         {70}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        const std::vector<double> before = test.fields(test.effect->GetEffectSettingsRef());
        EXPECT_TRUE(EffectCatalog::TraitsOf(test.effect->GetClassId())
                        .IsScalable(test.effect->GetEffectSettingsRef()));
        const IEffectSettings::Ptr scaled = EffectCatalog::ScaledCopy(*test.effect, 0.25);
        ASSERT_TRUE(scaled);
        EXPECT_NE(scaled.get(), test.effect.get());
        EXPECT_EQ(test.fields(scaled->GetEffectSettingsRef()), test.scaled);
        EXPECT_EQ(test.fields(test.effect->GetEffectSettingsRef()), before);
    }
}

}  // namespace Testing
}  // namespace DovizIded
}  // namespace Zelbor
