#include <MediaCore/Effects/IEffectFactory.h>

namespace Zelbor {
namespace Proc {

IEffectFactory::~IEffectFactory() = default;

}  // namespace Proc
}  // namespace Zelbor
