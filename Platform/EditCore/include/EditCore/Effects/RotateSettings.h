#pragma once

#include <EditCore/EditCoreExport.h>
#include <EditCore/Effects/EffectSettingsOneInputReflection.h>

#include <MediaCore/Settings/SettingsEffectRotate.h>

namespace Zelbor {
namespace DovizIded {

// A turn by any angle (straightening); turns add up their angles.
class EDITCORE_EXPORT RotateSettings
    : public EffectSettingsOneInputReflection<Proc::SettingsEffectRotate, RotateSettings>
{
public:
    RotateSettings();
    explicit RotateSettings(const Proc::SettingsEffectRotate& settings);
    ~RotateSettings() override;

    bool IsAdditive() const override;
    using EffectSettingsOneInputReflection::Add;
    void Add(const RotateSettings& other) override;
};

}  // namespace DovizIded
}  // namespace Zelbor
