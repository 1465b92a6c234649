#pragma once

#include <TirvanePresetsUtil/Settings/IntensitySettingType.h>
#include <TirvanePresetsUtil/TirvanePresetsUtilExport.h>

#include <EditCore/Packages/EffectsSettings.h>

#include <FormatInfo/Serialization/ISerializable.h>

#include <memory>

namespace Zelbor {
namespace Tirvane {
namespace TirvanePresets {

// Turns one slider value (a preset's intensity, or a tuning slider) into parameters of effects, and back.
class TIRVANEPRESETSUTIL_EXPORT IIntensitySetting : public virtual RudidUtil::ISerializable
{
public:
    ~IIntensitySetting() override;

    virtual std::unique_ptr<IIntensitySetting> Clone() const = 0;
    // IntensitySettingType as int.
    virtual int GetType() const = 0;
    virtual int Min() const = 0;
    virtual int Max() const = 0;
    virtual int Value() const = 0;
    virtual void SetValue(int value) = 0;
    // The value from the effects.
    virtual bool LoadValue(const DovizIded::EffectsSettings& settings) = 0;
    // The value into the effects.
    virtual bool SaveValue(DovizIded::EffectsSettings& settings) const = 0;
};

}  // namespace TirvanePresets
}  // namespace Tirvane
}  // namespace Zelbor
