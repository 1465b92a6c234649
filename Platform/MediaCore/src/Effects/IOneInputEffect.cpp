#include <MediaCore/Effects/IOneInputEffect.h>

namespace Zelbor {
namespace Proc {

IOneInputEffect::~IOneInputEffect() = default;

}  // namespace Proc
}  // namespace Zelbor
