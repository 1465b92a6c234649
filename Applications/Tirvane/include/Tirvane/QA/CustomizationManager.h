#pragma once

#include <Tirvane/TirvaneExport.h>

#include <AppFrame/Customization/ICustomizationManager.h>
#include <BaseRuntime/Path/ioPath.h>

#include <memory>

namespace Zelbor {
namespace QA {

// A tester's view of the edition: every fact comes from the product's customization manager, except the
// product version, which a testing customization file ("GetProductVersion=6.5.1") may replace, and the
// links: those of the file's "[Links]" section (e.g. "DOWNLOAD_MEDIA_CONTENT_URL=http://127.0.0.1:8080/
// %1/%2.%3", so that a test run fetches from a server of its own) replace the edition's of the same key
// in the reader; the edition's other links stay. A file that cannot be opened is logged once and then
// ignored.
class TIRVANE_EXPORT CustomizationManager : public virtual App::ICustomizationManager
{
public:
    CustomizationManager(const ioPath& path, const std::shared_ptr<App::ICustomizationManager>& base);
    ~CustomizationManager() override;

    void SetCurrentLocale(const std::string& locale) override;
    std::shared_ptr<const App::ConfigFile> GetReader() const override;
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

private:
    class Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace QA
}  // namespace Zelbor
