/*
 * Keeps string pairs in a JSON file that only the user can read. The file is the only copy of the
 * values: lookups parse it afresh, and a change reads the whole map, alters one entry and writes
 * everything back. Writing first secures the folder, then fills a temporary file and renames it
 * over the old one, so a reader finds either the old content or the new. Failures to read or write
 * are logged and not thrown.
 */
#include <TirvaneUI/UI/Dialogs/Social/Store.h>

#include <TirvaneUtil/Utils/ApplicationFrame.h>

#include <AppFrame/Application/Application.h>
#include <AppFrame/Customization/ICustomizationManager.h>

#include <glog/logging.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>
#include <QTemporaryFile>

#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>

namespace Zelbor {
namespace SocialIntegration {

namespace StoreDetail {

// Read refuses a file above this size before loading it into memory; exactly 1 MiB still passes.
constexpr qint64 kMaximumFileBytes = 1024 * 1024;

// The folder, made readable by the user alone: created so, or narrowed when it exists.
bool MakePrivateFolder(const QString& folder)
{
    const QFileInfo info(folder);
    // Only the parents are made here, with ordinary permissions; the last folder is left to mkdir
    // so that it is private from the start.
    if (!QDir().mkpath(info.absolutePath()))
        return false;
    const QByteArray path = QFile::encodeName(info.absoluteFilePath());
    if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST)
        return false;
    // EEXIST also comes back for a plain file or a link. lstat does not follow links, so a link to
    // a folder fails the S_ISDIR test and is refused.
    struct stat status = {};
    if (::lstat(path.constData(), &status) != 0 || !S_ISDIR(status.st_mode))
        return false;
    // An existing folder with mode 0755, for example, is narrowed to 0700; one that already
    // matches is left alone.
    return (status.st_mode & 0777) == 0700 || ::chmod(path.constData(), 0700) == 0;
}

}  // namespace StoreDetail

Store::Store(const QString& filePath, QObject* parent) : O0AbstractStore(parent), m_filePath(filePath) {}

Store::~Store() = default;

// Each name is settled separately: the customization first, then Qt's application data, then a
// fixed word. An organization "A/B" with the settings id "X" gives "A_B/Accounts/X.json" under the
// user's configuration folder.
QString Store::DefaultPath()
{
    std::string organization;
    std::string name;
    if (App::Application* application = Tirvane::FindApplication())
        if (const auto customization = application->GetCustomizationManager()) {
            organization = customization->GetOrganizationName();
            name = customization->GetApplicationSettingsId();
        }
    QString folder = QString::fromStdString(organization);
    if (folder.isEmpty())
        folder = QCoreApplication::organizationName();
    QString file = QString::fromStdString(name);
    if (file.isEmpty())
        file = QCoreApplication::applicationName();
    // No separators from the names: the file stays in its folder.
    folder.replace(QLatin1Char('/'), QLatin1Char('_'));
    file.replace(QLatin1Char('/'), QLatin1Char('_'));
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return QDir(config).filePath(
        (folder.isEmpty() ? QStringLiteral("Zelbor") : folder) + QStringLiteral("/Accounts/") +
        (file.isEmpty() ? QStringLiteral("Glimmora") : file) + QStringLiteral(".json"));
}

// A missing file is the normal first-run state and gives an empty map without a warning. An
// unreadable, oversized or damaged file gives an empty map too, but is logged.
QMap<QString, QString> Store::Read() const
{
    QMap<QString, QString> values;
    QFile file(m_filePath);
    if (!file.exists())
        return values;
    if (!file.open(QIODevice::ReadOnly) || file.size() > StoreDetail::kMaximumFileBytes) {
        LOG(WARNING) << "Cannot read the account store " << m_filePath.toStdString();
        return values;
    }
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
    if (!document.isObject()) {
        LOG(WARNING) << "The account store " << m_filePath.toStdString() << " is damaged; it is ignored";
        return values;
    }
    const QJsonObject object = document.object();
    // Entries that are not strings are skipped, so they also vanish from the file at the next
    // write.
    for (auto item = object.begin(); item != object.end(); ++item)
        if (item.value().isString())
            values.insert(item.key(), item.value().toString());
    return values;
}

// Returns true only once the new file has taken the store's place; on an earlier failure the old
// store stays as it was.
bool Store::Write(const QMap<QString, QString>& values) const
{
    const QFileInfo target(m_filePath);
    if (!StoreDetail::MakePrivateFolder(target.absolutePath())) {
        LOG(WARNING) << "Cannot make the account store's folder " << target.absolutePath().toStdString();
        return false;
    }
    QJsonObject object;
    for (auto item = values.begin(); item != values.end(); ++item)
        object.insert(item.key(), item.value());
    const QByteArray text = QJsonDocument(object).toJson(QJsonDocument::Indented);

    // A temporary file is the user's alone from its creation; it replaces the store in one rename.
    QTemporaryFile file(target.absoluteFilePath() + QStringLiteral(".XXXXXX"));
    // The temporary file is made beside the target because rename cannot cross file systems. Until
    // the rename succeeds, each early return lets the destructor delete it.
    file.setAutoRemove(true);
    // The order matters: flush hands Qt's buffer to the system, and fsync puts it on disk before
    // the rename, so a crash should not leave the store's name on an empty file. A short write
    // counts as failure.
    const bool written =
        file.open() && file.write(text) == text.size() && file.flush() && ::fsync(file.handle()) == 0;
    if (!written || std::rename(QFile::encodeName(file.fileName()).constData(),
                                QFile::encodeName(target.absoluteFilePath()).constData()) != 0) {
        LOG(WARNING) << "Cannot write the account store " << m_filePath.toStdString();
        return false;
    }
    // The content now lives under the store's name, so nothing is left for the destructor to
    // remove.
    file.setAutoRemove(false);
    return true;
}

QString Store::value(const QString& key, const QString& defaultValue)
{
    const QMap<QString, QString> values = Read();
    const auto found = values.find(key);
    return found != values.end() ? found.value() : defaultValue;
}

// An empty value means removal, so no empty strings are stored and a later lookup of that key
// gives the caller's default. Removing an absent key or setting an unchanged value returns early
// and spares the disk a full rewrite.
void Store::setValue(const QString& key, const QString& value)
{
    QMap<QString, QString> values = Read();
    if (value.isEmpty()) {
        if (!values.remove(key))
            return;
    } else {
        if (values.value(key) == value && values.contains(key))
            return;
        values.insert(key, value);
    }
    Write(values);
}

}  // namespace SocialIntegration
}  // namespace Zelbor
