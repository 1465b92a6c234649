#pragma once

#include <BaseRuntime/BaseRuntimeExport.h>

#include <string>
#include <vector>

namespace Zelbor {
namespace Core {

// The "libraries" folders of the downloadable resources, where the downloaded models lie:
// <application data>/<product version>/resources/libraries, the application data folder being Qt's
// writable application-local data location and the product version a folder name of digits only. Paths
// that come from settings or project files are only read when they lie inside such a folder, links
// resolved.
class BASERUNTIME_EXPORT LibrariesFolders
{
public:
    // What a path has to name.
    enum class Entry
    {
        File,
        Folder,
    };

    // How a path stands to the libraries folders.
    enum class Place
    {
        Inside,   // a libraries folder or something in one
        Missing,  // nothing of the kind at the path (an empty path, a dangling link, the other kind)
        Outside,  // it exists, but outside every libraries folder
    };

    struct Resolved
    {
        Place place = Place::Missing;
        // Canonical; empty unless inside.
        std::string path;
    };

    // The libraries folders that exist, canonical, the highest product version first.
    static std::vector<std::string> GetAll();

    // Where the entry the path names lies, with its canonical path when that is a libraries folder or
    // lies inside one.
    static Resolved Resolve(const std::string& path, Entry entry);
};

}  // namespace Core
}  // namespace Zelbor
