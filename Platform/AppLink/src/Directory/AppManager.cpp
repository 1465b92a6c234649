/*
 * Maps application ids to connection ids and back through the table of product keys, and keeps the
 * executable names that callers record. The product keys are constant and need no lock; the names
 * change at run time, so both methods that use them take the same mutex.
 */
#include <AppLink/Directory/AppManager.h>

#include <glog/logging.h>

#include <mutex>
#include <stdexcept>

namespace Zelbor {
namespace App {

namespace {

// A local static is created on first use, so it is ready even for calls made during static
// initialisation.
std::mutex& NamesMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::map<AppManager::AppID, QString>& ExecutableNames()
{
    static std::map<AppManager::AppID, QString> names;
    return names;
}

}  // namespace

AppManager::GetListAppInfoFunction::~GetListAppInfoFunction() = default;

AppManager::AppID AppManager::GetAppIdFromConnectID(const QString& connectionId)
{
    for (const auto& entry : g_appManagerProdAppId) {
        if (entry.second == connectionId)
            return entry.first;
    }
    throw std::logic_error("Unknown connection id: " + connectionId.toStdString());
}

QString AppManager::GetConnectID(AppID appId)
{
    const auto found = g_appManagerProdAppId.find(appId);
    if (found == g_appManagerProdAppId.end())
        throw std::logic_error("Unknown application id: " + std::to_string(static_cast<int>(appId)));
    return found->second;
}

void AppManager::UpdateExecutableBaseName(AppID appId, const QString& baseName)
{
    VLOG(1) << "Executable of application " << appId << ": " << baseName.toStdString();
    std::lock_guard<std::mutex> lock(NamesMutex());
    ExecutableNames()[appId] = baseName;
}

QString AppManager::GetExecutableBaseName(AppID appId)
{
    std::lock_guard<std::mutex> lock(NamesMutex());
    const auto found = ExecutableNames().find(appId);
    // The copy is made while the lock is held.
    return found == ExecutableNames().end() ? QString() : found->second;
}

}  // namespace App
}  // namespace Zelbor
