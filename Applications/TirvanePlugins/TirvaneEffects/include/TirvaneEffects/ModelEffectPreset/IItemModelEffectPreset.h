#pragma once

#include <TirvaneEffects/ModelEffectPreset/IDownloadable.h>
#include <TirvaneEffects/TirvaneEffectsExport.h>

#include <EditCore/Effects/IEffectSettings.h>
#include <EditCore/Packages/EffectsSettings.h>
#include <EditCore/Packages/PreviewPolicy.h>

#include <QMetaType>

#include <string>

namespace Zelbor {
namespace Tirvane {

namespace TirvanePresets {
class IIntensitySetting;
}

namespace TirvaneEffects {

// One filter of the gallery: its effects, thumbnail effects and policy, its intensity and its flags.
class TIRVANEEFFECTS_EXPORT IItemModelEffectPreset : public IDownloadable
{
public:
    ~IItemModelEffectPreset() override;

    virtual std::string GetName() const = 0;
    virtual std::string GetId() const = 0;
    virtual bool IsApply() const = 0;
    virtual bool IsFavourite() const = 0;
    virtual bool IsPopular() const = 0;
    virtual void SetApply(bool apply) = 0;
    virtual void SetFavourite(bool favourite) = 0;
    virtual void SetIntensity(int value) = 0;
    virtual DovizIded::IEffectSettings::ConstList GetEffectInfo() const = 0;
    virtual DovizIded::IEffectSettings::List GetEffectInfoInternal() const = 0;
    virtual DovizIded::EffectsSettings GetPreviewEffectSettings() const = 0;
    virtual DovizIded::PreviewPolicy GetPreviewPolicy() const = 0;
    virtual TirvanePresets::IIntensitySetting* GetIntensitySettings() const = 0;
    // The intensity back to what the filter's own effects hold.
    virtual void ResetSettingsValues() = 0;
    virtual void Load(const DovizIded::IEffectSettings::ConstList& effects) = 0;
    // The intensity from the document's effects.
    virtual void LoadIntensity(const DovizIded::EffectsSettings& settings) = 0;
};

}  // namespace TirvaneEffects
}  // namespace Tirvane
}  // namespace Zelbor

Q_DECLARE_METATYPE(Zelbor::Tirvane::TirvaneEffects::IItemModelEffectPreset*)
