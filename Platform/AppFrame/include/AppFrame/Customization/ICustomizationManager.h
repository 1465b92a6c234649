#pragma once

#include <AppFrame/AppFrameExport.h>

#include <BaseRuntime/Util/Version.h>

#include <list>
#include <memory>
#include <string>

class QObject;

namespace Zelbor {
namespace App {

class ConfigFile;

// The facts of the running edition: names, identifiers, version, distribution and feature switches.
// Texts are UTF-8.
class APPFRAME_EXPORT ICustomizationManager
{
public:
    // How the installation was distributed.
    enum StoreType : int
    {
        STORE_TYPE_NONE = 0,       // our own package: update checks are allowed
        STORE_TYPE_APP_STORE = 1,  // an application store edition: the store updates it
    };

    virtual ~ICustomizationManager();

    // The interface language; localized facts follow it.
    virtual void SetCurrentLocale(const std::string& locale) = 0;
    // The customization file the facts come from.
    virtual std::shared_ptr<const ConfigFile> GetReader() const = 0;
    // Applies the edition's choices to the object and the actions and widgets under it.
    virtual void UpdateControls(QObject* root) const = 0;

    virtual std::string GetOrganizationId() const = 0;
    virtual std::string GetOrganizationName() const = 0;
    virtual std::string GetPartnerName() const = 0;
    virtual std::string GetBuildName() const = 0;
    virtual Core::Version GetProductVersion() const = 0;
    virtual std::string GetProductFullVersion() const = 0;
    virtual std::string GetProductId() const = 0;
    virtual std::string GetProductName() const = 0;
    virtual std::string GetProductNameVersioned() const = 0;
    virtual std::string GetProductNonLocalizedName() const = 0;
    virtual std::string GetProductNameWithOrganization() const = 0;
    virtual std::string GetProductNameAbout() const = 0;
    virtual std::string GetProductNameWithOrgVersioned() const = 0;
    virtual std::string GetApplicationId() const = 0;
    virtual std::string GetApplicationName() const = 0;
    virtual std::string GetApplicationTitle() const = 0;
    virtual std::string GetApplicationBaseTitle() const = 0;
    virtual std::string GetApplicationIconFilename() const = 0;
    virtual std::string GetApplicationAutoLaunchId() const = 0;
    virtual std::string GetApplicationInteractionId() const = 0;
    virtual std::string GetModuleName() const = 0;
    virtual std::string GetProductSettingsId() const = 0;
    virtual std::string GetApplicationSettingsId() const = 0;
    virtual bool AlwaysCheckForUpdates() const = 0;
    virtual bool BuildIsSW() const = 0;
    virtual bool IsStandalone() const = 0;
    virtual std::string GetSupportEmailAddress() const = 0;
    virtual std::string GetTrackerInitializerString() const = 0;
    virtual std::string GetCustomAboutCaption() const = 0;
    virtual bool IsDevelopersListConfigured() const = 0;
    virtual StoreType GetStoreType() const = 0;
    virtual bool IsStatisticsDisabled() const = 0;
    virtual bool IsUpdatesDisabled() const = 0;
    virtual std::string GetUrlOnFirstStart() const = 0;
    virtual bool RegisterEmailOnFirstStart() const = 0;
    virtual std::string GetProjectFileExtension() const = 0;
    virtual std::string GetSingleInstanceId() const = 0;
    virtual std::string GetProjectDefaultRootFolderName() const = 0;
    virtual std::list<std::string> GetSOPluginsList() const = 0;
    virtual bool GetSOHideHomepage() const = 0;
    virtual bool GetSOEnableUpdate() const = 0;
    virtual bool GetSOEnableStaticstic() const = 0;
    virtual bool GetSMStandalone() const = 0;
};

}  // namespace App
}  // namespace Zelbor
