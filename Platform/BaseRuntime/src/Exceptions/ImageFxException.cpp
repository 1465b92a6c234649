#include <BaseRuntime/Exceptions/ImageFxException.h>

namespace Zelbor {
namespace Proc {

ZELBOR_DEFINE_EXCEPTION(ImageFxException);

}  // namespace Proc
}  // namespace Zelbor
