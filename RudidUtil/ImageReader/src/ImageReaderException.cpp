#include <ImageReader/ImageReaderException.h>

namespace Zelbor {
namespace RudidUtil {

ZELBOR_DEFINE_EXCEPTION(ImageReaderException);

}  // namespace RudidUtil
}  // namespace Zelbor
