#include <MediaCore/Effects/IEffectVideoIO.h>

namespace Zelbor {
namespace Proc {

IEffectVideoIO::~IEffectVideoIO() = default;

}  // namespace Proc
}  // namespace Zelbor
