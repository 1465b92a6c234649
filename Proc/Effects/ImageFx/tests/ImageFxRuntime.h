#pragma once

// The runtime with its own effects and this library's effects registered in it, once per process, as the
// runtime does when it loads the library by name.

#include "ColourEffectsTestSupport.h"

#include <ImageFx/Registrator.h>

#include <MediaRuntime/Effects/EffectRegistry.h>

#include <mutex>

namespace Zelbor {
namespace Proc {
namespace Testing {

inline void RegisterImageFx()
{
    static std::once_flag registered;
    std::call_once(registered, [] {
        StartRuntime();
        Registrator(Core::CoreManager::Instance().GetEffectRegistry().get());
    });
}

}  // namespace Testing
}  // namespace Proc
}  // namespace Zelbor
