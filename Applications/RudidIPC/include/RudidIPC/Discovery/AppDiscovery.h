#pragma once

#include <RudidIPC/RudidIPCExport.h>

#include <AppLink/Directory/AppManager.h>

#include <QString>

#include <memory>

namespace Zelbor {
namespace RudidIPC {

// Where the maker's applications are installed and what their executables are called.
//
// An installation is found in two places: a preference file in the user's configuration folder named
// "com.zelbor.<product key>*.plist" (read in the platform's native settings format, text in UTF-8) whose
// "Path" names the folder of the executable and whose "AppVersion" gives the version; and an application
// bundle "<executable name> *.app" in the second of the platform's applications folders (none when it
// lists fewer), with the version in "Contents/Info.plist" under "CFBundleVersion" and the executable in
// "Contents/MacOS". The version text is read as up to four dot-separated numbers, a part that is not a
// number counting 0. A place counts when it holds the executable "<executable name> <major version>".
// Installations are listed in the order of their identifiers' text ("<organization>:<product
// key>:<version>:<product key>"); of two with the same text the first found is kept, preference files
// before bundles.

// A new cached search function for the link.
RUDIDIPC_EXPORT std::shared_ptr<App::AppManager::GetListAppInfoFunction> CreateGetListAppInfoFunction();

// One search, without the cache; empty for an id without a product key.
RUDIDIPC_EXPORT App::AppManager::AppInfoList GetListAppInfo(
    App::AppManager::AppID appId, const std::shared_ptr<App::ICustomizationManager>& customization);

// "Zelbor Glimmora", "Zelbor Albivo"; empty for another id.
RUDIDIPC_EXPORT const QString& GetExecutableName(App::AppManager::AppID appId);

// The application id of a product key, compared exactly; throws std::logic_error for an unknown key.
RUDIDIPC_EXPORT App::AppManager::AppID GetAppId(const QString& productKey);

}  // namespace RudidIPC
}  // namespace Zelbor
