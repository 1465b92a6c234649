/*
 * Defines the shared keys and the destructor, which derived trackers need although the class is
 * abstract.
 */
#include <Reporting/Tracking/IApplicationTracker.h>

namespace Zelbor {
namespace Tracking {

const std::string IApplicationTracker::USER_ID = "USER_ID";
const std::string IApplicationTracker::SID = "SID";

IApplicationTracker::~IApplicationTracker() = default;

}  // namespace Tracking
}  // namespace Zelbor
