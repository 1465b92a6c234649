// Every test of the library runs offscreen with one application object of the application frame, whose
// preferences, data and cache folders lie in a fresh temporary folder.
#include <Testing/ApplicationTestEnvironment.h>

namespace {

const ::testing::Environment* const g_environment = ::testing::AddGlobalTestEnvironment(
    new Zelbor::Testing::ApplicationTestEnvironment("TirvanePresetsUtilTests"));

}  // namespace
