/*
 * Holds the noise-reduction parameters of one effect; since the typed Add is not overridden here,
 * adding another DeepDenoiserSettings changes nothing and two passes are not merged into one.
 */
#pragma once

#include <EditCore/EditCoreExport.h>
#include <EditCore/Effects/EffectSettingsOneInputReflection.h>

#include <PictureParams/SettingsEffectDeepDenoiser.h>

namespace Zelbor {
namespace DovizIded {

// The neural noise reduction.
class EDITCORE_EXPORT DeepDenoiserSettings
    : public EffectSettingsOneInputReflection<Proc::SettingsEffectDeepDenoiser, DeepDenoiserSettings>
{
public:
    DeepDenoiserSettings();
    explicit DeepDenoiserSettings(const Proc::SettingsEffectDeepDenoiser& settings);
    ~DeepDenoiserSettings() override;
};

}  // namespace DovizIded
}  // namespace Zelbor
