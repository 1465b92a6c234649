#include <MediaRuntime/Runtime/ICoreTracker.h>

namespace Zelbor {
namespace Proc {

ICoreTracker::~ICoreTracker() = default;

}  // namespace Proc
}  // namespace Zelbor
