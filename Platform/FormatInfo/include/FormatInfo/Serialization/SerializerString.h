#pragma once

#include <FormatInfo/FormatInfoExport.h>
#include <FormatInfo/Serialization/SerializerProperty.h>

#include <string>

namespace Zelbor {
namespace RudidUtil {

// A serializer over JSON text: collections are arrays, nodes and wrapped objects are objects. Reading
// also takes a collection written as an object keyed "0", "1", ...
class FORMATINFO_EXPORT SerializerString : public SerializerProperty
{
public:
    // A serializer holding the tree of text (UTF-8 JSON, an object or an array); empty or blank text gives
    // an empty node. Core::JsonException (with TagParseError) when the text is not such JSON.
    static SP<SerializerString> Create(const std::string& text = std::string());

    ~SerializerString() override;

    // The tree as compact JSON text; Create reads it back to the same tree.
    std::string ToString() const;

private:
    explicit SerializerString(std::shared_ptr<Core::Property> tree);
};

}  // namespace RudidUtil
}  // namespace Zelbor
