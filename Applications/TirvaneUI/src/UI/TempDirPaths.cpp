#include "TempDirPaths.h"

#include <TirvanePluginsInt/WorkspaceControllerFileNames.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

namespace Zelbor {
namespace Tirvane {

QString TempDirPaths::WithoutLastSeparator(QString path)
{
    while (path.size() > 1 && (path.endsWith(QLatin1Char('/')) || path.endsWith(QDir::separator())))
        path.chop(1);
    return path;
}

QString TempDirPaths::ResolvedPath(const QString& path)
{
    QString existing = QDir::cleanPath(QDir::fromNativeSeparators(path));
    QStringList missing;
    while (!QFileInfo::exists(existing)) {
        const QFileInfo info(existing);
        if (info.path() == existing)
            break;
        missing.prepend(info.fileName());
        existing = info.path();
    }
    QString resolved = QFileInfo(existing).canonicalFilePath();
    if (resolved.isEmpty())
        resolved = existing;
    for (const QString& name : missing)
        resolved += QLatin1Char('/') + name;
    return QDir::cleanPath(resolved);
}

bool TempDirPaths::IsSameOrInside(const QString& path, const QString& folder)
{
    return path == folder ||
           path.startsWith(folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/'));
}

bool TempDirPaths::IsOwnOrFreeSession(const QString& sessionFolder)
{
    QFile lock(sessionFolder + WorkspaceControllerFileNames::LOCK_NAME);
    if (!lock.exists())
        return true;
    if (!lock.open(QIODevice::ReadOnly))
        return false;
    return lock.readLine().trimmed() == QByteArray::number(QCoreApplication::applicationPid());
}

}  // namespace Tirvane
}  // namespace Zelbor
