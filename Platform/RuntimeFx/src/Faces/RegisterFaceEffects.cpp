#include "../Registration.h"

namespace Zelbor {
namespace RuntimeFx {

void RegisterFaceEffects(Proc::IEffectRegistry&) {}

}  // namespace RuntimeFx
}  // namespace Zelbor
