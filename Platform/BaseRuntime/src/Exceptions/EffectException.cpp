#include <BaseRuntime/Exceptions/EffectException.h>

namespace Zelbor {
namespace Proc {

ZELBOR_DEFINE_EXCEPTION(EffectException);

}  // namespace Proc
}  // namespace Zelbor
