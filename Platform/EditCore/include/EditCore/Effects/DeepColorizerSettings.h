/*
 * Carries the colourising parameters as an effect object that the inherited template clones,
 * compares and serializes.
 */
#pragma once

#include <EditCore/EditCoreExport.h>
#include <EditCore/Effects/EffectSettingsOneInputReflection.h>

#include <PictureParams/SettingsEffectDeepColorizer.h>

namespace Zelbor {
namespace DovizIded {

// The neural colourising.
class EDITCORE_EXPORT DeepColorizerSettings
    : public EffectSettingsOneInputReflection<Proc::SettingsEffectDeepColorizer, DeepColorizerSettings>
{
public:
    DeepColorizerSettings();
    explicit DeepColorizerSettings(const Proc::SettingsEffectDeepColorizer& settings);
    // Declaring the destructor still leaves the implicit copy constructor, which the inherited
    // Clone needs.
    ~DeepColorizerSettings() override;
};

}  // namespace DovizIded
}  // namespace Zelbor
