#pragma once

#include <Reporting/ReportingExport.h>
#include <Reporting/Update/IUpdateManagerObserver.h>

#include <BaseRuntime/Util/Version.h>

#include <QPointer>
#include <QString>
#include <QUrl>

#include <vector>

class QObject;

namespace Zelbor {
namespace App {

// Update checks. A check asks the update address for the newest version: the answer's first line is
// that version ("3.2.0"). The check runs on the interface thread's event loop; CheckForUpdates returns at
// once and the observers hear of the outcome later (newer version, no newer version, or error, then
// finished). Without an address there is no update service: nothing is asked and no observer is told.
//
// A check the user asked for (SILENT_MODE_USER) that cannot be made shows COULD_NOT_CHECK over the
// parent window, without waiting for it to be closed; the other modes stay silent.
class REPORTING_EXPORT UpdateManager
{
public:
    // Who asked for the check.
    enum SilentMode
    {
        SILENT_MODE_USER = 0,       // from the menu
        SILENT_MODE_AUTOMATIC = 1,  // the periodic automatic check
        SILENT_MODE_START = 2       // the check at start
    };

    // One check's settings: the parent of any window it shows, its silent mode and its observers. The
    // check is a child of the parent (of the application object when there is none) and ends with it;
    // the observers must outlive it.
    struct REPORTING_EXPORT Initializer
    {
        explicit Initializer(QObject* parent = nullptr);

        QPointer<QObject> parent;
        SilentMode silentMode = SILENT_MODE_USER;
        std::vector<IUpdateManagerObserver*> observers;
        // Where the newest version is published (http or https); empty: no update service.
        QUrl address;
        // The version running.
        Core::Version currentVersion;
    };

    // What the user is told when a check asked for cannot be made.
    static const char* const COULD_NOT_CHECK;
    // How long the answer may take.
    static const int TIMEOUT_MS;

    UpdateManager() = delete;

    static void CheckForUpdates(const Initializer& initializer);
};

}  // namespace App
}  // namespace Zelbor
