/*
 * Presents the restoration parameters as an effect object; comparing it with an effect of another
 * class id gives false, while passing SetEffectSettings another settings class throws
 * std::bad_cast and keeps the old value.
 */
#pragma once

#include <EditCore/EditCoreExport.h>
#include <EditCore/Effects/EffectSettingsOneInputReflection.h>

#include <PictureParams/SettingsEffectDeepRestorer.h>

namespace Zelbor {
namespace DovizIded {

// The neural restoration of old photos.
class EDITCORE_EXPORT DeepRestorerSettings
    : public EffectSettingsOneInputReflection<Proc::SettingsEffectDeepRestorer, DeepRestorerSettings>
{
public:
    DeepRestorerSettings();
    explicit DeepRestorerSettings(const Proc::SettingsEffectDeepRestorer& settings);
    ~DeepRestorerSettings() override;
};

}  // namespace DovizIded
}  // namespace Zelbor
