#pragma once

// The processing runtime with its own effects (RuntimeFx, RuntimeFxOps), started once per process; the test
// executable links MediaRuntime.

#include <MediaRuntime/Runtime/CoreManager.h>

#include <mutex>

namespace Zelbor {
namespace Testing {

inline void StartProcessingRuntime()
{
    static std::once_flag started;
    std::call_once(started, [] {
        Core::CoreManager& manager = Core::CoreManager::Instance();
        if (manager.IsInitialized())
            return;
        Core::CoreManager::Config config;
        config[Core::CoreManager::CONFIG_PLUGINS][Core::CoreManager::CONFIG_PLUGIN_NAMES] = {"RuntimeFx",
                                                                                             "RuntimeFxOps"};
        manager.Initialize(nullptr, config, nullptr);
        manager.WaitUntilInitialized();
    });
}

// The same with the image effects (ImageFx: automatic enhancement, white balance, the neural adjuster)
// as well, when the runtime is not started yet.
inline void StartProcessingRuntimeWithImageEffects()
{
    Core::CoreManager& manager = Core::CoreManager::Instance();
    if (manager.IsInitialized())
        return;
    Core::CoreManager::Config config;
    config[Core::CoreManager::CONFIG_PLUGINS][Core::CoreManager::CONFIG_PLUGIN_NAMES] = {
        "RuntimeFx", "RuntimeFxOps", "ImageFx"};
    manager.Initialize(nullptr, config, nullptr);
    manager.WaitUntilInitialized();
}

}  // namespace Testing
}  // namespace Zelbor
