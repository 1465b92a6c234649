#pragma once

#include <EditCore/EditCoreExport.h>
#include <EditCore/Effects/EffectSettingsOneInputReflection.h>

#include <MediaCore/Settings/SettingsEffectTranspose.h>

namespace Zelbor {
namespace DovizIded {

// A quarter turn; turns add up, modulo a full turn.
class EDITCORE_EXPORT TransposeSettings
    : public EffectSettingsOneInputReflection<Proc::SettingsEffectTranspose, TransposeSettings>
{
public:
    TransposeSettings();
    explicit TransposeSettings(const Proc::SettingsEffectTranspose& settings);
    ~TransposeSettings() override;

    bool IsAdditive() const override;
    using EffectSettingsOneInputReflection::Add;
    void Add(const TransposeSettings& other) override;
};

}  // namespace DovizIded
}  // namespace Zelbor
