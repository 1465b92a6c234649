/*
 * Supplies product names, identifiers and switches from a customization file that is read once at
 * construction and then shared read-only. Most getters look up a key equal to their own name
 * through Text, which prefers a value for the current locale, and Flag turns such a text into a
 * bool. Several names are composed from other getters when their own key is empty, so one changed
 * value can show in many places. The locale is the state that changes here, and a mutex guards it.
 */
#include <AppFrame/Customization/CustomizationManager.h>

#include <AppFrame/Application/ResourcesPath.h>
#include <AppFrame/Customization/ConfigFile.h>

#include <QAction>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QWidget>

namespace Zelbor {
namespace App {

namespace {

const char BUILT_IN_FOLDER[] = ":/AppFrame/customization/";
const std::string HIDDEN_CONTROLS = "HiddenControls";

// Puts a space between the parts only when both are there, so a missing organization or version
// leaves no stray blank.
std::string JoinNonEmpty(const std::string& first, const std::string& second)
{
    if (first.empty())
        return second;
    if (second.empty())
        return first;
    return first + " " + second;
}

// Splits at commas, trims the items and drops empty ones: "a, ,b," gives "a" and "b".
QStringList SplitList(const std::string& text)
{
    QStringList items;
    for (const QString& item : QString::fromStdString(text).split(QLatin1Char(','))) {
        if (!item.trimmed().isEmpty())
            items.append(item.trimmed());
    }
    return items;
}

// Actions are not widgets in Qt, so the two are hidden in different ways; an object that is
// neither is left alone.
void Hide(QObject* object)
{
    if (auto* action = qobject_cast<QAction*>(object))
        action->setVisible(false);
    else if (auto* widget = qobject_cast<QWidget*>(object))
        widget->hide();
}

}  // namespace

// A file that cannot be opened or parsed makes the ConfigFile constructor throw, and then no
// manager is created.
CustomizationManager::CustomizationManager(const ioPath& settingsFile)
    : m_reader(std::make_shared<const ConfigFile>(FindSettingsFile(settingsFile)))
{
}

CustomizationManager::~CustomizationManager() = default;

// Turns a bare file name into a full place: the resources folder on disk wins over the copy
// compiled into the program. A path with a folder, or one starting with ':' (a Qt resource), is
// taken as it stands.
ioPath CustomizationManager::FindSettingsFile(const ioPath& settingsFile)
{
    // The test for empty comes first because front() needs at least one character. An empty path
    // is passed on and is refused by ConfigFile.
    if (settingsFile.empty() || settingsFile.has_parent_path() || settingsFile.utf8string().front() == ':')
        return settingsFile;
    const ioPath onDisk = GetPathToResources() / settingsFile;
    if (onDisk.exists())
        return onDisk;
    return ioPath(BUILT_IN_FOLDER + settingsFile.utf8string());
}

void CustomizationManager::SetCurrentLocale(const std::string& locale)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_locale = locale;
}

std::shared_ptr<const ConfigFile> CustomizationManager::GetReader() const
{
    return m_reader;
}

// Hides the root and its descendants whose object names are listed under HiddenControls. Controls
// are only ever hidden here, so a name taken off the list does not show them again, and controls
// created later need another call.
void CustomizationManager::UpdateControls(QObject* root) const
{
    if (!root)
        return;
    for (const QString& name : SplitList(m_reader->GetValue(HIDDEN_CONTROLS))) {
        if (root->objectName() == name)
            Hide(root);
        // findChildren searches the whole tree below the root but not the root itself, which is
        // why the root is compared separately above.
        for (QObject* object : root->findChildren<QObject*>(name))
            Hide(object);
    }
}

// With the locale "de", the key "GetProductName" is first looked up as "GetProductName[de]" and
// then plain. A localized key that is present wins even when its value is empty; a key missing in
// both forms gives an empty string.
std::string CustomizationManager::Text(const std::string& key) const
{
    std::string locale;
    {
        // The locale is copied under the lock, and the lookups below run without it because the
        // reader does not change after construction.
        std::lock_guard<std::mutex> lock(m_mutex);
        locale = m_locale;
    }
    if (!locale.empty()) {
        const std::string localized = key + "[" + locale + "]";
        if (m_reader->HasKey(localized))
            return m_reader->GetValue(localized);
    }
    return m_reader->GetValue(key);
}

// Accepts "true", "yes" and "1" in any letter case; all other text, including a missing key, means
// false.
bool CustomizationManager::Flag(const std::string& key) const
{
    const QString value = QString::fromStdString(Text(key)).trimmed().toLower();
    return value == QLatin1String("true") || value == QLatin1String("yes") || value == QLatin1String("1");
}

std::string CustomizationManager::GetOrganizationId() const
{
    return Text("GetOrganizationId");
}

std::string CustomizationManager::GetOrganizationName() const
{
    return Text("GetOrganizationName");
}

std::string CustomizationManager::GetPartnerName() const
{
    return Text("GetPartnerName");
}

std::string CustomizationManager::GetBuildName() const
{
    return Text("GetBuildName");
}

// Read directly from the file, past Text, so that the number does not depend on the locale.
Core::Version CustomizationManager::GetProductVersion() const
{
    return Core::Util::VersionFromString(m_reader->GetValue("GetProductVersion"), ".");
}

std::string CustomizationManager::GetProductFullVersion() const
{
    const std::string text = Text("GetProductFullVersion");
    return text.empty() ? GetProductVersion().ToString(".") : text;
}

std::string CustomizationManager::GetProductId() const
{
    return Text("GetProductId");
}

std::string CustomizationManager::GetProductName() const
{
    return Text("GetProductName");
}

// Without a text of its own, the name "Photo" and the version "2.1" give "Photo 2.1".
std::string CustomizationManager::GetProductNameVersioned() const
{
    const std::string text = Text("GetProductNameVersioned");
    return text.empty() ? JoinNonEmpty(GetProductName(), GetProductFullVersion()) : text;
}

// Both lookups go past Text, so the result stays the same when the interface language changes.
std::string CustomizationManager::GetProductNonLocalizedName() const
{
    const std::string text = m_reader->GetValue("GetProductNonLocalizedName");
    return text.empty() ? m_reader->GetValue("GetProductName") : text;
}

std::string CustomizationManager::GetProductNameWithOrganization() const
{
    const std::string text = Text("GetProductNameWithOrganization");
    return text.empty() ? JoinNonEmpty(GetOrganizationName(), GetProductName()) : text;
}

std::string CustomizationManager::GetProductNameAbout() const
{
    const std::string text = Text("GetProductNameAbout");
    return text.empty() ? GetProductNameWithOrganization() : text;
}

// The last step of a chain: the organization joins the product name in
// GetProductNameWithOrganization, and the version is added here. A text set at either step
// replaces what would be composed below it.
std::string CustomizationManager::GetProductNameWithOrgVersioned() const
{
    const std::string text = Text("GetProductNameWithOrgVersioned");
    return text.empty() ? JoinNonEmpty(GetProductNameWithOrganization(), GetProductFullVersion()) : text;
}

std::string CustomizationManager::GetApplicationId() const
{
    return Text("GetApplicationId");
}

std::string CustomizationManager::GetApplicationName() const
{
    const std::string text = Text("GetApplicationName");
    return text.empty() ? GetProductName() : text;
}

// Tries its own key, then the base title, then the product name with the organization.
std::string CustomizationManager::GetApplicationTitle() const
{
    const std::string text = Text("GetApplicationTitle");
    if (!text.empty())
        return text;
    const std::string base = GetApplicationBaseTitle();
    return base.empty() ? GetProductNameWithOrganization() : base;
}

std::string CustomizationManager::GetApplicationBaseTitle() const
{
    return Text("GetApplicationBaseTitle");
}

std::string CustomizationManager::GetApplicationIconFilename() const
{
    return Text("GetApplicationIconFilename");
}

std::string CustomizationManager::GetApplicationAutoLaunchId() const
{
    return Text("GetApplicationAutoLaunchId");
}

std::string CustomizationManager::GetApplicationInteractionId() const
{
    return Text("GetApplicationInteractionId");
}

std::string CustomizationManager::GetModuleName() const
{
    return Text("GetModuleName");
}

// Avoids Text on purpose of the result: an identifier for settings must not vary with the locale.
// Falls back to the plain product id.
std::string CustomizationManager::GetProductSettingsId() const
{
    const std::string text = m_reader->GetValue("GetProductSettingsId");
    return text.empty() ? m_reader->GetValue("GetProductId") : text;
}

// Falls back to GetProductSettingsId and through it to the product id, again without regard to the
// locale.
std::string CustomizationManager::GetApplicationSettingsId() const
{
    const std::string text = m_reader->GetValue("GetApplicationSettingsId");
    return text.empty() ? GetProductSettingsId() : text;
}

bool CustomizationManager::AlwaysCheckForUpdates() const
{
    return Flag("AlwaysCheckForUpdates");
}

bool CustomizationManager::BuildIsSW() const
{
    return Flag("BuildIsSW");
}

bool CustomizationManager::IsStandalone() const
{
    return Flag("IsStandalone");
}

std::string CustomizationManager::GetSupportEmailAddress() const
{
    return Text("GetSupportEmailAddress");
}

std::string CustomizationManager::GetTrackerInitializerString() const
{
    return Text("GetTrackerInitializerString");
}

std::string CustomizationManager::GetCustomAboutCaption() const
{
    return Text("GetCustomAboutCaption");
}

bool CustomizationManager::IsDevelopersListConfigured() const
{
    return Flag("IsDevelopersListConfigured");
}

// Text that is not a number converts to 0, and a number other than STORE_TYPE_APP_STORE is
// reported as STORE_TYPE_NONE.
ICustomizationManager::StoreType CustomizationManager::GetStoreType() const
{
    return QString::fromStdString(m_reader->GetValue("GetStoreType")).trimmed().toInt() ==
                   STORE_TYPE_APP_STORE
               ? STORE_TYPE_APP_STORE
               : STORE_TYPE_NONE;
}

bool CustomizationManager::IsStatisticsDisabled() const
{
    return Flag("IsStatisticsDisabled");
}

bool CustomizationManager::IsUpdatesDisabled() const
{
    return Flag("IsUpdatesDisabled");
}

std::string CustomizationManager::GetUrlOnFirstStart() const
{
    return Text("GetUrlOnFirstStart");
}

bool CustomizationManager::RegisterEmailOnFirstStart() const
{
    return Flag("RegisterEmailOnFirstStart");
}

std::string CustomizationManager::GetProjectFileExtension() const
{
    return Text("GetProjectFileExtension");
}

std::string CustomizationManager::GetSingleInstanceId() const
{
    return Text("GetSingleInstanceId");
}

std::string CustomizationManager::GetProjectDefaultRootFolderName() const
{
    return Text("GetProjectDefaultRootFolderName");
}

std::list<std::string> CustomizationManager::GetSOPluginsList() const
{
    std::list<std::string> plugins;
    for (const QString& item : SplitList(Text("GetSOPluginsList")))
        plugins.push_back(item.toStdString());
    return plugins;
}

bool CustomizationManager::GetSOHideHomepage() const
{
    return Flag("GetSOHideHomepage");
}

bool CustomizationManager::GetSOEnableUpdate() const
{
    return Flag("GetSOEnableUpdate");
}

bool CustomizationManager::GetSOEnableStaticstic() const
{
    return Flag("GetSOEnableStaticstic");
}

bool CustomizationManager::GetSMStandalone() const
{
    return Flag("GetSMStandalone");
}

// Later calls of Text use the new locale; strings already handed out keep the old wording.
void CustomizationManager::OnLocaleChanged(const std::string& locale)
{
    SetCurrentLocale(locale);
}

void CustomizationManager::OnThemeChanged(const std::string& /*theme*/) {}

}  // namespace App
}  // namespace Zelbor
