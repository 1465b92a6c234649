#pragma once

#include <EditCore/EditCoreExport.h>
#include <EditCore/Effects/EffectSettingsOneInputReflection.h>

#include <PictureParams/SettingsEffectDetailsEnhance.h>

namespace Zelbor {
namespace DovizIded {

// The enhancement of details.
class EDITCORE_EXPORT DetailsEnhanceSettings
    : public EffectSettingsOneInputReflection<Proc::SettingsEffectDetailsEnhance, DetailsEnhanceSettings>
{
public:
    DetailsEnhanceSettings();
    explicit DetailsEnhanceSettings(const Proc::SettingsEffectDetailsEnhance& settings);
    // Empty while the strength is 0.
    bool IsEmpty() const override;
    ~DetailsEnhanceSettings() override;
};

}  // namespace DovizIded
}  // namespace Zelbor
