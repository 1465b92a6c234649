#include <FormatInfo/Serialization/ISerializer.h>

namespace Zelbor {
namespace RudidUtil {

ISerializer::~ISerializer() = default;

}  // namespace RudidUtil
}  // namespace Zelbor
