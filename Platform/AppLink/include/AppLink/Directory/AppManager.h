#pragma once

#include <AppLink/AppLinkExport.h>

#include <AppFrame/Actions/ProductAppID.h>
#include <AppFrame/Customization/ICustomizationManager.h>

#include <BaseRuntime/Path/ioPath.h>

#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Zelbor {
namespace App {

// The directory of the maker's applications that may take part in the link.
class APPLINK_EXPORT AppManager
{
public:
    // Ids come in from peers and callers as numbers: every int is a value of the type, and an id
    // the tables below do not know is an unknown application, never undefined.
    enum AppID : int
    {
        APP_GLIMMORA = 0,  // this editor
        APP_ALBIVO = 1,    // the companion photo organiser
    };

    // Orders two installations of one application; empty means "first found".
    using CompareFunction = std::function<bool(const ProductAppID&, const ProductAppID&)>;
    using AppInfoList = std::vector<std::pair<ProductAppID, ioPath>>;

    // Finds the installed copies of an application: identifier and the folder of its executable.
    class APPLINK_EXPORT GetListAppInfoFunction
    {
    public:
        virtual ~GetListAppInfoFunction();
        virtual AppInfoList operator()(AppID appId,
                                       const std::shared_ptr<ICustomizationManager>& customization) = 0;
    };

    // The application id of a peer's connection id (its product key); throws std::logic_error for an
    // unknown id.
    static AppID GetAppIdFromConnectID(const QString& connectionId);
    // The connection id under which an application joins the link.
    static QString GetConnectID(AppID appId);

    // Records / returns the executable base name for an application id (empty when none recorded).
    static void UpdateExecutableBaseName(AppID appId, const QString& baseName);
    static QString GetExecutableBaseName(AppID appId);
};

// Product keys by application id.
static const std::map<AppManager::AppID, QString> g_appManagerProdAppId = {
    {AppManager::APP_GLIMMORA, QStringLiteral("glimmora")},
    {AppManager::APP_ALBIVO, QStringLiteral("albivo")},
};
static const std::map<AppManager::AppID, std::string> g_mapAppId = {
    {AppManager::APP_GLIMMORA, "glimmora"},
    {AppManager::APP_ALBIVO, "albivo"},
};

}  // namespace App
}  // namespace Zelbor
