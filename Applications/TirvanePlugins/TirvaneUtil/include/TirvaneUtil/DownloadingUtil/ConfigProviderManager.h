#pragma once

#include <TirvaneUtil/TirvaneUtilExport.h>

#include <QString>

#include <functional>
#include <string>
#include <utility>

namespace Zelbor {
namespace Tirvane {

// Owns the process-wide provider of the downloaded configurations. At Start it fetches the list
// "configs/list.json" anew; every configuration the list names is checked against the list's CRC and
// fetched only when missing or different. A failed list fetch is reported to the download monitor and
// tried again at its next downloadMedia(). Made first among the application's services, on the
// interface thread.
class TIRVANEUTIL_EXPORT ConfigProviderManager
{
public:
    // "configs": the folder of the configurations, and the name under which the list is asked for.
    static const QString CONFIGS;
    static const QString LIST;
    static const QString EXT;

    ConfigProviderManager();
    ~ConfigProviderManager();
    ConfigProviderManager(const ConfigProviderManager&) = delete;
    ConfigProviderManager& operator=(const ConfigProviderManager&) = delete;

    void Start();
};

// Calls the listener once the configuration is ready: at once when GetConfigPath has a path for it (and
// not again), otherwise each time the configuration becomes ready in this run.
TIRVANEUTIL_EXPORT void RegisterConfigListener(const QString& name, std::function<void()> listener);
// The local file of the configuration; empty when there is no usable one. Callable from any thread.
TIRVANEUTIL_EXPORT QString GetConfigPath(const QString& name);
// Registers an embedded fallback (sub-folder and file for BaseConfig::Parse) for a folder.
TIRVANEUTIL_EXPORT void SetAdditionalConfigPath(const QString& folder, const std::string& subFolder,
                                                const std::string& file);
// The first fallback registered for the folder; two empty strings when none. Callable from any thread.
TIRVANEUTIL_EXPORT std::pair<std::string, std::string> GetAdditionalConfigPath(const QString& folder);
// The configs folder.
TIRVANEUTIL_EXPORT QString GetConfigsPath();

}  // namespace Tirvane
}  // namespace Zelbor
