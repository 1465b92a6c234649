#include <ImageReader/RudidUtilException.h>

namespace Zelbor {
namespace RudidUtil {

ZELBOR_DEFINE_EXCEPTION(RudidUtilException);

}  // namespace RudidUtil
}  // namespace Zelbor
