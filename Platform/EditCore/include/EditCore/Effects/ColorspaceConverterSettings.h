#pragma once

#include <EditCore/EditCoreExport.h>
#include <EditCore/Effects/EffectSettingsOneInput.h>

#include <MediaCore/Settings/SettingsColorspaceConverter.h>

namespace Zelbor {
namespace DovizIded {

// The conversion to one of a list of pixel formats, padding transparency with a colour.
class EDITCORE_EXPORT ColorspaceConverterSettings
    : public EffectSettingsOneInput<Proc::SettingsColorspaceConverter, ColorspaceConverterSettings>
{
public:
    ColorspaceConverterSettings();
    explicit ColorspaceConverterSettings(const Proc::SettingsColorspaceConverter& settings);
    ~ColorspaceConverterSettings() override;
};

}  // namespace DovizIded
}  // namespace Zelbor
