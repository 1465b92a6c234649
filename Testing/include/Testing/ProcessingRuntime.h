#pragma once

// The processing runtime with its own effects (RuntimeFx, RuntimeFxOps) and any further effect libraries the
// first caller names, started once per process; the test executable links MediaRuntime.

#include <MediaRuntime/Runtime/CoreManager.h>

#include <mutex>
#include <string>
#include <vector>

namespace Zelbor {
namespace Testing {

inline void StartProcessingRuntime(const std::vector<std::string>& extraPlugins = {})
{
    static std::once_flag started;
    std::call_once(started, [&extraPlugins] {
        Core::CoreManager& manager = Core::CoreManager::Instance();
        if (manager.IsInitialized())
            return;
        Core::CoreManager::Config config;
        std::vector<std::string> plugins{"RuntimeFx", "RuntimeFxOps"};
        plugins.insert(plugins.end(), extraPlugins.begin(), extraPlugins.end());
        config[Core::CoreManager::CONFIG_PLUGINS][Core::CoreManager::CONFIG_PLUGIN_NAMES] = plugins;
        manager.Initialize(nullptr, config, nullptr);
        manager.WaitUntilInitialized();
    });
}

// The same with the image effects (ImageFx: automatic enhancement, white balance, the neural adjuster)
// as well, when the runtime is not started yet.
inline void StartProcessingRuntimeWithImageEffects()
{
    StartProcessingRuntime({"ImageFx"});
}

}  // namespace Testing
}  // namespace Zelbor
