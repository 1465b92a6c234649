#pragma once

#include <EditCore/EditCoreExport.h>
#include <EditCore/Effects/EffectSettingsOneInputReflection.h>

#include <PictureParams/SettingsEffectBalanceLuma.h>

namespace Zelbor {
namespace DovizIded {

// The balance of shadows, highlights and exposure.
class EDITCORE_EXPORT BalanceLumaSettings
    : public EffectSettingsOneInputReflection<Proc::SettingsEffectBalanceLuma, BalanceLumaSettings>
{
public:
    BalanceLumaSettings();
    explicit BalanceLumaSettings(const Proc::SettingsEffectBalanceLuma& settings);
    // Empty while the three amounts are 0 and auto contrast is off.
    bool IsEmpty() const override;
    ~BalanceLumaSettings() override;
};

}  // namespace DovizIded
}  // namespace Zelbor
