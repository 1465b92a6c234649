#include <BaseRuntime/Exceptions/MethodIsNotApplicable.h>

namespace Zelbor {
namespace Core {

ZELBOR_DEFINE_EXCEPTION(MethodIsNotApplicable);

}  // namespace Core
}  // namespace Zelbor
