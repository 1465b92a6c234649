#pragma once

#include <FormatInfo/FormatInfoExport.h>

#include <BaseRuntime/RefCount/SP.h>

#include <string>

namespace Zelbor {
namespace RudidUtil {

class ISerializer;

// An object that writes itself into a serializer node and reads itself back from one.
class FORMATINFO_EXPORT ISerializableBase
{
public:
    virtual ~ISerializableBase();

    // The object's name in serialized form; WriteObject stores it as the node's name.
    virtual const std::string& GetClassId() const = 0;
    virtual void Serialize(const SP<ISerializer>& serializer) const = 0;
    virtual void Deserialize(const SP<const ISerializer>& serializer) = 0;
};

}  // namespace RudidUtil
}  // namespace Zelbor
