#include <Reporting/Tracking/IApplicationTrackerWrapper.h>

namespace Zelbor {
namespace Tracking {

IApplicationTrackerWrapper::~IApplicationTrackerWrapper() = default;

}  // namespace Tracking
}  // namespace Zelbor
