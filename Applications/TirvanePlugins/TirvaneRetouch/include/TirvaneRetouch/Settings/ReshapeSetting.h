#pragma once

#include <TirvaneRetouch/Settings/RetouchSetting.h>
#include <TirvaneRetouch/TirvaneRetouchExport.h>

#include <EditCore/Effects/IEffectSettings.h>

#include <map>
#include <string>
#include <utility>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneRetouch {

// The reshape item: the finger pushes the image along a drag, the slim and fat brushes pull in or push out
// the area under a click. Each mode has its own warp effect; the one slider sets the strength of the
// active mode's effect (0..100 onto 5.0..40.0) and paints nothing by itself.
class TIRVANERETOUCH_EXPORT ReshapeSetting : public RetouchSetting
{
    Q_OBJECT

public:
    using ModeEffects = std::map<std::string, DovizIded::IEffectSettings::Ptr>;

    // std::invalid_argument when an effect has no "Strength".
    ReshapeSetting(Initializer&& initializer, const ModeEffects& modeEffects);
    ~ReshapeSetting() override;

    // Only the slider value changes: the next click or drag uses it.
    void SetIntensity(int intensity) override;
    std::pair<int, int> GetIntensityDisplayRange() const override { return {0, 100}; }
    void ApplyChanges() override;

    const std::string& GetCurrentMode() const { return m_currentMode; }

signals:
    // A reshape mode was set up: the reshape tools take this item.
    void initDrawingTool(IRetouchSetting* retouch);

protected:
    void SettingsProviderImpl(const SP<DovizIded::ISettingsPainter>& painter,
                              const std::string& mode) override;
    // The active mode's effect; empty before a mode was activated.
    DovizIded::EffectsSettings CreateEffectSettingsImpl() const override;
    void PaintReInit() const override;

private:
    std::string m_currentMode;
    const ModeEffects m_modeEffects;
};

}  // namespace TirvaneRetouch
}  // namespace Tirvane
}  // namespace Zelbor
