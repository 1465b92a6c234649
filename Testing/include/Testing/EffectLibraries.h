#pragma once

// Effect libraries loaded by name into the processing runtime, as the program's runtime loads them, for
// tests that run effects the test environment does not bring. Users link MediaRuntime and run after the
// runtime has started (a document is open).

#include <MediaCore/Effects/IEffectRegistry.h>
#include <MediaRuntime/Runtime/CoreManager.h>

#include <BaseRuntime/Modules/PluginLoader.h>

#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace Zelbor {
namespace Testing {

// Registers each library's effects once per process; the reason when one is missing, empty otherwise.
inline std::string LoadEffectLibraries(const std::vector<const char*>& libraries)
{
    static std::mutex mutex;
    static std::map<std::string, std::string> loaded;
    const std::lock_guard<std::mutex> lock(mutex);
    for (const char* library : libraries) {
        const auto known = loaded.find(library);
        if (known == loaded.end()) {
            auto* registrator = Core::PluginLoader::Instance().Load<Proc::EffectRegistrator>(
                library, "Registrator", ioPath());
            std::string missing;
            if (registrator)
                registrator(Core::CoreManager::Instance().GetEffectRegistry().get());
            else
                missing = std::string("the effects library ") + library + " is not there";
            loaded.emplace(library, missing);
        }
        if (!loaded[library].empty())
            return loaded[library];
    }
    return std::string();
}

}  // namespace Testing
}  // namespace Zelbor
