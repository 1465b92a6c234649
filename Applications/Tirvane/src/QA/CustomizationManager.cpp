/*
 * Puts a testing configuration file on top of another customization manager. The constructor reads
 * the file's links once and, when there are some, builds a merged reader from them and the base's
 * own reader. After that GetReader prefers the merged reader and GetProductVersion prefers the
 * version in the testing file, while the remaining calls pass to the base and return its answer.
 * Those calls dereference the base directly, so it must not be null.
 */
#include <Tirvane/QA/CustomizationManager.h>

#include <AppFrame/Customization/ConfigFile.h>
#include <AppFrame/Links/LinksManager.h>
#include <BaseRuntime/Util/Version.h>

#include <glog/logging.h>

#include <map>
#include <string>

namespace Zelbor {
namespace QA {

// Holds the three sources an answer can come from; which of them are present decides the path
// GetReader and GetProductVersion take.
class CustomizationManager::Impl
{
public:
    // Absent when the testing file could not be opened.
    std::unique_ptr<App::ConfigFile> testConfig;
    // Answers whatever the testing file does not override; sharing it keeps it alive at least as
    // long as this object.
    std::shared_ptr<App::ICustomizationManager> base;
    // The edition's file with the links of the testing file over its own (the testing file itself when
    // the edition has none); absent when the testing file gives no link.
    std::shared_ptr<const App::ConfigFile> linkedReader;
};

namespace {
// Looked up without a section prefix, unlike the links, whose keys start with the section name and
// a slash.
const std::string QA_CUSTOMIZATION_VERSION_KEY = "GetProductVersion";
}  // namespace

// A file that cannot be opened is logged and leaves an object that answers from the base alone.
// Just that error is caught; another exception leaves the constructor.
CustomizationManager::CustomizationManager(const ioPath& path,
                                           const std::shared_ptr<App::ICustomizationManager>& base)
    : m_impl(std::make_unique<Impl>())
{
    // Stored before the file is tried: the early returns below must leave an object that can still
    // forward its calls.
    m_impl->base = base;
    try {
        // When the ConfigFile constructor throws, the assignment does not happen and testConfig
        // stays null, which GetProductVersion tests for.
        m_impl->testConfig = std::make_unique<App::ConfigFile>(path);
    } catch (const App::ConfigFile::OpenFileError&) {
        LOG(ERROR) << "Cannot open testing customization config file: " << path.utf8string();
        return;
    }

    // The slash belongs to the prefix so that a longer section name does not match: with a section
    // called Links, "Links/home" is taken and "LinksOld/home" is not.
    const std::string prefix = App::LinksManager::SECTION + "/";
    std::map<std::string, std::string> links;
    for (const std::string& key : m_impl->testConfig->GetKeys()) {
        // Compares the leading characters only; a key shorter than the prefix compares unequal and
        // is passed over.
        if (key.compare(0, prefix.size(), prefix) == 0)
            links[key] = m_impl->testConfig->GetValue(key);
    }
    // Leaving linkedReader null is what makes GetReader go on asking the base.
    if (links.empty())
        return;
    // The base's reader may be null, hence the test below. The merge is made once, and GetReader
    // hands out the same object from then on.
    const auto reader = m_impl->base->GetReader();
    // Without a reader of the base the testing file is copied whole, so its other keys can be read
    // through GetReader too, not just its links.
    m_impl->linkedReader =
        std::make_shared<const App::ConfigFile>(reader ? reader->WithValues(links) : *m_impl->testConfig);
}

// Defined here, where Impl is a complete type: the unique_ptr needs that to delete it.
CustomizationManager::~CustomizationManager() = default;

// No locale is kept here; the names come from the base, so the base has to hear of the change.
void CustomizationManager::SetCurrentLocale(const std::string& locale)
{
    m_impl->base->SetCurrentLocale(locale);
}

// Can return null: without links in the testing file the base's answer is passed on as it is, and
// the constructor shows that this answer may be null.
std::shared_ptr<const App::ConfigFile> CustomizationManager::GetReader() const
{
    return m_impl->linkedReader ? m_impl->linkedReader : m_impl->base->GetReader();
}

void CustomizationManager::UpdateControls(QObject* root) const
{
    m_impl->base->UpdateControls(root);
}

// The presence of the key decides, not its value. The text is split at dots, as in "5.2.1", and is
// parsed again at each call.
Core::Version CustomizationManager::GetProductVersion() const
{
    if (m_impl->testConfig && m_impl->testConfig->HasKey(QA_CUSTOMIZATION_VERSION_KEY))
        return Core::Util::VersionFromString(m_impl->testConfig->GetValue(QA_CUSTOMIZATION_VERSION_KEY), ".");
    return m_impl->base->GetProductVersion();
}

// From here on the getters return what the base says. An override from the testing file is made in
// the method concerned, as GetProductVersion does it.
std::string CustomizationManager::GetOrganizationId() const
{
    return m_impl->base->GetOrganizationId();
}

std::string CustomizationManager::GetOrganizationName() const
{
    return m_impl->base->GetOrganizationName();
}

std::string CustomizationManager::GetPartnerName() const
{
    return m_impl->base->GetPartnerName();
}

std::string CustomizationManager::GetBuildName() const
{
    return m_impl->base->GetBuildName();
}

// Comes from the base even when the testing file gives a version, since that key is read in
// GetProductVersion alone.
std::string CustomizationManager::GetProductFullVersion() const
{
    return m_impl->base->GetProductFullVersion();
}

std::string CustomizationManager::GetProductId() const
{
    return m_impl->base->GetProductId();
}

std::string CustomizationManager::GetProductName() const
{
    return m_impl->base->GetProductName();
}

std::string CustomizationManager::GetProductNameVersioned() const
{
    return m_impl->base->GetProductNameVersioned();
}

std::string CustomizationManager::GetProductNonLocalizedName() const
{
    return m_impl->base->GetProductNonLocalizedName();
}

std::string CustomizationManager::GetProductNameWithOrganization() const
{
    return m_impl->base->GetProductNameWithOrganization();
}

std::string CustomizationManager::GetProductNameAbout() const
{
    return m_impl->base->GetProductNameAbout();
}

std::string CustomizationManager::GetProductNameWithOrgVersioned() const
{
    return m_impl->base->GetProductNameWithOrgVersioned();
}

std::string CustomizationManager::GetApplicationId() const
{
    return m_impl->base->GetApplicationId();
}

std::string CustomizationManager::GetApplicationName() const
{
    return m_impl->base->GetApplicationName();
}

std::string CustomizationManager::GetApplicationTitle() const
{
    return m_impl->base->GetApplicationTitle();
}

std::string CustomizationManager::GetApplicationBaseTitle() const
{
    return m_impl->base->GetApplicationBaseTitle();
}

std::string CustomizationManager::GetApplicationIconFilename() const
{
    return m_impl->base->GetApplicationIconFilename();
}

std::string CustomizationManager::GetApplicationAutoLaunchId() const
{
    return m_impl->base->GetApplicationAutoLaunchId();
}

std::string CustomizationManager::GetApplicationInteractionId() const
{
    return m_impl->base->GetApplicationInteractionId();
}

std::string CustomizationManager::GetModuleName() const
{
    return m_impl->base->GetModuleName();
}

std::string CustomizationManager::GetProductSettingsId() const
{
    return m_impl->base->GetProductSettingsId();
}

std::string CustomizationManager::GetApplicationSettingsId() const
{
    return m_impl->base->GetApplicationSettingsId();
}

bool CustomizationManager::AlwaysCheckForUpdates() const
{
    return m_impl->base->AlwaysCheckForUpdates();
}

bool CustomizationManager::BuildIsSW() const
{
    return m_impl->base->BuildIsSW();
}

bool CustomizationManager::IsStandalone() const
{
    return m_impl->base->IsStandalone();
}

std::string CustomizationManager::GetSupportEmailAddress() const
{
    return m_impl->base->GetSupportEmailAddress();
}

std::string CustomizationManager::GetTrackerInitializerString() const
{
    return m_impl->base->GetTrackerInitializerString();
}

std::string CustomizationManager::GetCustomAboutCaption() const
{
    return m_impl->base->GetCustomAboutCaption();
}

bool CustomizationManager::IsDevelopersListConfigured() const
{
    return m_impl->base->IsDevelopersListConfigured();
}

App::ICustomizationManager::StoreType CustomizationManager::GetStoreType() const
{
    return m_impl->base->GetStoreType();
}

bool CustomizationManager::IsStatisticsDisabled() const
{
    return m_impl->base->IsStatisticsDisabled();
}

bool CustomizationManager::IsUpdatesDisabled() const
{
    return m_impl->base->IsUpdatesDisabled();
}

std::string CustomizationManager::GetUrlOnFirstStart() const
{
    return m_impl->base->GetUrlOnFirstStart();
}

bool CustomizationManager::RegisterEmailOnFirstStart() const
{
    return m_impl->base->RegisterEmailOnFirstStart();
}

std::string CustomizationManager::GetProjectFileExtension() const
{
    return m_impl->base->GetProjectFileExtension();
}

std::string CustomizationManager::GetSingleInstanceId() const
{
    return m_impl->base->GetSingleInstanceId();
}

std::string CustomizationManager::GetProjectDefaultRootFolderName() const
{
    return m_impl->base->GetProjectDefaultRootFolderName();
}

std::list<std::string> CustomizationManager::GetSOPluginsList() const
{
    return m_impl->base->GetSOPluginsList();
}

bool CustomizationManager::GetSOHideHomepage() const
{
    return m_impl->base->GetSOHideHomepage();
}

bool CustomizationManager::GetSOEnableUpdate() const
{
    return m_impl->base->GetSOEnableUpdate();
}

bool CustomizationManager::GetSOEnableStaticstic() const
{
    return m_impl->base->GetSOEnableStaticstic();
}

bool CustomizationManager::GetSMStandalone() const
{
    return m_impl->base->GetSMStandalone();
}

}  // namespace QA
}  // namespace Zelbor
