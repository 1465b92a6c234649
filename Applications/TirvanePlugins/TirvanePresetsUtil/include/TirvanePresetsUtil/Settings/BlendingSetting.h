#pragma once

#include <TirvanePresetsUtil/Settings/IIntensitySetting.h>
#include <TirvanePresetsUtil/TirvanePresetsUtilExport.h>

#include <TirvaneUtil/Utils/Mapping/IntToIntMapping.h>

#include <string>
#include <utility>

namespace Zelbor {
namespace Tirvane {
namespace TirvanePresets {

// A slider range mapped onto the blend value of the effects' package: the intensity minimum gives the
// core range's end, the maximum its begin.
//
// Reading refuses core ends outside 0…255 (std::invalid_argument "Blend Setting(parameter: <key>) is not
// valid!").
class TIRVANEPRESETSUTIL_EXPORT BlendingSetting : public virtual IIntensitySetting
{
public:
    static const std::string CLASS_ID;

    // The value starts at the core range's end.
    BlendingSetting(const std::pair<int, int>& coreRange, const std::pair<int, int>& intensityRange);
    BlendingSetting(const BlendingSetting& other);
    ~BlendingSetting() override;

    const std::string& GetClassId() const override;
    void Serialize(const SP<RudidUtil::ISerializer>& serializer) const override;
    void Deserialize(const SP<const RudidUtil::ISerializer>& serializer) override;

    std::unique_ptr<IIntensitySetting> Clone() const override;
    int GetType() const override;
    int Min() const override;
    int Max() const override;
    int Value() const override;
    void SetValue(int value) override;
    bool LoadValue(const DovizIded::EffectsSettings& settings) override;
    bool SaveValue(DovizIded::EffectsSettings& settings) const override;

    // The core blend value of the current value.
    int ValueToCore() const;
    // The value of a core blend value, which becomes the current value.
    int SetValueFromCore(int core);

    const std::pair<int, int>& GetCoreRange() const { return m_coreRange; }

private:
    std::pair<int, int> m_coreRange;
    std::pair<int, int> m_intensityRange;
    IntToIntMapping m_mapping;
    int m_value = 0;
};

}  // namespace TirvanePresets
}  // namespace Tirvane
}  // namespace Zelbor
