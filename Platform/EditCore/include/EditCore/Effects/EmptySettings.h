#pragma once

#include <EditCore/EditCoreExport.h>
#include <EditCore/Effects/EffectSettingsOneInput.h>

#include <PictureParams/SettingsEffectEmpty.h>

namespace Zelbor {
namespace DovizIded {

// The effect that changes nothing. Applying it ends a package, so it does not count as empty.
class EDITCORE_EXPORT EmptySettings : public EffectSettingsOneInput<Proc::SettingsEffectEmpty, EmptySettings>
{
public:
    EmptySettings();
    explicit EmptySettings(const Proc::SettingsEffectEmpty& settings);
    bool IsEmpty() const override;
    ~EmptySettings() override;
};

}  // namespace DovizIded
}  // namespace Zelbor
