#include <BaseRuntime/Progress/IProgressController.h>

namespace Zelbor {
namespace Core {

IProgressController::~IProgressController() = default;

}  // namespace Core
}  // namespace Zelbor
