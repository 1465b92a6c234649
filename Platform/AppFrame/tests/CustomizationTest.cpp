/*
 * Follows an edition file from its raw text to typed facts, visible controls and opened web pages.
 * ConfigFile turns the text into keys, with the section name as a prefix such as Links/A;
 * CustomizationManager answers its getters from those keys and fills gaps from other facts;
 * LinksManager finds addresses by number or by key text and hands web addresses to an opener. Most
 * inputs are small files written to a temporary folder, so a test shows the text and the expected
 * result together.
 */
#include <AppFrame/Customization/ConfigFile.h>
#include <AppFrame/Customization/CustomizationManager.h>
#include <AppFrame/Links/LinksManager.h>

#include "AppFrameTestSupport.h"

#include <Testing/CatchAs.h>

#include <gtest/gtest.h>
#include <boost/exception/get_error_info.hpp>

#include <QAction>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Zelbor {
namespace App {
namespace {

class CustomizationTest : public ::testing::Test
{
protected:
    // Calls with the same name replace the earlier file, so a test that needs several files gives
    // each its own name.
    ioPath Write(const QByteArray& text, const QString& name = QStringLiteral("edition.ini"))
    {
        const QString path = m_folder.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
        // There is no explicit close: the QFile destructor flushes and closes the file on return,
        // before the caller can open the path.
        return ioPath(path.toStdString());
    }

    QTemporaryDir m_folder;
};

// The spellings vary on purpose of coverage: blanks around the equals sign, yes, 1, TRUE and true
// as flags, a list with a blank after the comma, and a key with a locale in brackets. Facts must
// stay above the [Links] header, or they would be read as links.
const QByteArray FULL_EDITION = R"(; every fact given
GetOrganizationId = zelbor
GetOrganizationName=Zelbor
GetPartnerName=Partner
GetBuildName=Build
GetProductVersion=3.2.1
GetProductFullVersion=3.2.1 beta
GetProductId=glimmora
GetProductName=Glimmora
GetProductName[de_DE]=Glimmora DE
GetProductNameVersioned=Glimmora 3
GetProductNonLocalizedName=Glimmora Plain
GetProductNameWithOrganization=Zelbor Glimmora
GetProductNameAbout=About Glimmora
GetProductNameWithOrgVersioned=Zelbor Glimmora 3
GetApplicationId=app-id
GetApplicationName=GlimmoraApp
GetApplicationTitle=Title
GetApplicationBaseTitle=Base Title
GetApplicationIconFilename=:/Icons/large_icon.png
GetApplicationAutoLaunchId=auto
GetApplicationInteractionId=interaction
GetModuleName=Module
GetProductSettingsId=ProductStore
GetApplicationSettingsId=AppStore
AlwaysCheckForUpdates=yes
BuildIsSW=1
IsStandalone=TRUE
GetSupportEmailAddress=support@example.org
GetTrackerInitializerString=tracker#
GetCustomAboutCaption=Caption
IsDevelopersListConfigured=true
GetStoreType=1
IsStatisticsDisabled=true
IsUpdatesDisabled=true
GetUrlOnFirstStart=https://example.org/first
RegisterEmailOnFirstStart=true
GetProjectFileExtension=glimmora
GetSingleInstanceId=single
GetProjectDefaultRootFolderName=Projects
GetSOPluginsList=TirvaneAdjust, TirvaneCrop
GetSOHideHomepage=true
GetSOEnableUpdate=true
GetSOEnableStaticstic=true
GetSMStandalone=true

[Links]
HELP_URL_menu=https://example.org/help
)";

// One row of the getter table. The reader turns its result into text, so strings, versions, flags
// and numbers can all be compared in the same way.
struct GetterCase
{
    const char* getter;
    std::function<std::string(const ICustomizationManager&)> read;
    std::string expected;
};

// Gives flags a readable form, so a failed row prints true or false as words.
std::string Flag(bool value)
{
    return value ? "true" : "false";
}

// A new getter needs a line in the full edition and a row here. Each expected value differs from
// what the getter would give for an absent key wherever that is practical, as with flags, which
// are all expected to be true.
TEST_F(CustomizationTest, AnIniFillsTheGetterTable)
{
    const CustomizationManager manager(Write(FULL_EDITION));
    using M = const ICustomizationManager&;
    const std::vector<GetterCase> cases = {
        {"GetOrganizationId", [](M m) { return m.GetOrganizationId(); }, "zelbor"},
        {"GetOrganizationName", [](M m) { return m.GetOrganizationName(); }, "Zelbor"},
        {"GetPartnerName", [](M m) { return m.GetPartnerName(); }, "Partner"},
        {"GetBuildName", [](M m) { return m.GetBuildName(); }, "Build"},
        {"GetProductVersion", [](M m) { return m.GetProductVersion().ToString("."); }, "3.2.1.0"},
        {"GetProductFullVersion", [](M m) { return m.GetProductFullVersion(); }, "3.2.1 beta"},
        {"GetProductId", [](M m) { return m.GetProductId(); }, "glimmora"},
        {"GetProductName", [](M m) { return m.GetProductName(); }, "Glimmora"},
        {"GetProductNameVersioned", [](M m) { return m.GetProductNameVersioned(); }, "Glimmora 3"},
        {"GetProductNonLocalizedName", [](M m) { return m.GetProductNonLocalizedName(); }, "Glimmora Plain"},
        {"GetProductNameWithOrganization", [](M m) { return m.GetProductNameWithOrganization(); },
         "Zelbor Glimmora"},
        {"GetProductNameAbout", [](M m) { return m.GetProductNameAbout(); }, "About Glimmora"},
        {"GetProductNameWithOrgVersioned", [](M m) { return m.GetProductNameWithOrgVersioned(); },
         "Zelbor Glimmora 3"},
        {"GetApplicationId", [](M m) { return m.GetApplicationId(); }, "app-id"},
        {"GetApplicationName", [](M m) { return m.GetApplicationName(); }, "GlimmoraApp"},
        {"GetApplicationTitle", [](M m) { return m.GetApplicationTitle(); }, "Title"},
        {"GetApplicationBaseTitle", [](M m) { return m.GetApplicationBaseTitle(); }, "Base Title"},
        {"GetApplicationIconFilename", [](M m) { return m.GetApplicationIconFilename(); },
         ":/Icons/large_icon.png"},
        {"GetApplicationAutoLaunchId", [](M m) { return m.GetApplicationAutoLaunchId(); }, "auto"},
        {"GetApplicationInteractionId", [](M m) { return m.GetApplicationInteractionId(); }, "interaction"},
        {"GetModuleName", [](M m) { return m.GetModuleName(); }, "Module"},
        {"GetProductSettingsId", [](M m) { return m.GetProductSettingsId(); }, "ProductStore"},
        {"GetApplicationSettingsId", [](M m) { return m.GetApplicationSettingsId(); }, "AppStore"},
        {"AlwaysCheckForUpdates", [](M m) { return Flag(m.AlwaysCheckForUpdates()); }, "true"},
        {"BuildIsSW", [](M m) { return Flag(m.BuildIsSW()); }, "true"},
        {"IsStandalone", [](M m) { return Flag(m.IsStandalone()); }, "true"},
        {"GetSupportEmailAddress", [](M m) { return m.GetSupportEmailAddress(); }, "support@example.org"},
        {"GetTrackerInitializerString", [](M m) { return m.GetTrackerInitializerString(); }, "tracker#"},
        {"GetCustomAboutCaption", [](M m) { return m.GetCustomAboutCaption(); }, "Caption"},
        {"IsDevelopersListConfigured", [](M m) { return Flag(m.IsDevelopersListConfigured()); }, "true"},
        {"GetStoreType", [](M m) { return std::to_string(m.GetStoreType()); }, "1"},
        {"IsStatisticsDisabled", [](M m) { return Flag(m.IsStatisticsDisabled()); }, "true"},
        {"IsUpdatesDisabled", [](M m) { return Flag(m.IsUpdatesDisabled()); }, "true"},
        {"GetUrlOnFirstStart", [](M m) { return m.GetUrlOnFirstStart(); }, "https://example.org/first"},
        {"RegisterEmailOnFirstStart", [](M m) { return Flag(m.RegisterEmailOnFirstStart()); }, "true"},
        {"GetProjectFileExtension", [](M m) { return m.GetProjectFileExtension(); }, "glimmora"},
        {"GetSingleInstanceId", [](M m) { return m.GetSingleInstanceId(); }, "single"},
        {"GetProjectDefaultRootFolderName", [](M m) { return m.GetProjectDefaultRootFolderName(); },
         "Projects"},
        {"GetSOPluginsList",
         [](M m) {
             // The bar after each item makes the splitting visible: "TirvaneAdjust, TirvaneCrop"
             // must give two items, and a blank left in front of the second would show in the
             // joined text.
             std::string joined;
             for (const std::string& plugin : m.GetSOPluginsList())
                 joined += plugin + "|";
             return joined;
         },
         "TirvaneAdjust|TirvaneCrop|"},
        {"GetSOHideHomepage", [](M m) { return Flag(m.GetSOHideHomepage()); }, "true"},
        {"GetSOEnableUpdate", [](M m) { return Flag(m.GetSOEnableUpdate()); }, "true"},
        {"GetSOEnableStaticstic", [](M m) { return Flag(m.GetSOEnableStaticstic()); }, "true"},
        {"GetSMStandalone", [](M m) { return Flag(m.GetSMStandalone()); }, "true"},
    };
    // A failed row does not stop the loop, and the getter's name in the message tells which row it
    // was.
    for (const GetterCase& entry : cases)
        EXPECT_EQ(entry.read(manager), entry.expected) << entry.getter;
}

TEST_F(CustomizationTest, LocalizedFactsFollowTheInterfaceLanguage)
{
    CustomizationManager manager(Write(FULL_EDITION));
    // The key with [de_DE] now wins over the plain one. The non-localized name has its own key and
    // must stay the same in every language.
    manager.OnLocaleChanged("de_DE");
    EXPECT_EQ(manager.GetProductName(), "Glimmora DE");
    EXPECT_EQ(manager.GetProductNonLocalizedName(), "Glimmora Plain");
    // The file has no fr_FR variant, so the plain GetProductName is used again and the German one
    // must not linger.
    manager.SetCurrentLocale("fr_FR");
    EXPECT_EQ(manager.GetProductName(), "Glimmora");
}

TEST_F(CustomizationTest, AbsentFactsAreEmptyOrMadeFromOthers)
{
    const CustomizationManager manager(Write(
        "GetOrganizationName=Zelbor\nGetProductName=Glimmora\nGetProductId=glimmora\nGetProductVersion=2.0\n"
        "GetStoreType=7\n"));
    EXPECT_EQ(manager.GetProductFullVersion(), "2.0.0.0");
    EXPECT_EQ(manager.GetProductNameWithOrganization(), "Zelbor Glimmora");
    EXPECT_EQ(manager.GetProductNameAbout(), "Zelbor Glimmora");
    EXPECT_EQ(manager.GetProductNameVersioned(), "Glimmora 2.0.0.0");
    EXPECT_EQ(manager.GetApplicationTitle(), "Zelbor Glimmora");
    EXPECT_EQ(manager.GetApplicationName(), "Glimmora");
    // Both settings ids fall back to the product id, in lower case here, and not to the product
    // name. They name the stores, so a different fallback would make a program look for its
    // settings elsewhere.
    EXPECT_EQ(manager.GetProductSettingsId(), "glimmora");
    EXPECT_EQ(manager.GetApplicationSettingsId(), "glimmora");
    EXPECT_EQ(manager.GetStoreType(), ICustomizationManager::STORE_TYPE_NONE);  // unknown kinds allow updates
    // These facts have nothing to be derived from, so they give an empty text, false and an empty
    // list instead of an error.
    EXPECT_EQ(manager.GetSupportEmailAddress(), "");
    EXPECT_FALSE(manager.IsStatisticsDisabled());
    EXPECT_TRUE(manager.GetSOPluginsList().empty());
}

TEST_F(CustomizationTest, AFileThatCannotBeReadThrowsOpenFileErrorWithItsPath)
{
    const std::string missing = m_folder.filePath(QStringLiteral("missing.ini")).toStdString();
    // The temporary manager throws in its constructor, and the caught error is returned so that
    // its details can be examined.
    const auto error =
        Testing::CatchAs<ConfigFile::OpenFileError>([&]() { CustomizationManager{ioPath(missing)}; });
    // The path travels as extra information attached to the exception. The pointer is null if
    // nobody attached it, so the check comes before it is dereferenced.
    const std::string* file = boost::get_error_info<TagFilename>(error);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(*file, missing);

    // A file that opens but cannot be parsed gives the same error type as a missing one, so
    // callers have one case to handle. This line has no equals sign.
    EXPECT_THROW(ConfigFile(Write("not a key value line\n", QStringLiteral("broken.ini"))),
                 ConfigFile::OpenFileError);
    // Here the equals sign is present but nothing stands before it, and an empty key is refused as
    // well.
    EXPECT_THROW(ConfigFile(Write("=value\n", QStringLiteral("nokey.ini"))), ConfigFile::OpenFileError);
}

TEST_F(CustomizationTest, SectionsCommentsAndRepeatsOfTheFileFormat)
{
    // The text starts with a UTF-8 byte order mark and mixes both kinds of line ending. If the
    // mark were kept, the first line would no longer begin with # and would not count as a
    // comment.
    const ConfigFile file(Write(
        "\xEF\xBB\xBF# comment\r\nTop = 1\r\n[General]\nGeneral=2\n[Links]\nA=https://x/?a=b\nA=second\n"));
    EXPECT_EQ(file.GetValue("Top"), "1");
    // The General section adds no prefix, so its keys are read as if they stood above all
    // sections.
    EXPECT_EQ(file.GetValue("General"), "2");
    // Other sections put their name in front of the key. A is given twice and the later value
    // wins; the first one also has a second equals sign inside its value, which must not make the
    // line invalid.
    EXPECT_EQ(file.GetValue("Links/A"), "second");
    EXPECT_FALSE(file.HasKey("# comment"));
    EXPECT_EQ(file.GetValue("absent", "default"), "default");
}

TEST_F(CustomizationTest, ACopyWithValuesReplacesAndAddsKeysAndLeavesTheFileAsItWas)
{
    const ConfigFile file(Write("Top=1\n[Links]\nA=https://a/\nB=https://b/\n"));
    const ConfigFile copy = file.WithValues({{"Links/A", "http://127.0.0.1:1/"}, {"Links/C", "c"}});
    // The keys come back sorted, not in file order, so Top is last. Links/A was replaced in place
    // and is listed once, and Links/C is new.
    EXPECT_EQ(copy.GetKeys(), (std::vector<std::string>{"Links/A", "Links/B", "Links/C", "Top"}));
    EXPECT_EQ(copy.GetValue("Links/A"), "http://127.0.0.1:1/");
    EXPECT_EQ(copy.GetValue("Links/B"), "https://b/");
    EXPECT_EQ(copy.GetValue("Links/C"), "c");
    // The copy keeps the path of the file it came from, although its values no longer match what
    // is on disk.
    EXPECT_EQ(copy.GetPath(), file.GetPath());
    EXPECT_EQ(file.GetValue("Links/A"), "https://a/");
    EXPECT_FALSE(file.HasKey("Links/C"));
}

TEST_F(CustomizationTest, TheShippedEditionIsFoundByItsBareName)
{
    // The name has no folder, so the manager itself has to find where the shipped file lies. The
    // expected values below must change together with that file.
    const CustomizationManager manager(ioPath("TirvaneCustomSettingsGlimmora.ini"));
    EXPECT_EQ(manager.GetProductName(), "Glimmora");
    EXPECT_EQ(manager.GetOrganizationName(), "Zelbor");
    EXPECT_EQ(manager.GetApplicationSettingsId(), "Glimmora");
    EXPECT_EQ(manager.GetProjectFileExtension(), "glimmora");
    EXPECT_EQ(manager.GetStoreType(), ICustomizationManager::STORE_TYPE_NONE);
    EXPECT_EQ(manager.GetProductVersion(), Core::Version(0, 1));

    const LinksManager links(LinksManager::ReadAddresses(*manager.GetReader()));
    // The address under number 69 is a template. The three texts fill %1, %2 and %3, and the last
    // one may contain a dot itself: model and dat.zip give model.dat.zip.
    EXPECT_EQ(links.GetUrl(69).arg("libraries", "model", "dat.zip"),
              QStringLiteral("https://media.glimmora.example.org/libraries/model.dat.zip"));
}

TEST_F(CustomizationTest, UpdateControlsHidesTheListedControls)
{
    // Qt widgets cannot be built without an application object. It is declared first, so it
    // outlives the root widget and its children.
    Testing::ApplicationHolder<> application;
    // The list holds object names, so a control is found only if its objectName matches exactly.
    // Actions and widgets are both covered.
    const CustomizationManager manager(Write("HiddenControls=actionHomepage, buttonShare\n"));
    QWidget root;
    auto* homepage = new QAction(&root);
    homepage->setObjectName(QStringLiteral("actionHomepage"));
    auto* share = new QPushButton(&root);
    share->setObjectName(QStringLiteral("buttonShare"));
    auto* other = new QPushButton(&root);
    other->setObjectName(QStringLiteral("buttonOther"));

    manager.UpdateControls(&root);
    EXPECT_FALSE(homepage->isVisible());
    // The root is never shown, so isVisible() would be false for both buttons. isHidden() asks
    // whether the button itself was hidden, which tells them apart.
    EXPECT_TRUE(share->isHidden());
    EXPECT_FALSE(other->isHidden());
}

class LinksManagerTest : public ::testing::Test
{
protected:
    // The table holds ordinary web addresses, one template with markers, and two addresses with
    // other schemes that the opener must never receive.
    LinksManagerTest()
        : m_links({{"HELP_URL_menu", "https://example.org/help"},
                   {"COLLECT_EMAIL_URL", "https://example.org/collect?email=a%40b"},
                   {"DOWNLOAD_MEDIA_CONTENT_URL", "https://media.example.org/%1/%2.%3"},
                   {"GET_MORE_SOFTWARE_URL_menu", "https://example.org/more"},
                   {"HOMEPAGE_URL", "file:///etc/passwd"},
                   {"FORUM_URL_menu", "javascript:alert(1)"}})
    {
        // Replaces the browser: each address that gets this far is recorded, and true reports it
        // as opened.
        m_links.SetUrlOpener([this](const QUrl& url) {
            m_opened.push_back(url);
            return true;
        });
    }

    LinksManager m_links;
    std::vector<QUrl> m_opened;
};

TEST_F(LinksManagerTest, KeysResolveByNumberAndByText)
{
    struct Case
    {
        int number;
        const char* text;
        const char* address;
    };
    // The second row also checks that the address is returned as written: %40 must be neither
    // decoded nor taken for a marker to be filled.
    const std::vector<Case> cases = {
        {31, "HELP_URL_menu", "https://example.org/help"},
        {79, "COLLECT_EMAIL_URL", "https://example.org/collect?email=a%40b"},
        {0, "GET_MORE_SOFTWARE_URL_menu", "https://example.org/more"},  // a key without a number
        {40, "CONTACT_SUPPORT_menu", ""},                               // a key without an address
        {3, "", ""},                                                    // a number in a gap
    };
    for (const Case& entry : cases) {
        // Zero means that the key has no number, so such a row is looked up by its text alone.
        if (entry.number) {
            EXPECT_EQ(m_links.GetUrl(entry.number), QString::fromLatin1(entry.address)) << entry.number;
        }
        EXPECT_EQ(m_links.GetUrl(std::string(entry.text)), QString::fromLatin1(entry.address)) << entry.text;
    }
    // The way back from number to key text is static and needs no addresses. The text must match
    // the key in the edition file letter for letter, including its unusual spelling.
    EXPECT_EQ(LinksManager::KeyText(69), "DOWNLOAD_MEDIA_CONTENT_URL");
    EXPECT_EQ(LinksManager::KeyText(10), "FIX_HORIZONT_URL_menu");
}

TEST_F(LinksManagerTest, TheMediaTemplateFillsAllThreeMarkers)
{
    // Filling all three markers in one call matters, because separate calls would search text
    // already inserted for further markers.
    const QString address =
        m_links.GetUrl(69).arg(QStringLiteral("configs"), QStringLiteral("list"), QStringLiteral("json"));
    EXPECT_EQ(address, QStringLiteral("https://media.example.org/configs/list.json"));
}

TEST_F(LinksManagerTest, OnlyWebAddressesReachTheOpener)
{
    EXPECT_TRUE(m_links.OpenUrl(31));
    // This key has an address, but its scheme is not a web one, so the call answers false without
    // asking the opener. The next key is refused in the same way.
    EXPECT_FALSE(m_links.OpenUrl(std::string("HOMEPAGE_URL")));
    EXPECT_FALSE(m_links.OpenUrl(std::string("FORUM_URL_menu")));
    // Number 40 is a known key with no address in this table, so there is nothing to open and the
    // answer is false too.
    EXPECT_FALSE(m_links.OpenUrl(40));
    // One recorded address for four calls shows that the three refusals never reached the opener.
    // The size is asserted first because the next line reads element 0.
    ASSERT_EQ(m_opened.size(), 1u);
    EXPECT_EQ(m_opened[0], QUrl(QStringLiteral("https://example.org/help")));
}

}  // namespace
}  // namespace App
}  // namespace Zelbor
