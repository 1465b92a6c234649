#pragma once

#include <FormatInfo/Config/BaseConfig.h>
#include <FormatInfo/FormatInfoExport.h>

#include <string>

namespace Zelbor {
namespace RudidUtil {

class ISerializableBase;

namespace Config {

// The configuration of a tool's presets, together with the user data (user presets, favourites) the tool
// keeps between runs under its class name in the application's preferences. Parse feeds an
// IParserConfigGroup as that interface describes; other parsers get the "config" object as in BaseConfig.
// A group whose "enabled" is false is skipped.
class FORMATINFO_EXPORT PresetConfig : public BaseConfig
{
public:
    explicit PresetConfig(std::string className);
    ~PresetConfig() override;

    // Stores what data's Serialize writes as the user data of className, replacing what was stored;
    // false (and logged) when that fails.
    static bool SavePresetsInfo(const std::string& className, const ISerializableBase& data);

protected:
    void Apply(IParserConfigBase& parser, const SP<const ISerializer>& config) override;

private:
    std::string m_className;
};

}  // namespace Config
}  // namespace RudidUtil
}  // namespace Zelbor
