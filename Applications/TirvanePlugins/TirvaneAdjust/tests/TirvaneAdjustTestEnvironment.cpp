// Every test of the library runs with one application object of the application frame, offscreen, whose
// preferences, data and cache folders lie in a fresh temporary folder, and a processing runtime with the
// runtime's own effects and the image effects (white balance, the neural adjuster).
#include <Testing/ApplicationTestEnvironment.h>

#include <MediaRuntime/Runtime/CoreManager.h>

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
        Core::CoreManager& manager = Core::CoreManager::Instance();
        if (manager.IsInitialized())
            return;
        Core::CoreManager::Config config;
        config[Core::CoreManager::CONFIG_PLUGINS][Core::CoreManager::CONFIG_PLUGIN_NAMES] = {
            "RuntimeFx", "RuntimeFxOps", "ImageFx"};
        manager.Initialize(nullptr, config, nullptr);
        manager.WaitUntilInitialized();
    }
};

const ::testing::Environment* const g_environment =
    ::testing::AddGlobalTestEnvironment(new AdjustTestEnvironment());

}  // namespace
}  // namespace Testing
}  // namespace Zelbor
