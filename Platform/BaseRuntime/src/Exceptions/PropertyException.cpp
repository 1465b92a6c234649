#include <BaseRuntime/Exceptions/PropertyException.h>

namespace Zelbor {
namespace Core {

ZELBOR_DEFINE_EXCEPTION(PropertyException);

}  // namespace Core
}  // namespace Zelbor
