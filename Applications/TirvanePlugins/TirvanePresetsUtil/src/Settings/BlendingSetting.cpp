/*
 * Translates between the intensity a user sees and the blend value of the settings package.
 * Loading maps the package's blend value back to an intensity, and saving maps the intensity
 * forward. The mapping is derived from the core range and the intensity range, so it has to be
 * rebuilt whenever either of them changes. Only the core range can change by reading; the
 * intensity range stays as constructed.
 */
#include <TirvanePresetsUtil/Settings/BlendingSetting.h>

#include <BaseRuntime/Exceptions/AddStack.h>

#include <boost/throw_exception.hpp>

#include <stdexcept>

namespace Zelbor {
namespace Tirvane {
namespace TirvanePresets {
namespace {

const std::string KEY_BLEND_VALUE = "value";
const std::string KEY_BLEND_BEGIN = "begin";
const std::string KEY_BLEND_END = "end";
// Both bounds are inclusive: 0 and 255 are accepted, -1 and 256 throw.
constexpr int CORE_MIN = 0;
constexpr int CORE_MAX = 255;

// The core ends are passed in reverse, so a higher intensity means a lower core value. With core 1
// to 255 and intensity 1 to 100, intensity 1 pairs with core 255 and intensity 100 with core 1.
IntToIntMapping MappingOf(const std::pair<int, int>& core, const std::pair<int, int>& intensity)
{
    return IntToIntMapping(intensity.first, intensity.second, core.second, core.first);
}

// A core blend value read from a node: within the blend range.
int ReadCore(const SP<const RudidUtil::ISerializer>& serializer, const std::string& key, int current)
{
    // A missing key gives the current value, which goes through the same range check.
    const int value = serializer->ReadInt(key, current);
    if (value < CORE_MIN || value > CORE_MAX)
        BOOST_THROW_EXCEPTION(
            AddStack(std::invalid_argument("Blend Setting(parameter: " + key + ") is not valid!")));
    return value;
}

}  // namespace

const std::string BlendingSetting::CLASS_ID = "blendSetting";

BlendingSetting::BlendingSetting(const std::pair<int, int>& coreRange,
                                 const std::pair<int, int>& intensityRange)
    : m_coreRange(coreRange),
      m_intensityRange(intensityRange),
      m_mapping(MappingOf(coreRange, intensityRange)),
      m_value(coreRange.second)
{
}

BlendingSetting::BlendingSetting(const BlendingSetting& other) = default;

BlendingSetting::~BlendingSetting() = default;

const std::string& BlendingSetting::GetClassId() const
{
    return CLASS_ID;
}

std::unique_ptr<IIntensitySetting> BlendingSetting::Clone() const
{
    return std::make_unique<BlendingSetting>(*this);
}

int BlendingSetting::GetType() const
{
    return static_cast<int>(IntensitySettingType::Blending);
}

int BlendingSetting::Min() const
{
    return m_intensityRange.first;
}

int BlendingSetting::Max() const
{
    return m_intensityRange.second;
}

int BlendingSetting::Value() const
{
    return m_value;
}

void BlendingSetting::SetValue(int value)
{
    m_value = value;
}

int BlendingSetting::ValueToCore() const
{
    return m_mapping.GetForward(m_value);
}

int BlendingSetting::SetValueFromCore(int core)
{
    m_value = m_mapping.GetBackward(core);
    return m_value;
}

// Returns true because the blend value belongs to the package itself, so no effect has to be found
// first.
bool BlendingSetting::LoadValue(const DovizIded::EffectsSettings& settings)
{
    SetValueFromCore(settings.GetPackage().GetBlendValue());
    return true;
}

bool BlendingSetting::SaveValue(DovizIded::EffectsSettings& settings) const
{
    settings.GetPackage().SetBlendValue(ValueToCore());
    return true;
}

void BlendingSetting::Serialize(const SP<RudidUtil::ISerializer>& serializer) const
{
    // The value is written on the intensity scale, the two ends on the core scale.
    serializer->WriteInt(KEY_BLEND_VALUE, m_value);
    serializer->WriteInt(KEY_BLEND_BEGIN, m_coreRange.first);
    serializer->WriteInt(KEY_BLEND_END, m_coreRange.second);
}

void BlendingSetting::Deserialize(const SP<const RudidUtil::ISerializer>& serializer)
{
    // Everything is read into locals first, so a range end that throws leaves the value, the range
    // and the mapping as they were.
    const int value = serializer->ReadInt(KEY_BLEND_VALUE, m_value);
    const int begin = ReadCore(serializer, KEY_BLEND_BEGIN, m_coreRange.first);
    const int end = ReadCore(serializer, KEY_BLEND_END, m_coreRange.second);
    m_value = value;
    m_coreRange = {begin, end};
    // The mapping holds the old ends until it is built again from the new range.
    m_mapping = MappingOf(m_coreRange, m_intensityRange);
}

}  // namespace TirvanePresets
}  // namespace Tirvane
}  // namespace Zelbor
