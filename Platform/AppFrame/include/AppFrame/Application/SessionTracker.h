#pragma once

#include <AppFrame/AppFrameExport.h>

#include <BaseRuntime/Util/Version.h>

#include <QDateTime>
#include <QString>

#include <memory>
#include <string>
#include <vector>

class QLockFile;

namespace Zelbor {
namespace App {

class ISettingsManager;

// The record of the application's runs, kept in a preferences store.
//
// Making a tracker starts a session. The ids of the sessions that are running are kept
// in the store, and each running session holds a lock file "<id>.lock" in the lock folder. A listed
// session whose lock is no longer held by a live process did not end cleanly: it is reported once, by
// the next tracker made, and then forgotten. End() ends the session cleanly; a tracker destroyed
// without End() leaves its session to be reported as crashed, as a crash would.
//
// The store also keeps the date of the first start (KEY_FIRST_START_DATE) and the version of the last
// run, which give the launch type.
class APPFRAME_EXPORT SessionTracker
{
public:
    enum LaunchType : int
    {
        LAUNCH_ORDINARY = 0,
        LAUNCH_FIRST = 1,        // no run was recorded before
        LAUNCH_NEW_VERSION = 2,  // the first run of this version after runs of another one
    };

    // A session id that is not one of ours (as SessionId() gives) is replaced by a fresh one.
    SessionTracker(std::shared_ptr<ISettingsManager> store, const QString& lockFolder,
                   const Core::Version& version, const std::string& sessionId = std::string());
    SessionTracker(const SessionTracker&) = delete;
    SessionTracker& operator=(const SessionTracker&) = delete;
    ~SessionTracker();

    const std::string& SessionId() const { return m_sessionId; }
    LaunchType GetLaunchType() const { return m_launchType; }
    // The sessions found crashed when this one started, oldest first.
    const std::vector<std::string>& GetCrashedSessions() const { return m_crashedSessions; }
    // The first start (UTC); invalid when the store holds no readable date.
    QDateTime GetFirstStart() const;
    // Whole days since the first start; 0 without one.
    int GetDaysPassed() const;

    void End();
    bool IsEnded() const { return m_ended; }

private:
    std::shared_ptr<ISettingsManager> m_store;
    QString m_lockFolder;
    std::string m_sessionId;
    LaunchType m_launchType = LAUNCH_ORDINARY;
    std::vector<std::string> m_crashedSessions;
    std::unique_ptr<QLockFile> m_lock;
    bool m_ended = false;
};

}  // namespace App
}  // namespace Zelbor
