#pragma once

#include <TirvaneEffects/ModelEffectPreset/IItemModelEffectPreset.h>
#include <TirvaneEffects/TirvaneEffectsExport.h>

#include <FormatInfo/Serialization/ISerializer.h>

#include <memory>
#include <string>
#include <vector>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneEffects {

// A filter read from one item of the gallery file.
class TIRVANEEFFECTS_EXPORT ItemModelEffectPreset : public IItemModelEffectPreset
{
public:
    // The item node and the intensity node (null: no intensity).
    ItemModelEffectPreset(const SP<const RudidUtil::ISerializer>& item,
                          const SP<const RudidUtil::ISerializer>& intensity);
    ~ItemModelEffectPreset() override;

    std::string GetName() const override;
    std::string GetId() const override;
    bool IsApply() const override;
    bool IsFavourite() const override;
    bool IsPopular() const override;
    void SetApply(bool apply) override;
    void SetFavourite(bool favourite) override;
    void SetIntensity(int value) override;
    DovizIded::IEffectSettings::ConstList GetEffectInfo() const override;
    DovizIded::IEffectSettings::List GetEffectInfoInternal() const override;
    DovizIded::EffectsSettings GetPreviewEffectSettings() const override;
    DovizIded::PreviewPolicy GetPreviewPolicy() const override;
    TirvanePresets::IIntensitySetting* GetIntensitySettings() const override;
    void ResetSettingsValues() override;
    void Load(const DovizIded::IEffectSettings::ConstList& effects) override;
    void LoadIntensity(const DovizIded::EffectsSettings& settings) override;

    bool IsAvailable() const override;
    bool IsDownloadable() const override;
    // Only texture filters take pictures: logged and ignored.
    void SetDownloadedResource(const std::string& folder) override;

    // The filter's own effect list.
    DovizIded::IEffectSettings::List& GetEffectList();
    // Effect ids of the item that the core does not know; such a filter cannot run.
    const std::vector<std::string>& GetUnknownEffectIds() const { return m_unknownEffects; }

private:
    void Parse(const SP<const RudidUtil::ISerializer>& item);
    void ParseIntensity(const SP<const RudidUtil::ISerializer>& intensity);
    DovizIded::IEffectSettings::List ReadEffectList(const SP<const RudidUtil::ISerializer>& node);

    std::string m_name;
    std::string m_id;
    DovizIded::EffectsSettings m_effects;
    DovizIded::EffectsSettings m_previewEffects;
    DovizIded::PreviewPolicy m_previewPolicy;
    std::unique_ptr<TirvanePresets::IIntensitySetting> m_intensity;
    bool m_popular = false;
    bool m_favourite = false;
    bool m_applied = false;
    std::vector<std::string> m_unknownEffects;
};

}  // namespace TirvaneEffects
}  // namespace Tirvane
}  // namespace Zelbor
