#include <BaseRuntime/Exceptions/CoreException.h>

namespace Zelbor {
namespace Core {

ZELBOR_DEFINE_EXCEPTION(CoreException);

}  // namespace Core
}  // namespace Zelbor
