/*
 * Gives views and the preset model one way to drive a preset, whatever controller class the tool
 * uses. IEffectPresetControllerFactory makes or copies the controllers, and EffectPresetModel
 * holds them by shared pointer in its groups. The interface keeps no state of its own, so the
 * effects, sliders and flags live in the implementing class.
 */
#pragma once

#include <TirvanePresetsUtil/Settings/SliderSetting.h>
#include <TirvanePresetsUtil/TirvanePresetsUtilExport.h>

#include <TirvanePluginsInt/IWorkspaceUser.h>

#include <EditCore/Effects/IEffectSettings.h>
#include <EditCore/Packages/EffectsSettings.h>

#include <FormatInfo/Serialization/ISerializable.h>
#include <FormatInfo/Serialization/ISerializer.h>

#include <BaseRuntime/RefCount/IRefCountable.h>

#include <QImage>

#include <string>

namespace Zelbor {
namespace Tirvane {
namespace TirvanePresets {

// One effect preset of a tool: its effects, intensity and tuning sliders, its flags, and how it goes onto
// the open document and comes off again.
class TIRVANEPRESETSUTIL_EXPORT IEffectPresetController : public IWorkspaceUser,
                                                          public virtual IRefCountable,
                                                          public virtual RudidUtil::ISerializable
{
public:
    ~IEffectPresetController() override;

    virtual void InitDefaultSettings(const SliderSetting::List& sliders) = 0;
    virtual void InitIntensity(const SP<const RudidUtil::ISerializer>& node) = 0;
    virtual void Load(const DovizIded::IEffectSettings::ConstList& effects) = 0;
    virtual DovizIded::IEffectSettings::ConstList GetEffectInfo(bool defaults) = 0;
    virtual void SetResetIndex(unsigned index) = 0;
    virtual std::string GetName() const = 0;
    virtual void SetName(const std::string& name) = 0;
    virtual void SetGroupInfo(const std::string& group, bool editable) = 0;
    // Need not be unique: EffectPresetModel::ActivatePreset updates the presets that share an id,
    // and the last one wins.
    virtual std::string GetID() const = 0;
    virtual bool IsApplied() const = 0;
    virtual void SetApplied(bool applied, bool track) = 0;
    virtual void SaveChanges() = 0;
    virtual bool IsFavourite() const = 0;
    virtual void SetFavourite(bool favourite) = 0;
    virtual bool IsPopular() const = 0;
    virtual int IntensityMin() const = 0;
    virtual int IntensityMax() const = 0;
    virtual int GetIntensity() const = 0;
    // In EffectPresetControllerBase a changed value with apply is one step of a live change, and
    // the first step opens a painter run. A drag through 10, 11 and 12 therefore needs one
    // IntensityChangeEnd after it, or the run stays open.
    virtual void SetIntensity(int value, bool apply) = 0;
    virtual void SetIntensityFromEffectSettings(const DovizIded::EffectsSettings& settings) = 0;
    virtual void IntensityChangeEnd() = 0;
    virtual int GetIntensitySettingType() const = 0;
    virtual bool ApplySettingsOnProgress() const = 0;
    virtual bool IsDownloadable() const = 0;
    virtual void SetDownloadedResource(const std::string& path) = 0;
    virtual QImage GetImage() = 0;
    // The list is returned by value, so adding or removing entries does not alter the preset's own
    // list; changes go back through SetSettingsValues.
    virtual SliderSetting::List GetSettings() const = 0;
    virtual bool SetSettingsValues(const SliderSetting::List& sliders) = 0;
    virtual bool ResetSettingsValues() = 0;
    virtual SliderSetting::List GetSettingsDefault() const = 0;
};

}  // namespace TirvanePresets
}  // namespace Tirvane
}  // namespace Zelbor
