/*
 * Defines event names that equal their identifiers; they are built at start-up, so other files'
 * static initialisers must not rely on them.
 */
#include <Reporting/Tracking/GeneralZelborTracker.h>

namespace Zelbor {
namespace Tracking {

const std::string GeneralZelborTracker::APP_FIRST_START = "APP_FIRST_START";
const std::string GeneralZelborTracker::APP_EVERY_START = "APP_EVERY_START";
const std::string GeneralZelborTracker::APP_FAILED = "APP_FAILED";
const std::string GeneralZelborTracker::APP_EXIT = "APP_EXIT";

}  // namespace Tracking
}  // namespace Zelbor
