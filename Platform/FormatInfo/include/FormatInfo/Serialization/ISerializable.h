#pragma once

#include <FormatInfo/FormatInfoExport.h>
#include <FormatInfo/Serialization/ISerializableBase.h>

namespace Zelbor {
namespace RudidUtil {

// The serializable interface most classes implement; shares its one ISerializableBase with every other
// serializable face of the same object.
class FORMATINFO_EXPORT ISerializable : public virtual ISerializableBase
{
public:
    ~ISerializable() override;
};

}  // namespace RudidUtil
}  // namespace Zelbor
