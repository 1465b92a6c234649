#pragma once

// The runtime with its own effects, this library's effects and the neural effects registered in it, once per
// process, as the runtime does when it loads the library by name. The stock effects (the bokeh shapes'
// picture loader) and the neural effects are loaded by name too: the libraries all export Registrator, so
// they are never linked side by side.

#include "ColourEffectsTestSupport.h"

#include <ImageFx/Registrator.h>

#include <MediaRuntime/Effects/EffectRegistry.h>

#include <MediaCore/Effects/IEffectRegistry.h>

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
        EffectRegistrator* stock =
            Core::PluginLoader::Instance().Load<EffectRegistrator>("StockFx", "Registrator", ioPath());
        ASSERT_NE(stock, nullptr) << "the stock effects are not loaded";
        stock(registry);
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
