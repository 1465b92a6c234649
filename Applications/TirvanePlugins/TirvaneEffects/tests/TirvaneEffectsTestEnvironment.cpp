// Every test of the library runs offscreen with one application object of the application frame, whose
// preferences, data and cache folders lie in a fresh temporary folder, with an edition of its own (the
// documents the tests open need one), and a processing runtime that runs the effects of the filters: the
// runtime's own, the image effects and the stock effects.
#include <Testing/ApplicationTestEnvironment.h>

#include <MediaRuntime/Runtime/CoreManager.h>

namespace {

class EffectsTestEnvironment : public Zelbor::Testing::ApplicationTestEnvironment
{
public:
    EffectsTestEnvironment() : ApplicationTestEnvironment("TirvaneEffectsTests") {}

    void SetUp() override
    {
        ApplicationTestEnvironment::SetUp();
        UseEdition();

        Zelbor::Core::CoreManager& manager = Zelbor::Core::CoreManager::Instance();
        if (manager.IsInitialized())
            return;
        Zelbor::Core::CoreManager::Config config;
        config[Zelbor::Core::CoreManager::CONFIG_PLUGINS][Zelbor::Core::CoreManager::CONFIG_PLUGIN_NAMES] = {
            "RuntimeFx", "RuntimeFxOps", "ImageFx", "StockFx"};
        manager.Initialize(nullptr, config, nullptr);
        manager.WaitUntilInitialized();
    }
};

const ::testing::Environment* const g_environment =
    ::testing::AddGlobalTestEnvironment(new EffectsTestEnvironment());

}  // namespace
