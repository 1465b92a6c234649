#include "../Registration.h"

namespace Zelbor {
namespace RuntimeFx {

void RegisterVideoIO(Proc::IEffectRegistry&) {}

}  // namespace RuntimeFx
}  // namespace Zelbor
