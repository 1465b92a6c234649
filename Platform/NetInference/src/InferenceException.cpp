#include <NetInference/InferenceException.h>

namespace Zelbor {
namespace Proc {
namespace Neural {

ZELBOR_DEFINE_EXCEPTION(InferenceException);

}  // namespace Neural
}  // namespace Proc
}  // namespace Zelbor
