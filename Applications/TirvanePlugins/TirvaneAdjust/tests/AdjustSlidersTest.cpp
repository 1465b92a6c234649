// The adjustment sliders: the twelve sliders of the panel with their captions, ranges and bindings, the
// package they share, the blur radii they send, the messages of one drag, and the selectors' sliders.
#include "AdjustPanelTestSupport.h"

#include <TirvaneAdjust/UI/AdjustEffectBinding.h>
#include <TirvaneAdjust/UI/AdjustSelectorSetups.h>
#include <TirvaneAdjust/UI/AdjustToolsWidget.h>
#include <TirvaneAdjust/UI/OneAdjustEffectSettingsWidget.h>

#include <TirvaneUtil/UI/Controls/ClickableLabel.h>
#include <TirvaneUtil/UI/Sliders/CompactSliderWidget.h>

#include <TirvanePluginsInt/IObjectsConnectorID.h>

#include <EditCore/Effects/EffectsPackageWithBrushSettings.h>
#include <EditCore/Effects/InverseDiffusionSettings.h>
#include <EditCore/Statistics/IStatisticsEventHandler.h>

#include <MediaCore/Settings/SettingsEffectColorBalance.h>
#include <MediaCore/Settings/SettingsEffectSmartBlur.h>
#include <PictureParams/SettingsEffectBalanceLuma.h>
#include <PictureParams/SettingsEffectColorBalanceAuto.h>
#include <PictureParams/SettingsEffectDetailsEnhance.h>
#include <PictureParams/SettingsEffectTintTemperature.h>
#include <PictureParams/SettingsEffectVibrance.h>

#include <gtest/gtest.h>

#include <QSignalSpy>

#include <functional>
#include <map>
#include <memory>
#include <set>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneAdjust {
namespace {

using namespace Testing;
using DovizIded::SettingsEffectMaskBlender;

// Moves the adjustment sliders and checks the effect records that come out of them. Two set-ups
// feed the tests: one holds the whole panel and collects the blenders its sliders send, the other
// holds only the binding over plain sliders and computes a blender on request. Both results are
// read through a typed lookup that gives null when the effect is absent and otherwise a pointer
// into the blender's own record, so the blender must outlive the pointer. The last test needs
// neither set-up and reads the selectors' slider descriptions directly.
template <class Record>
const Record* RecordIn(const SettingsEffectMaskBlender& blender)
{
    const DovizIded::IEffectSettings::ConstPtr found =
        DovizIded::IEffectSettings::Find(blender.Effects, Record::CLASS_ID);
    return found ? &dynamic_cast<const Record&>(found->GetEffectSettingsRef()) : nullptr;
}

// Turns a record's integer getter into a reader for a whole blender. A missing record reads as
// -9999, which lies outside every slider range, the widest being -180 to 180, so it cannot pass
// for a real value such as 0.
template <class Record>
std::function<int(const SettingsEffectMaskBlender&)> Field(int (Record::*get)() const)
{
    return [get](const SettingsEffectMaskBlender& blender) {
        const Record* record = RecordIn<Record>(blender);
        return record ? (record->*get)() : -9999;
    };
}

// The panel without a document: its sliders work on the shared package and send what they
// make on the bus.
struct BareSliders
{
    BareSliders()
    {
        // An empty pointer puts the panel in its state without a document.
        panel.SetWorkspaceController(std::weak_ptr<IWorkspaceController>());
        // Connected after the binding above, so the list starts empty of whatever that step sends.
        // The handlers hold the address of this object, so it must stay where it was built.
        for (OneAdjustEffectSettingsWidget* slider : panel.findChildren<OneAdjustEffectSettingsWidget*>())
            QObject::connect(slider, &OneAdjustEffectSettingsWidget::adjustersSettingsChangeInProcess,
                             [this](const SettingsEffectMaskBlender& blender) { sent.push_back(blender); });
    }
    OneAdjustEffectSettingsWidget& Slider(const char* name)
    {
        auto* slider = panel.findChild<OneAdjustEffectSettingsWidget*>(QString::fromLatin1(name));
        EXPECT_NE(slider, nullptr) << name;
        return *slider;
    }
    // Must stay ahead of the panel, whose initialiser uses it.
    std::shared_ptr<PaintToolProbe> tool = std::make_shared<PaintToolProbe>();
    AdjustToolsWidget panel{tool};
    // The blenders the sliders sent, in order.
    std::vector<SettingsEffectMaskBlender> sent;
};

TEST(AdjustSlidersTest, EachSliderHasItsCaptionRangeStatisticsNameAndDrivesItsParameter)
{
    using CB = Proc::SettingsEffectColorBalance;
    struct Row
    {
        const char* name;
        QString caption;
        int minimum;
        int maximum;
        std::string statistics;
        std::function<int(const SettingsEffectMaskBlender&)> read;
    };
    // The saturation slider is the odd one: it drives the strength of the vibrance effect and
    // reports under that name, so the colour balance's saturation must still be 0 at the end.
    // Sharpen has a reader of its own because its amplitude is a real number, while the shared
    // helper takes integer getters.
    const Row rows[] = {
        {"brightnessWidget", "Brightness", -100, 100, "Brightness", Field(&CB::GetBrightness)},
        {"contrastWidget", "Contrast", -100, 100, "Contrast", Field(&CB::GetContrast)},
        {"saturationWidget", "Saturation", -100, 100, "Vibrance",
         Field(&Proc::SettingsEffectVibrance::GetStrength)},
        {"exposureWidget", "Exposure", -100, 100, "Exposure",
         Field(&Proc::SettingsEffectColorBalanceAuto::GetExposure)},
        {"highlightsWidget", "Highlights", -100, 100, "Highlights",
         Field(&Proc::SettingsEffectBalanceLuma::GetHighlights)},
        {"shadowsWidget", "Shadows", -100, 100, "Shadows",
         Field(&Proc::SettingsEffectBalanceLuma::GetShadows)},
        {"sharpenWidget", "Sharpen", 0, 100, "Sharpness",
         [](const SettingsEffectMaskBlender& blender) {
             return static_cast<int>(RecordIn<Proc::SettingsEffectInverseDiffusion>(blender)->GetAmplitude());
         }},
        // The caption's source text is Russian; the plug-in's own translation shows it in English.
        {"detailsWidget", "Details", 0, 100, "Details",
         Field(&Proc::SettingsEffectDetailsEnhance::GetStrength)},
        {"blurWidget", "Blur", 0, 100, "Blur", Field(&Proc::SettingsEffectSmartBlur::GetLumaBlur)},
        {"temperatureWidget", "Temperature", -100, 100, "Temperature",
         Field(&Proc::SettingsEffectTintTemperature::GetTemperature)},
        {"tintWidget", "Tint", -100, 100, "Tint", Field(&Proc::SettingsEffectTintTemperature::GetTint)},
        {"hueWidget", "Hue", -180, 180, "Hue", Field(&CB::GetHue)},
    };
    BareSliders t;
    // Fails when a slider is added to the panel without a row in the table above.
    EXPECT_EQ(t.panel.findChildren<OneAdjustEffectSettingsWidget*>().size(), 12u);
    // Each slider gets its own number, from 7 for brightness to 18 for hue. A slider wired to
    // another's parameter then reads back a wrong value, which a common number would hide.
    int value = 7;
    for (const Row& row : rows) {
        OneAdjustEffectSettingsWidget& slider = t.Slider(row.name);
        EXPECT_EQ(slider.GetValue(), 0) << row.name;
        EXPECT_EQ(slider.Label()->text(), row.caption) << row.name;
        EXPECT_EQ(slider.Slider()->minimum(), row.minimum) << row.name;
        EXPECT_EQ(slider.Slider()->maximum(), row.maximum) << row.name;
        EXPECT_EQ(slider.GetAdjuster().name, row.statistics) << row.name;
        // Forgets what earlier sliders sent, so the last blender read below must come from this
        // one.
        t.sent.clear();
        slider.ApplySliderValue(value);
        ASSERT_FALSE(t.sent.empty()) << row.name;
        EXPECT_EQ(row.read(t.sent.back()), value) << row.name;
        ++value;
    }
    // Saturation never touches the colour balance's own saturation.
    EXPECT_EQ(RecordIn<CB>(t.sent.back())->Saturation, 0);
}

// Twelve plain sliders named as the panel's, and the binding over them.
struct Binding
{
    Binding()
    {
        // Names and ranges come from the binding's own table, so the plain sliders accept the same
        // values as the panel's.
        for (const AdjustEffectBinding::Slider& row : AdjustEffectBinding::Sliders()) {
            auto slider = std::make_unique<CompactSliderWidget>();
            slider->SetConstraint(row.minimum, row.maximum);
            sliders[row.objectName] = std::move(slider);
        }
        // The binding finds its sliders through this lookup, so the map must be filled first. A
        // name that is not in the map throws here instead of giving a null slider.
        binding = AdjustEffectBinding::Create([this](const QString& name) { return sliders.at(name).get(); });
    }
    SettingsEffectMaskBlender Apply() const
    {
        // Calling the binding builds the package from the sliders' present values. The result is
        // returned as a blender of its own, so a test can keep it while it moves a slider and
        // applies again.
        return dynamic_cast<const SettingsEffectMaskBlender&>(binding()->GetEffectSettingsRef());
    }
    // Declared before the binding, which was given plain pointers to these sliders, so that the
    // sliders are destroyed after it.
    std::map<QString, std::unique_ptr<CompactSliderWidget>> sliders;
    AdjustEffectSettings binding;
};

// Bound to no document again, the panel brings a slider moved meanwhile back to its default; the others
// stay where they are.
TEST(AdjustSlidersTest, ABindingWithoutADocumentBringsMovedSlidersBackToTheirDefault)
{
    BareSliders bare;
    OneAdjustEffectSettingsWidget& brightness = bare.Slider("brightnessWidget");
    brightness.SetValue(10);
    // Makes sure the slider really left 0; otherwise the checks below would pass without any
    // reset.
    ASSERT_EQ(brightness.GetValue(), 10);
    // The first round brings back the moved slider, the second shows that binding again from the
    // defaults changes nothing.
    for (int binding = 0; binding < 2; ++binding) {
        bare.panel.SetWorkspaceController(std::weak_ptr<IWorkspaceController>());
        for (OneAdjustEffectSettingsWidget* slider :
             bare.panel.findChildren<OneAdjustEffectSettingsWidget*>()) {
            EXPECT_EQ(slider->GetValue(), 0) << slider->objectName().toStdString() << ", binding " << binding;
            // No slider may be left in the middle of a drag by the binding.
            EXPECT_FALSE(slider->IsStarted());
        }
    }
}

TEST(AdjustSlidersTest, TheFirstApplicationLeavesARecordOfEachEffectInABlenderWithBothSwitchesOn)
{
    Binding t;
    // No slider has been moved, so these records come from the default values alone.
    const SettingsEffectMaskBlender blender = t.Apply();
    EXPECT_TRUE(blender.UseSelection);
    EXPECT_TRUE(blender.WholeImageWithoutSelection);
    std::set<std::string> classes;
    for (const DovizIded::IEffectSettings::ConstPtr& effect : blender.Effects)
        classes.insert(effect->GetClassId());
    EXPECT_EQ(
        classes,
        (std::set<std::string>{
            Proc::SettingsEffectColorBalance::CLASS_ID, Proc::SettingsEffectColorBalanceAuto::CLASS_ID,
            Proc::SettingsEffectBalanceLuma::CLASS_ID, Proc::SettingsEffectSmartBlur::CLASS_ID,
            Proc::SettingsEffectInverseDiffusion::CLASS_ID, Proc::SettingsEffectTintTemperature::CLASS_ID,
            Proc::SettingsEffectDetailsEnhance::CLASS_ID, Proc::SettingsEffectVibrance::CLASS_ID}));
    // The set above hides duplicates, so the count is checked too. Twelve sliders make eight
    // effects: colour balance takes three of them, luma balance two, tint and temperature two, and
    // the other five effects one each.
    EXPECT_EQ(blender.Effects.size(), 8u);
    // The colour balance starts from its defaults: gamma weight 100.
    EXPECT_EQ(RecordIn<Proc::SettingsEffectColorBalance>(blender)->GammaWeight, 100);
}

TEST(AdjustSlidersTest, BlurSendsFullRadiiWhileTheSharedPackageKeepsItsOwn)
{
    Binding t;
    // The smallest value that is not zero, enough to make the hook act.
    t.sliders.at(QStringLiteral("blurWidget"))->SetValue(1);
    SettingsEffectMaskBlender shared = t.Apply();
    const auto* blur = RecordIn<Proc::SettingsEffectSmartBlur>(shared);
    // One slider sets the strength for luma and chroma alike, while both radii stay at 1 in the
    // shared package.
    EXPECT_EQ(blur->LumaBlur, 1);
    EXPECT_EQ(blur->ChromaBlur, 1);
    EXPECT_EQ(blur->LumaRadius, 1);
    EXPECT_EQ(blur->ChromaRadius, 1);
    // The hook works on a copy, as it changes the blender it is given. The last check of this
    // block reads the original again and would find 100 if the change had reached the shared
    // record.
    SettingsEffectMaskBlender sent = shared;
    AdjustEffectBinding::BlurHook(sent);
    EXPECT_EQ(RecordIn<Proc::SettingsEffectSmartBlur>(sent)->LumaRadius, 100);
    EXPECT_EQ(RecordIn<Proc::SettingsEffectSmartBlur>(sent)->ChromaRadius, 100);
    EXPECT_EQ(RecordIn<Proc::SettingsEffectSmartBlur>(shared)->LumaRadius, 1);

    // With no blur the hook leaves the radii alone: both stay at 1 and are not raised to 100.
    t.sliders.at(QStringLiteral("blurWidget"))->SetValue(0);
    SettingsEffectMaskBlender none = t.Apply();
    AdjustEffectBinding::BlurHook(none);
    EXPECT_EQ(RecordIn<Proc::SettingsEffectSmartBlur>(none)->LumaRadius, 1);
    EXPECT_EQ(RecordIn<Proc::SettingsEffectSmartBlur>(none)->ChromaRadius, 1);
}

TEST(AdjustSlidersTest, SharpenStoresARealAmplitudeAndShowsItTruncated)
{
    Binding t;
    t.sliders.at(QStringLiteral("sharpenWidget"))->SetValue(37);
    // The blender is a temporary that lives until the end of this statement, so the record is read
    // at once and its pointer is not kept.
    EXPECT_DOUBLE_EQ(RecordIn<Proc::SettingsEffectInverseDiffusion>(t.Apply())->Amplitude, 37.0);

    // The slider holds whole numbers and cannot produce a fraction, so the record with 37.9 is
    // built by hand.
    SettingsEffectMaskBlender blender;
    blender.SetEffectImpl(DovizIded::IEffectSettings::Ptr(new DovizIded::InverseDiffusionSettings(
                              Proc::SettingsEffectInverseDiffusion(37.9))),
                          true);
    // The getters read from a package, so the blender is wrapped in one first.
    const DovizIded::IEffectSettings::ConstPtr package(
        new DovizIded::EffectsPackageWithBrushSettings(blender));
    // An adjuster is looked up by the slider's address, so it has to be the very slider the
    // binding was created with.
    const AdjustEffectSettings::Adjuster sharpness =
        t.binding.GetAdjuster(t.sliders.at(QStringLiteral("sharpenWidget")).get());
    // Truncated and not rounded: 37.9 shows as 37, where rounding would give 38.
    EXPECT_EQ(sharpness.getter(package), 37);
    // Absent effects read as 0.
    const DovizIded::IEffectSettings::ConstPtr empty(
        new DovizIded::EffectsPackageWithBrushSettings(SettingsEffectMaskBlender()));
    EXPECT_EQ(t.binding.GetAdjuster(t.sliders.at(QStringLiteral("hueWidget")).get()).getter(empty), 0);
}

TEST(AdjustSlidersTest, ADragSendsOneStartOneChangePerValueAndOneEndAndReportsItsSettingOnce)
{
    BareSliders t;
    OneAdjustEffectSettingsWidget& brightness = t.Slider("brightnessWidget");
    Zelbor::Testing::RecordingStatistics statistics;
    // The recorder is declared after the panel and so is destroyed before it. It has to be
    // unregistered at the end of the test, or the slider would keep a dangling pointer.
    brightness.RegisterEventHandler(&statistics);
    QSignalSpy started(&brightness, &OneAdjustEffectSettingsWidget::adjustersSettingsChangeStarted);
    QSignalSpy stopped(&brightness, &OneAdjustEffectSettingsWidget::adjustersSettingsChangeStopped);
    // From 0 to 10 in steps of one the slider takes ten new values, which gives the ten blenders
    // counted below. The start and the end send none of their own.
    Drag(brightness, 10);
    EXPECT_EQ(started.count(), 1);
    EXPECT_EQ(stopped.count(), 1);
    // One change per value, the last with the value reached.
    EXPECT_EQ(t.sent.size(), 10u);
    EXPECT_EQ(RecordIn<Proc::SettingsEffectColorBalance>(t.sent.back())->Brightness, 10);
    // Ten changes make one report, since a drag counts as one use of the setting. The check must
    // stop the test on failure because the first entry is read next.
    ASSERT_EQ(statistics.events.size(), 1u);
    EXPECT_EQ(statistics.events[0].first, DovizIded::IStatisticsEventHandler::NAME_EFFECT_ADJUST +
                                              DovizIded::IStatisticsEventHandler::SUFFIX_APPLIED);
    EXPECT_EQ(
        statistics.events[0].second,
        (DovizIded::ParamListString{{DovizIded::IStatisticsEventHandler::KEY_SETTING_NAME, "Brightness"}}));
    brightness.UnregisterEventHandler(&statistics);
}

TEST(AdjustSlidersTest, SelectorSlidersStartAtTheirValuesAndOnlyTheSizesFollowTheSizeKeys)
{
    const auto setups = AdjustSelectorSetups::Create();
    ASSERT_EQ(setups.size(), 6u);
    // Holds plain pointers into the set-ups, which therefore have to stay alive until the end of
    // the test.
    std::map<QString, const SelectionToolsWidget::ISliderSetup*> sliders;
    for (const auto& selector : setups)
        for (const auto& slider : selector->GetSliderSetup())
            sliders[slider->GetObjectName()] = slider.get();
    EXPECT_EQ(sliders.at(QStringLiteral("sliderWandSense"))->GetValue(), 80);
    EXPECT_EQ(sliders.at(QStringLiteral("sliderRectRound"))->GetValue(), 0);
    for (const auto& [name, slider] : sliders) {
        if (name.endsWith(QLatin1String("Opacity"))) {
            EXPECT_EQ(slider->GetValue(), 100) << name.toStdString();
            EXPECT_EQ(slider->GetRanges(), std::make_pair(1, 100)) << name.toStdString();
        }
        // Only these three names follow the size keys. For every other slider the event name must
        // be empty, so a size key cannot move an opacity by mistake.
        const bool sized = name == QLatin1String("sliderBrushSize") ||
                           name == QLatin1String("sliderWandSize") ||
                           name == QLatin1String("sliderEraserSize");
        EXPECT_EQ(slider->GetIncreaseEventName(),
                  sized ? TirvaneInt::IObjectsConnectorID::BRUSH_SIZE_CHANGED : QString())
            << name.toStdString();
    }
    // The map is keyed by object name, so two sliders sharing a name would also lower this count.
    EXPECT_EQ(sliders.size(), 17u);
}

}  // namespace
}  // namespace TirvaneAdjust
}  // namespace Tirvane
}  // namespace Zelbor
