#include <EditCore/Document/IDovizIdedDebugEngine.h>

namespace Zelbor {
namespace DovizIded {

IDovizIdedDebugEngine::~IDovizIdedDebugEngine() = default;

}  // namespace DovizIded
}  // namespace Zelbor
