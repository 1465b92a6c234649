/*
 * Finds the folder that face models are loaded from and confines a caller's choice to the
 * libraries folders under the application's local data. GetLibrariesFolders scans the disk on
 * every call and keeps nothing; Resolve works from its list, either picking a folder itself or
 * checking the one it was given. Both sides of that check are canonical paths, so links and ".."
 * are resolved before they are compared.
 */
#include "Faces/FaceModelFolder.h"

#include <BaseRuntime/Exceptions/AddStack.h>
#include <BaseRuntime/Exceptions/EffectException.h>

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QString>

#include <algorithm>
#include <utility>

namespace Zelbor {
namespace RuntimeFx {
namespace Faces {
namespace {

const char* const RESOURCES_FOLDER = "resources";
const char* const LIBRARIES_FOLDER = "libraries";

bool IsVersionName(const QString& name)
{
    return !name.isEmpty() && std::all_of(name.begin(), name.end(), [](QChar c) { return c.isDigit(); });
}

bool IsInside(const QString& path, const QString& folder)
{
    // The added slash keeps siblings out: /a/libs2 starts with /a/libs but not with /a/libs/.
    return path == folder || path.startsWith(folder + QLatin1Char('/'));
}

[[noreturn]] void ThrowFolderError(const std::string& description, const std::string& folder)
{
    BOOST_THROW_EXCEPTION(AddStack(Proc::EffectException(description) << TagFilename(folder)));
}

}  // namespace

const std::string FaceModelFolder::LANDMARK_MODEL = "FaceDetectionDLib.dat";

std::vector<std::string> FaceModelFolder::GetLibrariesFolders()
{
    const QString data = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    if (data.isEmpty())
        return {};
    std::vector<std::pair<qulonglong, std::string>> found;
    const QDir dataFolder(data);
    for (const QString& version : dataFolder.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (!IsVersionName(version))
            continue;
        // canonicalFilePath gives an empty string for a path that does not exist, so versions
        // without this folder drop out below.
        const QString canonical =
            QFileInfo(dataFolder.filePath(version + "/" + RESOURCES_FOLDER + "/" + LIBRARIES_FOLDER))
                .canonicalFilePath();
        if (!canonical.isEmpty() && QFileInfo(canonical).isDir())
            found.emplace_back(version.toULongLong(), canonical.toStdString());
    }
    // Highest version first, compared as numbers: 10 comes before 9, which a text sort would
    // reverse.
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<std::string> folders;
    for (const auto& entry : found)
        folders.push_back(entry.second);
    return folders;
}

std::string FaceModelFolder::Resolve(const std::string& folder)
{
    const std::vector<std::string> libraries = GetLibrariesFolders();
    if (folder.empty()) {
        for (const std::string& candidate : libraries) {
            if (QFileInfo(QString::fromStdString(candidate + "/" + LANDMARK_MODEL)).isFile())
                return candidate;
        }
        // No folder holds the model, so the highest version's folder is returned without it, or an
        // empty string when there are none; a result is no proof that the file exists.
        return libraries.empty() ? std::string() : libraries.front();
    }
    const QString canonical = QFileInfo(QString::fromStdString(folder)).canonicalFilePath();
    if (canonical.isEmpty() || !QFileInfo(canonical).isDir())
        ThrowFolderError("The face models folder does not exist", folder);
    for (const std::string& candidate : libraries) {
        if (IsInside(canonical, QString::fromStdString(candidate)))
            return canonical.toStdString();
    }
    ThrowFolderError("The face models folder lies outside the downloaded libraries", folder);
}

}  // namespace Faces
}  // namespace RuntimeFx
}  // namespace Zelbor
