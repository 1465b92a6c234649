// Every test of the library runs with one application object of the application frame, offscreen, whose
// preferences, data and cache folders lie in a fresh temporary folder.
#include <Testing/ApplicationTestEnvironment.h>

namespace Zelbor {
namespace Testing {
namespace {

const ::testing::Environment* const g_environment =
    ::testing::AddGlobalTestEnvironment(new ApplicationTestEnvironment("TirvaneAdjustTests"));

}  // namespace
}  // namespace Testing
}  // namespace Zelbor
