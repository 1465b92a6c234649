#include <EditCore/Document/IDovizIdedTrackerEngine.h>

namespace Zelbor {
namespace DovizIded {

IDovizIdedTrackerEngine::~IDovizIdedTrackerEngine() = default;

}  // namespace DovizIded
}  // namespace Zelbor
