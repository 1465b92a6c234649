// The HDR-lighting strip over a document that records the painter runs it opens: the enhancement, the
// intensity and its mapping onto the blender's level, apply, cancel, the pages it follows, and that every
// run ends in one stop or cancel, failures included.
#include "AutoEnhanceTestSupport.h"

#include <TirvaneAdjust/UI/AutoEnhanceWidget.h>

#include <TirvaneUtil/UI/Controls/ClickableLabel.h>
#include <TirvaneUtil/UI/Sliders/ClickSlider.h>
#include <TirvaneUtil/Utils/DocumentWork.h>

#include <EditCore/Drawer/DrawerConstants.h>
#include <EditCore/Effects/ColorBalanceSettings.h>
#include <EditCore/Effects/DeepEnhancerSettings.h>
#include <EditCore/Effects/EffectsPackageWithBrushSettings.h>
#include <EditCore/Statistics/IStatisticsEventHandler.h>

#include <PathHelper/ResourcePaths.h>
#include <PictureParams/SettingsEffectDeepEnhancer.h>
#include <PictureParams/SettingsEffectEmpty.h>

#include <Testing/WaitForCondition.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QToolButton>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneAdjust {
namespace {

using namespace Testing;
using DovizIded::DrawerConstants;
using DovizIded::IStatisticsEventHandler;

// Members are built in the order declared and destroyed in reverse, so the edition is in force
// before the widget exists and is given back only after the widget has gone. No work is set here,
// so a click has finished its paint when OnClicked returns and the recorded calls can be read at
// once.
struct Strip
{
    Strip()
    {
        document->drawer = drawer;
        strip.SetWorkspaceController(document);
        strip.show();
    }
    ClickSlider& Slider() { return *strip.findChild<ClickSlider*>("intensitySlider"); }
    QWidget* Page() { return strip.findChild<QStackedWidget*>("stackedWidget")->currentWidget(); }
    // Shows the intensity page of a painted enhancement at the level.
    void Enhanced(int level)
    {
        // Nothing is painted here: the frame becomes the drawer's current one and the strip is
        // told of it. It carries EnhancedFrame's default marker 4, distinct from the 9 that
        // EnhanceDrawer gives a step made at a stop, so the two origins can be told apart.
        drawer->current = EnhancedFrame(level);
        strip.SetSetings(drawer->current);
    }
    // The level of the last paint.
    int Level() const { return drawer->effects.back().Level; }
    // Counts events under the name joined with the applied suffix, the form in which a successful
    // click is recorded.
    size_t HdrEvents() const
    {
        return document->statistics.Count(IStatisticsEventHandler::NAME_HDR_LIGHTING +
                                          IStatisticsEventHandler::SUFFIX_APPLIED);
    }

    EditionScope edition;
    // The test shares the drawer with the document, so it can read calls, painted sets and
    // effects, and set failures, while the strip uses it.
    SP<EnhanceDrawer> drawer{new EnhanceDrawer()};
    std::shared_ptr<PanelDocument> document = std::make_shared<PanelDocument>();
    AutoEnhanceWidget strip;
};

TEST(AutoEnhanceWidgetTest, TheIntensityIsTheBlendersLevelBothWays)
{
    struct Case
    {
        int intensity;
        int level;
    };
    // The level falls as the intensity rises. Between the ends it stays within half a level of 255
    // * (100 - intensity) / 100: 25 gives 191.25 and expects 191, 70 gives 76.5 and expects 76.
    // The ends leave that line: 1 expects 255 rather than 252, and 100 expects 1, not 0.
    const std::vector<Case> forward = {{1, 255},  {2, 250}, {10, 230}, {25, 191},
                                       {50, 127}, {70, 76}, {90, 25},  {100, 1}};
    for (const Case& c : forward) {
        SCOPED_TRACE(c.intensity);
        Strip t;
        // The slider must start somewhere else, since setting the value it already has signals no
        // change and paints nothing. Level 255 shows intensity 1, so the row for 1 starts from 250
        // instead.
        t.Enhanced(c.intensity == 1 ? 250 : 255);
        t.Slider().setValue(c.intensity);
        // Level() takes the last element of effects, which is undefined on an empty vector, so a
        // missing paint has to end the test here.
        ASSERT_FALSE(t.drawer->effects.empty());
        EXPECT_EQ(t.Level(), c.level);
    }
    // The way back must undo the rounding: 76 is 29.8% of 255, which leaves 70.2 and shows 70, and
    // 127 leaves 50.2 and shows 50. Otherwise the slider would shift each time the document is
    // followed.
    const std::vector<Case> back = {{70, 76}, {1, 255}, {100, 1}, {50, 127}};
    for (const Case& c : back) {
        SCOPED_TRACE(c.level);
        Strip t;
        t.Enhanced(c.level);
        EXPECT_EQ(t.Slider().value(), c.intensity);
        // Following the document paints nothing.
        EXPECT_TRUE(t.drawer->calls.empty());
    }
}

TEST(AutoEnhanceWidgetTest, AClickPaintsTheEnhancementAtSeventyAsOneRunAndReportsIt)
{
    Strip t;
    int hooks = 0;
    t.strip.SetBeforeMagicEnhanceClicked([&] { ++hooks; });
    t.strip.OnClicked();
    EXPECT_EQ(hooks, 1);
    EXPECT_EQ(t.drawer->calls, (std::vector<std::string>{"PaintStart(MAX,MAX)", "PaintEffect(false)",
                                                         "PaintStop(MAX,MAX,false)"}));
    ASSERT_EQ(t.drawer->painted.size(), 1u);
    const DovizIded::EffectsSettings& set = *t.drawer->painted[0];
    EXPECT_EQ(set.GetPackage().GetName(), DrawerConstants::VAL_EFFECT_SETTINGS_PACKAGE_NAME_DEEP_ENHANCE);
    // The click's set is disabled, unlike the sets of a drag, which are expected to be enabled.
    EXPECT_FALSE(set.IsEnabled());
    const DovizIded::SettingsEffectMaskBlender& blender = t.drawer->effects[0];
    EXPECT_EQ(blender.Level, 76);
    // With no earlier click there is no step to repaint, so the marker is -1. The stop then stamps
    // 9 on the new step, and that is the marker the later drag must carry.
    EXPECT_EQ(blender.StepMarker, -1);
    EXPECT_TRUE(blender.UseSelection);
    EXPECT_TRUE(blender.WholeImageWithoutSelection);
    const DovizIded::IEffectSettings::ConstPtr enhancer =
        DovizIded::IEffectSettings::Find(blender.Effects, Proc::SettingsEffectDeepEnhancer::CLASS_ID);
    // The pointer is dereferenced next, so an absent enhancer must stop the test. A settings
    // object of another type would make the reference cast below throw std::bad_cast.
    ASSERT_TRUE(enhancer);
    const auto& settings =
        dynamic_cast<const Proc::SettingsEffectDeepEnhancer&>(enhancer->GetEffectSettingsRef());
    EXPECT_EQ(settings.modelPath, RudidUtil::GetDownloadableResourcesPath(RudidUtil::Libraries));
    EXPECT_EQ(settings.channels, 3);
    EXPECT_EQ(settings.maxWidth, 3072);
    EXPECT_EQ(settings.maxHeight, 3072);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    ASSERT_EQ(t.HdrEvents(), 1u);
    EXPECT_EQ(t.document->statistics.events.back().second,
              (DovizIded::ParamListString{
                  {IStatisticsEventHandler::KEY_ENHANCE_TYPE, IStatisticsEventHandler::VAL_DEEP_ENHANCE}}));
    // The intensity page follows the document, not the click.
    EXPECT_EQ(t.Page()->objectName(), "magicButton");
    // The test passes the drawer's new current frame on by hand. Its level 76 puts the slider at
    // 70, and following it must not leave a run open.
    t.strip.SetSetings(t.drawer->current);
    EXPECT_EQ(t.Page()->objectName(), "magicIntensity");
    EXPECT_EQ(t.Slider().value(), 70);
    EXPECT_FALSE(t.strip.GetWaitApply());

    // The next drag repaints the step the click made.
    t.Slider().setValue(60);
    EXPECT_EQ(t.drawer->effects.back().StepMarker, 9);
    // The value change above opened a run, and the release ends it before the strip is destroyed.
    t.strip.findChild<ClickSlider*>()->sliderReleased();
}

// The strip given a work, over a drawer whose paints wait for the test; the paint is let go at the end, so
// that the work can end.
struct HeldStrip
{
    HeldStrip()
    {
        document->drawer = drawer;
        strip.SetWorkspaceController(document);
        strip.SetWork(&work);
        strip.show();
    }
    // This body runs before the members are destroyed, also when a failed ASSERT leaves the test
    // early. A paint still waiting on the drawer's condition would otherwise never return.
    ~HeldStrip() { drawer->Release(); }
    // The drawer's lists are filled on the work's thread without a lock, so tests wait for this
    // before they read them.
    bool WorkEnded()
    {
        return Zelbor::Testing::WaitForCondition([this] { return !work.IsBusy(); }, 30000);
    }

    EditionScope edition;
    SP<HeldEnhanceDrawer> drawer{new HeldEnhanceDrawer()};
    std::shared_ptr<PanelDocument> document = std::make_shared<PanelDocument>();
    // Declared before the strip, which is given its address, so the work outlives the strip.
    DocumentWork work;
    AutoEnhanceWidget strip;
};

// With a work the enhancement renders on the work's thread: the click returns under the busy cursor while
// the paint waits, a second click meanwhile starts nothing, and once the work has ended the run is the
// same one run, counted once, whose step the next drag repaints.
TEST(AutoEnhanceWidgetTest, WithAWorkTheClickReturnsWhileTheEnhancementRendersAndASecondStartsNothing)
{
    HeldStrip t;
    int hooks = 0;
    t.strip.SetBeforeMagicEnhanceClicked([&] { ++hooks; });
    t.strip.OnClicked();
    EXPECT_TRUE(t.work.IsBusy());
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::BusyCursor);
    // Waiting until the paint is really held makes the second click fall inside the render every
    // time, not just when the thread happens to be quick. The hook count of 1 then shows that a
    // refused click does not even call the hook.
    ASSERT_TRUE(Zelbor::Testing::WaitForCondition([&] { return t.drawer->Holding(); }, 30000));
    t.strip.OnClicked();
    EXPECT_EQ(hooks, 1);
    // Nothing is counted before the step is there.
    EXPECT_EQ(t.document->statistics.Count(IStatisticsEventHandler::NAME_HDR_LIGHTING +
                                           IStatisticsEventHandler::SUFFIX_APPLIED),
              0u);

    t.drawer->Release();
    ASSERT_TRUE(t.WorkEnded());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(t.drawer->calls, (std::vector<std::string>{"PaintStart(MAX,MAX)", "PaintEffect(false)",
                                                         "PaintStop(MAX,MAX,false)"}));
    ASSERT_EQ(t.drawer->effects.size(), 1u);
    EXPECT_EQ(t.drawer->effects[0].Level, 76);
    EXPECT_EQ(t.document->statistics.Count(IStatisticsEventHandler::NAME_HDR_LIGHTING +
                                           IStatisticsEventHandler::SUFFIX_APPLIED),
              1u);
    t.strip.SetSetings(t.drawer->current);
    // Release() is permanent, so this paint passes straight through. If the drawer still held, the
    // wait would block the thread that runs the test.
    t.strip.findChild<ClickSlider*>("intensitySlider")->setValue(60);
    EXPECT_EQ(t.drawer->effects.back().StepMarker, 9);
    emit t.strip.findChild<ClickSlider*>("intensitySlider")->sliderReleased();
}

// Failures on the work's thread reach the window once the work has ended, as on the interface thread: a
// failed paint cancels its run, a failed stop has ended it; neither is counted.
TEST(AutoEnhanceWidgetTest, WithAWorkFailuresCancelTheRunAndGoOutAsAThrowOnceItEnded)
{
    struct Case
    {
        const char* failing;
        std::vector<std::string> calls;
    };
    // The failing call is itself in the expected list, as it is recorded before it throws. The
    // difference is what follows: Cancel(true) after a failed paint, nothing after a failed stop.
    const Case cases[] = {
        {"PaintEffect", {"PaintStart(MAX,MAX)", "PaintEffect(false)", "Cancel(true)"}},
        {"PaintStop", {"PaintStart(MAX,MAX)", "PaintEffect(false)", "PaintStop(MAX,MAX,false)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.failing);
        HeldStrip t;
        // No paint needs holding here. The failure may therefore happen before OnClicked returns,
        // and the count of zero below must still hold.
        t.drawer->Release();
        t.drawer->throwOn = c.failing;
        QSignalSpy throws(&t.strip, &AutoEnhanceWidget::throwEvent);
        t.strip.OnClicked();
        EXPECT_EQ(throws.count(), 0) << "reported once the work has ended";
        ASSERT_TRUE(t.WorkEnded());
        EXPECT_EQ(throws.count(), 1);
        EXPECT_EQ(t.drawer->calls, c.calls);
        EXPECT_EQ(t.document->statistics.Count(IStatisticsEventHandler::NAME_HDR_LIGHTING +
                                               IStatisticsEventHandler::SUFFIX_APPLIED),
                  0u);
        EXPECT_FALSE(t.strip.GetWaitApply());
    }
}

TEST(AutoEnhanceWidgetTest, ADragIsOneRunWithAPaintPerValueAndTheWheelEndsItToo)
{
    Strip t;
    int presses = 0;
    t.strip.SetBeforeIntensityChanged([&] { ++presses; });
    // Level 76 puts the slider at 70, so 69, the first value of the loop, is already a change.
    t.Enhanced(76);
    emit t.Slider().sliderPressedBeforeChanged();
    EXPECT_EQ(presses, 1);
    // From 69 down to 50 there are 20 values, hence 20 paints inside the single opened run, the
    // last at level 127.
    for (int value = 69; value >= 50; --value)
        t.Slider().setValue(value);
    EXPECT_TRUE(t.strip.GetWaitApply());
    EXPECT_EQ(t.drawer->Opened(), 1);
    EXPECT_EQ(t.drawer->Count("PaintEffect"), 20);
    EXPECT_EQ(t.drawer->Ended(), 0);
    EXPECT_EQ(t.Level(), 127);
    // No step marker was kept by a click here; a drag paints enabled sets.
    EXPECT_EQ(t.drawer->effects.back().StepMarker, -1);
    EXPECT_TRUE(t.drawer->painted.back()->IsEnabled());
    emit t.Slider().sliderReleased();
    EXPECT_FALSE(t.strip.GetWaitApply());
    EXPECT_EQ(t.drawer->Count("PaintStop"), 1);
    // A release with no run open must not add a second stop.
    emit t.Slider().sliderReleased();
    EXPECT_EQ(t.drawer->Count("PaintStop"), 1);

    // A value change without a press also opens a run, as a wheel turn does. No release follows
    // it, so wheelFinished has to end the run.
    t.Slider().setValue(40);
    EXPECT_EQ(t.drawer->Opened(), 2);
    emit t.Slider().wheelFinished();
    EXPECT_EQ(t.drawer->Ended(), 2);
}

TEST(AutoEnhanceWidgetTest, ADoubleClickOnTheCaptionReturnsToSeventyUnlessThere)
{
    Strip t;
    t.Enhanced(76);
    emit t.strip.findChild<ClickableLabel*>("label")->doubleClicked();
    EXPECT_TRUE(t.drawer->calls.empty());

    // Level 127 shows 50, so the double click is a real change to 70. No release follows, yet the
    // run must include its stop.
    t.Enhanced(127);
    emit t.strip.findChild<ClickableLabel*>("label")->doubleClicked();
    EXPECT_EQ(t.drawer->calls, (std::vector<std::string>{"PaintStart(MAX,MAX)", "PaintEffect(false)",
                                                         "PaintStop(MAX,MAX,false)"}));
    EXPECT_EQ(t.Level(), 76);
}

TEST(AutoEnhanceWidgetTest, ApplyEndsThePackageOnlyFromTheIntensityPage)
{
    Strip t;
    int hooks = 0;
    t.strip.SetBeforeApplyClicked([&] { ++hooks; });
    // The strip starts on the button page, where apply must return before its hook and before any
    // paint.
    t.strip.OnApply();
    EXPECT_EQ(hooks, 0);
    EXPECT_TRUE(t.drawer->calls.empty());

    t.Enhanced(76);
    t.strip.OnApply();
    EXPECT_EQ(hooks, 1);
    EXPECT_EQ(t.drawer->calls, (std::vector<std::string>{"PaintStart(MAX,MAX)", "PaintEffect(false)",
                                                         "PaintStop(MAX,MAX,false)"}));
    // The set that ends the package holds a single empty effect instead of the enhancer, and
    // marker -1 means that it adds a step and does not repaint the enhanced one.
    const DovizIded::SettingsEffectMaskBlender& blender = t.drawer->effects.back();
    ASSERT_EQ(blender.Effects.size(), 1u);
    EXPECT_EQ(blender.Effects[0]->GetClassId(), Proc::SettingsEffectEmpty::CLASS_ID);
    EXPECT_EQ(blender.StepMarker, -1);
    EXPECT_EQ(t.HdrEvents(), 0u);
}

TEST(AutoEnhanceWidgetTest, CancelReturnsToTheBasicFrameOnlyWhenTheDocumentHasIt)
{
    struct Case
    {
        int basicFrame;
        unsigned frames;
        bool reset;
    };
    // A reset needs an index from 0 to frames - 1. Of 5 frames, 3 is valid and 5 is one past the
    // last, while -1 is the drawer's answer for a package it cannot find. Index 0 of 1 frame shows
    // that zero counts as found.
    for (const Case& c : {Case{3, 5, true}, Case{-1, 5, false}, Case{5, 5, false}, Case{0, 1, true}}) {
        SCOPED_TRACE(c.basicFrame);
        Strip t;
        t.drawer->basicFrame = c.basicFrame;
        t.drawer->frames = c.frames;
        // The strip is still on the button page, so the decision rests on the drawer's answer and
        // not on the page shown.
        t.strip.OnReset();
        ASSERT_EQ(t.document->undo->resets.size(), c.reset ? 1u : 0u);
        if (!c.reset)
            continue;
        const DovizIded::ResetPackageRequest& request = t.document->undo->resets[0];
        EXPECT_EQ(request.index, c.basicFrame);
        EXPECT_FALSE(request.keepSelection);
        EXPECT_TRUE(request.asUndo);
        EXPECT_EQ(request.toolsId.GetCurrentToolID(), -1);
    }
}

TEST(AutoEnhanceWidgetTest, OnlyThisStripsEnhancementShowsTheIntensityPage)
{
    Strip t;
    t.Enhanced(76);
    ASSERT_EQ(t.Page()->objectName(), "magicIntensity");
    // Each record lacks something: the first has the enhancer under another package name, the
    // second the right name around a colour balance, the third is a default record with neither.
    for (const DovizIded::SettingsCore& other :
         {EnhancedFrame(76, 4, true, DrawerConstants::VAL_EFFECT_SETTINGS_PACKAGE_NAME_ADJUST),
          EnhancedFrame(76, 4, false), DovizIded::SettingsCore()}) {
        // The intensity page is shown again before each record. Without this, the second and third
        // would pass on the button page left by the first.
        t.Enhanced(76);
        t.strip.SetSetings(other);
        EXPECT_EQ(t.Page()->objectName(), "magicButton");
    }
}

TEST(AutoEnhanceWidgetTest, ATemporaryFrameStopsOnlyARunOfTheStripOutsideADrag)
{
    Strip t;
    t.strip.CheckForPaintStop(true);
    EXPECT_TRUE(t.drawer->calls.empty());
    t.Enhanced(76);
    // This leaves a run open as in the middle of a drag. The check must not end it, so the one end
    // counted comes from the release.
    t.Slider().setValue(50);
    t.strip.CheckForPaintStop(true);
    EXPECT_EQ(t.drawer->Ended(), 0);
    emit t.Slider().sliderReleased();
    EXPECT_EQ(t.drawer->Ended(), 1);
}

TEST(AutoEnhanceWidgetTest, FailuresCancelTheRunAndGoOutAsAThrowWithoutStatistics)
{
    // Without a document: nothing, and nothing to report.
    {
        AutoEnhanceWidget alone;
        QSignalSpy throws(&alone, &AutoEnhanceWidget::throwEvent);
        alone.OnClicked();
        alone.OnReset();
        alone.OnApply();
        EXPECT_EQ(throws.count(), 0);
    }
    struct Case
    {
        const char* failing;
        bool drag;
    };
    // One end is expected in each case, because Ended() adds stops and cancels: a failed paint
    // gives one cancel, and a failed stop counts itself and must not be followed by a cancel.
    for (const Case& c : {Case{"PaintEffect", false}, Case{"PaintStop", false}, Case{"PaintEffect", true}}) {
        SCOPED_TRACE(std::string(c.failing) + (c.drag ? " in a drag" : ""));
        Strip t;
        QSignalSpy throws(&t.strip, &AutoEnhanceWidget::throwEvent);
        t.drawer->throwOn = c.failing;
        if (c.drag) {
            t.Enhanced(76);
            t.Slider().setValue(50);
            // The failed paint has closed the run already inside setValue, so nothing is left for
            // a release to stop.
            EXPECT_FALSE(t.strip.GetWaitApply());
        } else {
            t.strip.OnClicked();
        }
        EXPECT_EQ(throws.count(), 1);
        EXPECT_EQ(t.drawer->Opened(), 1);
        EXPECT_EQ(t.drawer->Ended(), 1);
        EXPECT_EQ(t.HdrEvents(), 0u);
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }

    // A render that fails adds no step: the document reports it, the strip counts nothing.
    Strip t;
    QSignalSpy throws(&t.strip, &AutoEnhanceWidget::throwEvent);
    // PaintStop now returns without an exception but before it changes the position or the current
    // frame, so the missing step is the sign that the render failed.
    t.drawer->failRender = true;
    t.strip.OnClicked();
    EXPECT_EQ(t.drawer->Ended(), 1);
    EXPECT_EQ(t.HdrEvents(), 0u);
    EXPECT_EQ(throws.count(), 0);
}

TEST(AutoEnhanceWidgetTest, ADragLeftOpenEndsWithItsDocument)
{
    Strip t;
    t.Enhanced(76);
    t.Slider().setValue(50);
    ASSERT_EQ(t.drawer->Opened(), 1);
    // The strip loses its document with a run open. The test's own pointer keeps the drawer alive,
    // so the cancel sent to it can still be seen.
    t.strip.SetWorkspaceController(std::weak_ptr<IWorkspaceController>());
    EXPECT_EQ(t.drawer->calls.back(), "Cancel(true)");
    EXPECT_FALSE(t.strip.GetWaitApply());
}

}  // namespace
}  // namespace TirvaneAdjust
}  // namespace Tirvane
}  // namespace Zelbor
