/*
 * Loads the RAW plug-in library on the first call of Get, asks its entry point for the function
 * table and hands out that same table from then on.
 */
#include "VideoIO/RawModule.h"

#include "EffectError.h"

#include <BaseRuntime/Modules/ModulePaths.h>
#include <BaseRuntime/Modules/PluginLoader.h>

#include <glog/logging.h>

namespace Zelbor {
namespace RuntimeFx {

const char* const RawModule::NAME = "RuntimeFxRaw";
const char* const RawModule::ENTRY_POINT = "RuntimeFxRawEntries";

const RawModuleEntries& RawModule::Get()
{
    // Opened once; a module that does not open is not tried again.
    static const RawModuleEntries* const entries = []() -> const RawModuleEntries* {
        RawModuleEntryPoint* entry = Core::PluginLoader::Instance().Load<RawModuleEntryPoint>(
            NAME, ENTRY_POINT, Core::GetLibraryPath(Core::SysPathLibraries));
        if (!entry) {
            LOG(ERROR) << "The RAW module " << NAME << " of the runtime's effects cannot be loaded";
            return nullptr;
        }
        return entry();
    }();
    // A failed load is remembered as null, so each later call throws again, while the log line is
    // written once.
    if (!entries)
        ThrowEffectError(std::string("The RAW module ") + NAME + " cannot be loaded");
    return *entries;
}

}  // namespace RuntimeFx
}  // namespace Zelbor
