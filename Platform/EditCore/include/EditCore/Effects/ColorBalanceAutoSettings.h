#pragma once

#include <EditCore/EditCoreExport.h>
#include <EditCore/Effects/EffectSettingsOneInputReflection.h>

#include <PictureParams/SettingsEffectColorBalanceAuto.h>

namespace Zelbor {
namespace DovizIded {

// The automatic colour balance and the exposure.
class EDITCORE_EXPORT ColorBalanceAutoSettings
    : public EffectSettingsOneInputReflection<Proc::SettingsEffectColorBalanceAuto, ColorBalanceAutoSettings>
{
public:
    ColorBalanceAutoSettings();
    explicit ColorBalanceAutoSettings(const Proc::SettingsEffectColorBalanceAuto& settings);
    // Empty while both stretches are off and the exposure is 0.
    bool IsEmpty() const override;
    ~ColorBalanceAutoSettings() override;
};

}  // namespace DovizIded
}  // namespace Zelbor
