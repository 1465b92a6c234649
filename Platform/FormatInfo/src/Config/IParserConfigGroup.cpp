#include <FormatInfo/Config/IParserConfigGroup.h>

namespace Zelbor {
namespace RudidUtil {
namespace Config {

IParserConfigGroup::~IParserConfigGroup() = default;

}  // namespace Config
}  // namespace RudidUtil
}  // namespace Zelbor
