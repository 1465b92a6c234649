/*
 * Loads the TIFF plug-in library on the first call of Get and keeps the table its entry point
 * returns in a function-local static, whose initialisation C++ runs once even when threads race.
 */
#include "VideoIO/TiffModule.h"

#include "EffectError.h"

#include <BaseRuntime/Modules/ModulePaths.h>
#include <BaseRuntime/Modules/PluginLoader.h>

#include <glog/logging.h>

namespace Zelbor {
namespace RuntimeFx {

const char* const TiffModule::NAME = "RuntimeFxTiff";
const char* const TiffModule::ENTRY_POINT = "RuntimeFxTiffEntries";

const TiffModuleEntries& TiffModule::Get()
{
    // Opened once; a module that does not open is not tried again.
    static const TiffModuleEntries* const entries = []() -> const TiffModuleEntries* {
        TiffModuleEntryPoint* entry = Core::PluginLoader::Instance().Load<TiffModuleEntryPoint>(
            NAME, ENTRY_POINT, Core::GetLibraryPath(Core::SysPathLibraries));
        if (!entry) {
            LOG(ERROR) << "The TIFF module " << NAME << " of the runtime's effects cannot be loaded";
            return nullptr;
        }
        return entry();
    }();
    // Also reached when the entry point itself returns null, in which case nothing has been logged
    // here.
    if (!entries)
        ThrowEffectError(std::string("The TIFF module ") + NAME + " cannot be loaded");
    return *entries;
}

}  // namespace RuntimeFx
}  // namespace Zelbor
