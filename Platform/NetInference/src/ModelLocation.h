#pragma once

#include <string>
#include <vector>

namespace Zelbor {
namespace Proc {
namespace Neural {

// Where model files may be read from: the "libraries" folders of the downloadable resources,
// <application data>/<product version>/resources/libraries, the application data folder being Qt's
// writable application-local data location.
class ModelLocation
{
public:
    // The libraries folders that exist, canonical.
    static std::vector<std::string> GetLibrariesFolders();

    // The canonical path of a model file that lies inside a libraries folder (links resolved). Throws
    // InferenceException (with the file name) for a path that is no file or lies outside.
    static std::string Resolve(const std::string& path);
};

}  // namespace Neural
}  // namespace Proc
}  // namespace Zelbor
