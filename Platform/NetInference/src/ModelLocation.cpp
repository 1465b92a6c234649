/*
 * Turns a model path into its canonical form and accepts it only below one of the application's
 * libraries folders. Those folders are listed anew on each call, from the version folders that
 * have them. Both sides are canonical, so links and .. parts are resolved before the paths are
 * compared.
 */
#include "ModelLocation.h"

#include <NetInference/InferenceException.h>

#include <BaseRuntime/Exceptions/AddStack.h>

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QString>

#include <algorithm>

namespace Zelbor {
namespace Proc {
namespace Neural {
namespace {

bool IsVersionName(const QString& name)
{
    // all_of is true for an empty range, hence the first test; 12 passes, 1.2 does not.
    return !name.isEmpty() && std::all_of(name.begin(), name.end(), [](QChar c) { return c.isDigit(); });
}

[[noreturn]] void ThrowLocationError(const std::string& description, const std::string& path)
{
    BOOST_THROW_EXCEPTION(AddStack(InferenceException(description) << TagFilename(path)));
}

}  // namespace

std::vector<std::string> ModelLocation::GetLibrariesFolders()
{
    const QString data = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    if (data.isEmpty())
        return {};
    std::vector<std::string> folders;
    const QDir dataFolder(data);
    for (const QString& version : dataFolder.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (!IsVersionName(version))
            continue;
        const QString canonical =
            QFileInfo(dataFolder.filePath(version + "/resources/libraries")).canonicalFilePath();
        // canonicalFilePath is empty for a path that does not exist, so versions without libraries
        // drop out.
        if (!canonical.isEmpty() && QFileInfo(canonical).isDir())
            folders.push_back(canonical.toStdString());
    }
    return folders;
}

std::string ModelLocation::Resolve(const std::string& path)
{
    const QString canonical = QFileInfo(QString::fromStdString(path)).canonicalFilePath();
    if (path.empty() || canonical.isEmpty() || !QFileInfo(canonical).isFile())
        ThrowLocationError("Cannot find the model file", path);
    for (const std::string& folder : GetLibrariesFolders()) {
        // The added slash keeps a sibling such as libraries-old from matching libraries.
        if (canonical.startsWith(QString::fromStdString(folder) + "/"))
            return canonical.toStdString();
    }
    ThrowLocationError("The model file lies outside the downloaded libraries", path);
}

}  // namespace Neural
}  // namespace Proc
}  // namespace Zelbor
