/*
 * Loads the FFmpeg plug-in on first use and hands out its table of functions. Get asks the plug-in
 * loader for the entry point, calls it once and keeps the returned pointer in a static for later
 * calls.
 */
#include "VideoIO/AvModule.h"

#include "EffectError.h"

#include <BaseRuntime/Modules/ModulePaths.h>
#include <BaseRuntime/Modules/PluginLoader.h>

#include <glog/logging.h>

namespace Zelbor {
namespace RuntimeFx {

const char* const AvModule::NAME = "RuntimeFxAv";
const char* const AvModule::ENTRY_POINT = "RuntimeFxAvEntries";

const AvModuleEntries& AvModule::Get()
{
    // Opened once; a module that does not open is not tried again.
    static const AvModuleEntries* const entries = []() -> const AvModuleEntries* {
        AvModuleEntryPoint* entry = Core::PluginLoader::Instance().Load<AvModuleEntryPoint>(
            NAME, ENTRY_POINT, Core::GetLibraryPath(Core::SysPathLibraries));
        if (!entry) {
            LOG(ERROR) << "The FFmpeg module " << NAME << " of the runtime's effects cannot be loaded";
            return nullptr;
        }
        return entry();
    }();
    // Thrown outside the initialiser on purpose: an exception inside it would leave the static
    // unset, and the next call would try to load again.
    if (!entries)
        ThrowEffectError(std::string("The FFmpeg module ") + NAME + " cannot be loaded");
    return *entries;
}

}  // namespace RuntimeFx
}  // namespace Zelbor
