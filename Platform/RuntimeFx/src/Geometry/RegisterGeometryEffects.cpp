#include "../Registration.h"

namespace Zelbor {
namespace RuntimeFx {

void RegisterGeometryEffects(Proc::IEffectRegistry&) {}

}  // namespace RuntimeFx
}  // namespace Zelbor
