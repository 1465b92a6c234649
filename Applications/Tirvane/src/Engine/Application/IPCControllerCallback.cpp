#include <Tirvane/Engine/Application/IPCControllerCallback.h>

namespace Zelbor {
namespace Tirvane {

IPCControllerCallback::~IPCControllerCallback() = default;

}  // namespace Tirvane
}  // namespace Zelbor
