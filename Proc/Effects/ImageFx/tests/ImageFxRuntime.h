#pragma once

// The runtime with its own effects, this library's effects and the neural effects registered in it, once per
// process, as the runtime does when it loads the library by name.

#include "ColourEffectsTestSupport.h"

#include <ImageFx/Registrator.h>

#include <MediaRuntime/Effects/EffectRegistry.h>

#include <BaseRuntime/Modules/PluginLoader.h>

#include <mutex>

namespace Zelbor {
namespace Proc {
namespace Testing {

inline void RegisterImageFx()
{
    static std::once_flag registered;
    std::call_once(registered, [] {
        StartRuntime();
        IEffectRegistry* registry = Core::CoreManager::Instance().GetEffectRegistry().get();
        Registrator(registry);
        // The neural effects the wrappers run, from their plug-in as the runtime loads it.
        auto* neural =
            Core::PluginLoader::Instance().Load<void(IEffectRegistry*)>("NetFx", "Registrator", ioPath());
        if (neural)
            neural(registry);
    });
}

}  // namespace Testing
}  // namespace Proc
}  // namespace Zelbor
