#include <MediaCore/Effects/IVarInputEffect.h>

namespace Zelbor {
namespace Proc {

IVarInputEffect::~IVarInputEffect() = default;

}  // namespace Proc
}  // namespace Zelbor
