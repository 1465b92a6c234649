#pragma once

#include <FormatInfo/FormatInfoExport.h>
#include <FormatInfo/Serialization/ISerializable.h>

#include <string>

namespace Zelbor {
namespace RudidUtil {
namespace Config {

// The reader of one configuration file. BaseConfig::Parse hands Deserialize the "config" object of the
// file; BaseConfig::Fill has Serialize write that object. A parser that misses a required key throws
// Core::JsonException with its TagParseError.
class FORMATINFO_EXPORT IParserConfigBase : public virtual ISerializable
{
public:
    ~IParserConfigBase() override;

    // "config".
    const std::string& GetClassId() const override;
    // Writes nothing.
    void Serialize(const SP<ISerializer>& serializer) const override;
};

}  // namespace Config
}  // namespace RudidUtil
}  // namespace Zelbor
