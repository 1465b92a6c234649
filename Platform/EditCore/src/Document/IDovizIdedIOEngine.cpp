#include <EditCore/Document/IDovizIdedIOEngine.h>

namespace Zelbor {
namespace DovizIded {

IDovizIdedIOEngine::~IDovizIdedIOEngine() = default;

}  // namespace DovizIded
}  // namespace Zelbor
