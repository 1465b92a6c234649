#include <BaseRuntime/Exceptions/ProcException.h>

namespace Zelbor {
namespace Proc {

ZELBOR_DEFINE_EXCEPTION(ProcException);

}  // namespace Proc
}  // namespace Zelbor
