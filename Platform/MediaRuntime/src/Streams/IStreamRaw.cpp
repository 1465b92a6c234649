#include <MediaRuntime/Streams/IStreamRaw.h>

namespace Zelbor {
namespace Proc {

IStreamRaw::~IStreamRaw() = default;

}  // namespace Proc
}  // namespace Zelbor
