/*
 * Holds the description of one statistics event: its names, string parameters, two flags and
 * effect names. Parameters are added one at a time under their key, and the whole can be compared,
 * written and read back under the same keys.
 */
#include <EditCore/Statistics/IStatisticsEventHandler.h>
#include <EditCore/Statistics/StatisticSettings.h>

#include <EditCore/Serialization/SerializerHelper.h>

namespace Zelbor {
namespace DovizIded {

namespace {

const std::string KEY_NAME = "name";
const std::string KEY_SUB_NAME = "subName";
const std::string KEY_PARAMS = "params";
const std::string KEY_ONCE = "once";
const std::string KEY_ENABLED = "enabled";
const std::string KEY_EFFECT_NAMES = "effectNames";

}  // namespace

// Sets only the name and parameters; the other members keep their default initialization.
StatisticSettings::StatisticSettings(const std::string& name, const ParamListString& parameters)
    : m_name(name), m_params(parameters)
{
}

// A key that is already there has its value replaced, so the last call wins.
void StatisticSettings::AddSetting(const std::string& key, const std::string& value)
{
    m_params[key] = value;
}

void StatisticSettings::AddSetting(const std::string& key, bool value)
{
    // Both constants are strings, so this calls the other overload and flags end up in the same
    // map as text.
    AddSetting(key, value ? IStatisticsEventHandler::VAL_YES : IStatisticsEventHandler::VAL_NO);
}

// Exact comparison of all six stored members; the once and enabled flags count too, not just the
// name and parameters.
bool StatisticSettings::operator==(const StatisticSettings& other) const
{
    return m_name == other.m_name && m_subName == other.m_subName && m_params == other.m_params &&
           m_once == other.m_once && m_enabled == other.m_enabled && m_effectNames == other.m_effectNames;
}

void StatisticSettings::Serialize(const SP<RudidUtil::ISerializer>& serializer) const
{
    serializer->WriteString(KEY_NAME, m_name);
    serializer->WriteString(KEY_SUB_NAME, m_subName);
    CoreUtil::SerializerHelper::WriteStringMap(serializer, KEY_PARAMS, m_params);
    serializer->WriteBool(KEY_ONCE, m_once);
    serializer->WriteBool(KEY_ENABLED, m_enabled);
    CoreUtil::SerializerHelper::WriteStrings(serializer, KEY_EFFECT_NAMES, m_effectNames);
}

// Present values serve as fallbacks, so a node without "enabled" leaves that flag as it was.
void StatisticSettings::Deserialize(const SP<const RudidUtil::ISerializer>& serializer)
{
    m_name = serializer->ReadString(KEY_NAME, m_name);
    m_subName = serializer->ReadString(KEY_SUB_NAME, m_subName);
    CoreUtil::SerializerHelper::ReadStringMap(serializer, KEY_PARAMS, m_params);
    m_once = serializer->ReadBool(KEY_ONCE, m_once);
    m_enabled = serializer->ReadBool(KEY_ENABLED, m_enabled);
    CoreUtil::SerializerHelper::ReadStrings(serializer, KEY_EFFECT_NAMES, m_effectNames);
}

}  // namespace DovizIded
}  // namespace Zelbor
