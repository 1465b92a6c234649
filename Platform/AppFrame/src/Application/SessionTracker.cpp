/*
 * Records running sessions in the settings and detects those that ended without closing. Each
 * session has an id in a stored list and a lock file held while its process lives; a listed id
 * whose lock can be taken belongs to a crashed session. The constructor sorts the earlier ids,
 * adds its own and works out the launch type, and End() takes the id off the list again.
 */
#include <AppFrame/Application/SessionTracker.h>

#include <AppFrame/Settings/ISettingsManager.h>

#include <glog/logging.h>

#include <QDir>
#include <QLockFile>
#include <QRegularExpression>
#include <QStringList>
#include <QUuid>

#include <algorithm>
#include <utility>

namespace Zelbor {
namespace App {

namespace {

const std::string KEY_OPEN_SESSIONS = "OpenSessions";
const std::string KEY_LAST_RUN_VERSION = "LastRunVersion";
const QChar SEPARATOR = QLatin1Char(';');

QStringList ReadOpenSessions(const ISettingsManager& store)
{
    return QString::fromStdString(store.GetString(KEY_OPEN_SESSIONS, std::string()))
        .split(SEPARATOR, Qt::SkipEmptyParts);
}

void WriteOpenSessions(ISettingsManager& store, const QStringList& sessions)
{
    store.SetString(KEY_OPEN_SESSIONS, sessions.join(SEPARATOR).toStdString());
}

// Ids are made here; anything else in the list is not ours and names no file.
bool IsSessionId(const QString& id)
{
    static const QRegularExpression pattern(QStringLiteral("^[0-9a-f]{8}(-[0-9a-f]{4}){3}-[0-9a-f]{12}$"));
    return pattern.match(id).hasMatch();
}

QString LockPath(const QString& folder, const QString& id)
{
    return QDir(folder).filePath(id + QStringLiteral(".lock"));
}

}  // namespace

SessionTracker::SessionTracker(std::shared_ptr<ISettingsManager> store, const QString& lockFolder,
                               const Core::Version& version, const std::string& sessionId)
    : m_store(std::move(store)),
      m_lockFolder(lockFolder),
      m_sessionId(IsSessionId(QString::fromStdString(sessionId))
                      ? sessionId
                      : QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString())
{
    QDir().mkpath(m_lockFolder);

    QStringList stillOpen;
    for (const QString& id : ReadOpenSessions(*m_store)) {
        if (!IsSessionId(id))
            continue;
        QLockFile lock(LockPath(m_lockFolder, id));
        // Qt's default treats a lock older than 30 seconds as stale, which would make a
        // long-running session look crashed.
        lock.setStaleLockTime(0);  // held only while its process lives
        if (lock.tryLock(0)) {
            m_crashedSessions.push_back(id.toStdString());
            // This also removes the lock file the crashed session left behind.
            lock.unlock();
        } else if (lock.error() == QLockFile::LockFailedError) {
            stillOpen.append(id);
        } else {
            LOG(WARNING) << "Cannot check session " << id.toStdString() << "; it is forgotten";
        }
    }

    // The lock is taken before the id is stored, so another instance does not find the id listed
    // but unlocked.
    m_lock = std::make_unique<QLockFile>(LockPath(m_lockFolder, QString::fromStdString(m_sessionId)));
    m_lock->setStaleLockTime(0);
    if (!m_lock->tryLock(0))
        LOG(WARNING) << "Cannot lock the session file in " << m_lockFolder.toStdString();
    stillOpen.append(QString::fromStdString(m_sessionId));
    // Crashed ids are left out of the new list, so they are reported by this start and not again
    // by the next.
    WriteOpenSessions(*m_store, stillOpen);

    const std::string versionText = version.ToString(".");
    // The stored start date marks an earlier launch. After that, any difference in version counts
    // as new, a downgrade too; a missing last version defaults to the current one and so counts as
    // ordinary.
    if (!m_store->HasKey(ISettingsManager::KEY_FIRST_START_DATE)) {
        m_launchType = LAUNCH_FIRST;
        m_store->SetString(ISettingsManager::KEY_FIRST_START_DATE,
                           QDateTime::currentDateTimeUtc().toString(Qt::ISODate).toStdString());
    } else if (m_store->GetString(KEY_LAST_RUN_VERSION, versionText) != versionText) {
        m_launchType = LAUNCH_NEW_VERSION;
    }
    m_store->SetString(KEY_LAST_RUN_VERSION, versionText);

    VLOG(30) << "Session " << m_sessionId << " started, launch type " << m_launchType << ", "
             << m_crashedSessions.size() << " crashed session(s) found";
}

// Does not call End(): a tracker destroyed without it leaves its id in the list, to be counted as
// crashed.
SessionTracker::~SessionTracker() = default;

QDateTime SessionTracker::GetFirstStart() const
{
    const std::string text = m_store->GetString(ISettingsManager::KEY_FIRST_START_DATE, std::string());
    QDateTime date = QDateTime::fromString(QString::fromStdString(text), Qt::ISODate);
    return date.isValid() ? date.toUTC() : QDateTime();
}

int SessionTracker::GetDaysPassed() const
{
    const QDateTime first = GetFirstStart();
    if (!first.isValid())
        return 0;
    // Counts UTC calendar dates, not 24-hour spans: from 23:50 to 00:10 is one day. A clock set
    // back gives 0 rather than a negative number.
    return static_cast<int>(std::max<qint64>(0, first.date().daysTo(QDateTime::currentDateTimeUtc().date())));
}

void SessionTracker::End()
{
    if (m_ended)
        return;
    m_ended = true;
    // Read afresh, because other instances may have changed the list since this one started.
    QStringList open = ReadOpenSessions(*m_store);
    open.removeAll(QString::fromStdString(m_sessionId));
    WriteOpenSessions(*m_store, open);
    // Released only after the id has left the list; in the other order, an instance starting in
    // between would take this session for a crashed one.
    m_lock->unlock();
    VLOG(30) << "Session " << m_sessionId << " ended";
}

}  // namespace App
}  // namespace Zelbor
