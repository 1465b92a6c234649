/*
 * Creates the shared stub controller during static initialization, so other static initializers
 * cannot rely on it.
 */
#include <BaseRuntime/Progress/ProgressControllerStub.h>

namespace Zelbor {
namespace Core {

ProgressControllerStub::~ProgressControllerStub() = default;

const SP<IProgressController> g_ProgressControllerStub(new ProgressControllerStub);

}  // namespace Core
}  // namespace Zelbor
