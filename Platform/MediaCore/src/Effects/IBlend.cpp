#include <MediaCore/Effects/IBlend.h>

namespace Zelbor {
namespace Proc {

IBlend::~IBlend() = default;

}  // namespace Proc
}  // namespace Zelbor
