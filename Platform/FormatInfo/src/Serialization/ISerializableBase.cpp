#include <FormatInfo/Serialization/ISerializableBase.h>

namespace Zelbor {
namespace RudidUtil {

ISerializableBase::~ISerializableBase() = default;

}  // namespace RudidUtil
}  // namespace Zelbor
