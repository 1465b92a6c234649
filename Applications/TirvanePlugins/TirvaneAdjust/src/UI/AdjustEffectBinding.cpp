/*
 * Connects the sliders of the adjust panel to the effect settings they change. Sliders() describes
 * the controls, and Create() looks each one up by object name and pairs it with a setter and
 * getter of an effect record, all gathered around one effects package with a brush mask.
 * BlurHook() works later on a mask blender and fills in the blur radii, which no slider controls.
 * The object names are the link between the two tables and must stay the same in both.
 */
#include <TirvaneAdjust/UI/AdjustEffectBinding.h>

#include <EditCore/Effects/BalanceLumaSettings.h>
#include <EditCore/Effects/ColorBalanceAutoSettings.h>
#include <EditCore/Effects/ColorBalanceSettings.h>
#include <EditCore/Effects/DetailsEnhanceSettings.h>
#include <EditCore/Effects/EffectsPackageWithBrushSettings.h>
#include <EditCore/Effects/InverseDiffusionSettings.h>
#include <EditCore/Effects/SmartBlurSettings.h>
#include <EditCore/Effects/TintTemperatureSettings.h>
#include <EditCore/Effects/VibranceSettings.h>

#include <MediaCore/Settings/SettingsEffectSmartBlur.h>

#include <QCoreApplication>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneAdjust {

namespace {

// Used for both the luma and the chroma radius; the sliders change the blur amounts only.
constexpr int BLUR_RADIUS = 100;

// Wraps a setter and getter pair of one effect record as an adjuster. Final appears in the
// parameters only as part of Final::SettingsType, from which C++ can't deduce it, so each call
// names it. Value must match the record's accessors exactly: int for most, double for the
// sharpening amplitude.
template <class Final, class Value>
AdjustEffectSettings::Adjuster BindingOf(const char* name, const AbstractSliderWidget* slider,
                                         void (Final::SettingsType::*set)(Value),
                                         Value (Final::SettingsType::*get)() const)
{
    return AdjustEffectSettings::Adjuster(name, slider, Setter<Final, Value>(set), Getter<Final, Value>(get));
}

}  // namespace

// Each row gives object name, caption, minimum, maximum and a flag that is true exactly for the
// ranges that reach below zero. Captions are source texts: QT_TRANSLATE_NOOP marks them for
// translation but returns them unchanged. The table is built on the first call and lives until the
// program ends, so the returned reference can be kept.
const std::vector<AdjustEffectBinding::Slider>& AdjustEffectBinding::Sliders()
{
    static const std::vector<Slider> sliders = {
        {QStringLiteral("brightnessWidget"), QT_TRANSLATE_NOOP("AdjustToolsWidget", "Brightness"), -100, 100,
         true},
        {QStringLiteral("contrastWidget"), QT_TRANSLATE_NOOP("AdjustToolsWidget", "Contrast"), -100, 100,
         true},
        {QStringLiteral("saturationWidget"), QT_TRANSLATE_NOOP("AdjustToolsWidget", "Saturation"), -100, 100,
         true},
        {QStringLiteral("exposureWidget"), QT_TRANSLATE_NOOP("AdjustToolsWidget", "Exposure"), -100, 100,
         true},
        {QStringLiteral("highlightsWidget"), QT_TRANSLATE_NOOP("AdjustToolsWidget", "Highlights"), -100, 100,
         true},
        {QStringLiteral("shadowsWidget"), QT_TRANSLATE_NOOP("AdjustToolsWidget", "Shadows"), -100, 100, true},
        {QStringLiteral("sharpenWidget"), QT_TRANSLATE_NOOP("AdjustToolsWidget", "Sharpen"), 0, 100, false},
        {QStringLiteral("detailsWidget"), QT_TRANSLATE_NOOP("AdjustToolsWidget", "Детали"), 0, 100, false},
        {QStringLiteral("blurWidget"), QT_TRANSLATE_NOOP("AdjustToolsWidget", "Blur"), 0, 100, false},
        {QStringLiteral("temperatureWidget"), QT_TRANSLATE_NOOP("AdjustToolsWidget", "Temperature"), -100,
         100, true},
        {QStringLiteral("tintWidget"), QT_TRANSLATE_NOOP("AdjustToolsWidget", "Tint"), -100, 100, true},
        {QStringLiteral("hueWidget"), QT_TRANSLATE_NOOP("AdjustToolsWidget", "Hue"), -180, 180, true},
    };
    return sliders;
}

// Asks sliderOf for a widget thirteen times for twelve sliders, because blur needs two adjusters.
// The object names are plain strings, so a misspelt one still compiles and shows up only in what
// sliderOf returns.
AdjustEffectSettings AdjustEffectBinding::Create(
    const std::function<const AbstractSliderWidget*(const QString&)>& sliderOf)
{
    using namespace DovizIded;
    using CB = ColorBalanceSettings::SettingsType;
    using Auto = ColorBalanceAutoSettings::SettingsType;
    using Luma = BalanceLumaSettings::SettingsType;
    using Blur = SmartBlurSettings::SettingsType;
    using Sharp = InverseDiffusionSettings::SettingsType;
    using Tint = TintTemperatureSettings::SettingsType;
    using Details = DetailsEnhanceSettings::SettingsType;
    using Vibrance = VibranceSettings::SettingsType;

    // Both flags are set before the blender is passed to the package constructor, the only place
    // where this method hands them on.
    SettingsEffectMaskBlender blender;
    blender.UseSelection = true;
    blender.WholeImageWithoutSelection = true;
    const IEffectSettings::Ptr package(new EffectsPackageWithBrushSettings(blender));

    // Holds sliderOf by reference, which is fine because the lambda is used only while this method
    // runs.
    const auto slider = [&sliderOf](const char* name) { return sliderOf(QString::fromLatin1(name)); };
    // The label, the widget and the effect field need not share a name: saturationWidget drives
    // the strength of VibranceSettings, and sharpenWidget the amplitude of
    // InverseDiffusionSettings. The two "Blur" rows share blurWidget, one for luma and one for
    // chroma, so a single slider is bound to both amounts.
    const std::vector<AdjustEffectSettings::Adjuster> adjusters = {
        BindingOf<ColorBalanceSettings, int>("Brightness", slider("brightnessWidget"), &CB::SetBrightness,
                                             &CB::GetBrightness),
        BindingOf<ColorBalanceSettings, int>("Contrast", slider("contrastWidget"), &CB::SetContrast,
                                             &CB::GetContrast),
        BindingOf<ColorBalanceSettings, int>("Hue", slider("hueWidget"), &CB::SetHue, &CB::GetHue),
        BindingOf<ColorBalanceAutoSettings, int>("Exposure", slider("exposureWidget"), &Auto::SetExposure,
                                                 &Auto::GetExposure),
        BindingOf<BalanceLumaSettings, int>("Shadows", slider("shadowsWidget"), &Luma::SetShadows,
                                            &Luma::GetShadows),
        BindingOf<BalanceLumaSettings, int>("Highlights", slider("highlightsWidget"), &Luma::SetHighlights,
                                            &Luma::GetHighlights),
        BindingOf<SmartBlurSettings, int>("Blur", slider("blurWidget"), &Blur::SetLumaBlur,
                                          &Blur::GetLumaBlur),
        BindingOf<SmartBlurSettings, int>("Blur", slider("blurWidget"), &Blur::SetChromaBlur,
                                          &Blur::GetChromaBlur),
        BindingOf<InverseDiffusionSettings, double>("Sharpness", slider("sharpenWidget"),
                                                    &Sharp::SetAmplitude, &Sharp::GetAmplitude),
        BindingOf<TintTemperatureSettings, int>("Temperature", slider("temperatureWidget"),
                                                &Tint::SetTemperature, &Tint::GetTemperature),
        BindingOf<TintTemperatureSettings, int>("Tint", slider("tintWidget"), &Tint::SetTint, &Tint::GetTint),
        BindingOf<DetailsEnhanceSettings, int>("Details", slider("detailsWidget"), &Details::SetStrength,
                                               &Details::GetStrength),
        BindingOf<VibranceSettings, int>("Vibrance", slider("saturationWidget"), &Vibrance::SetStrength,
                                         &Vibrance::GetStrength),
    };
    return AdjustEffectSettings(package, adjusters);
}

// Gives an active blur its radii. With amounts of 40 and 40, both radii become 100 and the amounts
// stay 40; with 0 and 0 the blender is left as it was. One amount above zero is enough for both
// radii to be set.
void AdjustEffectBinding::BlurHook(DovizIded::SettingsEffectMaskBlender& blender)
{
    using Blur = Proc::SettingsEffectSmartBlur;
    // A pointer to const: the effect found in the blender may be read here but not changed.
    const DovizIded::IEffectSettings::ConstPtr found =
        DovizIded::IEffectSettings::Find(blender.Effects, Blur::CLASS_ID);
    if (!found)
        return;
    // Copies the record so the radii can be edited freely. The cast is to a reference, so a record
    // of another type throws std::bad_cast instead of giving null.
    Blur record = dynamic_cast<const Blur&>(found->GetEffectSettingsRef());
    if (record.GetLumaBlur() == 0 && record.GetChromaBlur() == 0)
        return;
    // The edit goes into a clone, which is then handed to the blender, so whoever else holds the
    // found effect doesn't see its radii change. The record must be stored in the clone before
    // SetEffectImpl passes it on.
    const DovizIded::IEffectSettings::Ptr effect = found->Clone();
    record.LumaRadius = BLUR_RADIUS;
    record.ChromaRadius = BLUR_RADIUS;
    effect->SetEffectSettings(record);
    blender.SetEffectImpl(effect, true);
}

}  // namespace TirvaneAdjust
}  // namespace Tirvane
}  // namespace Zelbor
