/*
 * Checks the life of a preset on a real document: applying, replacing, saving, taking off,
 * dragging its intensity and copying it. The tests compare the number of undo steps and a value
 * for the current image before and after each action, together with the statistics events sent.
 * Presets are read from a record and then attached to a document, as applying without one throws.
 * One test also blocks a background work on purpose, to choose presets while it runs.
 */
#include "PresetDocumentSupport.h"

#include <TirvanePresetsUtil/Settings/BlendingSetting.h>

#include <gtest/gtest.h>

#include <TirvaneUtil/Utils/DocumentWork.h>

#include <QCoreApplication>
#include <QUuid>

#include <algorithm>
#include <chrono>
#include <future>
#include <string>
#include <thread>
#include <vector>

namespace Zelbor {
namespace Tirvane {
namespace TirvanePresets {
namespace {

using namespace Testing;

// Type 1 without an object of its own keeps the factory's ranges, so the intensity runs from 1 to
// 100.
const std::string BLEND_INTENSITY = R"({"type": 1})";

bool Has(const std::vector<std::string>& events, const std::string& name)
{
    return std::find(events.begin(), events.end(), name) != events.end();
}

// Turns the outcome into text, so that an error and its absence can be compared in the same way.
// Only the first line of the message is kept; a message without a line break is returned whole.
// Exceptions other than logic errors pass through and fail the test.
std::string LogicError(const std::function<void()>& call)
{
    try {
        call();
    } catch (const std::logic_error& e) {
        const std::string text = e.what();
        return text.substr(0, text.find('\n'));
    }
    return "nothing thrown";
}

class EffectPresetControllerBaseTest : public ::testing::Test
{
protected:
    // The document is a parameter because the drag test needs several of them, not just the
    // fixture's own.
    SP<TestPresetController> OnDocument(const std::string& intensity, PresetDocument& document)
    {
        SP<TestPresetController> preset = ReadController(PresetRecord("A"), intensity);
        preset->SetWorkspaceController(document.controller);
        return preset;
    }

    PresetDocument document;
};

// Applying again, with other slider values, replaces the application; after SaveChanges the preset goes
// on top as a step of its own.
TEST_F(EffectPresetControllerBaseTest, ApplyingAgainReplacesUntilSaved)
{
    SP<TestPresetController> preset = OnDocument(BLEND_INTENSITY, document);
    // Step counts are compared with this start value, so the tests do not depend on how many steps
    // a new document has.
    const unsigned steps = document.Steps();
    const std::uint32_t original = document.Current();

    preset->SetApplied(true, true);
    EXPECT_TRUE(preset->IsApplied());
    EXPECT_EQ(document.Steps(), steps + 1);
    EXPECT_EQ(document.CurrentPackage().GetName(), preset->GetPackageName());
    EXPECT_EQ(document.CurrentPackage().GetPresetId(), "A");
    const std::uint32_t first = document.Current();
    EXPECT_NE(first, original);

    SliderSetting::List sliders = preset->GetSettings();
    ASSERT_EQ(sliders.size(), 1u);
    sliders[0].SetValue(7);
    EXPECT_TRUE(preset->SetSettingsValues(sliders));
    // Applying a preset that is already applied is not ignored: it takes up the changed slider.
    preset->SetApplied(true, true);
    EXPECT_EQ(document.Steps(), steps + 1) << "the same preset replaces its application";
    EXPECT_NE(document.Current(), first);

    preset->SaveChanges();
    // Counted again, so that whatever saving does to the steps stays out of the next comparison.
    const unsigned saved = document.Steps();
    preset->SetApplied(true, true);
    EXPECT_EQ(document.Steps(), saved + 1) << "after saving, the preset goes on top";
    // Each of the three calls that apply the preset sends a click, including the one that only
    // replaces it.
    EXPECT_EQ(std::count(document.statistics.events.begin(), document.statistics.events.end(), "click"), 3);
    EXPECT_TRUE(Has(document.statistics.events, "apply"));
    EXPECT_EQ(document.statistics.last.at(DovizIded::IStatisticsEventHandler::KEY_EFFECT_NAME), "A");
    EXPECT_EQ(document.statistics.last.at(DovizIded::IStatisticsEventHandler::KEY_EFFECT_GROUP),
              "Main presets");
}

// The preset, its intensity dragged and SaveChanges are one change for the user: one undo takes the photo
// back to before the preset, one redo brings the saved result.
TEST_F(EffectPresetControllerBaseTest, OneUndoTakesBackTheSavedPresetWithItsIntensity)
{
    SP<TestPresetController> preset = OnDocument(BLEND_INTENSITY, document);
    const SP<DovizIded::IDovizIdedUndoBase> undo = document.controller->GetUndoEngine();
    const std::uint32_t original = document.Current();
    // Starts from the far end of the range, so that the drag to 50 changes the image.
    preset->SetIntensity(100, false);
    preset->SetApplied(true, true);
    preset->SetIntensity(50, true);
    // Closes the run opened by the drag before the result is saved.
    preset->IntensityChangeEnd();
    preset->SaveChanges();
    const std::uint32_t saved = document.Current();
    ASSERT_NE(saved, original);
    const int applied = document.Drawer().GetCurrentPosition();

    undo->Undo();
    EXPECT_EQ(document.Current(), original);
    // Nothing is left to undo, so neither the application nor the drag stayed behind as a step of
    // its own.
    EXPECT_FALSE(undo->CanUndo());
    undo->Redo();
    // The position is checked as well as the image, so the redo must land on the same step.
    EXPECT_EQ(document.Drawer().GetCurrentPosition(), applied);
    EXPECT_EQ(document.Current(), saved);
}

// Taking a preset off resets its package (the image as it was); right after SaveChanges no reset event is
// sent.
TEST_F(EffectPresetControllerBaseTest, TakingOffResetsThePackage)
{
    SP<TestPresetController> preset = OnDocument(BLEND_INTENSITY, document);
    const std::uint32_t original = document.Current();

    preset->SetApplied(true, true);
    preset->SaveChanges();
    preset->SetApplied(false, true);
    // Checked before the second round, whose reset event would hide one sent here.
    EXPECT_FALSE(Has(document.statistics.events, "reset"));

    preset->SetApplied(true, true);
    // Counted while the preset is applied, so that only the reset is measured.
    const unsigned steps = document.Steps();
    preset->SetApplied(false, true);
    EXPECT_TRUE(Has(document.statistics.events, "reset"));
    EXPECT_FALSE(preset->IsApplied());
    EXPECT_EQ(document.Steps(), steps + 1) << "the reset is a step of its own";
    EXPECT_TRUE(document.Drawer().GetSettingsCore(-1).GetEffectsSettings().IsReset());
    EXPECT_EQ(document.Current(), original);

    // Not applied: nothing happens.
    preset->SetApplied(false, true);
    EXPECT_EQ(document.Steps(), steps + 1);
}

// While the drawer is locked nothing is applied and the flag stays as it was.
TEST_F(EffectPresetControllerBaseTest, NothingIsAppliedWhileTheDrawerIsLocked)
{
    SP<TestPresetController> preset = OnDocument(BLEND_INTENSITY, document);
    const unsigned steps = document.Steps();
    // The lock is reported to the preset directly; no work is running.
    preset->OnCoreDrawerLock(true);
    preset->SetApplied(true, true);
    EXPECT_FALSE(preset->IsApplied());
    EXPECT_EQ(document.Steps(), steps);
    // The refused call does not count as a click either.
    EXPECT_FALSE(Has(document.statistics.events, "click"));
    preset->OnCoreDrawerLock(false);
    preset->SetApplied(true, true);
    EXPECT_TRUE(preset->IsApplied());
    EXPECT_EQ(document.Steps(), steps + 1);
}

// A preset chosen while the work of another renders is not lost: that render is asked to stop, and the
// preset is applied once the work has ended, on the document as it is then. The same on the first apply
// of a preset and on a second one chosen while the first still waits (the latest wins).
TEST_F(EffectPresetControllerBaseTest, APresetChosenDuringTheWorkStopsItAndAppliesAfterIt)
{
    SP<TestPresetController> first = OnDocument(BLEND_INTENSITY, document);
    // The copy brings along the document of the first preset, so it needs no
    // SetWorkspaceController; reading the record then turns it into preset B.
    SP<TestPresetController> second(new TestPresetController(*first));
    second->Deserialize(Node(PresetRecord("B")));
    const unsigned steps = document.Steps();
    DocumentWork work;
    first->SetWork(&work);
    second->SetWork(&work);

    std::promise<void> release;
    // Shared, because the task captures it by copy and a plain future can only be moved.
    std::shared_future<void> released = release.get_future().share();
    std::vector<bool> stops;
    // The task waits until the test releases it, which keeps the work busy for as long as the test
    // needs. The second function records each stop request and its withdrawal.
    work.Run([released] { released.wait(); }, [&stops](bool stop) { stops.push_back(stop); });
    ASSERT_TRUE(work.IsBusy());
    // Both presets are told of the lock, since either could be chosen during the work.
    first->OnCoreDrawerLock(true);
    second->OnCoreDrawerLock(true);

    first->SetApplied(true, true);
    // The flag is set at once, although the document stays unchanged until the work ends.
    EXPECT_TRUE(first->IsApplied());
    EXPECT_EQ(stops, std::vector<bool>{true});
    // Taking the first preset off while it waits leaves only the second to be applied.
    first->SetApplied(false, true);
    second->SetApplied(true, true);
    EXPECT_TRUE(second->IsApplied());
    EXPECT_EQ(document.Steps(), steps) << "nothing is applied while the work runs";

    release.set_value();
    // The end of the work is handled through the event loop, so events must be processed here. The
    // loop is bounded, so a work that never ends fails the test instead of hanging it.
    for (int i = 0; i < 6000 && work.IsBusy(); ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_FALSE(work.IsBusy());
    // One stop request in all: choosing the second preset did not send another, and the request is
    // withdrawn at the end.
    EXPECT_EQ(stops, (std::vector<bool>{true, false}));
    // One step and preset B show that the first preset never reached the document.
    EXPECT_EQ(document.Steps(), steps + 1);
    EXPECT_EQ(document.CurrentPackage().GetPresetId(), "B");
}

TEST_F(EffectPresetControllerBaseTest, WithoutADocument)
{
    SP<TestPresetController> preset = ReadController(PresetRecord("A"), SLIDER_INTENSITY);
    const std::string missing = "The WorkspaceController is not defined.";
    EXPECT_EQ(LogicError([&] { preset->SetApplied(true, true); }), missing);
    EXPECT_EQ(LogicError([&] { preset->SaveChanges(); }), missing);
    // One more than the current value, so that the call is a real change.
    EXPECT_EQ(LogicError([&] { preset->SetIntensity(preset->GetIntensity() + 1, true); }), missing);
    EXPECT_EQ(LogicError([&] { preset->IntensityChangeEnd(); }), "nothing thrown") << "no run is open";
    EXPECT_EQ(LogicError([&] { preset->SetFavourite(true); }), "nothing thrown");
    EXPECT_TRUE(preset->GetImage().isNull());
    // Without applying, the intensity can be set even when there is no document.
    EXPECT_NO_THROW(preset->SetIntensity(3, false));
}

// The counterpart of the null image above: with a document attached, the preset has a picture.
TEST_F(EffectPresetControllerBaseTest, PreviewPicture)
{
    SP<TestPresetController> preset = OnDocument(BLEND_INTENSITY, document);
    const QImage picture = preset->GetImage();
    EXPECT_EQ(picture.size(), QSize(16, 12));
}

// A slider intensity is written into the preset's own effects: resetting the sliders brings back the
// intensity last applied.
TEST_F(EffectPresetControllerBaseTest, SliderIntensityIsKeptInThePresetsEffects)
{
    SP<TestPresetController> preset = OnDocument(SLIDER_INTENSITY, document);
    EXPECT_EQ(preset->GetIntensity(), 25) << "strength 10 of 0…40";
    // Applying at 60 writes a strength of 60 * 40 / 100 = 24 into the preset's effects.
    preset->SetIntensity(60, false);
    preset->SetApplied(true, true);
    // This value is not applied, so the effects keep the one for 60.
    preset->SetIntensity(10, false);
    SliderSetting::List sliders = preset->GetSettings();
    sliders[0].SetValue(9);
    preset->SetSettingsValues(sliders);
    // True because the slider moved away from its default; the intensity is read from the effects
    // again and returns to 60.
    EXPECT_TRUE(preset->ResetSettingsValues());
    EXPECT_EQ(preset->GetIntensity(), 60);
    EXPECT_EQ(preset->GetSettings()[0].Value(), 2);
    // Everything is at its default already, so a second reset reports no change.
    EXPECT_FALSE(preset->ResetSettingsValues());
}

// Dragging the intensity from 100 to 50: each temporary frame shows the preset applied once at the
// value, the end adds one step, undo gives the preset at 100.
TEST_F(EffectPresetControllerBaseTest, IntensityDragIsOneRunAndOneStep)
{
    // Both kinds of intensity must behave alike, although one changes effect parameters and the
    // other the blend value.
    for (const std::string& intensity : {SLIDER_INTENSITY, BLEND_INTENSITY}) {
        SCOPED_TRACE(intensity);
        std::vector<std::uint32_t> expected;
        // Each reference image comes from a fresh document with the preset applied once, so no
        // earlier step can influence it.
        for (const int value : {100, 75, 50}) {
            PresetDocument other;
            SP<TestPresetController> once = OnDocument(intensity, other);
            once->SetIntensity(value, false);
            once->SetApplied(true, true);
            expected.push_back(other.Current());
        }
        // If the images at 100 and 50 were equal, the comparisons below would prove nothing.
        ASSERT_NE(expected[0], expected[2]);

        PresetDocument dragged;
        TemporaryFrames frames;
        dragged.controller->RegisterDrawerEventHandler(&frames);
        SP<TestPresetController> preset = OnDocument(intensity, dragged);
        preset->SetIntensity(100, false);
        preset->SetApplied(true, true);
        ASSERT_EQ(dragged.Current(), expected[0]);
        const unsigned steps = dragged.Steps();

        preset->SetIntensity(75, true);
        EXPECT_EQ(frames.WaitFor(1).at(0), expected[1]);
        // Repeating the value gives no new frame, so the second frame is the one for 50.
        preset->SetIntensity(75, true);
        preset->SetIntensity(50, true);
        EXPECT_EQ(frames.WaitFor(2).at(1), expected[2]);
        EXPECT_EQ(dragged.Steps(), steps) << "the drag is one open run";
        preset->IntensityChangeEnd();
        EXPECT_EQ(dragged.Steps(), steps + 1);
        EXPECT_EQ(dragged.Current(), expected[2]);
        EXPECT_EQ(dragged.CurrentPackage().GetPresetId(), "A");
        // Without SaveChanges the application and the drag remain two steps, so one undo takes
        // back only the drag.
        dragged.controller->GetUndoEngine()->Undo();
        EXPECT_EQ(dragged.Current(), expected[0]);
        // The frames object is destroyed before the document, so it must not stay registered.
        dragged.controller->UnregisterDrawerEventHandler(&frames);
    }
}

// A copy gets a new braced id and the source's current sliders as its defaults.
TEST_F(EffectPresetControllerBaseTest, CopiesStartFromTheSourcesCurrentSliders)
{
    SP<TestPresetController> preset = OnDocument(SLIDER_INTENSITY, document);
    SliderSetting::List sliders = preset->GetSettings();
    sliders[0].SetValue(8);
    preset->SetSettingsValues(sliders);
    // The source is applied so that the test can show the copy does not take over that state.
    preset->SetApplied(true, true);

    const SP<IEffectPresetController> copy = TestFactory().Clone(preset);
    EXPECT_NE(copy->GetID(), preset->GetID());
    // Text that is not a valid id would be parsed as a null one.
    EXPECT_FALSE(QUuid(QString::fromStdString(copy->GetID())).isNull());
    EXPECT_EQ(copy->GetID().front(), '{');
    // The 8 is a default for the copy only; the source's own default differs, as its reset below
    // still reports a change.
    EXPECT_EQ(copy->GetSettingsDefault()[0].Value(), 8);
    EXPECT_EQ(copy->GetSettings()[0].Value(), 8);
    EXPECT_FALSE(copy->IsApplied());
    EXPECT_TRUE(preset->IsApplied());
    EXPECT_EQ(copy->GetIntensity(), preset->GetIntensity());

    // The copy is changed and its effect info requested, so that effects shared with the source
    // would show there as an intensity other than 25.
    copy->SetIntensity(90, false);
    copy->GetEffectInfo(false);
    EXPECT_EQ(preset->ResetSettingsValues(), true);
    EXPECT_EQ(preset->GetIntensity(), 25) << "the copy's effects are its own";
}

TEST_F(EffectPresetControllerBaseTest, SliderValues)
{
    SP<TestPresetController> preset = OnDocument(BLEND_INTENSITY, document);
    const SliderSetting::List same = preset->GetSettings();
    // Setting the values already held reports no change.
    EXPECT_FALSE(preset->SetSettingsValues(same));
    SliderSetting::List changed = same;
    changed[0].SetValue(same[0].Value() + 1);
    EXPECT_TRUE(preset->SetSettingsValues(changed));
    EXPECT_EQ(preset->GetSettings()[0].Value(), same[0].Value() + 1);
    EXPECT_FALSE(preset->SetSettingsValues({})) << "fewer sliders than the preset's: only the common ones";
    changed.push_back(changed[0]);
    // The extra slider is ignored, and the first one already has this value, so nothing changes.
    EXPECT_FALSE(preset->SetSettingsValues(changed));

    // A slider whose effect the preset lacks is left out.
    SP<TestPresetController> vibranceOnly(new TestPresetController());
    vibranceOnly->Deserialize(Node(R"({"name": "V", "keyEffectsCollection": [
        {"keyEffectItem": {"name": "EFFECT_VIBRANCE", "data": {"Strength": 10}}}]})"));
    // The tuning slider drives the sepia effect, while this preset holds only vibrance.
    vibranceOnly->InitDefaultSettings({SepiaTuning()});
    EXPECT_TRUE(vibranceOnly->GetSettingsDefault().empty());
    EXPECT_TRUE(vibranceOnly->GetSettings().empty());
}

}  // namespace
}  // namespace TirvanePresets
}  // namespace Tirvane
}  // namespace Zelbor
