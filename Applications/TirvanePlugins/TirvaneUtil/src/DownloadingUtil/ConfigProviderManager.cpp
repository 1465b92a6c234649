/*
 * Fetches a list of configuration files, then each configuration it names, and tells callers by
 * name where the local files are. The constructor puts one shared provider in place and Start
 * fetches the list; OnListReady turns it into one resource per name, and a resource that is done
 * publishes its path and calls its listeners. Until a list has been parsed, lookups are answered
 * from what lies on disk. The free functions find the provider through g_configProvider and do
 * nothing or return an empty result when there is none.
 */
#include <TirvaneUtil/DownloadingUtil/ConfigProviderManager.h>

#include "DownloadingUtil/ResourceChecks.h"

#include <TirvaneUtil/DownloadingUtil/DownloadableResource.h>
#include <TirvaneUtil/DownloadingUtil/DownloadableResourceMonitor.h>

#include <PathHelper/ResourcePaths.h>

#include <glog/logging.h>

#include <QDir>
#include <QFileInfo>
#include <QMetaObject>

#include <atomic>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace Zelbor {
namespace Tirvane {

const QString ConfigProviderManager::CONFIGS = QStringLiteral("configs");
const QString ConfigProviderManager::LIST = QStringLiteral("list");
const QString ConfigProviderManager::EXT = QStringLiteral("json");

namespace {

// The provider. The resources and listeners belong to the interface thread; what GetConfigPath and
// GetAdditionalConfigPath read from other threads (the ready paths, the list path, the fallbacks) is kept
// apart under the mutex.
struct Provider
{
    std::unique_ptr<DownloadableResource> list = std::make_unique<DownloadableResource>();
    std::vector<std::pair<QString, std::unique_ptr<DownloadableResource>>> configurations;
    std::vector<std::pair<QString, std::function<void()>>> listeners;
    // Set when the list could not be had; the monitor's downloadMedia signal then fetches it
    // again.
    bool listFailed = false;
    QMetaObject::Connection retry;

    mutable std::mutex mutex;
    std::vector<std::pair<QString, std::pair<std::string, std::string>>> additional;
    QString listPath;
    // Parallel to configurations: the name and the file while that configuration is ready.
    std::vector<std::pair<QString, QString>> readyPaths;
};

std::atomic<Provider*> g_configProvider{nullptr};

void SetReadyPath(Provider& provider, std::size_t index, const QString& path)
{
    std::lock_guard<std::mutex> lock(provider.mutex);
    if (index < provider.readyPaths.size())
        provider.readyPaths[index].second = path;
}

// Publishes the path before calling the listeners, so that a listener asking GetConfigPath gets
// the file. Not ready clears the path and calls nobody. Listeners stay registered and are called
// again if the configuration becomes ready again.
void OnConfigurationReady(Provider& provider, std::size_t index, bool ready, const QString& path)
{
    SetReadyPath(provider, index, ready ? path : QString());
    if (!ready)
        return;
    const QString name = provider.configurations[index].first;
    // The matches are copied out first: a listener may register another one, and growing
    // provider.listeners would break the loop over it. The mutex is not held during the calls,
    // since GetConfigPath locks it.
    std::vector<std::function<void()>> toCall;
    for (const auto& listener : provider.listeners) {
        if (listener.first == name)
            toCall.push_back(listener.second);
    }
    for (const auto& listener : toCall)
        listener();
}

void OnListReady(Provider& provider, bool ready, const QString& path)
{
    if (!ready) {
        provider.listFailed = true;
        DownloadableResourceMonitor::Instance().ReportDownloadingError();
        return;
    }
    provider.listFailed = false;
    if (!provider.configurations.empty())
        return;  // a list fetched again later in the run changes nothing of what was parsed
    {
        std::lock_guard<std::mutex> lock(provider.mutex);
        provider.listPath = path;
    }

    // A list that names nothing leaves configurations and readyPaths empty, so lookups stay with
    // the files on disk and the next list is parsed afresh.
    for (const QString& name : ResourceChecks::ListedConfigurations(path))
        provider.configurations.emplace_back(name, std::make_unique<DownloadableResource>());
    {
        std::lock_guard<std::mutex> lock(provider.mutex);
        for (const auto& configuration : provider.configurations)
            provider.readyPaths.emplace_back(configuration.first, QString());
    }
    // StartDownload can report at once, for example when Init refused a name, so readyPaths and
    // the handlers are in place before the first start. The captured index stays right because
    // configurations does not change once filled.
    for (std::size_t index = 0; index < provider.configurations.size(); ++index) {
        DownloadableResource& resource = *provider.configurations[index].second;
        resource.Init(provider.configurations[index].first, ConfigProviderManager::EXT,
                      ConfigProviderManager::CONFIGS);
        resource.SetDownloadHandler([&provider, index](bool ready, const IDownloadableResourceInfo& info) {
            OnConfigurationReady(provider, index, ready, info.GetFilePath());
        });
        resource.SetStatusCallback([&provider, index](const DownloadInfo& info) {
            if (info.status != DownloadInfo::Done)
                SetReadyPath(provider, index, QString());
        });
    }
    for (auto& configuration : provider.configurations)
        configuration.second->StartDownload(false);
}

}  // namespace

ConfigProviderManager::ConfigProviderManager()
{
    if (g_configProvider.load())
        return;
    auto* provider = new Provider();
    // Made here so that the monitor hears the workspace announce itself, whoever asks for it later.
    DownloadableResourceMonitor& monitor = DownloadableResourceMonitor::Instance();
    provider->retry = QObject::connect(&monitor, &DownloadableResourceMonitor::downloadMedia, [provider] {
        if (provider->listFailed)
            provider->list->StartDownload(true);
    });
    g_configProvider.store(provider);
}

ConfigProviderManager::~ConfigProviderManager()
{
    Provider* provider = g_configProvider.exchange(nullptr);
    if (!provider)
        return;
    // The connected lambda holds the bare provider pointer, so the connection goes before the
    // provider does.
    QObject::disconnect(provider->retry);
    delete provider;
}

void ConfigProviderManager::Start()
{
    Provider* provider = g_configProvider.load();
    if (!provider) {
        LOG(WARNING) << "The configuration provider does not exist";
        return;
    }
    QDir().mkpath(GetConfigsPath());
    provider->list->Init(LIST, EXT, CONFIGS);
    provider->list->SetDownloadHandler([provider](bool ready, const IDownloadableResourceInfo& info) {
        OnListReady(*provider, ready, info.GetFilePath());
    });
    // Forced: a list already in the configs folder does not stand in for a new one.
    provider->list->StartDownload(true);
}

// Calls the listener at once, without keeping it, when the path is already known; otherwise keeps
// it until the configuration is ready. Before the list is parsed, a file left on disk is enough
// for the immediate call.
void RegisterConfigListener(const QString& name, std::function<void()> listener)
{
    Provider* provider = g_configProvider.load();
    if (!provider || !listener)
        return;
    if (!GetConfigPath(name).isEmpty()) {
        listener();
        return;
    }
    provider->listeners.emplace_back(name, std::move(listener));
}

// Before the list is parsed, a name such as "lens" gives lens.json in the configs folder if that
// file exists. Afterwards only the parsed names count: a listed one gives an empty path until it
// is ready, an unlisted one gives an empty path even with a file on disk, and CONFIGS stands for
// the list itself.
QString GetConfigPath(const QString& name)
{
    const Provider* provider = g_configProvider.load();
    if (!provider)
        return QString();
    std::lock_guard<std::mutex> lock(provider->mutex);
    if (provider->readyPaths.empty()) {
        const QString path =
            GetConfigsPath() + QLatin1Char('/') + name + QLatin1Char('.') + ConfigProviderManager::EXT;
        return QFileInfo::exists(path) ? path : QString();
    }
    if (name == ConfigProviderManager::CONFIGS) {
        if (!provider->listPath.isEmpty())
            return provider->listPath;
        return GetConfigsPath() + QLatin1Char('/') + ConfigProviderManager::LIST + QLatin1Char('.') +
               ConfigProviderManager::EXT;
    }
    for (const auto& entry : provider->readyPaths) {
        if (entry.first == name)
            return entry.second;
    }
    return QString();
}

void SetAdditionalConfigPath(const QString& folder, const std::string& subFolder, const std::string& file)
{
    Provider* provider = g_configProvider.load();
    if (!provider)
        return;
    std::lock_guard<std::mutex> lock(provider->mutex);
    provider->additional.emplace_back(folder, std::make_pair(subFolder, file));
}

// The first entry for a folder wins, so setting a folder twice keeps the earlier pair in force.
std::pair<std::string, std::string> GetAdditionalConfigPath(const QString& folder)
{
    const Provider* provider = g_configProvider.load();
    if (!provider)
        return {};
    std::lock_guard<std::mutex> lock(provider->mutex);
    for (const auto& entry : provider->additional) {
        if (entry.first == folder)
            return entry.second;
    }
    return {};
}

QString GetConfigsPath()
{
    return QString::fromStdString(RudidUtil::GetDownloadableResourcesPath(RudidUtil::Configs));
}

}  // namespace Tirvane
}  // namespace Zelbor
