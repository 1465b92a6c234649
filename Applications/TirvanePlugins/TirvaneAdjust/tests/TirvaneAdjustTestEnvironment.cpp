// Every test of the library runs with one application object of the application frame, offscreen, whose
// preferences, data and cache folders lie in a fresh temporary folder, and a processing runtime with the
// runtime's own effects and the image effects (white balance, the neural adjuster).
#include <Testing/ApplicationTestEnvironment.h>

#include <Testing/ProcessingRuntime.h>

namespace Zelbor {
namespace Testing {
namespace {

class AdjustTestEnvironment : public ApplicationTestEnvironment
{
public:
    AdjustTestEnvironment() : ApplicationTestEnvironment("TirvaneAdjustTests") {}

    void SetUp() override
    {
        ApplicationTestEnvironment::SetUp();
        StartProcessingRuntimeWithImageEffects();
    }
};

const ::testing::Environment* const g_environment =
    ::testing::AddGlobalTestEnvironment(new AdjustTestEnvironment());

}  // namespace
}  // namespace Testing
}  // namespace Zelbor
