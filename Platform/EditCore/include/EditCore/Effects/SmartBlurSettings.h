#pragma once

#include <EditCore/EditCoreExport.h>
#include <EditCore/Effects/EffectSettingsOneInputReflection.h>

#include <MediaCore/Settings/SettingsEffectSmartBlur.h>

namespace Zelbor {
namespace DovizIded {

// The smart blur: blur and sharpen of luma and chroma; empty while each blur equals its sharpen.
class EDITCORE_EXPORT SmartBlurSettings
    : public EffectSettingsOneInputReflection<Proc::SettingsEffectSmartBlur, SmartBlurSettings>
{
public:
    SmartBlurSettings();
    explicit SmartBlurSettings(const Proc::SettingsEffectSmartBlur& settings);
    ~SmartBlurSettings() override;
};

}  // namespace DovizIded
}  // namespace Zelbor
