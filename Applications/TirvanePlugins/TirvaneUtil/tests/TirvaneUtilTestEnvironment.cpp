// Every test of the library runs with one application object of the application frame, offscreen, whose
// preferences, data and cache folders lie in a fresh temporary folder.
#include "TirvaneUtilTestEnvironment.h"

#include <Testing/ApplicationTestEnvironment.h>

namespace Zelbor {
namespace Testing {

namespace {

const ::testing::Environment* const g_environment =
    ::testing::AddGlobalTestEnvironment(new ApplicationTestEnvironment("TirvaneUtilTests"));

}  // namespace

App::Application& TestApplication()
{
    auto* application = qobject_cast<App::Application*>(QCoreApplication::instance());
    EXPECT_NE(application, nullptr) << "the test environment runs no application object";
    return *application;
}

void StartRuntime()
{
    StartApplicationRuntime();
}

bool WaitFor(const std::function<bool()>& condition, int timeoutMs)
{
    return WaitForCondition(condition, timeoutMs);
}

}  // namespace Testing
}  // namespace Zelbor
