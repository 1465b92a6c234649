#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <map>

namespace Zelbor {
namespace Testing {

// Points the user's configuration, data, cache and runtime folders (XDG_*) at fresh empty folders while
// it lives, so no test reads or writes the user's own preferences; the old values come back with its end.
class ScopedUserFolders
{
public:
    ScopedUserFolders()
    {
        for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"}) {
            m_previous[name] = qgetenv(name);
            const QString folder = m_root.filePath(QString::fromLatin1(name));
            QDir().mkpath(folder);
            QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            qputenv(name, folder.toUtf8());
        }
    }
    ScopedUserFolders(const ScopedUserFolders&) = delete;
    ScopedUserFolders& operator=(const ScopedUserFolders&) = delete;
    ~ScopedUserFolders()
    {
        for (const auto& entry : m_previous)
            qputenv(entry.first, entry.second);
    }

    QString Path(const char* name) const { return m_root.filePath(QString::fromLatin1(name)); }

private:
    QTemporaryDir m_root;
    std::map<const char*, QByteArray> m_previous;
};

}  // namespace Testing
}  // namespace Zelbor
