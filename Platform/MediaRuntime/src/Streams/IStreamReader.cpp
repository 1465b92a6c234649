#include <MediaRuntime/Streams/IStreamReader.h>

namespace Zelbor {
namespace Proc {

IStreamReader::~IStreamReader() = default;

}  // namespace Proc
}  // namespace Zelbor
