#pragma once

#include <AppFrame/AppFrameExport.h>
#include <AppFrame/Customization/ICustomizationManager.h>
#include <AppFrame/LookAndFeel/ILookAndFeelObserver.h>

#include <BaseRuntime/Path/ioPath.h>

#include <memory>
#include <mutex>
#include <string>

namespace Zelbor {
namespace App {

// The facts of the running edition, read from its customization file (ConfigFile).
//
// Every fact is the value of the key named like its getter, e.g. "GetProductName=Glimmora",
// "IsStatisticsDisabled=false", "GetStoreType=0", "GetProductVersion=1.2.0". A value for the current
// locale, "GetProductName[de_DE]=...", wins over the plain one. Flags are "true"/"yes"/"1" (any case)
// or false; lists are comma separated. Absent facts are empty, false or 0, except these, made from
// others: the full version (the version's text), the settings ids (the product id), the application
// name (the product name), the names with organization and version, the about name (the name with
// organization) and the application title (the base title, else the name with organization).
//
// "HiddenControls" lists object names that UpdateControls hides (actions and widgets).
//
// A bare file name is looked for in the application's resources folder (GetPathToResources), then
// among the customization files built into this library (":/AppFrame/customization/"); a path with a
// folder is taken as it is. A file that cannot be read throws ConfigFile::OpenFileError.
class APPFRAME_EXPORT CustomizationManager : public virtual ICustomizationManager, public ILookAndFeelObserver
{
public:
    explicit CustomizationManager(const ioPath& settingsFile);
    ~CustomizationManager() override;

    void SetCurrentLocale(const std::string& locale) override;
    std::shared_ptr<const ConfigFile> GetReader() const override;
    void UpdateControls(QObject* root) const override;

    std::string GetOrganizationId() const override;
    std::string GetOrganizationName() const override;
    std::string GetPartnerName() const override;
    std::string GetBuildName() const override;
    Core::Version GetProductVersion() const override;
    std::string GetProductFullVersion() const override;
    std::string GetProductId() const override;
    std::string GetProductName() const override;
    std::string GetProductNameVersioned() const override;
    std::string GetProductNonLocalizedName() const override;
    std::string GetProductNameWithOrganization() const override;
    std::string GetProductNameAbout() const override;
    std::string GetProductNameWithOrgVersioned() const override;
    std::string GetApplicationId() const override;
    std::string GetApplicationName() const override;
    std::string GetApplicationTitle() const override;
    std::string GetApplicationBaseTitle() const override;
    std::string GetApplicationIconFilename() const override;
    std::string GetApplicationAutoLaunchId() const override;
    std::string GetApplicationInteractionId() const override;
    std::string GetModuleName() const override;
    std::string GetProductSettingsId() const override;
    std::string GetApplicationSettingsId() const override;
    bool AlwaysCheckForUpdates() const override;
    bool BuildIsSW() const override;
    bool IsStandalone() const override;
    std::string GetSupportEmailAddress() const override;
    std::string GetTrackerInitializerString() const override;
    std::string GetCustomAboutCaption() const override;
    bool IsDevelopersListConfigured() const override;
    StoreType GetStoreType() const override;
    bool IsStatisticsDisabled() const override;
    bool IsUpdatesDisabled() const override;
    std::string GetUrlOnFirstStart() const override;
    bool RegisterEmailOnFirstStart() const override;
    std::string GetProjectFileExtension() const override;
    std::string GetSingleInstanceId() const override;
    std::string GetProjectDefaultRootFolderName() const override;
    std::list<std::string> GetSOPluginsList() const override;
    bool GetSOHideHomepage() const override;
    bool GetSOEnableUpdate() const override;
    bool GetSOEnableStaticstic() const override;
    bool GetSMStandalone() const override;

    // ILookAndFeelObserver: localized facts follow the interface language.
    void OnLocaleChanged(const std::string& locale) override;
    void OnThemeChanged(const std::string& theme) override;

    // Where a bare customization file name is found, or the path itself when it has a folder.
    static ioPath FindSettingsFile(const ioPath& settingsFile);

protected:
    // The value of a key, for the current locale when the file has one for it.
    std::string Text(const std::string& key) const;
    bool Flag(const std::string& key) const;

private:
    std::shared_ptr<const ConfigFile> m_reader;
    mutable std::mutex m_mutex;
    std::string m_locale;
};

}  // namespace App
}  // namespace Zelbor
