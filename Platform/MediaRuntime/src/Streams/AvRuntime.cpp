/*
 * Loads the FFmpeg module on the first call of Get, asks its entry point for the table of
 * functions and gives that same pointer to later callers.
 */
#include <Streams/AvRuntime.h>

#include <BaseRuntime/Modules/ModulePaths.h>
#include <BaseRuntime/Modules/PluginLoader.h>

#include <glog/logging.h>

namespace Zelbor {
namespace Proc {

const char* const AvRuntime::MODULE_NAME = "MediaRuntimeAv";
const char* const AvRuntime::ENTRY_POINT = "MediaRuntimeAvEntries";

const AvRuntimeEntries* AvRuntime::Get()
{
    // A static local is initialised once even when threads race for it. A failed load therefore
    // leaves null for the rest of the process and is not tried again.
    static const AvRuntimeEntries* const entries = []() -> const AvRuntimeEntries* {
        AvRuntimeEntryPoint* entry = Core::PluginLoader::Instance().Load<AvRuntimeEntryPoint>(
            MODULE_NAME, ENTRY_POINT, Core::GetLibraryPath(Core::SysPathLibraries));
        if (!entry) {
            LOG(ERROR) << "The runtime's FFmpeg module " << MODULE_NAME << " cannot be loaded";
            return nullptr;
        }
        return entry();
    }();
    return entries;
}

}  // namespace Proc
}  // namespace Zelbor
