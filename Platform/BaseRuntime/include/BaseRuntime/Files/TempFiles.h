#pragma once

#include <BaseRuntime/BaseRuntimeExport.h>
#include <BaseRuntime/Path/ioPath.h>

namespace Zelbor {
namespace Core {

// A new, unguessable file name inside the private temporary folder. The file is not created.
BASERUNTIME_EXPORT ioPath GenerateTempFileName();

// The temporary folder of this process (mode 0700), created on first use under the system's temporary
// folder and removed with everything in it when the library unloads. Throws CoreException when it
// cannot be created.
BASERUNTIME_EXPORT ioPath GetPrivateTempFolder();

}  // namespace Core
}  // namespace Zelbor
