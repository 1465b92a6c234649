#pragma once

#include <AppFrame/AppFrameExport.h>

#include <BaseRuntime/Path/ioPath.h>

namespace Zelbor {
namespace App {

// The folder of the files installed with the application: "share/glimmora" beside the library folder
// (for a program in <prefix>/bin, <prefix>/share/glimmora). The folder need not exist.
APPFRAME_EXPORT ioPath GetPathToResources();

}  // namespace App
}  // namespace Zelbor
