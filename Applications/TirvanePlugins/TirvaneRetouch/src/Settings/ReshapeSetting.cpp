/*
 * Retouches by warping the picture with brushes, where each paint mode can have its own effect.
 * SettingsProviderImpl records the mode being set up in m_currentMode, and both the effect list
 * and the slider look up their effect by that mode. The slider holds a reference to m_currentMode,
 * so a mode change reaches it without a call. CreateEffectSettings in the base then joins the two:
 * the effect is cloned here and the slider writes its strength into it.
 */
#include <TirvaneRetouch/Settings/ReshapeSetting.h>
#include <TirvaneRetouch/Stub.h>
#include <TirvaneRetouch/UI/ReshapeBrushWidget.h>

#include <TirvanePluginsInt/PaintTools.h>
#include <TirvanePresetsUtil/Settings/SliderSetting.h>
#include <TirvaneUtil/Utils/InvokeEffectHelper.h>
#include <TirvaneUtil/Workspace/IWorkspaceController.h>

#include <EditCore/Drawer/IDovizIdedDrawer.h>
#include <EditCore/Painters/SettingsPainterEffectBrush.h>

#include <QtBridge/Bus/ObjectsConnector.h>

#include <BaseRuntime/Exceptions/AddStack.h>

#include <boost/exception/all.hpp>

#include <stdexcept>
#include <typeinfo>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneRetouch {

namespace {

const std::string STRENGTH = "Strength";
const double STRENGTH_BEGIN = 5.0;
const double STRENGTH_END = 40.0;

// The reshape slider: 0..100 onto the "Strength" of the active mode's effect.
class ReshapeSliderSetting : public TirvanePresets::SliderSetting
{
public:
    using Map = std::map<std::string, std::string>;

    ReshapeSliderSetting(const std::string& itemName, int defaultValue, const std::string& currentMode,
                         Map ids)
        : SliderSetting(false),
          m_itemName(itemName),
          m_defaultValue(defaultValue),
          m_currentMode(currentMode),
          m_ids(std::move(ids))
    {
        // An effect without a Strength method is rejected at construction, so a wrong mode table
        // fails here and not at the first stroke.
        for (const auto& entry : m_ids) {
            if (!InvokeEffectHelper::MethodExists(STRENGTH, entry.second))
                BOOST_THROW_EXCEPTION(
                    AddStack(std::invalid_argument("Slider Setting(effectID: " + entry.second +
                                                   ", parameter: " + STRENGTH + ") is not valid!")));
        }
        m_begin = 0.0;
        m_end = 100.0;
        // The effect id is left open because it depends on the mode; LoadValue and SaveValue fill
        // it in before they call the base.
        m_subSettings.push_back({std::string(), STRENGTH, STRENGTH_BEGIN, STRENGTH_END});
        m_value = defaultValue;
    }

    std::unique_ptr<TirvanePresets::IIntensitySetting> Clone() const override
    {
        return std::make_unique<ReshapeSliderSetting>(*this);
    }

    // Goes by the paint mode stored in the settings, not by m_currentMode. Settings of another
    // item, an apply marker or an unmapped mode put the slider back to its default and return
    // false.
    bool LoadValue(const DovizIded::EffectsSettings& settings) override
    {
        const auto found = m_ids.find(settings.GetPackage().GetPaintModeName());
        if (!RetouchSetting::IsNonApplyRetouchSettings(m_itemName, settings) || found == m_ids.end()) {
            m_value = m_defaultValue;
            return false;
        }
        m_subSettings.front().effectId = found->second;
        return SliderSetting::LoadValue(settings);
    }

    // Returns false and leaves the settings untouched when the active mode has no effect.
    bool SaveValue(DovizIded::EffectsSettings& settings) const override
    {
        const auto found = m_ids.find(m_currentMode);
        if (found == m_ids.end())
            return false;
        // The sub-setting names the effect of the mode active now.
        ReshapeSliderSetting current(*this);
        current.m_subSettings.front().effectId = found->second;
        return current.SliderSetting::SaveValue(settings);
    }

private:
    std::string m_itemName;
    int m_defaultValue;
    // A reference to the owner's member, shared by clones too, so neither the slider nor a clone
    // may be used after the ReshapeSetting is gone.
    const std::string& m_currentMode;
    Map m_ids;
};

// Modes with a null effect are left out, which makes the slider's lookups fail for them instead of
// reading a null pointer.
ReshapeSliderSetting::Map IdsOf(const ReshapeSetting::ModeEffects& effects)
{
    ReshapeSliderSetting::Map ids;
    for (const auto& entry : effects) {
        if (entry.second)
            ids.emplace(entry.first, entry.second->GetClassId());
    }
    return ids;
}

}  // namespace

ReshapeSetting::ReshapeSetting(Initializer&& initializer, const ModeEffects& modeEffects)
    : RetouchSetting(std::move(initializer)), m_modeEffects(modeEffects)
{
    // The value is read from the base's intensity setting before that object is replaced, so the
    // initializer's default carries over to the slider.
    ReplaceIntensitySetting(std::make_unique<ReshapeSliderSetting>(m_name, GetIntensitySetting().Value(),
                                                                   m_currentMode, IdsOf(m_modeEffects)));
    ReplaceControlPane(new ReshapeBrushWidget(m_paintModes));
    // The leading 2 is the code that Qt's SIGNAL macro puts before a signature, so the text must
    // match the signal's declaration.
    Util::ObjectsConnector::registerEmitter(IObjectsConnectorID::RETOUCH_INIT_COLOR_DRAWING_TOOL, this,
                                            "2initDrawingTool(IRetouchSetting*)", true);
}

ReshapeSetting::~ReshapeSetting() = default;

// Stores the value without painting, unlike the base version; it takes effect when effect settings
// are next created.
void ReshapeSetting::SetIntensity(int intensity)
{
    GetIntensitySetting().SetValue(intensity);
}

void ReshapeSetting::ApplyChanges()
{
    RetouchSetting::ApplyChanges();
    PaintReInit();
}

void ReshapeSetting::SettingsProviderImpl(const SP<DovizIded::ISettingsPainter>& painter,
                                          const std::string& mode)
{
    RetouchSetting::SettingsProviderImpl(painter, mode);
    auto& brush = dynamic_cast<DovizIded::SettingsPainterEffectBrush&>(*painter);
    brush.SetPackageName(GetPackageName());
    brush.SetItemName(m_name);
    brush.SetStepIndex(m_resetIndex);
    // The finger pushes the picture along its drag; the slim and fat brushes pinch or bulge at a click.
    const bool finger = mode == PaintTools::RETOUCH_BRUSH_FINGER;
    // Exactly one of the two warps is on: the finger mode gives click false and drag true, other
    // modes the reverse.
    brush.SetClickWarp(!finger);
    brush.SetDragWarp(finger);
    // Set before the signal, so a receiver that asks for effect settings gets those of the new
    // mode.
    m_currentMode = mode;
    emit initDrawingTool(this);
}

// An unknown mode or a null effect gives empty settings. The effect is cloned so that writing the
// strength leaves the one in m_modeEffects unchanged.
DovizIded::EffectsSettings ReshapeSetting::CreateEffectSettingsImpl() const
{
    DovizIded::EffectsSettings settings;
    const auto found = m_modeEffects.find(m_currentMode);
    if (found != m_modeEffects.end() && found->second)
        settings.GetEffects().push_back(found->second->Clone());
    return settings;
}

void ReshapeSetting::PaintReInit() const
{
    const SP<DovizIded::IDovizIdedDrawer> drawer = GetWorkspaceController(true)->GetTirvaneDrawer();
    const SP<DovizIded::ISettingsPainter> current = drawer->GetSettingsPainter();
    // A missing painter is reported with the same exception type that the cast below throws for a
    // painter of another class.
    if (!current)
        throw std::bad_cast();
    auto& brush = dynamic_cast<DovizIded::SettingsPainterEffectBrush&>(*current);
    brush.SetStepIndex(m_resetIndex);
    drawer->SetSettingsPainter(current, nullptr);
}

}  // namespace TirvaneRetouch
}  // namespace Tirvane
}  // namespace Zelbor
