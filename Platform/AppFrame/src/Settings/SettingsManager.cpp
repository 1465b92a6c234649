/*
 * Reads and writes typed preferences, with one QSettings file for each store. The setters and
 * RemoveKey all go through Store, which changes the value and then either writes the file or,
 * while writes are held, puts the store in a pending set shared by the whole process.
 * ReleaseWrites later writes the stores in that set. Where both mutexes are needed, the hold's is
 * taken first and the store's second; the getters need only the store's.
 */
#include <AppFrame/Settings/SettingsManager.h>

#include <BaseRuntime/Exceptions/AddStack.h>

#include <glog/logging.h>

#include <QByteArray>
#include <QDir>
#include <QEvent>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>

#include <set>
#include <stdexcept>

namespace Zelbor {
namespace App {

namespace {

// The name becomes part of a file path, so a separator as in "a/b" or a leading dot as in ".."
// makes this throw, and so does an empty name.
void CheckFileName(const QString& name, const char* what)
{
    static const QRegularExpression allowed(QStringLiteral("^[A-Za-z0-9 ._-]+$"));
    if (name.isEmpty() || name.startsWith(QLatin1Char('.')) || !allowed.match(name).hasMatch()) {
        BOOST_THROW_EXCEPTION(AddStack(std::invalid_argument(std::string("Invalid settings ") + what +
                                                             " name: \"" + name.toStdString() + "\"")));
    }
}

QString ToKey(const std::string& key)
{
    return QString::fromStdString(key);
}

// After a change QSettings asks its thread's event loop to write the file, outside the store's lock and
// whether writes are held or not. The store writes the file itself (at the change, or when held writes
// are released), so those requests are dropped.
class StoreWritesOnly : public QObject
{
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Returning true ends delivery, so QSettings does not receive the request.
        return event->type() == QEvent::UpdateRequest || QObject::eventFilter(watched, event);
    }
};

// Whether writes are held and the stores with changes not yet written. Its mutex is taken before a
// store's own, never after.
struct WriteHold
{
    std::mutex mutex;
    bool held = false;
    // Pointers that are not owned. A set keeps one entry for a store however often it changes
    // during a hold.
    std::set<SettingsManager*> pending;
};

WriteHold& TheWriteHold()
{
    static WriteHold hold;
    return hold;
}

}  // namespace

SettingsManager::SettingsManager(const QString& storeName, const QString& organization)
{
    CheckFileName(storeName, "store");
    CheckFileName(organization, "organization");
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    // Organization "Zelbor" and store "Main" give "Zelbor/Main.conf" below the configuration
    // folder.
    const QString path = QDir(folder).filePath(organization + QLatin1Char('/') + storeName + ".conf");
    m_settings = std::make_unique<QSettings>(path, QSettings::NativeFormat);
    // The filter is a child of the settings object and goes with it.
    m_settings->installEventFilter(new StoreWritesOnly(m_settings.get()));
    VLOG(30) << "Preferences store " << path.toStdString();
}

SettingsManager::~SettingsManager()
{
    WriteHold& hold = TheWriteHold();
    std::lock_guard<std::mutex> holdLock(hold.mutex);
    // Leaving the set first keeps ReleaseWrites from reaching a store that is gone. The sync below
    // then writes changes still waiting, even during a hold.
    hold.pending.erase(this);
    std::lock_guard<std::mutex> lock(m_mutex);
    m_settings->sync();
}

// This is a flag and not a counter: after two calls, a single ReleaseWrites ends the hold for all
// stores.
void SettingsManager::HoldWrites()
{
    WriteHold& hold = TheWriteHold();
    std::lock_guard<std::mutex> lock(hold.mutex);
    hold.held = true;
}

void SettingsManager::ReleaseWrites()
{
    WriteHold& hold = TheWriteHold();
    std::lock_guard<std::mutex> holdLock(hold.mutex);
    // A setter waiting for the hold's mutex finds the flag cleared and writes its own change.
    hold.held = false;
    // Under the hold's lock: a store leaves the set before it goes, so every one named here exists.
    for (SettingsManager* store : hold.pending) {
        std::lock_guard<std::mutex> lock(store->m_mutex);
        store->Sync();
    }
    hold.pending.clear();
}

bool SettingsManager::AreWritesHeld()
{
    WriteHold& hold = TheWriteHold();
    std::lock_guard<std::mutex> lock(hold.mutex);
    return hold.held;
}

// The caller must hold m_mutex. A failure is only logged, so callers of the setters get no sign of
// it.
void SettingsManager::Sync()
{
    m_settings->sync();
    if (m_settings->status() != QSettings::NoError)
        LOG(WARNING) << "Cannot write the preferences file " << m_settings->fileName().toStdString();
}

QString SettingsManager::FilePath() const
{
    // No lock is taken, as the file name is fixed at construction.
    return m_settings->fileName();
}

bool SettingsManager::HasKey(const std::string& key) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return !key.empty() && m_settings->contains(ToKey(key));
}

int SettingsManager::GetInt(const std::string& key, int defaultValue) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (key.empty())
        return defaultValue;
    bool ok = false;
    // A missing key gives an invalid variant, which fails to convert just as the text "abc" does,
    // so both end in the default; the text "12" gives 12.
    const int value = m_settings->value(ToKey(key)).toInt(&ok);
    return ok ? value : defaultValue;
}

bool SettingsManager::GetBool(const std::string& key, bool defaultValue) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // toBool has no success flag, so a missing key must be caught here. Stored text is false when
    // it is empty, "0" or "false" and true otherwise, so "no" reads as true.
    if (key.empty() || !m_settings->contains(ToKey(key)))
        return defaultValue;
    return m_settings->value(ToKey(key)).toBool();
}

std::string SettingsManager::GetString(const std::string& key, const std::string& defaultValue) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Asking for the key first lets a stored empty string come back as empty and not as the
    // default.
    if (key.empty() || !m_settings->contains(ToKey(key)))
        return defaultValue;
    return m_settings->value(ToKey(key)).toString().toStdString();
}

std::vector<unsigned char> SettingsManager::GetBytes(const std::string& key,
                                                     const std::vector<unsigned char>& defaultValue) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (key.empty() || !m_settings->contains(ToKey(key)))
        return defaultValue;
    const QByteArray bytes = m_settings->value(ToKey(key)).toByteArray();
    return std::vector<unsigned char>(bytes.begin(), bytes.end());
}

// The write callback runs under both mutexes, which are not recursive, so it must not call this
// class's locking methods.
template <class Write>
void SettingsManager::Store(const std::string& key, Write write)
{
    if (key.empty()) {
        LOG(WARNING) << "A preference without a key is not stored";
        return;
    }
    WriteHold& hold = TheWriteHold();
    // Kept until the end, so that no release can slip in between reading the flag and joining the
    // pending set.
    std::lock_guard<std::mutex> holdLock(hold.mutex);
    std::lock_guard<std::mutex> lock(m_mutex);
    write(ToKey(key));
    if (hold.held)
        hold.pending.insert(this);
    else
        Sync();
}

void SettingsManager::RemoveKey(const std::string& key)
{
    // QSettings also removes the keys below this one: removing "Mail" takes "Mail/UserEmail" with
    // it.
    Store(key, [&](const QString& name) { m_settings->remove(name); });
}

void SettingsManager::SetInt(const std::string& key, int value)
{
    Store(key, [&](const QString& name) { m_settings->setValue(name, value); });
}

void SettingsManager::SetBool(const std::string& key, bool value)
{
    Store(key, [&](const QString& name) { m_settings->setValue(name, value); });
}

void SettingsManager::SetString(const std::string& key, const std::string& value)
{
    Store(key, [&](const QString& name) { m_settings->setValue(name, QString::fromStdString(value)); });
}

void SettingsManager::SetBytes(const std::string& key, const std::vector<unsigned char>& value)
{
    Store(key, [&](const QString& name) {
        m_settings->setValue(
            name, QByteArray(reinterpret_cast<const char*>(value.data()), static_cast<int>(value.size())));
    });
}

}  // namespace App
}  // namespace Zelbor
