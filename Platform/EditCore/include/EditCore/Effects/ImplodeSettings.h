#pragma once

#include <EditCore/EditCoreExport.h>
#include <EditCore/Effects/EffectSettingsOneInputReflection.h>

#include <PictureParams/SettingsEffectImplode.h>

namespace Zelbor {
namespace DovizIded {

// The pinch or bulge of an area (the slim and fat reshape brushes).
class EDITCORE_EXPORT ImplodeSettings
    : public EffectSettingsOneInputReflection<Proc::SettingsEffectImplode, ImplodeSettings>
{
public:
    ImplodeSettings();
    explicit ImplodeSettings(const Proc::SettingsEffectImplode& settings);
    ~ImplodeSettings() override;
};

}  // namespace DovizIded
}  // namespace Zelbor
