/*
 * Lists the libraries folders kept under the application's local data, one per numbered version
 * folder, and tells whether a given path lies in one of them. Resolve calls GetAll each time, so
 * it sees the folders as they are on disk at that moment. Both sides are compared in canonical
 * form, with links and ".." resolved.
 */
#include <BaseRuntime/Path/LibrariesFolders.h>

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QString>

#include <algorithm>
#include <utility>

namespace Zelbor {
namespace Core {
namespace {

const char* const LIBRARIES_IN_VERSION = "resources/libraries";

bool IsVersionName(const QString& name)
{
    return !name.isEmpty() && std::all_of(name.begin(), name.end(), [](QChar c) { return c.isDigit(); });
}

bool IsInside(const QString& path, const QString& folder)
{
    // The added slash keeps /data/lib2 from counting as inside /data/lib.
    return path == folder || path.startsWith(folder + QLatin1Char('/'));
}

}  // namespace

std::vector<std::string> LibrariesFolders::GetAll()
{
    const QString data = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    if (data.isEmpty())
        return {};
    std::vector<std::pair<qulonglong, std::string>> found;
    const QDir dataFolder(data);
    for (const QString& version : dataFolder.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (!IsVersionName(version))
            continue;
        // canonicalFilePath returns an empty string for a path that does not exist, so versions
        // without a libraries folder drop out below.
        const QString canonical =
            QFileInfo(dataFolder.filePath(version + "/" + LIBRARIES_IN_VERSION)).canonicalFilePath();
        if (!canonical.isEmpty() && QFileInfo(canonical).isDir())
            found.emplace_back(version.toULongLong(), canonical.toStdString());
    }
    // Sorted by number, highest first: 10 comes before 9, which a text sort would reverse.
    std::stable_sort(found.begin(), found.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<std::string> folders;
    for (const auto& entry : found)
        folders.push_back(entry.second);
    return folders;
}

LibrariesFolders::Resolved LibrariesFolders::Resolve(const std::string& path, Entry entry)
{
    Resolved resolved;
    if (path.empty())
        return resolved;
    const QString canonical = QFileInfo(QString::fromStdString(path)).canonicalFilePath();
    const QFileInfo info(canonical);
    // A missing path or one of the wrong kind returns the default result, distinct from Outside,
    // which is set only for an existing entry.
    if (canonical.isEmpty() || (entry == Entry::File ? !info.isFile() : !info.isDir()))
        return resolved;
    for (const std::string& folder : GetAll()) {
        if (IsInside(canonical, QString::fromStdString(folder))) {
            resolved.place = Place::Inside;
            resolved.path = canonical.toStdString();
            return resolved;
        }
    }
    resolved.place = Place::Outside;
    return resolved;
}

}  // namespace Core
}  // namespace Zelbor
