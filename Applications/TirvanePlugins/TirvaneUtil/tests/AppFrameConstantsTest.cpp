/*
 * Pins the exact text of shared setting keys, theme and locale names and hotkey contexts, along
 * with a few default flags. The tests compare constants with literals and run no other logic, so a
 * changed value fails here even though everything still compiles.
 */
#include <AppFrame/Actions/HotkeyContext.h>
#include <AppFrame/LookAndFeel/ILookAndFeelManager.h>
#include <AppFrame/Settings/ISettingsManager.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Zelbor {
namespace App {
namespace {

// The names the application frame leaves to this library are defined here once; the keys that look alike
// are where mistakes would creep in.
TEST(AppFrameConstantsTest, TheUpdateAndStatisticsKeysKeepTheirSpelling)
{
    EXPECT_EQ(ISettingsManager::KEY_AUTOUPDATE, "autoUpdate");
    // The text does not follow the constant's name, so it cannot be derived from it. A setting
    // saved under one key is not found under another spelling.
    EXPECT_EQ(ISettingsManager::KEY_BACKGROUND_DOWNLOAD_UPDATE, "SUAutomaticallyUpdate");
    EXPECT_EQ(ISettingsManager::KEY_STATISTICS, "sendStatistics");
    EXPECT_EQ(ISettingsManager::KEY_UPDATE_VERSION_TO_SKIP, "SkipThisUpdate");
    EXPECT_TRUE(ISettingsManager::DEFAULT_AUTOUPDATE);
    EXPECT_TRUE(ISettingsManager::DEFAULT_STATISTICS);
    EXPECT_TRUE(ISettingsManager::DEFAULT_BACKGROUND_DOWNLOAD_UPDATE);
}

TEST(AppFrameConstantsTest, LookAndFeelNamesShareTheirDefaults)
{
    EXPECT_EQ(ILookAndFeelManager::localeUnknown, "unknown");
    // The default locale is the unknown marker and equals none of the concrete locales listed
    // below.
    EXPECT_EQ(ILookAndFeelManager::localeDefault, ILookAndFeelManager::localeUnknown);
    EXPECT_EQ(ILookAndFeelManager::themeDefault, "Dark");
    EXPECT_EQ(ILookAndFeelManager::themeDefault, ILookAndFeelManager::themeDark);
    EXPECT_EQ(ILookAndFeelManager::themeLight, "Light");

    // Compared by position with the codes below: Brazilian is eleventh and pairs with "pt_BR". A
    // new locale has to go into both lists at the same place.
    const std::vector<std::string> locales = {
        ILookAndFeelManager::English, ILookAndFeelManager::Russian,    ILookAndFeelManager::Japanese,
        ILookAndFeelManager::Polish,  ILookAndFeelManager::Italian,    ILookAndFeelManager::German,
        ILookAndFeelManager::Turkish, ILookAndFeelManager::French,     ILookAndFeelManager::Spanish,
        ILookAndFeelManager::Dutch,   ILookAndFeelManager::Brazilian,  ILookAndFeelManager::SimpChinese,
        ILookAndFeelManager::Korean,  ILookAndFeelManager::TradChinese};
    EXPECT_EQ(locales,
              (std::vector<std::string>{"en_US", "ru_RU", "ja_JP", "pl_PL", "it_IT", "de_DE", "tr_TR",
                                        "fr_FR", "es_ES", "nl_NL", "pt_BR", "zh_CN", "ko_KR", "zh_TW"}));
}

TEST(AppFrameConstantsTest, HotkeyContextsAreTheTextsTheHotkeyHandlersRead)
{
    EXPECT_EQ(HotkeyContext::CONTEXT_WIDGET, QStringLiteral("widget"));
    EXPECT_EQ(HotkeyContext::CONTEXT_WINDOW, QStringLiteral("window"));
    EXPECT_EQ(HotkeyContext::CONTEXT_APPLICATION, QStringLiteral("application"));
    // AppliedHotkeyProbe registers its receiver under this same constant.
    EXPECT_EQ(HotkeyContext::HOTKEY_APPLIED_EVENT, QStringLiteral("HOTKEY_APPLIED_EVENT"));
}

}  // namespace
}  // namespace App
}  // namespace Zelbor
