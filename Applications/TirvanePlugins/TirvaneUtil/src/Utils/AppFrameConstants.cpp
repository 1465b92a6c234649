// The names of the application frame that its headers declare for the application to define: the update
// and statistics preference keys with their defaults, the look-and-feel names and the hotkey contexts.
// Defined once here, so that the program and every library use one copy.
#include <AppFrame/Actions/HotkeyContext.h>
#include <AppFrame/LookAndFeel/ILookAndFeelManager.h>
#include <AppFrame/Settings/ISettingsManager.h>

namespace Zelbor {
namespace App {

const std::string ISettingsManager::KEY_AUTOUPDATE = "autoUpdate";
const std::string ISettingsManager::KEY_STATISTICS = "sendStatistics";
const std::string ISettingsManager::KEY_UPDATE_VERSION_TO_SKIP = "SkipThisUpdate";
const std::string ISettingsManager::KEY_BACKGROUND_DOWNLOAD_UPDATE = "SUAutomaticallyUpdate";
const bool ISettingsManager::DEFAULT_AUTOUPDATE = true;
const bool ISettingsManager::DEFAULT_STATISTICS = true;
const bool ISettingsManager::DEFAULT_BACKGROUND_DOWNLOAD_UPDATE = true;

const std::string ILookAndFeelManager::ROOT = "resources";
const std::string ILookAndFeelManager::LOCALES = "locales";
const std::string ILookAndFeelManager::THEMES = "themes";
const std::string ILookAndFeelManager::locale = "locale";
const std::string ILookAndFeelManager::localeUnknown = "unknown";
const std::string ILookAndFeelManager::localeDefault = "unknown";
const std::string ILookAndFeelManager::theme = "theme";
const std::string ILookAndFeelManager::themeDefault = "Dark";
const std::string ILookAndFeelManager::themeLight = "Light";
const std::string ILookAndFeelManager::themeDark = "Dark";
const std::string ILookAndFeelManager::English = "en_US";
const std::string ILookAndFeelManager::Russian = "ru_RU";
const std::string ILookAndFeelManager::Japanese = "ja_JP";
const std::string ILookAndFeelManager::Polish = "pl_PL";
const std::string ILookAndFeelManager::Italian = "it_IT";
const std::string ILookAndFeelManager::German = "de_DE";
const std::string ILookAndFeelManager::Turkish = "tr_TR";
const std::string ILookAndFeelManager::French = "fr_FR";
const std::string ILookAndFeelManager::Spanish = "es_ES";
const std::string ILookAndFeelManager::Dutch = "nl_NL";
const std::string ILookAndFeelManager::Brazilian = "pt_BR";
const std::string ILookAndFeelManager::SimpChinese = "zh_CN";
const std::string ILookAndFeelManager::Korean = "ko_KR";
const std::string ILookAndFeelManager::TradChinese = "zh_TW";

namespace HotkeyContext {

const QString CONTEXT_WIDGET = QStringLiteral("widget");
const QString CONTEXT_WINDOW = QStringLiteral("window");
const QString CONTEXT_APPLICATION = QStringLiteral("application");
const QString HOTKEY_APPLIED_EVENT = QStringLiteral("HOTKEY_APPLIED_EVENT");

}  // namespace HotkeyContext
}  // namespace App
}  // namespace Zelbor
