/*
 * Lets a preset without a slider value be handled through the same interface as one that has it.
 * IntensitySettingsFactory chooses it for a null node, a missing "type" or a type other than 1 or
 * 2.
 */
#pragma once

#include <TirvanePresetsUtil/Settings/IIntensitySetting.h>
#include <TirvanePresetsUtil/TirvanePresetsUtilExport.h>

#include <string>

namespace Zelbor {
namespace Tirvane {
namespace TirvanePresets {

// No intensity: every value is 0 and nothing is read or written.
class TIRVANEPRESETSUTIL_EXPORT IntensitySettingEmpty : public virtual IIntensitySetting
{
public:
    static const std::string CLASS_ID;

    IntensitySettingEmpty();
    ~IntensitySettingEmpty() override;

    const std::string& GetClassId() const override;
    void Serialize(const SP<RudidUtil::ISerializer>& serializer) const override;
    void Deserialize(const SP<const RudidUtil::ISerializer>& serializer) override;

    std::unique_ptr<IIntensitySetting> Clone() const override;
    int GetType() const override;
    int Min() const override;
    // Equal to Min, so the range is the single point 0 and its width cannot be used as a divisor.
    int Max() const override;
    int Value() const override;
    // The value is dropped: after SetValue(40), Value() still gives 0.
    void SetValue(int value) override;
    bool LoadValue(const DovizIded::EffectsSettings& settings) override;
    bool SaveValue(DovizIded::EffectsSettings& settings) const override;
};

}  // namespace TirvanePresets
}  // namespace Tirvane
}  // namespace Zelbor
