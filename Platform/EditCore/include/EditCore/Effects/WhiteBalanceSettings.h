#pragma once

#include <EditCore/EditCoreExport.h>
#include <EditCore/Effects/EffectSettingsOneInputReflection.h>

#include <PictureParams/SettingsEffectWhiteBalance.h>

namespace Zelbor {
namespace DovizIded {

// The white balance: the colour picked as neutral grey.
class EDITCORE_EXPORT WhiteBalanceSettings
    : public EffectSettingsOneInputReflection<Proc::SettingsEffectWhiteBalance, WhiteBalanceSettings>
{
public:
    WhiteBalanceSettings();
    explicit WhiteBalanceSettings(const Proc::SettingsEffectWhiteBalance& settings);
    explicit WhiteBalanceSettings(const Proc::Color& color);
    ~WhiteBalanceSettings() override;
};

}  // namespace DovizIded
}  // namespace Zelbor
