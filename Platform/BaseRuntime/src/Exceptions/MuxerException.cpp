#include <BaseRuntime/Exceptions/MuxerException.h>

namespace Zelbor {
namespace Proc {

ZELBOR_DEFINE_EXCEPTION(MuxerException);

}  // namespace Proc
}  // namespace Zelbor
