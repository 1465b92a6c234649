/*
 * Joins share/glimmora to the parent of the library path, without checking that it exists.
 */
#include <AppFrame/Application/ResourcesPath.h>

#include <BaseRuntime/Modules/ModulePaths.h>

namespace Zelbor {
namespace App {

ioPath GetPathToResources()
{
    return Core::GetLibraryPath(Core::SysPathLibraries).parent_path() / "share" / "glimmora";
}

}  // namespace App
}  // namespace Zelbor
