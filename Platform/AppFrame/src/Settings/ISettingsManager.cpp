/*
 * Defines the names under which preferences are stored. These strings are part of the saved data,
 * so changing one makes values written under the old name unreachable. They are std::string
 * objects built at start-up, so a static initializer in another source file must not rely on them
 * being ready.
 */
#include <AppFrame/Settings/ISettingsManager.h>

namespace Zelbor {
namespace App {

const std::string ISettingsManager::KEY_EMAIL_REGISTERED = "IsRegUser";
// The stored text need not resemble the constant's name, so search saved data for the string.
const std::string ISettingsManager::KEY_EMAIL_SUBSCRIBE = "isConfirmed";
const std::string ISettingsManager::KEY_EMAIL = "UserEmail";
const std::string ISettingsManager::KEY_USERNAME = "UserName";
const std::string ISettingsManager::KEY_PREFERRED_BROWSER = "PreferredBrowser";
const std::string ISettingsManager::KEY_INSTALLER_BROWSER = "Browser";
const std::string ISettingsManager::KEY_INSTALLER_DATETIME = "DateTime";
const std::string ISettingsManager::KEY_INSTALL_DATE = "InstallDateTime";
const std::string ISettingsManager::KEY_ARCHITECT_BITS = "ArchitectBits";
const std::string ISettingsManager::KEY_APPLICATION_PATH = "Path";
const std::string ISettingsManager::KEY_HELPME_EMAIL = "HelpmeUserEmail";
const std::string ISettingsManager::KEY_FIRST_START_DATE = "DateOfFirstStart";
const std::string ISettingsManager::KEY_BROKEN_PLUGINS = "BrokenPlugins";
const std::string ISettingsManager::NAME_EMAIL_SETTINGS = "Mail";

ISettingsManager::~ISettingsManager() = default;

}  // namespace App
}  // namespace Zelbor
