/*
 * Opens the dnn module on first use and keeps its table of functions for later calls, through
 * which the library reaches the code that uses OpenCV.
 */
#include "DnnModule.h"

#include <BaseRuntime/Modules/ModulePaths.h>
#include <BaseRuntime/Modules/PluginLoader.h>

#include <glog/logging.h>

#include <atomic>

namespace Zelbor {
namespace Proc {
namespace Neural {

namespace {

const char* const DNN_MODULE = "NetInferenceDnn";

// Atomic because LoadedDnnModule may read it while another thread is still opening the module; it
// is null until that succeeds.
std::atomic<const DnnModuleEntries*> g_loaded{nullptr};

}  // namespace

const DnnModuleEntries& DnnModule()
{
    // Opened once; a module that does not open is not tried again.
    static const DnnModuleEntries* const entries = []() -> const DnnModuleEntries* {
        auto* entry = Core::PluginLoader::Instance().Load<DnnModuleEntry>(
            DNN_MODULE, "NetInferenceDnnEntries", Core::GetLibraryPath(Core::SysPathLibraries));
        const DnnModuleEntries* found = entry ? entry() : nullptr;
        if (!found)
            LOG(ERROR) << "The neural network module (" << DNN_MODULE << ") cannot be loaded";
        g_loaded = found;
        return found;
    }();
    // After a failed load each call throws, while the log line is written once.
    if (!entries)
        ThrowModelError(std::string("The neural network module ") + DNN_MODULE + " cannot be loaded");
    return *entries;
}

const DnnModuleEntries* LoadedDnnModule()
{
    return g_loaded;
}

}  // namespace Neural
}  // namespace Proc
}  // namespace Zelbor
