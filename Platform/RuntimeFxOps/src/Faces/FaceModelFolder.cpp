/*
 * Turns a folder setting into the folder to load face models from: an empty setting searches the
 * libraries folders, a named one must resolve to a place inside them or an EffectException is
 * thrown.
 */
#include "Faces/FaceModelFolder.h"

#include <BaseRuntime/Exceptions/AddStack.h>
#include <BaseRuntime/Exceptions/EffectException.h>
#include <BaseRuntime/Path/LibrariesFolders.h>

#include <QFileInfo>
#include <QString>

#include <vector>

namespace Zelbor {
namespace RuntimeFx {
namespace Faces {

const std::string FaceModelFolder::LANDMARK_MODEL = "FaceDetectionDLib.dat";

std::string FaceModelFolder::Resolve(const std::string& folder)
{
    if (folder.empty()) {
        const std::vector<std::string> libraries = Core::LibrariesFolders::GetAll();
        for (const std::string& candidate : libraries) {
            // The first match wins, so the order of GetAll decides; a directory that bears the
            // model's name does not count.
            if (QFileInfo(QString::fromStdString(candidate + "/" + LANDMARK_MODEL)).isFile())
                return candidate;
        }
        // Without a match the first folder is returned all the same, so a result does not prove
        // that the model exists.
        return libraries.empty() ? std::string() : libraries.front();
    }
    const Core::LibrariesFolders::Resolved resolved =
        Core::LibrariesFolders::Resolve(folder, Core::LibrariesFolders::Entry::Folder);
    if (resolved.place != Core::LibrariesFolders::Place::Inside) {
        const char* const description = resolved.place == Core::LibrariesFolders::Place::Missing
                                            ? "The face models folder does not exist"
                                            : "The face models folder lies outside the downloaded libraries";
        BOOST_THROW_EXCEPTION(AddStack(Proc::EffectException(description) << TagFilename(folder)));
    }
    // Return the resolved path, not the caller's spelling, so that the folder used is the one
    // checked.
    return resolved.path;
}

}  // namespace Faces
}  // namespace RuntimeFx
}  // namespace Zelbor
