#include <FormatInfo/Serialization/ISerializable.h>

namespace Zelbor {
namespace RudidUtil {

ISerializable::~ISerializable() = default;

}  // namespace RudidUtil
}  // namespace Zelbor
