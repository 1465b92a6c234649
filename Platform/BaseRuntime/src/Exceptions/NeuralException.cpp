#include <BaseRuntime/Exceptions/NeuralException.h>

namespace Zelbor {
namespace Proc {
namespace Neural {

ZELBOR_DEFINE_EXCEPTION(NeuralException);

}  // namespace Neural
}  // namespace Proc
}  // namespace Zelbor
