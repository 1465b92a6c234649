/*
 * Wraps the automatic enhancement settings as an effect through the same base template pattern,
 * leaving IsEmpty to the base.
 */
#pragma once

#include <EditCore/EditCoreExport.h>
#include <EditCore/Effects/EffectSettingsOneInputReflection.h>

#include <PictureParams/SettingsEffectAutoEnhance.h>

namespace Zelbor {
namespace DovizIded {

// The automatic enhancement.
class EDITCORE_EXPORT AutoEnhanceSettings
    : public EffectSettingsOneInputReflection<Proc::SettingsEffectAutoEnhance, AutoEnhanceSettings>
{
public:
    AutoEnhanceSettings();
    explicit AutoEnhanceSettings(const Proc::SettingsEffectAutoEnhance& settings);
    // The base destructor is virtual, so deleting through a base pointer runs this one.
    ~AutoEnhanceSettings() override;
};

}  // namespace DovizIded
}  // namespace Zelbor
