#include <BaseRuntime/Exceptions/EffectStopped.h>

namespace Zelbor {
namespace Proc {

ZELBOR_DEFINE_EXCEPTION(EffectStopped);

}  // namespace Proc
}  // namespace Zelbor
