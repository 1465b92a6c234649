#include "../Registration.h"

namespace Zelbor {
namespace RuntimeFx {

void RegisterOperationEffects(Proc::IEffectRegistry&) {}

}  // namespace RuntimeFx
}  // namespace Zelbor
