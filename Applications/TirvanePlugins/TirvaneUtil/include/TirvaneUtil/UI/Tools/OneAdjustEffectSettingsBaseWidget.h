#pragma once

#include <TirvaneUtil/TirvaneUtilExport.h>
#include <TirvaneUtil/UI/Sliders/AbstractSliderWidget.h>
#include <TirvaneUtil/UI/Sliders/CompactSliderWidget.h>
#include <TirvaneUtil/UI/Tools/AdjustEffectSettings.h>

#include <TirvanePluginsInt/IWorkspaceUser.h>

#include <EditCore/Statistics/IStatisticsEventHandler.h>

#include <BaseRuntime/Events/EventHandlerList.h>

#include <QPointer>

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

class QTimer;

namespace Zelbor {
namespace DovizIded {
class SettingsCore;
class SettingsEffectMaskBlender;
}  // namespace DovizIded

namespace Tirvane {

class IWorkspaceController;

// A slider panel that edits one parameter of one effect with live preview: the first move opens a
// painting stroke on the document's drawer, every move paints the effect with the slider's value, the
// release closes the stroke (one history step) or, back at the value it was pressed at, cancels it. Each
// finished change is reported to the statistics handlers of the panel's list. It also reads its value
// back from a document's settings and resets to its default.
//
// Instantiated for AbstractSliderWidget (a double click on the caption resets) and CompactSliderWidget
// (a click on the caption ends the stroke 300 ms later, unless a double click within that time cancels
// it and resets). Nothing thrown by the document leaves a slider signal: it is logged.
template <class Slider>
class TIRVANEUTIL_EXPORT OneAdjustEffectSettingsBaseWidget
    : public Slider,
      public virtual IWorkspaceUser,
      public virtual Core::EventHandlerList<DovizIded::IStatisticsEventHandler, Core::SyncExecutePolicy>
{
public:
    using MaskBlenderHook = std::function<void(DovizIded::SettingsEffectMaskBlender&)>;

    static constexpr int CAPTION_CLICK_DELAY_MS = 300;

    OneAdjustEffectSettingsBaseWidget(std::vector<std::string_view> packageNames, QWidget* parent);
    ~OneAdjustEffectSettingsBaseWidget() override;

    // The range and default of the slider, the document, and the binding (which must hold an adjuster
    // for this slider: Zelbor::Exception otherwise).
    void Initialize(int minimum, int maximum, int defaultValue,
                    const std::weak_ptr<IWorkspaceController>& document, const AdjustEffectSettings& settings,
                    MaskBlenderHook hook = MaskBlenderHook());

    // Shows the value the settings hold for this panel; true when it differs from the default.
    bool SetValue(const DovizIded::SettingsCore& settings);
    using Slider::SetValue;

    void ResetToDefault();
    void ApplyDefaultValue();
    void EffectStart();
    void EffectStop(bool unchanged);
    void EffectPreview();
    bool needSave(int value) const;
    const Slider* GetSlider() const;
    const AdjustEffectSettings::Adjuster& GetAdjuster() const;
    bool IsStarted() const { return m_started; }

    // A new document ends a running stroke's state; its statistics handler joins the list.
    void SetWorkspaceController(const std::weak_ptr<IWorkspaceController>& document) override;
    bool eventFilter(QObject* object, QEvent* event) override;

protected:
    virtual void BeforePaintStart() = 0;
    virtual void PaintStart();
    virtual bool Paint();
    virtual void PaintStop(bool unchanged);

    const MaskBlenderHook& GetMaskBlenderHook() const { return m_hook; }
    // The binding given to Initialize: calling it writes every bound slider's value into its settings.
    const AdjustEffectSettings& GetEffectSettings() const { return m_effectSettings; }

private:
    std::vector<std::string_view> m_packageNames;
    AdjustEffectSettings m_effectSettings;
    bool m_started = false;
    AdjustEffectSettings::Adjuster m_adjuster;
    int m_defaultValue = 0;
    QPointer<QTimer> m_timer;
    int m_pressValue = 0;
    bool m_ignoreNextRelease = false;
    MaskBlenderHook m_hook;
};

extern template class OneAdjustEffectSettingsBaseWidget<AbstractSliderWidget>;
extern template class OneAdjustEffectSettingsBaseWidget<CompactSliderWidget>;

}  // namespace Tirvane
}  // namespace Zelbor
