#pragma once

#include <string>

namespace Zelbor {
namespace RuntimeFx {
namespace Faces {

// Where the face models lie: a "libraries" folder of the downloadable resources
// (Core::LibrariesFolders). A models folder named in settings (which may come from a project file) is
// only used when it lies inside such a folder, links resolved.
class FaceModelFolder
{
public:
    // The file name of the landmark model in a models folder.
    static const std::string LANDMARK_MODEL;

    // The canonical models folder for a folder named in settings: empty names the libraries folder of
    // the highest product version that holds the landmark model (or the highest one, or "" when there
    // is none). Throws EffectException for a folder that does not exist or lies outside every
    // libraries folder.
    static std::string Resolve(const std::string& folder);
};

}  // namespace Faces
}  // namespace RuntimeFx
}  // namespace Zelbor
