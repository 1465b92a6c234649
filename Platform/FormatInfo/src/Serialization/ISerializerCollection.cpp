#include <FormatInfo/Serialization/ISerializerCollection.h>

namespace Zelbor {
namespace RudidUtil {

ISerializerCollection::~ISerializerCollection() = default;

}  // namespace RudidUtil
}  // namespace Zelbor
