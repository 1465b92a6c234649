#pragma once

#include <EditCore/EditCoreExport.h>
#include <EditCore/Effects/EffectSettingsOneInputReflection.h>

#include <MediaCore/Settings/SettingsEffectBlur.h>

namespace Zelbor {
namespace DovizIded {

// The blur of the skin item.
class EDITCORE_EXPORT BlurSettings
    : public EffectSettingsOneInputReflection<Proc::SettingsEffectBlur, BlurSettings>
{
public:
    BlurSettings();
    explicit BlurSettings(const Proc::SettingsEffectBlur& settings);
    ~BlurSettings() override;
};

}  // namespace DovizIded
}  // namespace Zelbor
