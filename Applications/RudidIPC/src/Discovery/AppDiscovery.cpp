/*
 * Searches the disk for the installed copies of one application. GetListAppInfo turns the id into
 * a product key, goes through the preference files and then the bundles, and hands each candidate
 * folder with its version text to CheckPath. CheckPath records the folder when the matching
 * executable exists there; the map it fills drops duplicates, sorts, and becomes the returned
 * list. GetExecutableName and GetAppId are lookups between ids, names and product keys. The search
 * keeps no finds between calls; caching is left to GetListAppInfoFunction.
 */
#include <RudidIPC/Discovery/AppDiscovery.h>
#include <RudidIPC/Discovery/GetListAppInfoFunction.h>
#include <RudidIPC/Discovery/ListAppInfoSorter.h>

#include <AppFrame/Customization/ICustomizationManager.h>

#include <glog/logging.h>

#include <QDir>
#include <QSettings>
#include <QStandardPaths>
#include <QStringList>

#include <map>
#include <stdexcept>
#include <utility>

namespace Zelbor {
namespace RudidIPC {

namespace {

const QString Path = QStringLiteral("Path");
const QString AppVersion = QStringLiteral("AppVersion");
const QString BundleVersion = QStringLiteral("CFBundleVersion");
const QString INFO_PLIST_PATH_FROM_APP = QStringLiteral("Contents/Info.plist");
const QString BINARY_PATH_FROM_APP = QStringLiteral("Contents/MacOS");
// %1 takes the product key: "albivo" gives "com.zelbor.albivo*.plist", which matches
// "com.zelbor.albivo.plist" and "com.zelbor.albivo-nopath.plist".
const QString PREFERENCE_FILE_FILTER = QStringLiteral("com.zelbor.%1*.plist");
const char* const DISCOVERY_TEXT_CODEC = "UTF-8";

using FoundInstallations = std::map<App::ProductAppID, ioPath, ListAppInfoSorter>;

// Up to four numbers of a dot-separated text, the missing ones and those that are no number 0.
Core::Version ReadInstalledVersion(const QString& text)
{
    int numbers[4] = {0, 0, 0, 0};
    if (!text.isEmpty()) {
        const QStringList parts = text.split(QLatin1Char('.'));
        for (int index = 0; index < parts.size() && index < 4; ++index) {
            bool ok = false;
            const int number = parts[index].toInt(&ok, 10);
            numbers[index] = ok && number >= 0 ? number : 0;
        }
    }
    return Core::Version(numbers[0], numbers[1], numbers[2], numbers[3]);
}

// Records the installation in the folder when it holds the executable of its major version.
bool CheckPath(FoundInstallations& found, const QString& folder, const QString& versionText,
               const QString& organizationId, const std::pair<App::AppManager::AppID, QString>& product)
{
    const Core::Version version = ReadInstalledVersion(versionText);
    // Version 2.1 of Albivo needs the file "Zelbor Albivo 2"; an empty version text gives major 0
    // and so "Zelbor Albivo 0".
    const QString executable =
        GetExecutableName(product.first) + QLatin1Char(' ') + QString::number(version.Major());
    ioPath place;
    place.innerFrom(folder);
    ioPath binary;
    binary.innerFrom(executable);
    if (folder.isEmpty() || !(place / binary).exists())
        return false;
    // emplace leaves an existing entry alone, so the folder found first stays; the result is true
    // even then.
    found.emplace(App::ProductAppID(organizationId, product.second, version, product.second), place);
    return true;
}

}  // namespace

std::shared_ptr<App::AppManager::GetListAppInfoFunction> CreateGetListAppInfoFunction()
{
    return std::make_shared<GetListAppInfoFunction>();
}

App::AppManager::AppInfoList GetListAppInfo(App::AppManager::AppID appId,
                                            const std::shared_ptr<App::ICustomizationManager>& customization)
{
    // Without a customization manager the organization part of the identifiers is empty; which
    // places are searched does not depend on it.
    const QString organizationId =
        customization ? QString::fromStdString(customization->GetOrganizationId()) : QString();
    const auto key = App::g_appManagerProdAppId.find(appId);
    if (key == App::g_appManagerProdAppId.end())
        return {};
    const std::pair<App::AppManager::AppID, QString> product(appId, key->second);
    FoundInstallations found;

    const QStringList configFolders = QStandardPaths::standardLocations(QStandardPaths::ConfigLocation);
    // An empty path would make QDir mean the working directory, so the list is tested again before
    // the folder is read.
    const QDir preferences(configFolders.isEmpty() ? QString() : configFolders.first());
    if (!configFolders.isEmpty() && preferences.exists()) {
        const QStringList files =
            preferences.entryList({PREFERENCE_FILE_FILTER.arg(product.second)}, QDir::Files, QDir::NoSort);
        for (const QString& file : files) {
            QSettings settings(preferences.filePath(file), QSettings::NativeFormat);
            settings.setIniCodec(DISCOVERY_TEXT_CODEC);
            // A missing "AppVersion", by contrast, does not skip the file: it reads as version
            // 0.0.0.0.
            if (!settings.contains(Path))
                continue;
            CheckPath(found, settings.value(Path).toString(), settings.value(AppVersion).toString(),
                      organizationId, product);
        }
    }

    const QStringList applicationFolders =
        QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation);
    // Here too an empty path would mean the working directory, hence the second test of the size.
    const QDir applications(applicationFolders.size() < 2 ? QString() : applicationFolders.at(1));
    if (applicationFolders.size() >= 2 && applications.exists()) {
        const QStringList bundles =
            applications.entryList({GetExecutableName(appId) + QStringLiteral(" *.app")},
                                   QDir::Dirs | QDir::NoDotAndDotDot, QDir::NoSort);
        for (const QString& bundle : bundles) {
            const QString bundlePath = applications.filePath(bundle);
            // An Info.plist that is missing or has no version leaves the text empty, and the
            // bundle then needs the executable of major version 0.
            QSettings info(bundlePath + QLatin1Char('/') + INFO_PLIST_PATH_FROM_APP, QSettings::NativeFormat);
            info.setIniCodec(DISCOVERY_TEXT_CODEC);
            CheckPath(found, bundlePath + QLatin1Char('/') + BINARY_PATH_FROM_APP,
                      info.value(BundleVersion).toString(), organizationId, product);
        }
    }

    App::AppManager::AppInfoList result(found.begin(), found.end());
    VLOG(30) << "Found IPC: " << result.size();
    for (const auto& entry : result)
        VLOG(30) << entry.first.ToString().toStdString() << " (" << entry.second.utf8string() << ")";
    return result;
}

const QString& GetExecutableName(App::AppManager::AppID appId)
{
    // Both strings returned below are function-local statics, so the reference stays valid until
    // the program ends.
    static const std::map<App::AppManager::AppID, QString> names = {
        {App::AppManager::APP_GLIMMORA, QStringLiteral("Zelbor Glimmora")},
        {App::AppManager::APP_ALBIVO, QStringLiteral("Zelbor Albivo")},
    };
    static const QString none;
    const auto found = names.find(appId);
    return found == names.end() ? none : found->second;
}

App::AppManager::AppID GetAppId(const QString& productKey)
{
    // Turns g_mapAppId round, from id to key into key to id; of two ids with the same key the
    // first visited would stay.
    std::map<std::string, App::AppManager::AppID> ids;
    for (const auto& entry : App::g_mapAppId)
        ids.emplace(entry.second, entry.first);
    const auto found = ids.find(productKey.toStdString());
    if (found == ids.end())
        throw std::logic_error("Unknown product key: " + productKey.toStdString());
    return found->second;
}

}  // namespace RudidIPC
}  // namespace Zelbor
