#include <MediaCore/Effects/IEffectRegistry.h>

namespace Zelbor {
namespace Proc {

IEffectRegistry::~IEffectRegistry() = default;

}  // namespace Proc
}  // namespace Zelbor
