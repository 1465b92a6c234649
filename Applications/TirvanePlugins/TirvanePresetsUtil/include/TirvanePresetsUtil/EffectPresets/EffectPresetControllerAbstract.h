#pragma once

#include <TirvanePresetsUtil/EffectPresets/IEffectPresetController.h>
#include <TirvanePresetsUtil/Settings/IIntensitySetting.h>
#include <TirvanePresetsUtil/TirvanePresetsUtilExport.h>

#include <EditCore/Packages/PreviewPolicy.h>

#include <BaseRuntime/RefCount/RefCountImpl.h>

#include <QSize>

#include <map>
#include <memory>
#include <string>

namespace Zelbor {
namespace Tirvane {
namespace TirvanePresets {

// The data of a preset and every operation that does not touch the document, and the statistics. A
// derived class applies and takes off the preset (ApplyInternal, ResetInternal) and gives its picture.
class TIRVANEPRESETSUTIL_EXPORT EffectPresetControllerAbstract : public virtual IEffectPresetController
{
public:
    ZELBOR_REFCOUNT_FORWARD(m_refCount)

    static const std::string CLASS_ID;

    EffectPresetControllerAbstract();
    // A copy with a new braced identifier and the source's current sliders as its defaults; its effects
    // are copies of the source's; flags, picture and group are not taken.
    EffectPresetControllerAbstract(const EffectPresetControllerAbstract& other);
    EffectPresetControllerAbstract& operator=(const EffectPresetControllerAbstract&) = delete;
    ~EffectPresetControllerAbstract() override;

    void InitDefaultSettings(const SliderSetting::List& sliders) override;
    void InitIntensity(const SP<const RudidUtil::ISerializer>& node) override;
    void Load(const DovizIded::IEffectSettings::ConstList& effects) override;
    DovizIded::IEffectSettings::ConstList GetEffectInfo(bool defaults) override;
    void SetResetIndex(unsigned index) override;
    std::string GetName() const override;
    void SetName(const std::string& name) override;
    void SetGroupInfo(const std::string& group, bool editable) override;
    std::string GetID() const override;
    bool IsApplied() const override;
    // Applies or takes off the preset (with track), or only sets the flag (without). Applying keeps the
    // old flag, and tracks nothing, when the current step does not carry the preset afterwards (the
    // drawer was locked, the render failed).
    void SetApplied(bool applied, bool track) override;
    void SaveChanges() override;
    bool IsFavourite() const override;
    void SetFavourite(bool favourite) override;
    bool IsPopular() const override;
    int IntensityMin() const override;
    int IntensityMax() const override;
    int GetIntensity() const override;
    void SetIntensity(int value, bool apply) override;
    void SetIntensityFromEffectSettings(const DovizIded::EffectsSettings& settings) override;
    void IntensityChangeEnd() override;
    int GetIntensitySettingType() const override;
    bool IsDownloadable() const override;
    void SetDownloadedResource(const std::string& path) override;
    bool ApplySettingsOnProgress() const override;
    SliderSetting::List GetSettings() const override;
    // The values of the given sliders into the current ones, over the sliders both lists have; true when
    // one differed.
    bool SetSettingsValues(const SliderSetting::List& sliders) override;
    bool ResetSettingsValues() override;
    SliderSetting::List GetSettingsDefault() const override;
    void SetWorkspaceController(const std::weak_ptr<IWorkspaceController>& controller) override;

    const std::string& GetClassId() const override;
    // The record: name, id, popular, and the effects with the default sliders.
    void Serialize(const SP<RudidUtil::ISerializer>& serializer) const override;
    // Reads a record; effects the editing core does not know, or parameters their effects do not take,
    // throw.
    void Deserialize(const SP<const RudidUtil::ISerializer>& serializer) override;

    void ResetSettings();

    const IIntensitySetting* GetIntensitySetting() const { return m_intensity.get(); }
    const DovizIded::EffectsSettings& GetEffects() const { return m_effects; }
    const DovizIded::EffectsSettings& GetPreviewEffects() const { return m_previewEffects; }
    const DovizIded::PreviewPolicy& GetPreviewPolicy() const { return m_previewPolicy; }
    const std::string& GetImageName() const { return m_image; }
    const std::string& GetGroup() const { return m_group; }
    bool IsEditable() const { return m_editable; }

protected:
    // Puts the preset with its current sliders onto the document; true when the current step then
    // carries it.
    virtual bool ApplyInternal() = 0;
    virtual void ResetInternal() = 0;

    virtual std::string GetStatisticEventNameClick() const;
    virtual std::string GetStatisticEventNameApply() const;
    virtual std::string GetStatisticEventNameReset() const;
    virtual std::string GetStatisticEventNameFavoriteAdd() const;
    virtual std::string GetStatisticEventNameFavoriteRemove() const;
    virtual std::map<std::string, std::string> GetStatisticParamList() const;
    virtual void TrackEvent(const std::string& name) const;

    // The preset's own effect objects with the default or current sliders written into them.
    DovizIded::IEffectSettings::List GetEffectInfoInternal(bool defaults);
    // The preview effects rendered at size in place of the package at packageIndex (-1: on top); a null
    // picture without a document.
    QImage GetImagePreviewInternal(const QSize& size, unsigned packageIndex) const;

    IIntensitySetting& Intensity() const;
    unsigned GetResetIndex() const { return m_resetIndex; }

private:
    RefCountImpl m_refCount;
    bool m_applied = false;
    bool m_justSaved = false;
    bool m_favourite = false;
    bool m_popular = false;
    bool m_editable = false;
    DovizIded::EffectsSettings m_effects;
    DovizIded::EffectsSettings m_previewEffects;
    std::string m_name;
    std::string m_image;
    std::string m_group;
    std::string m_id;
    DovizIded::PreviewPolicy m_previewPolicy;
    std::unique_ptr<IIntensitySetting> m_intensity;
    SliderSetting::List m_currentSliders;
    SliderSetting::List m_defaultSliders;
    unsigned m_resetIndex = static_cast<unsigned>(-1);
};

}  // namespace TirvanePresets
}  // namespace Tirvane
}  // namespace Zelbor
