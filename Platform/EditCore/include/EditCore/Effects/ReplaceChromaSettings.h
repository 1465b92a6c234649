#pragma once

#include <EditCore/EditCoreExport.h>
#include <EditCore/Effects/EffectSettingsOneInputReflection.h>

#include <PictureParams/SettingsEffectReplaceChroma.h>

namespace Zelbor {
namespace DovizIded {

// The replacement of a key colour by another.
class EDITCORE_EXPORT ReplaceChromaSettings
    : public EffectSettingsOneInputReflection<Proc::SettingsEffectReplaceChroma, ReplaceChromaSettings>
{
public:
    ReplaceChromaSettings();
    explicit ReplaceChromaSettings(const Proc::SettingsEffectReplaceChroma& settings);
    ~ReplaceChromaSettings() override;
};

}  // namespace DovizIded
}  // namespace Zelbor
