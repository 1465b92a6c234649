#include "EffectsTestSupport.h"

#include <TirvaneEffects/EffectApplier.h>
#include <TirvaneEffects/EffectEventTracker.h>

#include <TirvanePresetsUtil/Settings/IntensitySettingsFactory.h>

#include <EditCore/Effects/EffectSettingsFactory.h>
#include <EditCore/Statistics/IStatisticsEventHandler.h>

#include <PictureParams/SettingsEffectSepia.h>
#include <PictureParams/SettingsEffectVibrance.h>

#include <gtest/gtest.h>

#include <stdexcept>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneEffects {
namespace {

using namespace Testing;

const std::string& FiltersPackage()
{
    return DovizIded::DrawerConstants::VAL_EFFECT_SETTINGS_PACKAGE_NAME_EFFECTS;
}

std::unique_ptr<TirvanePresets::IIntensitySetting> Intensity(const std::string& json)
{
    return TirvanePresets::IntensitySettingsFactory().Create(json.empty() ? nullptr : Node(json));
}

const std::string BLEND = R"({"type": 1, "blendSetting": {"value": 80}})";
// One slider over the vibrance and the sepia, written vibrance first.
const std::string SLIDER = R"({"type": 2, "sliderSetting": {"name": "EFFECT_VIBRANCE", "data": {"begin": 0,
    "end": 100, "variables": [{"setting": "Strength", "begin": 0, "end": 40},
                              {"effectID": "EFFECT_SEPIA", "setting": "Threshold", "begin": 0, "end": 1}]}}})";

// A vibrance, a grayscale and a sepia: the slider controls the first and the last.
DovizIded::IEffectSettings::List Effects()
{
    return {DovizIded::IEffectSettings::CreateEffectSettings(Proc::SettingsEffectVibrance::CLASS_ID),
            DovizIded::IEffectSettings::CreateEffectSettings("EFFECT_GRAYSCALE"),
            DovizIded::IEffectSettings::CreateEffectSettings(Proc::SettingsEffectSepia::CLASS_ID)};
}

class EffectApplierTest : public ::testing::Test
{
protected:
    EffectApplierTest() { applier.SetWorkspaceController(document); }

    bool Apply(const std::string& id, const std::string& intensity = BLEND)
    {
        return applier.ApplyEffect(DovizIded::IEffectSettings::ToConstList(Effects()), *Intensity(intensity),
                                   id);
    }

    std::shared_ptr<FiltersDocument> document = std::make_shared<FiltersDocument>();
    EffectApplier applier;
};

// While the drawer is locked a filter is not applied and the applier says so; confirming and resetting
// still act.
TEST_F(EffectApplierTest, LockedDrawerRefusesOnlyApplying)
{
    ASSERT_TRUE(Apply("first"));
    const unsigned steps = document->Steps();
    applier.OnCoreDrawerLock(true);

    EXPECT_FALSE(Apply("second"));
    EXPECT_EQ(document->Steps(), steps);
    EXPECT_EQ(applier.GetId(), "first");

    applier.Reset();
    EXPECT_EQ(applier.GetId(), "");
    EXPECT_EQ(document->Steps(), steps + 1) << "the reset is a step";
    applier.Confirm();
    EXPECT_EQ(document->drawer->applied.size(), 2u) << "the filter, then the confirming empty step";
}

// Two filters in a row while the filters package is current share its index; after Confirm the next
// filter gets the drawer's next index.
TEST_F(EffectApplierTest, FiltersInARowShareThePackageUntilConfirmed)
{
    ASSERT_TRUE(Apply("first"));
    const int index = document->CurrentPackage().GetIndex();
    const unsigned steps = document->Steps();
    ASSERT_TRUE(Apply("second"));
    EXPECT_EQ(document->drawer->applied.back().GetPackage().GetIndex(), index);
    EXPECT_EQ(document->drawer->applied.back().GetPackage().GetName(), FiltersPackage());
    EXPECT_EQ(document->drawer->applied.back().GetPackage().GetPresetId(), "second");
    EXPECT_EQ(document->Steps(), steps) << "the second filter replaced the first";
    EXPECT_EQ(applier.GetId(), "second");

    applier.Confirm();
    EXPECT_EQ(applier.GetId(), "");
    const int next = document->real->GetTirvaneDrawer()->GetNextEffectsPackageIndex();
    ASSERT_TRUE(Apply("third"));
    EXPECT_EQ(document->drawer->applied.back().GetPackage().GetIndex(), next);
    EXPECT_NE(next, index);
}

// A filter tried, its intensity dragged and the Confirm that applies them are one change for the user:
// one undo takes the photo back to before the filter, one redo brings the applied filter.
TEST_F(EffectApplierTest, OneUndoTakesBackTheConfirmedFilterWithItsIntensity)
{
    const SP<DovizIded::IDovizIdedDrawer> drawer = document->real->GetTirvaneDrawer();
    const SP<DovizIded::IDovizIdedUndoBase> undo = document->GetUndoEngine();
    const int before = drawer->GetCurrentPosition();
    ASSERT_TRUE(Apply("tried", SLIDER));
    const std::unique_ptr<TirvanePresets::IIntensitySetting> intensity = Intensity(SLIDER);
    intensity->SetValue(50);
    const DovizIded::IEffectSettings::List effects = Effects();
    applier.SetIntensity(effects, *intensity, "tried");
    applier.IntensityChangeEnd();
    applier.Confirm();
    const int applied = drawer->GetCurrentPosition();
    ASSERT_GE(applied, before + 2) << "the filter, its intensity and the confirming step";

    undo->Undo();
    EXPECT_EQ(drawer->GetCurrentPosition(), before);
    EXPECT_FALSE(undo->CanUndo());
    undo->Redo();
    EXPECT_EQ(drawer->GetCurrentPosition(), applied);
    EXPECT_FALSE(undo->CanRedo());
}

// A reset index other than -1 wins over the current package's index.
TEST_F(EffectApplierTest, ResetIndexWins)
{
    ASSERT_TRUE(Apply("first"));
    applier.SetResetIndex(7);
    ASSERT_TRUE(Apply("second"));
    EXPECT_EQ(document->drawer->applied.back().GetPackage().GetIndex(), 7);
    applier.SetResetIndex(static_cast<unsigned>(-1));
    ASSERT_TRUE(Apply("third"));
    EXPECT_NE(document->drawer->applied.back().GetPackage().GetIndex(), 7);
}

// What an intensity drag sends, by kind: a blend the package's blend value and no effects, a slider only
// its own effects in the order of their ids, none nothing at all.
TEST_F(EffectApplierTest, IntensityDragSendsWhatTheKindControls)
{
    struct Case
    {
        const char* name;
        std::string intensity;
        std::vector<std::string> effects;
        bool sent;
    };
    const std::vector<Case> cases = {
        {"blend", BLEND, {}, true},
        {"slider", SLIDER, {"EFFECT_SEPIA", "EFFECT_VIBRANCE"}, true},
        {"none", std::string(), {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FiltersDrawer& drawer = *document->drawer;
        drawer.calls.clear();
        drawer.painted.clear();
        const std::unique_ptr<TirvanePresets::IIntensitySetting> intensity = Intensity(c.intensity);
        intensity->SetValue(60);
        const DovizIded::IEffectSettings::List effects = Effects();
        applier.SetIntensity(effects, *intensity, "dragged");
        applier.SetIntensity(effects, *intensity, "dragged");
        applier.IntensityChangeEnd();
        if (!c.sent) {
            EXPECT_TRUE(drawer.calls.empty());
            continue;
        }
        EXPECT_EQ(drawer.calls, (std::vector<std::string>{"PaintStart(MAX,MAX)", "PaintEffect(false)",
                                                          "PaintEffect(false)", "PaintStop(MAX,MAX,false)"}));
        ASSERT_EQ(drawer.painted.size(), 2u);
        std::vector<std::string> sent;
        for (const auto& effect : drawer.painted.front().GetEffects()) {
            ASSERT_TRUE(effect);
            sent.push_back(effect->GetEffectSettingsRef().GetClassId());
        }
        EXPECT_EQ(sent, c.effects);
        if (c.effects.empty()) {
            EXPECT_GT(drawer.painted.front().GetPackage().GetBlendValue(), 0);
        }
    }
    // Ending without an open run sends nothing.
    document->drawer->calls.clear();
    applier.IntensityChangeEnd();
    EXPECT_TRUE(document->drawer->calls.empty());
}

// Without a document the changing operations throw and the record stays.
TEST_F(EffectApplierTest, NoDocumentThrows)
{
    EffectApplier lone;
    EXPECT_THROW(lone.ApplyEffect({}, *Intensity(BLEND), "x"), std::logic_error);
    EXPECT_THROW(lone.Confirm(), std::logic_error);
    EXPECT_THROW(lone.Reset(), std::logic_error);
    EXPECT_EQ(lone.GetId(), "");
    lone.OnCoreDrawerLock(true);
    EXPECT_FALSE(lone.ApplyEffect({}, *Intensity(BLEND), "x")) << "locked: refused before the document";
}

// Reset without a filters package only clears the id.
TEST_F(EffectApplierTest, ResetWithoutPackageOnlyClearsTheId)
{
    applier.SetId("stale");
    const unsigned steps = document->Steps();
    applier.Reset();
    EXPECT_EQ(applier.GetId(), "");
    EXPECT_EQ(document->Steps(), steps);
}

// Tracking needs a document and an event name.
TEST(EffectEventTrackerTest, TracksOnlyWithDocumentAndName)
{
    auto document = std::make_shared<FiltersDocument>();
    EffectEventTracker tracker;
    const std::map<std::string, std::string> parameters = {{"key", "value"}};
    tracker.TrackEvent("lost", parameters);
    tracker.SetWorkspaceController(document);
    tracker.TrackEvent("", parameters);
    tracker.TrackEvent("kept", parameters);
    ASSERT_EQ(document->statistics.events.size(), 1u);
    EXPECT_EQ(document->statistics.events.front().first, "kept");
    EXPECT_EQ(document->statistics.events.front().second, parameters);
}

}  // namespace
}  // namespace TirvaneEffects
}  // namespace Tirvane
}  // namespace Zelbor
