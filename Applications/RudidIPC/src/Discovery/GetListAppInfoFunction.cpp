/*
 * Answers from a cache that all instances in the process share, and calls GetListAppInfo just for
 * an id not yet in it.
 */
#include <RudidIPC/Discovery/AppDiscovery.h>
#include <RudidIPC/Discovery/GetListAppInfoFunction.h>

#include <mutex>
#include <utility>
#include <vector>

namespace Zelbor {
namespace RudidIPC {

App::AppManager::AppInfoList GetListAppInfoFunction::operator()(
    App::AppManager::AppID appId, const std::shared_ptr<App::ICustomizationManager>& customization)
{
    static std::mutex mutex;
    static std::vector<std::pair<App::AppManager::AppID, App::AppManager::AppInfoList>> cache;
    // Held during the search too, so two threads asking for the same id search once; an empty
    // answer is kept like any other.
    std::lock_guard<std::mutex> lock(mutex);
    for (const auto& entry : cache) {
        if (entry.first == appId)
            return entry.second;
    }
    cache.emplace_back(appId, GetListAppInfo(appId, customization));
    return cache.back().second;
}

}  // namespace RudidIPC
}  // namespace Zelbor
