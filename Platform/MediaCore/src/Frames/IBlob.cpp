#include <MediaCore/Frames/IBlob.h>

namespace Zelbor {
namespace Proc {

IBlob::~IBlob() = default;

}  // namespace Proc
}  // namespace Zelbor
