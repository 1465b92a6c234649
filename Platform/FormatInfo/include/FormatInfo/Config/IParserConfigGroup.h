#pragma once

#include <FormatInfo/Config/IParserConfigBase.h>
#include <FormatInfo/FormatInfoExport.h>
#include <FormatInfo/Serialization/ISerializer.h>

#include <string>

namespace Zelbor {
namespace RudidUtil {
namespace Config {

// The reader of a preset configuration, fed by PresetConfig group by group: first
// ParseAdditionalInfo with the "settingsEditors" collection, then ParseGroup for every group of
// "groups" in order, then ParseAdditionalInfo with the user data stored for the tool (an empty node
// when there is none). Its Serialize writes that user data (PresetConfig::SavePresetsInfo).
class FORMATINFO_EXPORT IParserConfigGroup : public virtual IParserConfigBase
{
public:
    ~IParserConfigGroup() override;

    // One group: its "name", its "items" (null when it has none) and the group node itself.
    virtual void ParseGroup(const std::string& name, const SP<const ISerializerCollection>& items,
                            const SP<const ISerializer>& group) = 0;
    // The "settingsEditors" collection, null when the file has none.
    virtual void ParseAdditionalInfo(const SP<const ISerializerCollection>& collection) = 0;
    // The stored user data.
    virtual void ParseAdditionalInfo(const SP<const ISerializer>& node) = 0;
};

}  // namespace Config
}  // namespace RudidUtil
}  // namespace Zelbor
