#pragma once

#include <TirvaneRetouch/Settings/RetouchSetting.h>
#include <TirvaneRetouch/TirvaneRetouchExport.h>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneRetouch {

// An item that brushes its effects on (skin, mascara, teeth): the blender of its brush and eraser gets a
// copy of them as the item's package.
class TIRVANERETOUCH_EXPORT EffectBrushSetting : public EffectSetting
{
    Q_OBJECT

public:
    EffectBrushSetting(Initializer&& initializer,
                       const std::vector<DovizIded::IEffectSettings::Ptr>& effects);
    ~EffectBrushSetting() override;

protected:
    void SettingsProviderImpl(const SP<DovizIded::ISettingsPainter>& painter,
                              const std::string& mode) override;
    bool PaintsWithBrushOnly() const override { return true; }
};

}  // namespace TirvaneRetouch
}  // namespace Tirvane
}  // namespace Zelbor
