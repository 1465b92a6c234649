/*
 * Checks how menus, actions and buttons tagged through dynamic properties reach the handlers that
 * act on them. A parser walks a menu tree or a widget tree and passes each object to the handlers
 * registered for a tag it carries. The first tests use a recording handler to check that routing;
 * the later ones use the real handlers and look at the resulting shortcuts, visibility, opened
 * addresses and look and feel. The last tests cover plain values, network interface states and
 * product identifiers, and need no application object.
 */
#include <AppFrame/Actions/AbstractHandler.h>
#include <AppFrame/Actions/ActionParser.h>
#include <AppFrame/Actions/HotkeyActionHandler.h>
#include <AppFrame/Actions/HotkeyButtonHandler.h>
#include <AppFrame/Actions/InternetConnection.h>
#include <AppFrame/Actions/LinksActionHandler.h>
#include <AppFrame/Actions/LookAndFeelActionHandler.h>
#include <AppFrame/Actions/PlatformActionHandler.h>
#include <AppFrame/Actions/ProductAppID.h>
#include <AppFrame/Actions/WidgetControlsParser.h>
#include <AppFrame/Links/LinksManager.h>
#include <AppFrame/LookAndFeel/LookAndFeelManager.h>

#include <QtBridge/Bus/ObjectsConnector.h>

#include "AppFrameTestSupport.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QShortcutEvent>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidget>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Zelbor {
namespace App {
namespace {

// Notes every object it is handed.
class RecordingHandler : public AbstractHandler
{
public:
    // The tag decides which objects the parser passes to this handler.
    explicit RecordingHandler(const QString& tag) { m_tags << tag; }
    // Names are appended without removing repeats, so an object handled twice shows up twice. Test
    // objects need an object name to be told apart.
    void handle(QObject* object) override { handled.append(object->objectName()); }
    void update() override { ++updates; }

    QStringList handled;
    int updates = 0;
};

// The name serves as both the visible text and the object name that RecordingHandler notes. The
// menu owns the action.
QAction* TaggedAction(QMenu* menu, const QString& name, const char* tag, const QString& value)
{
    QAction* action = menu->addAction(name);
    action->setObjectName(name);
    action->setProperty(tag, value);
    return action;
}

class ActionToolsTest : public ::testing::Test
{
protected:
    // Widgets need a running application, so it is made before each test body and destroyed after
    // it.
    Testing::ApplicationHolder<> m_application;
};

TEST_F(ActionToolsTest, TheParserVisitsTheMenuBarDepthFirstAndHandsEachObjectToItsHandlers)
{
    QMenuBar menuBar;
    menuBar.setObjectName(QStringLiteral("menuBar"));
    // The value is empty on purpose: the bar is still expected at the platform handler, so having
    // the property is what counts, not its value.
    menuBar.setProperty(ActionTags::PLATFORM, QString());
    QMenu* file = menuBar.addMenu(QStringLiteral("File"));
    file->setObjectName(QStringLiteral("menuFile"));
    file->setProperty(ActionTags::PLATFORM, QStringLiteral("win"));
    TaggedAction(file, QStringLiteral("actionOpen"), ActionTags::HOTKEY, QStringLiteral("open"));
    QMenu* recent = file->addMenu(QStringLiteral("Recent"));
    recent->setObjectName(QStringLiteral("menuRecent"));
    TaggedAction(recent, QStringLiteral("actionHelp"), ActionTags::LINK, QStringLiteral("HELP_URL_menu"));
    // Carries no tag and so must not appear in any of the lists below.
    file->addAction(QStringLiteral("untagged"))->setObjectName(QStringLiteral("actionUntagged"));

    ActionParser parser;
    auto* platform = new RecordingHandler(QString::fromLatin1(ActionTags::PLATFORM));
    auto* hotkeys = new RecordingHandler(QString::fromLatin1(ActionTags::HOTKEY));
    auto* links = new RecordingHandler(QString::fromLatin1(ActionTags::LINK));
    parser.addHandler(platform);
    parser.addHandler(hotkeys);
    parser.addHandler(links);
    // Added a second time to show that the parser keeps one entry for each handler.
    parser.addHandler(links);
    EXPECT_EQ(parser.handlers(), (QList<AbstractHandler*>{platform, hotkeys, links}));
    // The parser becomes the parent, so the handlers created with new are deleted along with it.
    EXPECT_EQ(platform->parent(), &parser);

    parser.parseMenuBar(&menuBar);
    EXPECT_EQ(platform->handled, (QStringList{"menuBar", "menuFile"}));
    EXPECT_EQ(hotkeys->handled, QStringList{"actionOpen"});
    EXPECT_EQ(links->handled, QStringList{"actionHelp"});

    parser.refresh();
    // One update for each of the three handlers gives 3; had the repeated links handler been kept
    // twice, the sum would be 4.
    EXPECT_EQ(platform->updates + hotkeys->updates + links->updates, 3);
}

TEST_F(ActionToolsTest, ButtonsInsideTheRootReachTheirHandlersEveryTimeTheyAreParsed)
{
    QPushButton root;  // a button itself, which is not handled
    root.setObjectName(QStringLiteral("root"));
    root.setProperty(ActionTags::HOTKEY, QStringLiteral("open"));
    auto* inner = new QWidget(&root);
    auto* deep = new QWidget(inner);
    // Sits two plain widgets below the root, so it is found only if the search goes deeper than
    // direct children.
    auto* nested = new QToolButton(deep);
    nested->setObjectName(QStringLiteral("nested"));
    nested->setProperty(ActionTags::HOTKEY, QStringLiteral("save"));
    // A button without the tag, which must be passed over.
    auto* plain = new QPushButton(inner);
    plain->setObjectName(QStringLiteral("plain"));

    WidgetControlsParser parser;
    auto* handler = new RecordingHandler(QString::fromLatin1(ActionTags::HOTKEY));
    parser.addHandler(handler);
    parser.parse<QAbstractButton>(&root);
    // The parser does not remember what it has handled, so a second pass hands over "nested"
    // again. Handlers therefore have to cope with repeats.
    parser.parse<QAbstractButton>(&root);
    EXPECT_EQ(handler->handled, (QStringList{"nested", "nested"}));

    QWidget empty;
    parser.parse<QAbstractButton>(&empty);
    // A widget without buttons adds nothing, so the count stays at the 2 from before.
    EXPECT_EQ(handler->handled.size(), 2);
}

TEST_F(ActionToolsTest, AHotkeyMapGivesTaggedActionsTheirShortcutsAndScope)
{
    ActionParser parser;  // made first: it adopts the handler, which must go before it
    HotkeyActionHandler handler;
    QMenu menu;
    QAction* saveAs =
        TaggedAction(&menu, QStringLiteral("saveAs"), ActionTags::HOTKEY, QStringLiteral("saveAs"));
    QAction* undo = TaggedAction(&menu, QStringLiteral("undo"), ActionTags::HOTKEY, QStringLiteral("undo"));
    undo->setProperty(ActionTags::HOTKEY_CONTEXT, QStringLiteral("application"));
    QAction* zoom = TaggedAction(&menu, QStringLiteral("zoom"), ActionTags::HOTKEY, QStringLiteral("zoomIn"));
    zoom->setProperty(ActionTags::HOTKEY_CONTEXT, QStringLiteral("widget"));
    QAction* unknown =
        TaggedAction(&menu, QStringLiteral("unknown"), ActionTags::HOTKEY, QStringLiteral("nothing"));
    // Set beforehand so the test can see it taken away: the map has no entry for "nothing", and
    // handling the action must leave it without shortcuts.
    unknown->setShortcut(QKeySequence(QStringLiteral("Ctrl+U")));

    parser.addHandler(&handler);
    parser.parseMenu(&menu);
    EXPECT_EQ(saveAs->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+S")));  // the built-in map
    EXPECT_TRUE(unknown->shortcuts().isEmpty());

    // Goes through the base class on purpose: code that holds just an AbstractHandler must be able
    // to find the editor interface at run time.
    IHotkeyEditor* editor = dynamic_cast<IHotkeyEditor*>(static_cast<AbstractHandler*>(&handler));
    ASSERT_NE(editor, nullptr);
    // Nothing is parsed again before the checks, so the new map must reach the actions already
    // handled. In "Ctrl++" the second plus is the key itself.
    editor->setHotkeyMap(
        {{"saveAs",
          {QKeySequence(QStringLiteral("Ctrl+Alt+S")), QKeySequence(), QKeySequence(QStringLiteral("F12"))}},
         {"undo", {QKeySequence(QStringLiteral("Ctrl+Z"))}},
         {"zoomIn", {QKeySequence(QStringLiteral("Ctrl++"))}}});
    // Three sequences were given for saveAs; the empty one in the middle is dropped and the other
    // two keep their order.
    EXPECT_EQ(saveAs->shortcuts(), (QList<QKeySequence>{QKeySequence(QStringLiteral("Ctrl+Alt+S")),
                                                        QKeySequence(QStringLiteral("F12"))}));
    // This action has no context tag, so it gets the window scope.
    EXPECT_EQ(saveAs->shortcutContext(), Qt::WindowShortcut);
    EXPECT_EQ(undo->shortcutContext(), Qt::ApplicationShortcut);
    EXPECT_EQ(zoom->shortcutContext(), Qt::WidgetShortcut);

    parser.parseMenu(&menu);  // handled again: still the same
    EXPECT_EQ(saveAs->shortcuts().size(), 2);
    // The four are saveAs, undo, zoom and unknown. Each is counted once although the menu was
    // parsed twice, and an action without a shortcut still counts.
    EXPECT_EQ(handler.handledObjects().size(), 4);
}

// Receives what the hotkey handlers report on the bus.
class HotkeyListener : public QObject
{
    Q_OBJECT

public slots:
    // The receiver is registered by the slot's text signature, so renaming this slot or changing
    // its parameter means changing the SLOT text too.
    void OnHotkeyApplied(const QString& name) { applied.append(name); }

public:
    QStringList applied;
};

TEST_F(ActionToolsTest, AnAppliedHotkeyIsReportedOnTheBus)
{
    // Declared before the handlers, so it outlives them and can take a report for as long as they
    // exist.
    HotkeyListener listener;
    Util::ObjectsConnector::registerReceiver(QStringLiteral("HOTKEY_APPLIED_EVENT"), &listener,
                                             SLOT(OnHotkeyApplied(QString)));
    HotkeyActionHandler actions;
    HotkeyButtonHandler buttons;
    // A button has room for one shortcut, so the empty first sequence is skipped and Ctrl+A is
    // used.
    buttons.setHotkeyMap({{"compareSideBySide", {QKeySequence(), QKeySequence(QStringLiteral("Ctrl+A"))}}});

    QAction action(QStringLiteral("Undo"), nullptr);
    action.setProperty(ActionTags::HOTKEY, QStringLiteral("undo"));
    actions.handle(&action);
    QPushButton button;
    button.setProperty(ActionTags::HOTKEY, QStringLiteral("compareSideBySide"));
    buttons.handle(&button);
    EXPECT_EQ(button.shortcut(), QKeySequence(QStringLiteral("Ctrl+A")));

    // The event is sent straight to the object, as real key presses would need a shown window with
    // focus.
    QShortcutEvent onAction(QKeySequence(QStringLiteral("Ctrl+Z")), 1);
    QCoreApplication::sendEvent(&action, &onAction);
    QShortcutEvent onButton(QKeySequence(QStringLiteral("Ctrl+A")), 2);
    QCoreApplication::sendEvent(&button, &onButton);
    // The report carries the tag value and not the visible text: "undo", where the action reads
    // "Undo".
    EXPECT_EQ(listener.applied, (QStringList{"undo", "compareSideBySide"}));
}

TEST_F(ActionToolsTest, ActionsAndMenusOfAnotherPlatformAreHidden)
{
    QMenuBar menuBar;
    menuBar.setProperty(ActionTags::PLATFORM, QString());
    QMenu* macMenu = menuBar.addMenu(QStringLiteral("MacOSMenu"));
    macMenu->setProperty(ActionTags::PLATFORM, QStringLiteral("mac"));
    QMenu* settings = menuBar.addMenu(QStringLiteral("Settings"));
    settings->setProperty(ActionTags::PLATFORM, QStringLiteral("win"));
    QAction* exit =
        TaggedAction(settings, QStringLiteral("exit"), ActionTags::PLATFORM, QStringLiteral("win"));
    // Sits in a menu that stays visible, so its hiding must come from its own tag.
    QAction* quit =
        TaggedAction(settings, QStringLiteral("quit"), ActionTags::PLATFORM, QStringLiteral("mac"));
    // Uses a separate tag that marks the action as meant for the Mac whatever the value says.
    QAction* hide =
        TaggedAction(settings, QStringLiteral("hide"), ActionTags::MAC_ONLY, QStringLiteral("hide"));

    ActionParser parser;
    parser.addHandler(new PlatformActionHandler);
    parser.parseMenuBar(&menuBar);
    // A menu's place in the bar is shown or hidden through its menuAction; isVisible on the menu
    // itself would tell whether it is popped up. The expected results hold where the running
    // platform counts as "win".
    EXPECT_FALSE(macMenu->menuAction()->isVisible());
    EXPECT_TRUE(settings->menuAction()->isVisible());
    EXPECT_TRUE(exit->isVisible());
    EXPECT_FALSE(quit->isVisible());
    EXPECT_FALSE(hide->isVisible());
}

// Link actions open their addresses through the links manager: what it refuses (a file address) is not
// opened; a key without an address hides its action.
TEST_F(ActionToolsTest, LinkActionsOpenTheirAddressThroughTheLinksManager)
{
    auto links = std::make_shared<LinksManager>(
        std::map<std::string, QString>{{"HELP_URL_menu", QStringLiteral("https://example.org/help")},
                                       {"FORUM_URL_menu", QStringLiteral("file:///etc/passwd")}});
    std::vector<QUrl> opened;
    // Takes the place of the real opener, so no browser starts and each address that gets through
    // is noted. Returning true reports success.
    links->SetUrlOpener([&](const QUrl& url) {
        opened.push_back(url);
        return true;
    });
    ActionParser parser;
    LinksActionHandler handler(links);

    QMenu menu;
    QAction* help =
        TaggedAction(&menu, QStringLiteral("help"), ActionTags::LINK, QStringLiteral("HELP_URL_menu"));
    QAction* forum =
        TaggedAction(&menu, QStringLiteral("forum"), ActionTags::LINK, QStringLiteral("FORUM_URL_menu"));
    // Its key is not in the map above, which makes it the case of a link without an address.
    QAction* none =
        TaggedAction(&menu, QStringLiteral("none"), ActionTags::LINK, QStringLiteral("GET_MORE_URL"));
    parser.addHandler(&handler);
    parser.parseMenu(&menu);
    parser.parseMenu(&menu);

    EXPECT_TRUE(help->isVisible());
    EXPECT_FALSE(none->isVisible());
    help->trigger();
    forum->trigger();
    ASSERT_EQ(opened.size(), 1u);  // once, though handled twice; the file address never
    EXPECT_EQ(opened[0], QUrl(QStringLiteral("https://example.org/help")));
    // Asked directly, the manager reports the refusal through its return value.
    EXPECT_FALSE(links->OpenUrl("FORUM_URL_menu"));
}

TEST_F(ActionToolsTest, TheLanguageAndThemeMenusAreFilledAndSwitchTheLookAndFeel)
{
    auto manager =
        std::make_shared<LookAndFeelManager>(ioPath(), "ThemeName", std::list<std::string>{"Application"},
                                             std::list<std::string>{"en_US", "de_DE"});
    // Fixes the starting language and theme, on which the checked entries below depend.
    manager->ApplyLocale("en_US");
    manager->ApplyTheme("Dark");
    ActionParser parser;
    LookAndFeelActionHandler handler(manager);
    std::vector<std::string> reported;
    // Collects every report, so that a repeated one would show as an extra entry.
    QObject::connect(&handler, &LookAndFeelActionHandler::localeChanged,
                     [&](const std::string& locale) { reported.push_back(locale); });

    QMenu languages;
    // The property's value tells the handler which list to put into the menu.
    languages.setProperty(ActionTags::LAF_MENU, LookAndFeelActionHandler::LOCALE_MENU);
    QMenu themes;
    themes.setProperty(ActionTags::LAF_MENU, LookAndFeelActionHandler::THEME_MENU);
    parser.addHandler(&handler);
    parser.parseMenu(&languages);
    parser.parseMenu(&themes);
    parser.parseMenu(&languages);  // filled again, not twice

    // One entry for each of the two locales; a second filling on top of the first would give 4.
    // The assertion stops the test before the entries are read by index.
    ASSERT_EQ(languages.actions().size(), 2);
    // The entry's data holds the locale code, while its text shows the language in its own name.
    EXPECT_EQ(languages.actions()[1]->data().toString(), QStringLiteral("de_DE"));
    EXPECT_EQ(languages.actions()[1]->text(), QStringLiteral("Deutsch"));
    EXPECT_TRUE(languages.actions()[0]->isChecked());
    ASSERT_EQ(themes.actions().size(), 2);
    EXPECT_TRUE(themes.actions()[0]->isChecked());

    languages.actions()[1]->trigger();
    EXPECT_EQ(manager->GetCurrentLocale(), "de_DE");
    EXPECT_EQ(reported, std::vector<std::string>{"de_DE"});
    // Switching moves the check mark, so exactly one of the two entries is checked.
    EXPECT_TRUE(languages.actions()[1]->isChecked());
    EXPECT_FALSE(languages.actions()[0]->isChecked());
    languages.actions()[1]->trigger();  // the language in use: nothing to report
    EXPECT_EQ(reported.size(), 1u);

    themes.actions()[1]->trigger();
    EXPECT_EQ(manager->GetCurrentTheme(), "Light");
    // Looks for a colour in the application's style sheet, to show that the theme was really
    // applied and not just noted as current.
    EXPECT_NE(qApp->styleSheet().indexOf(QStringLiteral("#f2f2f2")), -1);
    EXPECT_TRUE(themes.actions()[1]->isChecked());
    // The default locale belongs to the whole process; resetting it keeps this test's language
    // from reaching later tests.
    QLocale::setDefault(QLocale::c());
}

TEST(InternetConnectionTest, OnlyAnInterfaceThatReachesBeyondThisMachineCounts)
{
    // Builds an interface with a single address. QHostAddress reads the numeric text without any
    // name lookup.
    auto state = [](bool up, bool running, bool loopback, const char* address) {
        NetworkInterfaceState result;
        result.up = up;
        result.running = running;
        result.loopback = loopback;
        result.addresses.append(QHostAddress(QString::fromLatin1(address)));
        return result;
    };
    struct Case
    {
        const char* label;
        QList<NetworkInterfaceState> interfaces;
        bool expected;
    };
    const std::vector<Case> cases = {
        {"nothing", {}, false},
        {"loopback only", {state(true, true, true, "127.0.0.1"), state(true, true, true, "::1")}, false},
        {"ethernet", {state(true, true, true, "127.0.0.1"), state(true, true, false, "192.168.1.20")}, true},
        {"ethernet down", {state(false, false, false, "192.168.1.20")}, false},
        {"up, not running", {state(true, false, false, "10.0.0.2")}, false},
        {"link-local only",
         {state(true, true, false, "169.254.3.4"), state(true, true, false, "fe80::1")},
         false},
        {"global IPv6", {state(true, true, false, "2001:db8::5")}, true},
    };
    // The label names the failing case, and the loop goes on to the remaining ones.
    for (const Case& entry : cases)
        EXPECT_EQ(HasExternalNetworkInterface(entry.interfaces), entry.expected) << entry.label;
}

// Text has either four fields split by colons or just a product name; three or five fields leave
// everything empty. Spaces around a field are dropped. A version that cannot be read, such as
// "2.x", makes the whole invalid but keeps the other fields.
TEST(ProductAppIDTest, TextsParseIntoTheirFields)
{
    struct Case
    {
        const char* text;
        const char* organization;
        const char* product;
        Core::Version version;
        const char* application;
        bool valid;
    };
    // The value -1 marks a version part that was not given: "3" becomes 3, -1, -1, -1, and all
    // four at -1 mean no version.
    const Core::Version none(-1, -1, -1, -1);
    const std::vector<Case> cases = {
        {"zelbor:albivo:2.1.0.7:albivo", "zelbor", "albivo", Core::Version(2, 1, 0, 7), "albivo", true},
        {" zelbor : albivo : 3 : Albivo ", "zelbor", "albivo", Core::Version(3, -1, -1, -1), "Albivo", true},
        {"zelbor:albivo:2.1:albivo", "zelbor", "albivo", Core::Version(2, 1, -1, -1), "albivo", true},
        {"albivo", "", "albivo", none, "", false},
        {"zelbor:albivo::albivo", "zelbor", "albivo", none, "albivo", false},
        {"zelbor:albivo:2.x:albivo", "zelbor", "albivo", none, "albivo", false},
        {"zelbor:albivo:1.2.3.4.5:albivo", "zelbor", "albivo", none, "albivo", false},
        {"zelbor:albivo:-1:albivo", "zelbor", "albivo", none, "albivo", false},
        {"zelbor:albivo:2", "", "", none, "", false},
        {"a:b:1:c:d", "", "", none, "", false},
        {"", "", "", none, "", false},
    };
    for (const Case& entry : cases) {
        const ProductAppID id(QString::fromUtf8(entry.text));
        EXPECT_EQ(id.GetOrganizationId(), QString::fromLatin1(entry.organization)) << entry.text;
        EXPECT_EQ(id.GetProductName(), QString::fromLatin1(entry.product)) << entry.text;
        EXPECT_EQ(id.GetVersion(), entry.version) << entry.text;
        EXPECT_EQ(id.GetApplicationName(), QString::fromLatin1(entry.application)) << entry.text;
        EXPECT_EQ(id.IsValid(), entry.valid) << entry.text;
        // Holds for invalid identifiers too: "zelbor:albivo:2.x:albivo" loses its version when
        // parsed, and the text written from the result must give an equal identifier.
        EXPECT_EQ(ProductAppID(id.ToString()), id) << entry.text;  // the text form reads back
    }
}

TEST(ProductAppIDTest, TheFourPartFormComposesTheTextForm)
{
    const ProductAppID id(QStringLiteral("zelbor"), QStringLiteral("albivo"), Core::Version(2, 1, 0, 0),
                          QStringLiteral("albivo"));
    EXPECT_EQ(id.ToString(), QStringLiteral("zelbor:albivo:2.1.0.0:albivo"));
    EXPECT_TRUE(id.IsValid());
    // The other fields are equal, so the version decides: 1 comes before 2.1.0.0.
    EXPECT_LT(ProductAppID(QStringLiteral("zelbor:albivo:1:albivo")), id);
}

}  // namespace
}  // namespace App
}  // namespace Zelbor

#include "ActionToolsTest.moc"
