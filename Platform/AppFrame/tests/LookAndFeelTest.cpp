/*
 * Checks how LookAndFeelManager gathers style sheets and translation catalogues, and when it
 * announces a change of theme or locale. The fixture gives each test an application object and an
 * empty temporary folder; a test writes files there, builds a manager on the folder and compares
 * what it reports with what was written. An observer and an event filter record the notifications,
 * so the tests can also show that none was sent. Two tests without the fixture work on the shared
 * localization manager. The default QLocale outlives a test, so the tests that apply a locale set
 * it back to C at their end.
 */
#include <AppFrame/LookAndFeel/ILookAndFeelObserver.h>
#include <AppFrame/LookAndFeel/LookAndFeelManager.h>
#include <AppFrame/Translations/LocalizationManager.h>

#include "AppFrameTestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QEvent>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

#include <list>
#include <memory>
#include <string>
#include <vector>

namespace Zelbor {
namespace App {
namespace {

// Keeps the notifications in order of arrival, so a test can check their number and order as well
// as their values.
class RecordingObserver : public ILookAndFeelObserver
{
public:
    void OnLocaleChanged(const std::string& locale) override { locales.push_back(locale); }
    void OnThemeChanged(const std::string& theme) override { themes.push_back(theme); }

    std::vector<std::string> locales;
    std::vector<std::string> themes;
};

// Counts the language changes the application object receives.
class LanguageChangeCounter : public QObject
{
public:
    // A filter on the application object sees the events of other objects too, so without the
    // check of the receiver one language change could be counted several times.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == QCoreApplication::instance() && event->type() == QEvent::LanguageChange)
            ++count;
        // False lets the event go on to its receiver; true would swallow it.
        return false;
    }

    int count = 0;
};

// GoogleTest builds a new fixture for each test, so files written by one test are not there for
// the next.
class LookAndFeelTest : public ::testing::Test
{
protected:
    // The module order given here, AboutWindow before Application, is the order in which the tests
    // below expect the style sheets to be joined. With an empty offered list the manager has to
    // find the locales from the catalogue files itself.
    std::unique_ptr<LookAndFeelManager> Manager(const std::list<std::string>& offered = {})
    {
        return std::make_unique<LookAndFeelManager>(ioPath(m_resources.path().toStdString()), "ThemeName",
                                                    std::list<std::string>{"AboutWindow", "Application"},
                                                    offered);
    }

    // Creates the parent folders first, because opening a QFile does not. The file is closed on
    // return, so a manager built afterwards reads the full content. A failed ASSERT_TRUE leaves
    // only this function, not the calling test.
    void WriteFile(const QString& relative, const QByteArray& content = QByteArray())
    {
        const QString path = QDir(m_resources.path()).filePath(relative);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
    }

    // Members are destroyed in reverse order, so the application object still exists while the
    // temporary folder is removed.
    Testing::ApplicationHolder<> m_application;
    QTemporaryDir m_resources;
};

TEST_F(LookAndFeelTest, TheBuiltInThemesAreListedInOrder)
{
    EXPECT_EQ(Manager()->GetThemeNames(), (std::list<std::string>{"Dark", "Light"}));
}

TEST_F(LookAndFeelTest, ApplyingAThemeMakesItsStyleSheetAndTellsTheObservers)
{
    auto manager = Manager();
    RecordingObserver observer;
    manager->AddObserver(&observer);
    // Added twice on purpose: the single "Light" entry expected below shows that a repeated
    // registration does not double the notifications.
    manager->AddObserver(&observer);

    manager->ApplyTheme("Light");
    EXPECT_EQ(manager->GetCurrentTheme(), "Light");
    EXPECT_NE(manager->GetStyleSheet().find("#f2f2f2"), std::string::npos);
    EXPECT_EQ(observer.themes, std::vector<std::string>{"Light"});
    EXPECT_EQ(QCoreApplication::instance()->property("ThemeName").toString(), QStringLiteral("Light"));

    manager->ApplyTheme("Dark");
    EXPECT_NE(manager->GetStyleSheet().find("#2b2b2b"), std::string::npos);
    // The light colour must be gone: a new theme replaces the style sheet instead of being
    // appended to it.
    EXPECT_EQ(manager->GetStyleSheet().find("#f2f2f2"), std::string::npos);

    // An unknown name leaves the current theme in place and sends no notification.
    manager->ApplyTheme("NoSuchTheme");
    EXPECT_EQ(manager->GetCurrentTheme(), "Dark");
    EXPECT_EQ(observer.themes, (std::vector<std::string>{"Light", "Dark"}));

    manager->RemoveObserver(&observer);
    manager->ApplyTheme("Light");
    // The switch back to Light is a real change, so a size still at 2 proves that the removed
    // observer was not called.
    EXPECT_EQ(observer.themes.size(), 2u);
}

TEST_F(LookAndFeelTest, AThemeOfTheResourcesFolderJoinsItsModulesInOrder)
{
    WriteFile(QStringLiteral("themes/Custom/Application/style.qss"), "/* application */");
    WriteFile(QStringLiteral("themes/Custom/AboutWindow/style.qss"), "/* about */");
    // A module can bring a platform's font sheet besides its style.qss; it is joined directly
    // after that sheet.
    WriteFile(QStringLiteral("themes/Custom/AboutWindow/fonts_linux.qss"), "/* about fonts */");
    WriteFile(QStringLiteral("themes/Custom/Unlisted/style.qss"), "/* not a module */");
    auto manager = Manager();
    EXPECT_EQ(manager->GetThemeNames(), (std::list<std::string>{"Custom", "Dark", "Light"}));

    manager->ApplyTheme("Custom");
    // Four files were written but three are taken: Unlisted is not among the modules the manager
    // was given.
    EXPECT_EQ(manager->GetThemeDescription().styleSheets.size(), 3u);
    // The order follows the module list, not the order of writing: Application was written first
    // and comes last. One line break stands between sheets.
    EXPECT_EQ(manager->GetStyleSheet(), "/* about */\n/* about fonts */\n/* application */");
}

// A module in both places, the program's own resources and the resources folder, takes the sheets of both:
// the program's first.
TEST_F(LookAndFeelTest, AModuleInBothPlacesTakesTheSheetsOfBothTheProgramsFirst)
{
    WriteFile(QStringLiteral("themes/Dark/Application/style.qss"), "/* folder application */");
    auto manager = Manager();
    manager->ApplyTheme("Dark");
    std::vector<std::string> application;
    // The theme may list sheets of other modules too, so only those of Application are picked out
    // before their order is compared.
    for (const std::string& sheet : manager->GetThemeDescription().styleSheets) {
        if (QString::fromStdString(sheet).endsWith(QStringLiteral("/Application/style.qss")))
            application.push_back(sheet);
    }
    // An assertion rather than an expectation, because the lines below index both elements.
    ASSERT_EQ(application.size(), 2u);
    // A Qt resource path begins with ":/"; rfind with position 0 can match only at the start, so
    // it works as a prefix test.
    EXPECT_EQ(application[0].rfind(":/", 0), 0u) << application[0];
    EXPECT_EQ(application[1], m_resources.filePath("themes/Dark/Application/style.qss").toStdString());
}

// The current theme applied again takes in a module style sheet that has appeared since (a library loaded
// later), and tells the observers nothing: the theme has not changed.
TEST_F(LookAndFeelTest, TheCurrentThemeAppliedAgainTakesInLaterStyleSheetsQuietly)
{
    WriteFile(QStringLiteral("themes/Custom/Application/style.qss"), "/* application */");
    auto manager = Manager();
    RecordingObserver observer;
    manager->AddObserver(&observer);
    manager->ApplyTheme("Custom");
    EXPECT_EQ(manager->GetStyleSheet(), "/* application */");

    // Written after the theme was applied, so it can appear only if applying the theme again
    // searches the folder anew.
    WriteFile(QStringLiteral("themes/Custom/AboutWindow/style.qss"), "/* about */");
    manager->ApplyTheme("Custom");
    // The later sheet comes first, because the module order decides and not the time at which a
    // file appeared.
    EXPECT_EQ(manager->GetStyleSheet(), "/* about */\n/* application */");
    EXPECT_EQ(observer.themes, std::vector<std::string>{"Custom"});
    manager->RemoveObserver(&observer);
}

TEST_F(LookAndFeelTest, AGivenDescriptionReplacesTheThemesOwn)
{
    WriteFile(QStringLiteral("a.qss"), "A {}");
    WriteFile(QStringLiteral("b.qss"), "B {}");
    auto manager = Manager();
    manager->ApplyTheme("Dark");
    ILookAndFeelManager::ThemeDescription description;
    // The names run against the alphabet to show that the given order is kept. The missing file
    // adds neither text nor an empty line to the result.
    description.styleSheets = {m_resources.filePath("b.qss").toStdString(),
                               m_resources.filePath("a.qss").toStdString(),
                               m_resources.filePath("missing.qss").toStdString()};
    manager->SetThemeDescription(description);
    EXPECT_EQ(manager->GetStyleSheet(), "B {}\nA {}");
}

TEST_F(LookAndFeelTest, LocalesWithTranslationsOfAModuleAreAvailable)
{
    // These catalogues are empty files, so a locale is found by the file name alone, without
    // loading the content.
    WriteFile(QStringLiteral("locales/Application_de_DE.qm"));
    WriteFile(QStringLiteral("locales/AboutWindow_ja_JP.qm"));
    WriteFile(QStringLiteral("locales/Unlisted_fr_FR.qm"));
    WriteFile(QStringLiteral("locales/Application_not-a-locale.qm"));
    // en_US leads the list although no file names it. The catalogue of an unlisted module and the
    // name that is no locale are left out.
    EXPECT_EQ(Manager()->GetAvailableLocales(), (std::list<std::string>{"en_US", "de_DE", "ja_JP"}));
    // An offered list replaces the search: the files still lie in the folder, yet only the two
    // given locales appear, in the given order and without en_US.
    EXPECT_EQ(Manager({"ru_RU", "pl_PL"})->GetAvailableLocales(), (std::list<std::string>{"ru_RU", "pl_PL"}));
}

TEST_F(LookAndFeelTest, ApplyingALocaleSwitchesTheLanguageAndTellsTheObservers)
{
    auto manager = Manager({"pl_PL", "de_DE"});
    RecordingObserver observer;
    manager->AddObserver(&observer);
    LanguageChangeCounter counter;
    QCoreApplication::instance()->installEventFilter(&counter);

    manager->ApplyLocale("de_DE");
    EXPECT_EQ(manager->GetCurrentLocale(), "de_DE");
    EXPECT_EQ(QLocale().name(), QStringLiteral("de_DE"));
    // One switch must reach the application as exactly one language change.
    EXPECT_EQ(counter.count, 1);

    manager->ApplyLocale("de_DE");  // nothing changes
    EXPECT_EQ(counter.count, 1);

    manager->ApplyLocale("unknown");  // neither offered nor, here, the system's: the first offered
    // The expected value depends on the machine. On a German system "unknown" leads to de_DE,
    // which is offered; on any other it leads to pl_PL, the first offered, which is also right for
    // a Polish system.
    const std::string expected = QLocale::system().name() == QStringLiteral("de_DE") ? "de_DE" : "pl_PL";
    EXPECT_EQ(manager->GetCurrentLocale(), expected);
    // Only the first and last entries are compared, since on a German system the locale stays
    // de_DE and no second change has to be announced.
    EXPECT_EQ(observer.locales.front(), "de_DE");
    EXPECT_EQ(observer.locales.back(), expected);
    QCoreApplication::instance()->removeEventFilter(&counter);
    QLocale::setDefault(QLocale::c());
}

// The catalogues the build compiles from tests/locales, placed in the resources folder under a module's
// name.
TEST_F(LookAndFeelTest, EnglishCataloguesNameIdentifiersUnderEveryLocaleAndLateOnesAreTakenIn)
{
    // QFile::copy neither creates folders nor overwrites a file, so the folder is made first and
    // each target name can be used once in a test.
    const auto place = [this](const char* catalogue, const char* file) {
        const QString target = QDir(m_resources.path()).filePath(QStringLiteral("locales/") + file);
        QDir().mkpath(QFileInfo(target).absolutePath());
        ASSERT_TRUE(QFile::copy(QStringLiteral(":/AppFrameTests/locales/") + catalogue + ".qm", target));
    };
    // translate returns the source text when no installed catalogue knows it, so getting the
    // identifier back means that it has no translation.
    const auto text = [](const char* source) {
        return QCoreApplication::translate("LookAndFeelTest", source).toStdString();
    };
    place("LookAndFeelEnglish", "Application_en_US.qm");
    place("LookAndFeelGerman", "Application_de_DE.qm");
    auto manager = Manager();
    RecordingObserver observer;
    manager->AddObserver(&observer);
    LanguageChangeCounter counter;
    QCoreApplication::instance()->installEventFilter(&counter);

    // The interface's own language has its catalogue too.
    manager->ApplyLocale("en_US");
    EXPECT_EQ(text("saveAs"), "Save As");
    EXPECT_EQ(text("prevImage"), "Previous Image");
    EXPECT_EQ(text("glareRemove"), "glareRemove");

    // A locale's own words come first; the English ones stand in where it has none.
    manager->ApplyLocale("de_DE");
    EXPECT_EQ(text("saveAs"), "Speichern unter");
    EXPECT_EQ(text("prevImage"), "Previous Image");

    // A module that brings its catalogue later: the locale applied again takes it in, quietly.
    const int changes = counter.count;
    // No catalogue was added since the last call, so applying the same locale must not send
    // another language change.
    manager->ApplyLocale("de_DE");
    EXPECT_EQ(counter.count, changes);
    // An English catalogue of the second module, placed while German is active: its words must
    // appear as the fallback without a change of locale.
    place("LookAndFeelLate", "AboutWindow_en_US.qm");
    manager->ApplyLocale("de_DE");
    EXPECT_EQ(text("glareRemove"), "Glare Removal");
    EXPECT_EQ(text("saveAs"), "Speichern unter");
    // Only growth is required, because the number of events depends on how many translators are
    // exchanged.
    EXPECT_GT(counter.count, changes);
    // The repeated calls for de_DE changed texts but not the locale, so the observer holds one
    // entry for each real switch.
    EXPECT_EQ(observer.locales, (std::vector<std::string>{"en_US", "de_DE"}));

    // Destroying the manager must also take its translators out of the application; the identifier
    // then comes back untranslated.
    manager.reset();
    EXPECT_EQ(text("saveAs"), "saveAs");
    QCoreApplication::instance()->removeEventFilter(&counter);
    QLocale::setDefault(QLocale::c());
}

TEST_F(LookAndFeelTest, WithoutTranslationsTheInterfaceStaysInItsOwnLanguage)
{
    auto manager = Manager();
    // With no catalogue and no offered list there is nothing to choose from, whatever locale the
    // system has.
    manager->ApplyLocale("unknown");
    EXPECT_EQ(manager->GetCurrentLocale(), LookAndFeelManager::SOURCE_LOCALE);
    QLocale::setDefault(QLocale::c());
}

TEST(LocalizationManagerTest, RegisteredDomainsAreTranslatedOthersLeftAsTheyAre)
{
    auto& manager = Core::GetLocalizationManager();
    // The translator receives the text first and the context second. It puts both into its result,
    // so swapped arguments would show: "Open" in "Dialog" gives "Dialog:Open!".
    manager.RegisterTranslator(
        [](const std::string& text, const std::string& context) { return context + ":" + text + "!"; },
        {"Runtime", "Effects"});
    EXPECT_EQ(manager.Translate("Runtime", "Open", "Dialog"), "Dialog:Open!");
    // A manager bound to a domain takes no domain argument, but goes through the same registered
    // translator.
    EXPECT_EQ(Core::GetLocalizationManagerForDomain("Effects")->Translate("Blur", "Fx"), "Fx:Blur!");
    EXPECT_EQ(manager.Translate("Other", "Open", "Dialog"), "Open");

    // A null translator ends the registration of both domains, so the shared manager does not keep
    // this test's function for later tests.
    manager.RegisterTranslator(nullptr, {"Runtime", "Effects"});
    EXPECT_EQ(manager.Translate("Runtime", "Open", "Dialog"), "Open");
}

TEST(LocalizationManagerTest, LocalesAreNamedInTheirOwnLanguage)
{
    const auto localization = Core::GetLocalizationManagerForDomain("Runtime");
    EXPECT_EQ(localization->GetDomain(), "Runtime");
    struct Case
    {
        const char* code;
        const char* name;
    };
    // The last entries cover the fallback: a code without a known language, the empty one
    // included, comes back unchanged.
    for (const Case& entry :
         {Case{"de_DE", "Deutsch"}, Case{"ru_RU", "Русский"}, Case{"fr_FR", "Français"},
          Case{"ja_JP", "日本語"}, Case{"unknown", "unknown"}, Case{"", ""}, Case{"xx_YY", "xx_YY"}}) {
        EXPECT_EQ(localization->GetLocaleDisplayName(entry.code), entry.name) << entry.code;
    }
}

}  // namespace
}  // namespace App
}  // namespace Zelbor
