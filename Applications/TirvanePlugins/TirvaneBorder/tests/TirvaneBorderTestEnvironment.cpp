// Every test of the library runs with one application object of the application frame, offscreen, and a
// processing runtime with the runtime's own effects (colour space conversion among them).
#include <Testing/ApplicationTestEnvironment.h>

#include <Testing/ProcessingRuntime.h>

namespace Zelbor {
namespace Testing {
namespace {

class BorderTestEnvironment : public ApplicationTestEnvironment
{
public:
    BorderTestEnvironment() : ApplicationTestEnvironment("TirvaneBorderTests") {}

    void SetUp() override
    {
        ApplicationTestEnvironment::SetUp();
        StartProcessingRuntime();
    }
};

const ::testing::Environment* const g_environment =
    ::testing::AddGlobalTestEnvironment(new BorderTestEnvironment());

}  // namespace
}  // namespace Testing
}  // namespace Zelbor
