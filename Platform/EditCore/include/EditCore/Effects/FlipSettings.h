#pragma once

#include <EditCore/EditCoreExport.h>
#include <EditCore/Effects/EffectSettingsOneInputReflection.h>

#include <MediaCore/Settings/SettingsEffectFlip.h>

namespace Zelbor {
namespace DovizIded {

// A flip; flips add up (two horizontal flips cancel).
class EDITCORE_EXPORT FlipSettings
    : public EffectSettingsOneInputReflection<Proc::SettingsEffectFlip, FlipSettings>
{
public:
    FlipSettings();
    explicit FlipSettings(const Proc::SettingsEffectFlip& settings);
    ~FlipSettings() override;

    bool IsAdditive() const override;
    using EffectSettingsOneInputReflection::Add;
    void Add(const FlipSettings& other) override;
};

}  // namespace DovizIded
}  // namespace Zelbor
