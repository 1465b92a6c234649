/*
 * Drives parameters of one or more effects from a single integer slider by linear interpolation.
 * Each sub-setting names an effect, one of its parameters and the parameter range that matches the
 * slider's full range. Loading works the slider value out from the first sub-setting alone, and
 * saving writes that value to the parameters of all sub-settings whose effects are found.
 * Deserialize checks the ranges and parameter names beforehand, since the interpolation divides by
 * the ranges. In strict mode a missing effect throws; otherwise it is skipped.
 */
#include <TirvanePresetsUtil/Settings/SliderSetting.h>

#include <TirvaneUtil/Utils/InvokeEffectHelper.h>

#include <BaseRuntime/Exceptions/AddStack.h>

#include <boost/throw_exception.hpp>

#include <cmath>
#include <limits>
#include <stdexcept>

namespace Zelbor {
namespace Tirvane {
namespace TirvanePresets {
namespace {

const std::string KEY_TITLE = "title";
const std::string KEY_BEGIN = "begin";
const std::string KEY_END = "end";
const std::string KEY_VARIABLES = "variables";
const std::string KEY_EFFECT_ID = "effectID";
const std::string KEY_SETTING = "setting";

std::string Describe(const std::string& effectId, const std::string& parameter)
{
    return "Slider Setting(effectID: " + effectId + ", parameter: " + parameter + ")";
}

// Keeps one message format for all slider errors; the text in what follows the closing bracket, so
// it begins with a space.
[[noreturn]] void ThrowInvalid(const std::string& effectId, const std::string& parameter, const char* what)
{
    BOOST_THROW_EXCEPTION(AddStack(std::invalid_argument(Describe(effectId, parameter) + what)));
}

// Tests in double, before any cast, because casting a double outside the range of int is
// undefined. NaN and the infinities fail the finite test; both int limits are accepted.
bool FitsInt(double value)
{
    return std::isfinite(value) && value >= static_cast<double>(std::numeric_limits<int>::min()) &&
           value <= static_cast<double>(std::numeric_limits<int>::max());
}

// Round half away from zero, saturated at int; false for a value that is not a number.
bool RoundToInt(double value, int& result)
{
    if (std::isnan(value))
        return false;
    // Adding half with the value's own sign and cutting the fraction rounds both ways alike: 2.5
    // becomes 3, -2.5 becomes -3 and 2.4 becomes 2.
    const double rounded = std::trunc(value + (value < 0.0 ? -0.5 : 0.5));
    // The limits are tested before the cast, which would be undefined beyond them; infinities end
    // here too.
    if (rounded >= static_cast<double>(std::numeric_limits<int>::max()))
        result = std::numeric_limits<int>::max();
    else if (rounded <= static_cast<double>(std::numeric_limits<int>::min()))
        result = std::numeric_limits<int>::min();
    else
        result = static_cast<int>(rounded);
    return true;
}

}  // namespace

const std::string SliderSetting::CLASS_ID = "sliderSetting";

bool SliderSetting::SliderSubSetting::operator==(const SliderSubSetting& other) const
{
    // The range ends are compared exactly, without a tolerance.
    return effectId == other.effectId && setting == other.setting && begin == other.begin && end == other.end;
}

SliderSetting::SliderSetting(bool strict) : m_strict(strict) {}

SliderSetting::SliderSetting(const SliderSetting& other) = default;

SliderSetting& SliderSetting::operator=(const SliderSetting& other) = default;

SliderSetting::~SliderSetting() = default;

const std::string& SliderSetting::GetClassId() const
{
    return CLASS_ID;
}

std::unique_ptr<IIntensitySetting> SliderSetting::Clone() const
{
    return std::make_unique<SliderSetting>(*this);
}

int SliderSetting::GetType() const
{
    return static_cast<int>(IntensitySettingType::Slider);
}

int SliderSetting::Min() const
{
    // The fraction is cut toward zero, so -1.5 gives -1. A begin that int cannot hold gives 0.
    return FitsInt(m_begin) ? static_cast<int>(m_begin) : 0;
}

int SliderSetting::Max() const
{
    return FitsInt(m_end) ? static_cast<int>(m_end) : 0;
}

int SliderSetting::Value() const
{
    return m_value;
}

void SliderSetting::SetValue(int value)
{
    m_value = value;
}

bool SliderSetting::LoadValue(const DovizIded::EffectsSettings& settings)
{
    // This overload and the next only convert their argument; the work is done on the const list.
    return LoadValue(settings.EffectsConst());
}

bool SliderSetting::LoadValue(const DovizIded::IEffectSettings::List& effects)
{
    return LoadValue(DovizIded::IEffectSettings::ToConstList(effects));
}

bool SliderSetting::LoadValue(const DovizIded::IEffectSettings::ConstList& effects)
{
    if (m_subSettings.empty())
        return false;
    // One parameter is enough to find the slider's position, because SaveValue derives all of them
    // from the same value.
    const SliderSubSetting& sub = m_subSettings.front();
    const DovizIded::IEffectSettings::ConstPtr effect =
        DovizIded::IEffectSettings::Find(effects, sub.effectId);
    if (!effect) {
        if (m_strict)
            ThrowInvalid(sub.effectId, sub.setting, " can't be obtained from effects list!");
        return false;
    }
    // A parameter held constant tells nothing of the slider.
    if (sub.begin == sub.end)
        return false;
    const double x = InvokeEffectHelper::InvokeGet(sub.setting, effect);
    // Example: a slider of 0 to 100 over a parameter of 0 to 40 reads 10 as (10 - 0) * 100 / 40 +
    // 0 = 25. If the parameter is NaN, the result is false and m_value keeps its old value.
    return RoundToInt((x - sub.begin) * (m_end - m_begin) / (sub.end - sub.begin) + m_begin, m_value);
}

bool SliderSetting::SaveValue(DovizIded::EffectsSettings& settings) const
{
    return SaveValue(settings.GetEffects());
}

bool SliderSetting::SaveValue(DovizIded::IEffectSettings::List& effects) const
{
    bool found = true;
    for (const SliderSubSetting& sub : m_subSettings) {
        const DovizIded::IEffectSettings::Ptr effect =
            DovizIded::IEffectSettings::Find(effects, sub.effectId);
        found = static_cast<bool>(effect);
        if (!effect) {
            if (m_strict)
                ThrowInvalid(sub.effectId, sub.setting, " can't be set for effects list!");
            // Without strict mode the remaining parameters are still written.
            continue;
        }
        // A slider without a range holds its parameters at their begin.
        const double x = m_end == m_begin ? sub.begin
                                          : (static_cast<double>(m_value) - m_begin) * (sub.end - sub.begin) /
                                                    (m_end - m_begin) +
                                                sub.begin;
        // This is LoadValue reversed: slider value 25 of 0 to 100 gives 25 * 40 / 100 = 10 for a
        // parameter of 0 to 40.
        InvokeEffectHelper::InvokeSet(sub.setting, effect, x);
    }
    return found;
}

std::set<std::string> SliderSetting::GetEffectIDs() const
{
    // The set merges sub-settings that drive different parameters of the same effect.
    std::set<std::string> ids;
    for (const SliderSubSetting& sub : m_subSettings)
        ids.insert(sub.effectId);
    return ids;
}

bool SliderSetting::operator==(const SliderSetting& other) const
{
    // The title and the strict flag take no part in the comparison.
    return m_name == other.m_name && m_begin == other.m_begin && m_end == other.m_end &&
           m_value == other.m_value && m_subSettings == other.m_subSettings;
}

// The slider's value is not written, because LoadValue can work it out from the effects.
void SliderSetting::Serialize(const SP<RudidUtil::ISerializer>& serializer) const
{
    serializer->WriteString(KEY_TITLE, m_title);
    serializer->WriteDouble(KEY_BEGIN, m_begin);
    serializer->WriteDouble(KEY_END, m_end);
    const SP<RudidUtil::ISerializerCollection> variables = serializer->CreateCollection(KEY_VARIABLES);
    for (const SliderSubSetting& sub : m_subSettings) {
        const SP<RudidUtil::ISerializer> element = variables->AddElement();
        element->WriteString(KEY_EFFECT_ID, sub.effectId);
        element->WriteString(KEY_SETTING, sub.setting);
        element->WriteDouble(KEY_BEGIN, sub.begin);
        element->WriteDouble(KEY_END, sub.end);
    }
}

void SliderSetting::Deserialize(const SP<const RudidUtil::ISerializer>& serializer)
{
    // The node's name also stands in below for the effect id of variables that give none.
    m_name = serializer->GetName();
    m_title = serializer->ReadString(KEY_TITLE, std::string());
    m_begin = serializer->ReadDouble(KEY_BEGIN, 0.0);
    // If both ends are missing they are both 0, and the check for equal ends refuses the slider.
    m_end = serializer->ReadDouble(KEY_END, 0.0);
    // The range ends become ints (Min, Max) and divide the parameter ranges.
    if (!FitsInt(m_begin))
        ThrowInvalid(m_name, KEY_BEGIN, " is not valid!");
    if (!FitsInt(m_end) || m_end == m_begin)
        ThrowInvalid(m_name, KEY_END, " is not valid!");

    const SP<const RudidUtil::ISerializerCollection> variables = serializer->GetCollection(KEY_VARIABLES);
    // A slider without variables is accepted; LoadValue then returns false.
    if (!variables)
        return;
    for (std::size_t i = 0; i < variables->Count(); ++i) {
        const SP<const RudidUtil::ISerializer> element = variables->At(i);
        SliderSubSetting sub;
        sub.effectId = element->ReadString(KEY_EFFECT_ID, m_name);
        sub.setting = element->ReadString(KEY_SETTING, std::string());
        sub.begin = element->ReadDouble(KEY_BEGIN, 0.0);
        sub.end = element->ReadDouble(KEY_END, 0.0);
        // Equal ends are allowed here, as they hold the parameter constant. An unknown parameter
        // name is refused now, before LoadValue or SaveValue tries to invoke it.
        if (!std::isfinite(sub.begin) || !std::isfinite(sub.end) ||
            !InvokeEffectHelper::MethodExists(sub.setting, sub.effectId))
            ThrowInvalid(sub.effectId, sub.setting, " is not valid!");
        m_subSettings.push_back(sub);
    }
}

}  // namespace TirvanePresets
}  // namespace Tirvane
}  // namespace Zelbor
