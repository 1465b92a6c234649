#pragma once

#include <EditCore/EditCoreExport.h>
#include <EditCore/Statistics/ParamListString.h>

#include <FormatInfo/Serialization/ISerializer.h>

#include <sstream>
#include <string>
#include <vector>

namespace Zelbor {
namespace DovizIded {

// The usage-statistics event that an edit or a paint mode reports: the event name, a second name (the
// item an edit belongs to, for tools with items), the parameters, the names of the effects concerned and
// two flags.
class EDITCORE_EXPORT StatisticSettings
{
public:
    StatisticSettings() = default;
    StatisticSettings(const std::string& name, const ParamListString& parameters);

    const std::string& GetName() const { return m_name; }
    void SetName(const std::string& name) { m_name = name; }
    const std::string& GetSubName() const { return m_subName; }
    void SetSubName(const std::string& subName) { m_subName = subName; }

    const ParamListString& GetParams() const { return m_params; }
    void SetParams(const ParamListString& params) { m_params = params; }
    // Sets one parameter: a text as it is, a boolean as IStatisticsEventHandler::VAL_YES or VAL_NO, any
    // other value as a stream writes it (15 and 15.0 both give "15").
    void AddSetting(const std::string& key, const std::string& value);
    void AddSetting(const std::string& key, bool value);
    template <class T>
    void AddSetting(const std::string& key, const T& value)
    {
        std::ostringstream stream;
        stream << value;
        AddSetting(key, stream.str());
    }

    const std::vector<std::string>& GetEffectNames() const { return m_effectNames; }
    void SetEffectNames(const std::vector<std::string>& names) { m_effectNames = names; }

    // Sent through the once path (an event of equal name and parameters goes out once); off by default.
    bool IsOnce() const { return m_once; }
    void SetOnce(bool once) { m_once = once; }
    // Whether the event is sent at all; on by default.
    bool IsEnabled() const { return m_enabled; }
    void SetEnabled(bool enabled) { m_enabled = enabled; }

    bool operator==(const StatisticSettings& other) const;
    bool operator!=(const StatisticSettings& other) const { return !(*this == other); }

    // Writes and reads every field in the given node.
    void Serialize(const SP<RudidUtil::ISerializer>& serializer) const;
    void Deserialize(const SP<const RudidUtil::ISerializer>& serializer);

private:
    std::string m_name;
    std::string m_subName;
    ParamListString m_params;
    bool m_once = false;
    bool m_enabled = true;
    std::vector<std::string> m_effectNames;
};

}  // namespace DovizIded
}  // namespace Zelbor
