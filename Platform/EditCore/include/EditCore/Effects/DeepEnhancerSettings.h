/*
 * Presents the enhancement parameters as an effect object; with no IsEmpty override here, the
 * answer comes from the wrapped value's own IsEmpty, or is false if it has none.
 */
#pragma once

#include <EditCore/EditCoreExport.h>
#include <EditCore/Effects/EffectSettingsOneInputReflection.h>

#include <PictureParams/SettingsEffectDeepEnhancer.h>

namespace Zelbor {
namespace DovizIded {

// The neural enhancement.
class EDITCORE_EXPORT DeepEnhancerSettings
    : public EffectSettingsOneInputReflection<Proc::SettingsEffectDeepEnhancer, DeepEnhancerSettings>
{
public:
    DeepEnhancerSettings();
    explicit DeepEnhancerSettings(const Proc::SettingsEffectDeepEnhancer& settings);
    ~DeepEnhancerSettings() override;
};

}  // namespace DovizIded
}  // namespace Zelbor
