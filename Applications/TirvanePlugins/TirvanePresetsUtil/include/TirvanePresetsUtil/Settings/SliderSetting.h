#pragma once

#include <TirvanePresetsUtil/Settings/IIntensitySetting.h>
#include <TirvanePresetsUtil/TirvanePresetsUtilExport.h>

#include <EditCore/Effects/IEffectSettings.h>

#include <QMetaType>

#include <set>
#include <string>
#include <vector>

namespace Zelbor {
namespace Tirvane {
namespace TirvanePresets {

// A slider range mapped linearly onto named parameters of named effects.
//
// Reading refuses a range whose ends are equal, not finite or outside int, sub-settings whose ends are
// not finite and parameters the effect does not have (std::invalid_argument "Slider Setting(effectID: <id>,
// parameter: <p>) is not valid!").
class TIRVANEPRESETSUTIL_EXPORT SliderSetting : public virtual IIntensitySetting
{
public:
    using List = std::vector<SliderSetting>;

    struct TIRVANEPRESETSUTIL_EXPORT SliderSubSetting
    {
        std::string effectId;
        std::string setting;
        // The parameter's value at the slider's begin and end.
        double begin = 0.0;
        double end = 0.0;

        bool operator==(const SliderSubSetting& other) const;
        bool operator!=(const SliderSubSetting& other) const { return !(*this == other); }
    };

    static const std::string CLASS_ID;

    explicit SliderSetting(bool strict = true);
    SliderSetting(const SliderSetting& other);
    SliderSetting& operator=(const SliderSetting& other);
    ~SliderSetting() override;

    const std::string& GetClassId() const override;
    void Serialize(const SP<RudidUtil::ISerializer>& serializer) const override;
    void Deserialize(const SP<const RudidUtil::ISerializer>& serializer) override;

    std::unique_ptr<IIntensitySetting> Clone() const override;
    int GetType() const override;
    // begin and end, cut toward zero.
    int Min() const override;
    int Max() const override;
    int Value() const override;
    void SetValue(int value) override;

    // The value from the first sub-setting's parameter in the first effect of its id: true when read.
    // Strict: a missing effect throws "... can't be obtained from effects list!"; otherwise false. No
    // sub-setting, or a first one whose ends are equal, reads nothing (false). The value is kept whenever
    // nothing is read.
    bool LoadValue(const DovizIded::EffectsSettings& settings) override;
    bool LoadValue(const DovizIded::IEffectSettings::ConstList& effects);
    bool LoadValue(const DovizIded::IEffectSettings::List& effects);
    // Every sub-setting's parameter from the value, in the effects themselves. Strict: a missing effect
    // throws "... can't be set for effects list!" (those written stay written); otherwise it is skipped.
    // True without sub-settings, else whether the last sub-setting's effect was found.
    bool SaveValue(DovizIded::EffectsSettings& settings) const override;
    bool SaveValue(DovizIded::IEffectSettings::List& effects) const;

    std::set<std::string> GetEffectIDs() const;

    const std::string& GetName() const { return m_name; }
    const std::string& GetTitle() const { return m_title; }

    // Name, range, value and sub-settings; the title and the strict flag are not compared.
    bool operator==(const SliderSetting& other) const;
    bool operator!=(const SliderSetting& other) const { return !(*this == other); }

protected:
    std::vector<SliderSubSetting> m_subSettings;
    double m_begin = 0.0;
    double m_end = 0.0;
    std::string m_name;
    std::string m_title;
    int m_value = 0;
    bool m_strict = true;
};

}  // namespace TirvanePresets
}  // namespace Tirvane
}  // namespace Zelbor

Q_DECLARE_METATYPE(Zelbor::Tirvane::TirvanePresets::SliderSetting::List)
