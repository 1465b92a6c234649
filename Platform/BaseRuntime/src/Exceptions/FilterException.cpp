#include <BaseRuntime/Exceptions/FilterException.h>

namespace Zelbor {
namespace Proc {

ZELBOR_DEFINE_EXCEPTION(FilterException);

}  // namespace Proc
}  // namespace Zelbor
