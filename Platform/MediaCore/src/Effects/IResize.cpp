#include <MediaCore/Effects/IResize.h>

namespace Zelbor {
namespace Proc {

IResize::~IResize() = default;

}  // namespace Proc
}  // namespace Zelbor
