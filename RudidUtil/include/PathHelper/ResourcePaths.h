#pragma once

#include <PathHelper/PathHelperExport.h>

#include <BaseRuntime/Path/ioPath.h>

#include <string>

namespace Zelbor {
namespace RudidUtil {

// The kinds of downloadable resource; each lives in its own folder under "resources".
enum DownloadableResourcesPathId : int
{
    AdButton = 0,     // "ad_button": the configuration of the editing window's advertising button
    Backgrounds = 1,  // "backgrounds": the background pictures of the background removal tool
    Configs = 2,      // "configs": the resource lists and the per-resource configurations
    Libraries = 3,    // "libraries": neural-network model files
};

// The per-user resource folder of the running product version joined with the name: the writable
// application-local data folder, "/", the product version of the running application's customization
// (its major number), "/", then the name (UTF-8, may hold further path parts; an empty name leaves the
// trailing "/"). The version folder is created, with its parents, when it is missing; a folder that
// cannot be created is not reported, the caller meets it when it writes there.
//
// Throws Core::CoreException when no application object with a customization manager runs.
PATHHELPER_EXPORT ioPath GetResourcePath(const std::string& name);

// The "resources" folder of GetResourcePath, followed by "/" and the name when the name is not empty.
// Nothing under the version folder is created.
PATHHELPER_EXPORT std::string GetDownloadableResourcesPath(const std::string& name);

// The "resources" folder followed by "/" and the folder of the id. An id outside the enumeration throws
// std::invalid_argument.
PATHHELPER_EXPORT std::string GetDownloadableResourcesPath(DownloadableResourcesPathId id);

}  // namespace RudidUtil
}  // namespace Zelbor
