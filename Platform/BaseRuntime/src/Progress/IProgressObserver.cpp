#include <BaseRuntime/Progress/IProgressObserver.h>

namespace Zelbor {
namespace Core {

IProgressObserver::~IProgressObserver() = default;

}  // namespace Core
}  // namespace Zelbor
