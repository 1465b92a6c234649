/*
 * Checks application start-up: the parts it creates, the customization it selects, its links and
 * titles, and one seeded preference. Two tests start no application and call static table
 * functions or build CustomizationTirvane from a small file. The others construct a
 * TestApplication, with arguments or a media choice where needed, and read the results through its
 * application member. Where a test needs more than one, a scope ends the first before the next
 * starts.
 */
#include "CustomizationFiles.h"
#include "TirvaneTestSupport.h"

#include <Tirvane/Engine/Application/Application.h>
#include <Tirvane/Engine/Application/CustomizationTirvane.h>
#include <Tirvane/QA/CustomizationManager.h>

#include <TirvaneUtil/Utils/PluginConfig.h>

#include <AppFrame/Actions/WidgetControlsParser.h>
#include <AppFrame/Application/ISplash.h>
#include <AppFrame/Links/ILinksManager.h>
#include <AppFrame/Settings/SettingsManager.h>
#include <FormatInfo/Settings/SettingsKeys.h>
#include <MediaRuntime/Runtime/CoreManager.h>
#include <PathHelper/URLKeys.h>

#include <QColor>
#include <QFont>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace Zelbor {
namespace Tirvane {
namespace {

TEST(ApplicationObject, StartsTheRuntimeAndSetsUpItsParts)
{
    Testing::TestApplication test({}, Testing::TestApplication::Media::Edition);
    Application& application = *test.application;

    EXPECT_NE(dynamic_cast<CustomizationTirvane*>(application.GetCustomizationManager().get()), nullptr);
    EXPECT_EQ(Application::CustomizationFileFor(PLUGIN_CONFIG), "TirvaneCustomSettingsGlimmora.ini");
    EXPECT_TRUE(Core::CoreManager::Instance().IsInitialized());
    EXPECT_NE(application.controlsParser(), nullptr);
    EXPECT_EQ(application.controlsParser()->parent(), &application);
    EXPECT_NE(application.GetStatisticsEventHandler(), nullptr);
    EXPECT_TRUE(QCoreApplication::testAttribute(Qt::AA_DontCreateNativeWidgetSiblings));

    const auto first = Application::GetSplash();
    const auto second = Application::GetSplash();
    ASSERT_NE(first, nullptr);
    // Two calls give two objects, so a caller has to keep the splash it shows in order to update
    // and hide that same one.
    EXPECT_NE(first, second);
    // These calls carry no expectations of their own; the test passes if they run through.
    first->Show();
    first->UpdateStatus("loading");
    first->SetStatusColor(QColor(Qt::red));
    first->SetStatusFont(QFont());
    first->Hide();
}

TEST(ApplicationObject, TheTestOptionWrapsTheCustomizationAmongUnknownOptions)
{
    QTemporaryDir folder;
    const std::string testing =
        Testing::WriteCustomizationFile(folder, "testing.ini", "GetProductVersion=6.5.1\n");
    // The option stands between two others, which must neither stop the start nor keep it from
    // being found. The version 6.5.1 expected below can then come from the file named here.
    Testing::TestApplication test({"--no-such-option", "--test-customization-config=" + testing, "-q"});
    const auto customization = test.application->GetCustomizationManager();
    ASSERT_NE(dynamic_cast<QA::CustomizationManager*>(customization.get()), nullptr);
    EXPECT_EQ(customization->GetProductVersion(), Core::Util::VersionFromString("6.5.1", "."));
}

// Tests and scripts that run the program give it a media address on this machine through the option;
// without it the edition's own address holds.
TEST(ApplicationObject, TheTestOptionGivesTheProgramItsMediaAddress)
{
    const int media = URLKeys::DOWNLOAD_MEDIA_CONTENT_URL;
    {
        Testing::TestApplication test({}, Testing::TestApplication::Media::Edition);
        // GetUrl leaves %1, %2 and %3 unfilled, so they are compared as plain text.
        EXPECT_EQ(test.application->GetLinksManager()->GetUrl(media),
                  QStringLiteral("https://media.glimmora.example.org/%1/%2.%3"));
    }
    QTemporaryDir folder;
    // The entry in [Links] is spelled like the URLKeys constant, and its value takes the place of
    // the edition's address.
    const std::string testing = Testing::WriteCustomizationFile(
        folder, "testing.ini", "[Links]\nDOWNLOAD_MEDIA_CONTENT_URL=http://127.0.0.1:9/%1/%2.%3\n");
    Testing::TestApplication test({"--test-customization-config=" + testing});
    EXPECT_EQ(test.application->GetLinksManager()->GetUrl(media),
              QStringLiteral("http://127.0.0.1:9/%1/%2.%3"));
}

TEST(ApplicationObject, ThemeAndThankYouPageFollowTheirTables)
{
    for (const auto& entry : std::vector<std::pair<std::string, std::string>>{
             {"Glimmora", ""}, {"Snapwell", "DarkKV"}, {"Lensory", ""}, {"GlimmoraFree", ""}}) {
        EXPECT_EQ(Application::ThemeForProductConfig(entry.first), entry.second) << entry.first;
    }

    struct Case
    {
        bool firstLaunch;
        int launchType;
        QVariant option;
        bool opens;
    };
    // The page opens when the option is true and this is either the first launch or launch type 2.
    // Type 1 with true therefore gives false on a later launch and true on the first. An invalid
    // QVariant, meaning no stored option, keeps the page closed.
    const std::vector<Case> cases = {
        {false, 0, true, false},       {false, 1, true, false}, {false, 2, true, true},
        {false, 2, QVariant(), false}, {true, 1, true, true},   {true, 1, false, false},
        {true, 1, QVariant(), false},
    };
    for (const Case& test : cases) {
        EXPECT_EQ(Application::NeedOpenThankPage(test.firstLaunch, test.launchType, test.option), test.opens)
            << test.firstLaunch << " " << test.launchType << " " << test.option.toString().toStdString();
    }
}

TEST(ApplicationObject, TheTitleFallsBackToTheNameWithOrganization)
{
    QTemporaryDir folder;
    const std::string names = "GetProductName=Glimmora\nGetOrganizationName=Zelbor\nGetProductId=gl\n";
    // This file has no GetApplicationBaseTitle, so the title has to come from the product name
    // with organization.
    const CustomizationTirvane untitled(
        ioPath(Testing::WriteCustomizationFile(folder, "untitled.ini", names)));
    EXPECT_EQ(untitled.GetApplicationTitle(), untitled.GetProductNameWithOrganization());
    EXPECT_FALSE(untitled.GetApplicationTitle().empty());
    EXPECT_EQ(untitled.GetApplicationSettingsId(), untitled.GetProductSettingsId());

    const CustomizationTirvane titled(ioPath(Testing::WriteCustomizationFile(
        folder, "titled.ini",
        names + "GetApplicationBaseTitle=Photo Studio\nGetApplicationSettingsId=other\n")));
    EXPECT_EQ(titled.GetApplicationTitle(), "Photo Studio");
    // The file sets GetApplicationSettingsId to "other", yet the id still equals the product's; of
    // the two added keys, the title is the one expected to show.
    EXPECT_EQ(titled.GetApplicationSettingsId(), titled.GetProductSettingsId());
}

TEST(ApplicationObject, TheBackgroundDownloadPreferenceIsSeededOnlyWhenAbsent)
{
    const std::string& key = RudidUtil::Settings::KEY_DOWNLOAD_BACKGROUND_UPDATE;
    QString storeName;
    {
        // Started once just to learn the name of the settings store; it is gone before the cases
        // change that store.
        Testing::TestApplication test;
        storeName =
            QString::fromStdString(test.application->GetCustomizationManager()->GetApplicationSettingsId());
    }
    struct Case
    {
        const char* name;
        int stored;  // -1: absent
        bool expected;
    };
    const std::vector<Case> cases = {
        {"absent", -1, RudidUtil::Settings::DEFAULT_DOWNLOAD_BACKGROUND_UPDATE},
        {"stored off", 0, false},
        {"stored on", 1, true},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        {
            // This has to be the store the application opens, hence the name taken from it above.
            // The block closes the store before the application starts.
            App::SettingsManager store(storeName, QStringLiteral("Zelbor"));
            if (test.stored < 0) {
                // Removes the key through QSettings on the same file, and sync writes that out, so
                // the application starts without a value left by an earlier case or run.
                QSettings file(store.FilePath(), QSettings::NativeFormat);
                file.remove(QString::fromStdString(key));
                file.sync();
            } else {
                store.SetBool(key, test.stored == 1);
            }
        }
        Testing::TestApplication started;
        const auto settings = started.application->GetSettingsManager();
        EXPECT_TRUE(settings->HasKey(key));
        // The default passed in is the opposite of the expected value. For "stored off" it is
        // true, so a missing key would return true and fail against false.
        EXPECT_EQ(settings->GetBool(key, !test.expected), test.expected);
    }
}

}  // namespace
}  // namespace Tirvane
}  // namespace Zelbor
