#include <TirvaneUtil/Workspace/IWorkspaceController.h>

namespace Zelbor {
namespace Tirvane {

IWorkspaceController::~IWorkspaceController() = default;

}  // namespace Tirvane
}  // namespace Zelbor
