#include <MediaCore/Effects/ITwoInputEffect.h>

namespace Zelbor {
namespace Proc {

ITwoInputEffect::~ITwoInputEffect() = default;

}  // namespace Proc
}  // namespace Zelbor
