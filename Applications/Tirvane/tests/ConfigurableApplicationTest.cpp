/*
 * Runs the application's configure sequence and checks the order of its steps, the settings
 * stores, the theme and locale choice and the action handlers. A recording subclass overrides the
 * steps, notes whether what each one needs was already there, and in most cases passes on to the
 * base step. A look-and-feel manager with a given theme list can take the place of the one from
 * the resources; it must be set before the sequence runs. The fixture writes a customization file
 * for each application, and its settings ids decide which stores are opened. Stored values outlast
 * an application, so cases that depend on them use ids of their own.
 */
#include "CustomizationFiles.h"
#include "TirvaneTestSupport.h"

#include <Tirvane/App/ConfigurableApplication.h>
#include <Tirvane/QA/CustomizationManager.h>
#include <Tirvane/QA/WidgetMap.h>

#include <AppFrame/Actions/AbstractHandler.h>
#include <AppFrame/Actions/ActionParser.h>
#include <AppFrame/Actions/HotkeyActionHandler.h>
#include <AppFrame/Actions/LinksActionHandler.h>
#include <AppFrame/Actions/LookAndFeelActionHandler.h>
#include <AppFrame/Actions/PlatformActionHandler.h>
#include <AppFrame/Customization/CustomizationManager.h>
#include <AppFrame/ExternalStimulus/IGateway.h>
#include <AppFrame/LookAndFeel/ILookAndFeelManager.h>
#include <AppFrame/Settings/SettingsManager.h>

#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

namespace Zelbor {
namespace App {
namespace {

// A look-and-feel manager with a given list of themes.
class ListedThemes : public ILookAndFeelManager
{
public:
    explicit ListedThemes(std::list<std::string> themes) : m_themes(std::move(themes)) {}

    std::list<std::string> GetThemeNames() const override { return m_themes; }
    // Takes any name, listed or not, so a test sees exactly what the application chose.
    void ApplyTheme(const std::string& name) override { appliedTheme = name; }
    std::string GetCurrentTheme() const override { return appliedTheme; }
    std::list<std::string> GetAvailableLocales() const override { return {"en_US"}; }
    void ApplyLocale(const std::string& locale) override { appliedLocale = locale; }
    // Stays the same whatever ApplyLocale was given, so a test can tell the locale that was
    // applied from the one that is written to the store.
    std::string GetCurrentLocale() const override { return "en_US"; }
    void SetThemeDescription(const ThemeDescription&) override {}
    ThemeDescription GetThemeDescription() const override { return {}; }
    // The colour is an arbitrary mark by which the test recognises this sheet on the application.
    std::string GetStyleSheet() const override { return "QWidget { color: #abcdef; }"; }
    // The pointers are not owned and are only compared, not called. As RemoveObserver does
    // nothing, the list keeps each registration, duplicates included.
    void AddObserver(ILookAndFeelObserver* observer) override { observers.push_back(observer); }
    void RemoveObserver(ILookAndFeelObserver*) override {}

    std::string appliedTheme;
    std::string appliedLocale;
    std::vector<ILookAndFeelObserver*> observers;

private:
    std::list<std::string> m_themes;
};

// Records the configure steps and what the frame held when each began.
class RecordingConfigurable : public ConfigurableApplication
{
public:
    using ConfigurableApplication::applyLookAndFeel;
    using ConfigurableApplication::ConfigurableApplication;

    // Public way into the configure sequence, with a fixed module list. An empty theme means that
    // none was given.
    void Configure(const std::shared_ptr<ICustomizationManager>& manager,
                   const std::string& theme = std::string())
    {
        configure(manager, {"qt"}, theme);
    }

    std::vector<std::string> steps;
    // Used in place of the look-and-feel manager of the resources when set.
    std::shared_ptr<ListedThemes> themes;

protected:
    // Each override records its step before it calls the base, so it sees what the earlier steps
    // left behind. If something is missing, the recorded text says "too early" and the comparison
    // of the whole list shows which step ran too soon.
    void configureSettingsManager() override
    {
        steps.push_back(GetCustomizationManager() && GetExternalStimulusGateway() ? "stores"
                                                                                  : "stores too early");
        ConfigurableApplication::configureSettingsManager();
    }
    void configureSplash() override
    {
        steps.push_back("splash");
        ConfigurableApplication::configureSplash();
    }
    void configureLookAndFeel(const std::list<std::string>& modules, const std::string& theme) override
    {
        steps.push_back("look and feel");
        // With a list set, the resources are left out and only the choice and application of the
        // theme run, as in the real step.
        if (themes)
            applyLookAndFeel(themes, theme);
        else
            ConfigurableApplication::configureLookAndFeel(modules, theme);
    }
    void configureParsers() override
    {
        steps.push_back(GetLookAndFeel() ? "parsers" : "parsers too early");
        ConfigurableApplication::configureParsers();
    }
    // Only recorded, with no call to the base: the test needs to know that the parser exists by
    // now, not what the runtime step does.
    void configureRuntime() override { steps.push_back(actionParser() ? "runtime" : "runtime too early"); }
};

class ConfigureSequence : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_folder.isValid()); }

    // The arguments are kept in the fixture because the application refers to them while it lives.
    // A second call replaces them, so the earlier application must be gone by then; the tests see
    // to that with blocks and loop bodies. Qt allows only one application object at a time anyway.
    std::unique_ptr<RecordingConfigurable> MakeApplication(std::vector<std::string> arguments = {})
    {
        m_arguments = std::make_unique<Testing::TestArguments>(std::move(arguments));
        return std::make_unique<RecordingConfigurable>(m_arguments->argc(), m_arguments->argv());
    }

    // A customization whose settings ids are the ones given.
    std::shared_ptr<ICustomizationManager> Customization(const std::string& applicationId,
                                                         const std::string& productId)
    {
        const std::string text =
            "GetProductName=Configured\nGetApplicationName=ConfiguredApp\nGetProductSettingsId=" + productId +
            "\nGetApplicationSettingsId=" + applicationId + "\n";
        // The counter gives each file a new name, custom1.ini and then custom2.ini, so a later
        // customization does not overwrite an earlier one.
        return std::make_shared<CustomizationManager>(ioPath(Testing::WriteCustomizationFile(
            m_folder, QString::fromStdString("custom" + std::to_string(++m_files) + ".ini"), text)));
    }

    // Gives an empty path for a store of another type, so the checks on the file name fail with a
    // message and no null pointer is followed.
    static QString StorePath(const std::shared_ptr<ISettingsManager>& store)
    {
        const auto* settings = dynamic_cast<const SettingsManager*>(store.get());
        return settings ? settings->FilePath() : QString();
    }

private:
    QTemporaryDir m_folder;
    std::unique_ptr<Testing::TestArguments> m_arguments;
    int m_files = 0;
};

TEST_F(ConfigureSequence, TheTestOptionIsFoundAmongUnknownOptions)
{
    {
        // The wanted option stands between unknown ones and a plain file name, with its value as a
        // separate argument. None of these may hide it or be taken for its value.
        auto application = MakeApplication(
            {"--unknown", "-x", "--test-customization-config", "/tmp/testing.ini", "picture.png"});
        ASSERT_EQ(application->testOptionValues().count(QA::OptionTypes::CustomizationConfig), 1u);
        EXPECT_EQ(application->testOptionValues().at(QA::OptionTypes::CustomizationConfig),
                  "/tmp/testing.ini");
        const auto base = Customization("Plain", "Plain");
        const auto made = application->createCustomizationManager(base);
        // With the option present the base is not handed back as it is: the result is the testing
        // manager.
        EXPECT_NE(dynamic_cast<QA::CustomizationManager*>(made.get()), nullptr);
    }
    {
        auto application = MakeApplication({"--unknown"});
        EXPECT_TRUE(application->testOptionValues().empty());
        const auto base = Customization("Plain", "Plain");
        // Without the option the very same object comes back, not a copy or a wrapper.
        EXPECT_EQ(application->createCustomizationManager(base), base);
        const QList<QCommandLineOption> options = application->GetAdditionalTestOptions();
        ASSERT_EQ(options.size(), 2);
        EXPECT_EQ(options.front().names(), QStringList{"test-customization-config"});
        EXPECT_EQ(options.back().names(), QStringList{"test-widget-map"});
        EXPECT_EQ(application->findChild<QA::WidgetMap*>(), nullptr);
    }
}

// The real-window scripts find buttons by name: the map lists each visible named button with where it is
// on the screen, whether it is checked and whether it is enabled.
TEST_F(ConfigureSequence, TheWidgetMapListsTheVisibleNamedButtons)
{
    // A folder of the test's own, as the one in the fixture is private to it.
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("widgets.txt"));
    auto application = MakeApplication({"--test-widget-map", path.toStdString().c_str()});
    ASSERT_EQ(application->testOptionValues().count(QA::OptionTypes::WidgetMap), 1u);
    // The map is a child of the application as soon as that is constructed; the configure sequence
    // has not run here.
    auto* map = application->findChild<QA::WidgetMap*>();
    ASSERT_NE(map, nullptr);
    QWidget window;
    window.setGeometry(40, 30, 200, 100);
    auto* shown = new QPushButton(QStringLiteral("Shown"), &window);
    shown->setObjectName(QStringLiteral("shownButton"));
    shown->setGeometry(10, 20, 80, 30);
    shown->setCheckable(true);
    shown->setChecked(true);
    auto* hidden = new QPushButton(QStringLiteral("Hidden"), &window);
    hidden->setObjectName(QStringLiteral("hiddenButton"));
    // Visible but without an object name, so it must not appear in the file.
    new QPushButton(QStringLiteral("No name"), &window);
    window.show();
    hidden->hide();
    map->Write();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Asked from the widget because a window manager may move the window. If it stays at 40, 30,
    // the button at 10, 20 inside it is at 50, 50 and the line reads "shownButton 50 50 80 30 1
    // 1", the last two being checked and enabled.
    const QPoint at = shown->mapToGlobal(QPoint(0, 0));
    EXPECT_EQ(QString::fromUtf8(file.readAll()),
              QStringLiteral("shownButton %1 %2 80 30 1 1\n").arg(at.x()).arg(at.y()));
}

TEST_F(ConfigureSequence, StepsRunInOrderAndStoresFollowTheSettingsIds)
{
    struct Case
    {
        const char* name;
        std::string applicationId;
        std::string productId;
        bool productStore;
    };
    // A product id that is empty or equal to the application's gives no second store. Only a
    // different id opens a file of its own.
    const std::vector<Case> cases = {
        {"equal ids", "OrderSame", "OrderSame", false},
        {"empty product id", "OrderOnly", "", false},
        {"own product id", "OrderMain", "OrderProduct", true},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        auto application = MakeApplication();
        application->Configure(Customization(test.applicationId, test.productId));
        EXPECT_EQ(application->steps,
                  (std::vector<std::string>{"stores", "splash", "look and feel", "parsers", "runtime"}));
        // The customization is set with its names applied to the application object.
        EXPECT_EQ(QCoreApplication::applicationName(), "ConfiguredApp");

        // The application id names the file, as in "Zelbor/OrderMain.conf", while the mail store
        // below has the same name in every case.
        EXPECT_TRUE(StorePath(application->GetSettingsManager())
                        .endsWith(QString::fromStdString("Zelbor/" + test.applicationId + ".conf")))
            << StorePath(application->GetSettingsManager()).toStdString();
        EXPECT_TRUE(StorePath(application->GetMailSettingsManager()).endsWith("Zelbor/Mail.conf"));
        if (test.productStore) {
            EXPECT_TRUE(StorePath(application->GetProductSettingsManager())
                            .endsWith(QString::fromStdString("Zelbor/" + test.productId + ".conf")));
        } else {
            // Compares the pointers: both getters must return one shared store, not two objects on
            // the same file.
            EXPECT_EQ(application->GetProductSettingsManager(), application->GetSettingsManager());
        }
    }
}

TEST_F(ConfigureSequence, TheThemeIsChosenFromTheListAndWrittenBack)
{
    struct Case
    {
        const char* name;
        std::string given;
        std::string stored;  // empty: nothing stored
        std::list<std::string> listed;
        std::string chosen;
    };
    // A given name comes before a stored one, and a stored one before "Dark". If the result is not
    // in the list, the first entry is taken: "Red" with Light and Blue gives "Light". An empty
    // list leaves nothing to check against, so "Red" stays. In the first case Dark is listed
    // second, which tells the default apart from the first entry.
    const std::vector<Case> cases = {
        {"nothing stored", "", "", {"Light", "Dark"}, "Dark"},
        {"stored", "", "Light", {"Light", "Dark"}, "Light"},
        {"given wins", "Blue", "Light", {"Light", "Blue"}, "Blue"},
        {"unlisted default", "", "", {"Light", "Blue"}, "Light"},
        {"unlisted given", "Red", "", {"Light", "Blue"}, "Light"},
        {"empty list", "Red", "", {}, "Red"},
    };
    int index = 0;
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // Each case has its own store, ThemeCase0 and onwards. With a shared one, the theme
        // written back by one case would count as stored in the next.
        const std::string id = "ThemeCase" + std::to_string(index++);
        // Written through a temporary manager that is gone before the application opens the same
        // store.
        if (!test.stored.empty())
            SettingsManager(QString::fromStdString(id), QStringLiteral("Zelbor"))
                .SetString("theme", test.stored);
        auto application = MakeApplication();
        application->themes = std::make_shared<ListedThemes>(test.listed);
        application->Configure(Customization(id, id), test.given);

        EXPECT_EQ(application->themes->appliedTheme, test.chosen);
        // Nothing is stored for the locale, so "unknown" is what the manager is asked to apply.
        // The store below gets a real locale, not this placeholder.
        EXPECT_EQ(application->themes->appliedLocale, "unknown");
        const auto store = application->GetProductSettingsManager();
        // The theme actually chosen is written, so an unlisted "Red" leaves "Light" in the store.
        EXPECT_EQ(store->GetString("theme", ""), test.chosen);
        EXPECT_EQ(store->GetString("locale", ""), "en_US");
        EXPECT_EQ(application->GetLookAndFeel(), application->themes);
        // The customization manager of the frame observes the look and feel.
        const auto& observers = application->themes->observers;
        // A cast across to the observer interface, needed because the list holds pointers of that
        // type.
        auto* customization =
            dynamic_cast<ILookAndFeelObserver*>(application->GetCustomizationManager().get());
        ASSERT_NE(customization, nullptr);
        // Exactly one registration: a second would notify the customization twice for one change.
        EXPECT_EQ(std::count(observers.begin(), observers.end(), customization), 1);
        EXPECT_EQ(application->styleSheet(), "QWidget { color: #abcdef; }");
    }
}

TEST_F(ConfigureSequence, HandlersAreRegisteredInOrderAndALocaleChoiceIsStored)
{
    auto application = MakeApplication();
    application->themes = std::make_shared<ListedThemes>(std::list<std::string>{"Dark"});
    application->Configure(Customization("HandlerCase", "HandlerCase"));

    const QList<AbstractHandler*> handlers = application->actionParser()->handlers();
    // Stops the test here on a wrong count, as the lines below index up to 3.
    ASSERT_EQ(handlers.size(), 4);
    EXPECT_NE(qobject_cast<PlatformActionHandler*>(handlers[0]), nullptr);
    EXPECT_NE(qobject_cast<LookAndFeelActionHandler*>(handlers[1]), nullptr);
    EXPECT_NE(qobject_cast<HotkeyActionHandler*>(handlers[2]), nullptr);
    EXPECT_NE(qobject_cast<LinksActionHandler*>(handlers[3]), nullptr);

    // Emits the handler's signal directly in place of a user's choice. No event loop runs before
    // the next line, so the store has to be written within the signal itself, replacing the locale
    // written during the configure sequence.
    emit qobject_cast<LookAndFeelActionHandler*>(handlers[1])->localeChanged("de_DE");
    EXPECT_EQ(application->GetProductSettingsManager()->GetString("locale", ""), "de_DE");
}

}  // namespace
}  // namespace App
}  // namespace Zelbor
