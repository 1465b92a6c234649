#include <BaseRuntime/Progress/ProgressControllerStub.h>

namespace Zelbor {
namespace Core {

ProgressControllerStub::~ProgressControllerStub() = default;

}  // namespace Core
}  // namespace Zelbor
