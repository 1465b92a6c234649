#pragma once

#include <BaseRuntime/BaseRuntimeExport.h>
#include <BaseRuntime/Path/ioPath.h>

#include <string>

namespace Zelbor {
namespace Core {

// Folders of the installed application.
enum SysPaths : int
{
    SysPathLibraries = 0,  // the shared libraries and plug-ins
};

// The folder asked for, absolute and canonical. The library folder is "../lib" next to the running
// executable. Throws CoreException for an unknown value or when the executable cannot be found.
BASERUNTIME_EXPORT ioPath GetLibraryPath(SysPaths which);

// File name of the module with the given base name on this platform: "lib<name>.so".
BASERUNTIME_EXPORT std::string GetPlatformModuleName(const std::string& name);

}  // namespace Core
}  // namespace Zelbor
