#include <Reporting/Update/UpdateManager.h>

#include <glog/logging.h>

namespace Zelbor {
namespace App {

UpdateManager::Initializer::Initializer(QObject* parent) : parent(parent) {}

void UpdateManager::CheckForUpdates(const Initializer& initializer)
{
    VLOG(30) << "Update check (silent mode " << initializer.silentMode << "): no update service configured";
}

}  // namespace App
}  // namespace Zelbor
