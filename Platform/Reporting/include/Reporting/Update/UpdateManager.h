#pragma once

#include <Reporting/ReportingExport.h>
#include <Reporting/Update/IUpdateManagerObserver.h>

#include <QPointer>

#include <vector>

class QObject;

namespace Zelbor {
namespace App {

// Update checks. This build has no update service, so a check finds nothing and notifies no observer.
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

    // One check's settings: the parent of any window it shows, its silent mode and its observers.
    struct REPORTING_EXPORT Initializer
    {
        explicit Initializer(QObject* parent = nullptr);

        QPointer<QObject> parent;
        SilentMode silentMode = SILENT_MODE_USER;
        std::vector<IUpdateManagerObserver*> observers;
    };

    UpdateManager() = delete;

    static void CheckForUpdates(const Initializer& initializer);
};

}  // namespace App
}  // namespace Zelbor
