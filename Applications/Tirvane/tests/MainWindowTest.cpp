/*
 * Drives the main window through a recording document and checks its form, its stored state, its
 * menus and its shutdown. The fixture starts an application object for each test and builds the
 * window only when Window() or Ui() is first called, so a test can change the settings or the
 * edition beforehand. Input comes as direct calls, triggered actions, Qt events and signals that
 * BusSender puts on the ObjectsConnector channels. Results are read from the form, the settings
 * store, the log and the document. The window has to be destroyed before the application object,
 * and a test that replaces the window must fetch its references again.
 */
#include "CustomizationFiles.h"
#include "MainWindowDocument.h"
#include "TirvaneTestSupport.h"

#include <Tirvane/Engine/Application/Application.h>
#include <Tirvane/Engine/Application/CustomizationTirvane.h>
#include <Tirvane/UI/MainWindow.h>

#include <TirvaneUI/UI/WorkspaceWindow.h>

#include <TirvaneUtil/UI/CoreEventHandlerUI.h>
#include <TirvaneUtil/Utils/SettingsName.h>

#include <TirvanePluginsInt/IObjectsConnectorID.h>
#include <TirvanePluginsInt/PropertyConstants.h>

#include <AppFrame/Application/SessionTracker.h>
#include <AppFrame/Customization/ICustomizationManager.h>
#include <AppFrame/Settings/ISettingsManager.h>
#include <EditCore/Settings/SettingsKeys.h>
#include <QtBridge/Bus/ObjectsConnector.h>
#include <QtBridge/Dialogs/StandardDialogs.h>
#include <Testing/LogCapture.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QMoveEvent>
#include <QResizeEvent>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>

#include <boost/exception_ptr.hpp>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace Zelbor {
namespace Tirvane {
namespace {

using Testing::MainWindowDocument;
using Testing::RecordingStatistics;

// An unset property is an invalid QVariant and becomes an empty string, so a missing tag compares
// equal to "".
std::string Text(const QVariant& value)
{
    return value.toString().toStdString();
}

// Runs the event loop until the condition holds, for at most ten seconds.
bool WaitFor(const std::function<bool()>& condition)
{
    // The condition is tested before the first round, so one that already holds costs no event
    // processing.
    QElapsedTimer timer;
    timer.start();
    while (!condition() && timer.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // Asked once more after the loop, so an event handled in the last round still counts. A
    // timeout just returns false; the caller has to turn that into a failure.
    return condition();
}

// Emits on a bus channel, as a tool or the editing window would.
class BusSender : public QObject
{
    Q_OBJECT

public:
    explicit BusSender(const QString& channel, const char* signal) : m_channel(channel), m_signal(signal)
    {
        // The signal given here is the one the channel is tied to, so the test has to emit that
        // same signal.
        Util::ObjectsConnector::registerEmitter(m_channel, this, m_signal, false);
    }

signals:
    // One signal for each argument list the channels in these tests use; a sender registers a
    // single one of them.
    void send();
    void sendBool(bool value);
    void sendAction(QAction* action);
    void sendError(const DovizIded::ICoreEventHandler::ThrowEvent& event);

private:
    QString m_channel;
    // Just the pointer is kept, so the text must outlive this object; the SIGNAL() strings passed
    // in are literals and do.
    const char* m_signal;
};

// A window whose editing window, as the close flow asks it, answers as the test says.
class AskingWindow : public MainWindow
{
public:
    class Answerer : public IWorkspaceWindow
    {
    public:
        bool DiscardUnsavedChanges() override
        {
            // Counted on refusal and agreement alike, so a test can tell a remembered answer from
            // a repeated question.
            ++asked;
            return answer;
        }
        void AddWorkspaceUser(IWorkspaceUser*) override {}
        void EditMainMenuSetup(QMenu*) override {}
        void EditContextMenuSetup(QMenu*) override {}
        std::vector<std::string> GetLoadedPlugins() const override { return {}; }
        QAction* GetAction(int) const override { return nullptr; }
        std::vector<QAction*> GetActions(int) const override { return {}; }
        void AddAction(MenuActionType, QAction*) override {}

        int asked = 0;
        bool answer = false;
    };

    // This replaces the real editing window as long as the object is an AskingWindow. Once the
    // base destructor runs, the override no longer applies and MainWindow's own function is
    // called.
    IWorkspaceWindow* GetWorkspaceWindow() const override { return &answerer; }

    // Mutable because the const getter above returns a non-const pointer to it.
    mutable Answerer answerer;
};

// Owns the application object, the window and a temporary folder. Tests that need several
// applications or windows call Start or reset the window themselves, as often as they like.
class MainWindowTest : public ::testing::Test
{
protected:
    void SetUp() override { Start({}); }

    void TearDown() override
    {
        // Widgets must not outlive the application object, so the window goes first. The static
        // flags are cleared last, so that nothing the destructors set is carried into the next
        // test.
        window.reset();
        m_app.reset();
        MainWindow::ResetProcessFlags();
    }

    // A fresh application object over the arguments, with the process flags of the window reset.
    void Start(std::vector<std::string> arguments)
    {
        window.reset();
        // Needed although the pointer is assigned below: make_unique would build the new
        // application while the old one still existed, and Qt allows one application object at a
        // time.
        m_app.reset();
        MainWindow::ResetProcessFlags();
        m_app = std::make_unique<Testing::TestApplication>(std::move(arguments));
    }

    // The running application takes the shipped edition with another store type.
    void UseStoreType(int storeType)
    {
        // The edition is the shipped text with one value changed, so everything else a test sees
        // is what the program ships. A failed ASSERT in here leaves this helper but not the test
        // that called it.
        QFile shipped(QStringLiteral(":/AppFrame/customization/TirvaneCustomSettingsGlimmora.ini"));
        ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
        std::string text = shipped.readAll().toStdString();
        const std::string key = "GetStoreType=0";
        const size_t at = text.find(key);
        ASSERT_NE(at, std::string::npos);
        // Replaces the 14 characters of the key: for store type 1, "GetStoreType=0" becomes
        // "GetStoreType=1". The search above has to find the shipped value 0, or the helper stops
        // there.
        text.replace(at, key.size(), "GetStoreType=" + std::to_string(storeType));
        const std::string file = Testing::WriteCustomizationFile(m_folder, QStringLiteral("store.ini"), text);
        // The tests put the manager in place after Start and before the first Ui() call, so the
        // window is built under the changed edition.
        Application().SetCustomizationManager(std::make_shared<CustomizationTirvane>(ioPath(file)), false);
        // Reads the value back through the manager, which shows that the file was really taken. A
        // number other than 1 is expected to count as 0.
        ASSERT_EQ(static_cast<int>(Application().GetCustomizationManager()->GetStoreType()),
                  storeType == 1 ? 1 : 0);
    }

    template <class Window>
    static std::unique_ptr<Window> Make()
    {
        Testing::ToolStandIns tools;
        return std::make_unique<Window>();
    }

    MainWindow& Window()
    {
        // Built at first use, so settings written before the first call are there when the
        // constructor runs. After window.reset() or Start the next call builds a new one.
        if (!window)
            window = Make<MainWindow>();
        return *window;
    }

    // Builds the window if there is none. Take the result again after the window was replaced, as
    // the loops below do.
    const Ui_MainWindow& Ui() { return Window().Form(); }

    std::shared_ptr<App::ISettingsManager> Store() { return m_app->application->GetSettingsManager(); }
    App::Application& Application() { return *m_app->application; }

    // Only composes the path; the file exists if the test writes it.
    QString FolderPath(const QString& name) const { return m_folder.filePath(name); }

    // Open to the tests, because several of them destroy the window on purpose and look at what it
    // left behind.
    std::unique_ptr<MainWindow> window;

private:
    // Removed with its contents when the fixture goes. It is declared before m_app, so it is
    // destroyed after it.
    QTemporaryDir m_folder;
    std::unique_ptr<Testing::TestApplication> m_app;
};

// The form.

struct ActionRow
{
    // The object name, by which findChild looks the action up.
    const char* name;
    const char* text;
    // This tag and the three after it are dynamic properties; "" stands for a tag that is empty or
    // not set.
    const char* hotkeyTag;
    const char* linkTag;
    const char* platformTag;
    const char* macSpecificTag;
    // The state as Qt reports it, with no document open: {false, true} is an entry shown greyed,
    // {false, false} a hidden one.
    bool enabled;
    bool visible;
};

// Compares each action with a row of expected values, then checks the structure around them: menu
// order, the naming of menu actions, the FAQ list and the start of the Edit menu. A new or renamed
// entry needs its row changed here.
TEST_F(MainWindowTest, FormHoldsEveryMenuAndActionWithItsTags)
{
    MainWindow& window = Window();
    EXPECT_EQ(window.objectName(), "MainWindow");
    EXPECT_EQ(window.size(), QSize(1280, 685));
    EXPECT_EQ(window.minimumSize(), QSize(1280, 685));
    EXPECT_EQ(window.centralWidget(), Ui().centralwidget);
    EXPECT_EQ(Ui().workspaceWindow->parentWidget(), Ui().centralwidget);
    // The cast turns the widget pointer into the interface pointer, since the two may hold
    // different addresses when a class has several bases.
    EXPECT_EQ(window.GetWorkspaceWindow(), static_cast<IWorkspaceWindow*>(Ui().workspaceWindow));
    EXPECT_EQ(window.GetLocaleMenu(), Ui().menuLanguage);

    // On this desktop the application menu and what only macOS shows are hidden; the Windows menus are
    // the ones shown. Qt reports a hidden action as disabled.
    const ActionRow rows[] = {
        {"menuMacAction", "MacOSMenu", "", "", "mac", "", false, false},
        {"action_About", " About product", "", "", "", "", true, true},
        {"menu_LanguageAction", " Language", "", "", "", "", true, true},
        {"menu_ThemeAction", " Theme", "", "", "", "", false, false},
        {"action_Preferences", " Preferences...", "preferences", "", "", "", true, true},
        {"action_Shortcuts", " Shortcuts", "", "", "", "", true, true},
        {"action_Check_for_Updates", " Check for Updates…", "", "", "", "", true, true},
        {"action_Get_More_Albivo_Mac", "Get More Albivo Mac", "", "GET_MORE_ALBIVO_URL_menu", "", "", true,
         true},
        {"action_Albivo", "Albivo Mac", "", "PROMO_ALBIVO_URL_ab_promo", "", "", false, false},
        {"action_Get_More_Zelbor_Software", " Get More Zelbor Software", "", "GET_MORE_SOFTWARE_URL_menu", "",
         "", false, false},
        {"action_Try_Zelbor_Glimmora", "Try Zelbor Glimmora Mac", "", "TRY_GLIMMORA_URL_menu", "", "", true,
         true},
        {"action_Hide_Application", " Hide Zelbor Glimmora", "hide", "", "", "hide", false, false},
        {"action_Hide_Others", " Hide Others", "hideOther", "", "", "hideOther", false, false},
        {"action_Quit", " Quit", "quit", "", "mac", "", false, false},
        {"menuFileAction", "File", "", "", "", "", true, true},
        {"actionOpen", "Open...", "open", "", "", "", true, true},
        {"actionSave", "Save", "save", "", "", "", false, true},
        {"actionSave_as", "Save As…", "saveAs", "", "", "", false, true},
        {"actionOpen_project", "Open project...", "", "", "", "", true, true},
        {"actionRecent_projects", "Recent projects", "", "", "", "", false, true},
        {"actionSave_project", "Save project", "", "", "", "", false, true},
        {"actionSave_project_as", "Save project as...", "", "", "", "", false, true},
        {"actionOpen_selection", "Open Selection...", "", "", "", "", false, false},
        {"actionSave_selection", "Save Selection...", "", "", "", "", false, false},
        {"actionPrint", "Print...", "print", "", "", "", false, true},
        {"actionFile_information", "File Information", "fileInfo", "", "", "", false, true},
        {"actionExit", "Exit", "quit", "", "win", "", true, true},
        {"menuEditAction", "Edit", "", "", "", "", true, true},
        {"menuSettingsAction", "Settings", "", "", "win", "", true, true},
        {"menuLanguageAction", "Language", "", "", "", "", true, true},
        {"menuThemeAction", "Theme", "", "", "", "", false, false},
        {"actionPreferences", "Preferences...", "preferences", "", "", "", true, true},
        {"actionShortcuts", "Shortcuts", "Shortcuts", "", "", "", true, true},
        {"menuAboutAction", "About", "", "", "win", "", true, true},
        {"actionFeedback", "Feedback", "", "", "win", "", true, true},
        {"actionCheck_For_Updates", "Check for Updates…", "", "", "win", "", true, true},
        {"actionGet_More_Albivo", "Get More Albivo", "", "GET_MORE_ALBIVO_URL_menu", "win", "", true, true},
        {"actionAlbivo", "Albivo", "", "PROMO_ALBIVO_URL_ab_promo", "", "", true, true},
        {"actionGet_More_Zelbor_Software", "Get More Zelbor Software", "", "GET_MORE_SOFTWARE_URL_menu",
         "win", "", true, true},
        {"actionTry_Zelbor_Glimmora", "Try Zelbor Glimmora", "", "TRY_GLIMMORA_URL_menu", "", "", true, true},
        {"actionAbout", "About Zelbor Glimmora", "", "", "", "", true, true},
        {"menuHelpAction", "Help", "", "", "", "", true, true},
        {"actionTutorial", "Tutorial", "", "", "", "", true, true},
        {"actionHelp_Topics", "Help Topics", "help", "HELP_URL_menu", "", "", true, true},
        {"menuFAQAction", "FAQ", "", "", "", "", true, true},
        {"actionVideo_lessons", "Video lessons", "videoLessons", "VIDEO_LESSONS_URL_menu", "", "", true,
         true},
        {"actionContact_Support", "Contact support", "", "CONTACT_SUPPORT_menu", "", "", true, true},
        {"actionLeave_feedback", "Leave feedback", "", "", "mac", "", false, false},
        {"menuZelbor_socialAction", "Zelbor social", "", "", "", "", true, true},
        {"actionVkontakte", "Vkontakte", "", "VKONTAKTE_URL_menu", "", "", true, true},
        {"actionOdnoklassniki", "Odnoklassniki", "", "ODNOKLASSNIKI_URL_menu", "", "", true, true},
        {"actionFacebook", "Facebook", "", "FACEBOOK_URL_menu", "", "", true, true},
        {"actionInstagram", "Instagram", "", "INSTAGRAM_URL_menu", "", "", true, true},
        {"actionYoutube", "Youtube", "", "YOU_TUBE_URL_menu", "", "", true, true},
        {"action_Show_All", " Show All", "", "", "", "showAll", true, true},
        {"actionPolygon", "Polygonal Lasso", "", "", "", "", false, true},
        {"actionTest", "test", "", "", "", "", true, true},
        {"actionZelbor_Forum", "Zelbor Forum", "", "", "", "", true, true},
        {"actionGestures", "Gestures", "", "", "", "", true, true},
    };
    for (const ActionRow& row : rows) {
        SCOPED_TRACE(row.name);
        auto* action = window.findChild<QAction*>(QString::fromLatin1(row.name));
        // Has to be an ASSERT: the lines below use the pointer.
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(action->text().toStdString(), row.text);
        EXPECT_EQ(Text(action->property("hotkeyTag")), row.hotkeyTag);
        EXPECT_EQ(Text(action->property("linkTag")), row.linkTag);
        // A menu carries its platform tag on the QMenu, not on the action that opens it. For
        // "menuSettingsAction" the tag "win" is therefore read from the menu, for "actionExit"
        // from the action itself.
        const QVariant platform =
            action->menu() ? action->menu()->property("platformTag") : action->property("platformTag");
        EXPECT_EQ(Text(platform), row.platformTag);
        EXPECT_EQ(Text(action->property("macSpecificTag")), row.macSpecificTag);
        EXPECT_EQ(action->isEnabled(), row.enabled);
        EXPECT_EQ(action->isVisible(), row.visible);
    }

    // The menu bar's order, and every menu's action named after it.
    QStringList barMenus;
    for (QAction* action : Ui().menubar->actions())
        barMenus << action->objectName();
    EXPECT_EQ(barMenus, (QStringList{"menuMacAction", "menuFileAction", "menuEditAction",
                                     "menuSettingsAction", "menuAboutAction", "menuHelpAction"}));
    // The search goes down to sub-menus too. The rows above rely on this naming: "menuFAQ" is
    // found there as "menuFAQAction".
    for (QMenu* menu : Ui().menubar->findChildren<QMenu*>()) {
        EXPECT_EQ(menu->menuAction()->objectName(), menu->objectName() + "Action");
    }

    // The FAQ sub-menu from the program's help configuration.
    int faqActions = 0;
    int faqSeparators = 0;
    for (QAction* action : Ui().menuFAQ->actions()) {
        // The conditional picks which counter to increase, so 13 entries in the menu make 11
        // topics and 2 separators.
        ++(action->isSeparator() ? faqSeparators : faqActions);
        // The edition has an address for every topic: none is hidden.
        EXPECT_TRUE(action->isVisible()) << action->text().toStdString();
    }
    EXPECT_EQ(faqActions, 11);
    EXPECT_EQ(faqSeparators, 2);
    EXPECT_EQ(Text(Ui().menuFAQ->actions().front()->property("linkTag")), "REMOVE_SKIN_BLEMISHES_URL_menu");

    // The Edit menu: undo and redo of the editing window, then a separator.
    const std::vector<QAction*> undoRedo = Ui().workspaceWindow->GetActions(Undo | Redo);
    const QList<QAction*> edit = Ui().menuEdit->actions();
    // Makes sure there is an entry after undo and redo, because the last check reads the one at
    // index undoRedo.size(). With two actions the menu must hold at least three entries.
    ASSERT_GT(edit.size(), static_cast<int>(undoRedo.size()));
    for (size_t i = 0; i < undoRedo.size(); ++i) {
        EXPECT_EQ(edit[static_cast<int>(i)], undoRedo[i]);
    }
    EXPECT_TRUE(edit[static_cast<int>(undoRedo.size())]->isSeparator());
}

// Builds the window once under each store type and compares the entries that depend on it. Both
// rows differ in every column, so a value that ignored the store type would fail in one of them.
TEST_F(MainWindowTest, StoreTypeChoosesTheCompanionAndUpdateEntries)
{
    struct Case
    {
        int storeType;
        bool getMoreAlbivoMac;
        bool albivoMac;
        bool checkForUpdates;
        bool social;
        const char* hide;
    };
    const Case cases[] = {
        {0, true, false, true, true, " Hide Zelbor Glimmora"},
        {1, false, true, false, false, " Hide Glimmora Zelbor"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.storeType);
        // A new application for each case, so the edition of the case before is gone; it also
        // destroys the old window, and Ui() then builds one for this edition.
        Start({});
        UseStoreType(c.storeType);
        const Ui_MainWindow& ui = Ui();
        EXPECT_EQ(ui.action_Get_More_Albivo_Mac->isVisible(), c.getMoreAlbivoMac);
        EXPECT_EQ(ui.action_Albivo->isVisible(), c.albivoMac);
        EXPECT_EQ(ui.action_Check_for_Updates->isVisible(), c.checkForUpdates);
        EXPECT_EQ(ui.menuZelbor_social->menuAction()->isVisible(), c.social);
        EXPECT_EQ(ui.action_Hide_Application->text().toStdString(), c.hide);
        EXPECT_EQ(ui.action_Hide_Application->toolTip().toStdString(), c.hide);
        // Entries that stay hidden whatever the store type is.
        for (QAction* never :
             {ui.menu_Theme->menuAction(), ui.menuTheme->menuAction(), ui.action_Get_More_Zelbor_Software,
              ui.actionOpen_selection, ui.actionSave_selection}) {
            EXPECT_FALSE(never->isVisible()) << never->objectName().toStdString();
        }
    }
}

// Tools add and remove Help entries over two bus channels. Entries with a higher priority come
// first, those without one follow, and the window's own entries keep their order below.
TEST_F(MainWindowTest, HelpEntriesOfToolsGoAboveTheOwnOnesByPriority)
{
    // A copy of the list from before, to compare with after each round.
    const QList<QAction*> own = Ui().menuHelp->actions();
    // Both orders of arrival must give the same menu, which shows that the priority decides and
    // not the time of adding.
    for (const std::vector<int>& order : {std::vector<int>{5, 10}, std::vector<int>{10, 5}}) {
        SCOPED_TRACE(order.front());
        // The test owns the added actions; they stay alive until the removal below has been sent.
        std::vector<std::unique_ptr<QAction>> added;
        BusSender sender(TirvaneInt::IObjectsConnectorID::ADD_HELP_ACTION, SIGNAL(sendAction(QAction*)));
        for (int priority : order) {
            added.push_back(std::make_unique<QAction>(QString::number(priority)));
            added.back()->setProperty(PropertyConstants::DYNAMIC_MENU_ACTION_PRIORITY, priority);
            emit sender.sendAction(added.back().get());
        }
        // Without the priority property the entry goes below 10 and 5, but still above the
        // window's own entries.
        auto plain = std::make_unique<QAction>(QStringLiteral("plain"));
        emit sender.sendAction(plain.get());

        QStringList texts;
        for (QAction* action : Ui().menuHelp->actions().mid(0, 3))
            texts << action->text();
        EXPECT_EQ(texts, (QStringList{"10", "5", "plain"}));
        // The three added entries take positions 0 to 2, so the rest from position 3 on must be
        // the old list unchanged.
        EXPECT_EQ(Ui().menuHelp->actions().mid(3), own);

        BusSender remover(TirvaneInt::IObjectsConnectorID::REMOVE_HELP_ACTION, SIGNAL(sendAction(QAction*)));
        for (const auto& action : added)
            emit remover.sendAction(action.get());
        emit remover.sendAction(plain.get());
        // The menu has to be back to its first state here, also because the second order starts
        // from it.
        EXPECT_EQ(Ui().menuHelp->actions(), own);
    }
}

// Three ways to save, the two menu entries and a request over the bus, must each report one click
// to both handlers, and do so before the editing window starts its save.
TEST_F(MainWindowTest, SaveEntriesAndTheSaveRequestReportTheClickToEveryHandlerBeforeSaving)
{
    MainWindow& window = Window();
    std::vector<std::string> order;
    RecordingStatistics first;
    RecordingStatistics second;
    // Only the first handler writes into order, so one request gives one "click" there and not
    // two.
    first.onEvent = [&order](const std::string&) { order.push_back("click"); };
    window.RegisterEventHandler(&first);
    window.RegisterEventHandler(&second);
    // The editing window's save starts by announcing that a control was used.
    QObject::connect(Ui().workspaceWindow, &WorkspaceWindow::uiControlUsed,
                     [&order] { order.push_back("save"); });
    BusSender saveRequest(TirvaneInt::IObjectsConnectorID::SAVE_FILE, SIGNAL(send()));

    // Without a document both entries are disabled, and triggering a disabled QAction does
    // nothing.
    Ui().actionSave->setEnabled(true);
    Ui().actionSave_as->setEnabled(true);
    // Without a document the editing window's save refuses; what went before it is what counts here.
    const std::vector<std::function<void()>> requests = {[this] { Ui().actionSave->trigger(); },
                                                         [this] { Ui().actionSave_as->trigger(); },
                                                         [&saveRequest] { emit saveRequest.send(); }};
    for (const auto& request : requests) {
        // The refusal arrives as std::logic_error. It is caught so that the remaining requests
        // still run; another type of exception would fail the test.
        try {
            request();
        } catch (const std::logic_error&) {
        }
    }

    for (const RecordingStatistics* handler : {&first, &second}) {
        // One event for each of the three requests. It is an ASSERT, so a handler with the wrong
        // number isn't examined further.
        ASSERT_EQ(handler->events.size(), 3u);
        for (const auto& event : handler->events) {
            EXPECT_EQ(event.first, DovizIded::IStatisticsEventHandler::NAME_SAVE_CLICK);
            EXPECT_TRUE(event.second.empty());
        }
    }
    for (size_t i = 0; i < order.size(); ++i) {
        // Each "save" must directly follow a "click": "click, save, click, save" passes, while a
        // "save" at index 0 or after another "save" fails.
        if (order[i] == "save") {
            EXPECT_TRUE(i > 0 && order[i - 1] == "click") << i;
        }
    }
}

TEST_F(MainWindowTest, DocumentBindingFollowsTheDocumentAndItsHandlers)
{
    MainWindow& window = Window();
    const Ui_MainWindow& ui = Ui();
    // actionSave is not in this list, because an open document is not enough for it: it also
    // depends on unsaved changes and on whether the file can be written.
    const std::vector<QAction*> documentActions = {ui.actionSave_as, ui.actionPrint,
                                                   ui.actionFile_information, ui.actionSave_project,
                                                   ui.actionSave_project_as};
    RecordingStatistics statistics;
    auto first = std::make_shared<MainWindowDocument>();
    // Both documents name the same statistics handler, which is what lets the test see whether it
    // gets registered twice.
    first->statistics = &statistics;
    first->fileName = QStringLiteral("/pictures/first.jpg");
    auto second = std::make_shared<MainWindowDocument>();
    second->statistics = &statistics;
    // The window has one handler of its own and moves it from document to document, so this
    // pointer is expected in each of the lists below.
    DovizIded::ICoreEventHandler* handler = window.GetCoreEventHandler();

    window.SetWorkspaceController(first);
    for (QAction* action : documentActions) {
        EXPECT_TRUE(action->isEnabled()) << action->objectName().toStdString();
    }
    EXPECT_EQ(first->coreHandlers, std::vector<DovizIded::ICoreEventHandler*>{handler});

    // A new document takes the handler over from the previous one; the statistics handler is kept once.
    window.SetWorkspaceController(second);
    EXPECT_TRUE(first->coreHandlers.empty());
    EXPECT_EQ(second->coreHandlers, std::vector<DovizIded::ICoreEventHandler*>{handler});
    RecordingStatistics other;
    window.RegisterEventHandler(&other);
    window.OnSaveClicked();
    // Two documents brought this handler, yet one click reaches it once. The handler registered in
    // between doesn't change that.
    EXPECT_EQ(statistics.events.size(), 1u);

    // An expired pointer disables the document's actions and registers nothing.
    std::weak_ptr<IWorkspaceController> expired;
    {
        auto gone = std::make_shared<MainWindowDocument>();
        // The only owner ends with this block, so the weak pointer is expired when the window gets
        // it.
        expired = gone;
    }
    window.SetWorkspaceController(expired);
    for (QAction* action : documentActions) {
        EXPECT_FALSE(action->isEnabled()) << action->objectName().toStdString();
    }
    // The document before still has to lose the handler, although the new pointer leads nowhere.
    EXPECT_TRUE(second->coreHandlers.empty());

    // A document still open when the window goes no longer knows the handler afterwards.
    window.SetWorkspaceController(first);
    EXPECT_EQ(first->coreHandlers.size(), 1u);
    // Written with this-> because the local reference of the same name hides the member. That
    // reference must not be used from here on.
    this->window.reset();
    EXPECT_TRUE(first->coreHandlers.empty());
}

// State and flows.

TEST_F(MainWindowTest, WindowStateRoundTripsThroughThePreferences)
{
    const std::string state = RudidUtil::Settings::Name("MainWindow", DovizIded::Settings::STATE, "");
    const std::string maximized = RudidUtil::Settings::Name("MainWindow", DovizIded::Settings::MAXIMIZED, "");
    const std::string fullScreen =
        RudidUtil::Settings::Name("MainWindow", DovizIded::Settings::FULLSCREEN, "");
    {
        MainWindow& window = Window();
        // A tool bar gives the saved state something to remember. Qt finds it again by its object
        // name, so the same name is used for the second window.
        auto* bar = new QToolBar(&window);
        bar->setObjectName("probeBar");
        window.addToolBar(bar);
        bar->hide();
        window.SaveSettings();
        const std::vector<unsigned char> stored = Store()->GetBytes(state, {});
        // Version 0 has to match the version the window saves with, as Qt writes it into the bytes
        // and refuses to restore another one.
        const QByteArray expected = window.saveState(0);
        EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(stored.data()), static_cast<int>(stored.size())),
                  expected);
        // The default is true, so a key that was never written would fail here; false proves that
        // SaveSettings stored it.
        EXPECT_FALSE(Store()->GetBool(maximized, true));
        EXPECT_FALSE(Store()->GetBool(fullScreen, true));
        // Destroys this window before the stored bytes are read and changed for the cases below.
        this->window.reset();
    }

    // Stored bytes bring the hidden bar back hidden; empty bytes leave it as it is.
    struct Case
    {
        const char* name;
        bool keepBytes;
        bool barVisible;
    };
    // Taken out of the store before the loop, because the cases overwrite the key and the second
    // one empties it.
    const std::vector<unsigned char> bytes = Store()->GetBytes(state, {});
    for (const Case& c : {Case{"stored", true, false}, Case{"empty", false, true}}) {
        SCOPED_TRACE(c.name);
        Store()->SetBytes(state, c.keepBytes ? bytes : std::vector<unsigned char>());
        // Made directly and kept in a local, so each case has its own window that ends with the
        // case.
        auto made = Make<MainWindow>();
        MainWindow& window = *made;
        auto* bar = new QToolBar(&window);
        bar->setObjectName("probeBar");
        // The bar must be in place before LoadSettings: restoring a state arranges the bars that
        // exist and doesn't create missing ones.
        window.addToolBar(bar);
        window.LoadSettings();
        // A bar counts as visible only when its window is shown too, so the check has to wait
        // until after this.
        window.show();
        EXPECT_EQ(bar->isVisible(), c.barVisible);
        window.hide();
    }
}

// When both modes are stored, maximized wins: the case {true, true} expects a maximized window
// that is not full screen.
TEST_F(MainWindowTest, StoredModeComesBackAtEveryShow)
{
    struct Case
    {
        bool maximized;
        bool fullScreen;
        bool expectMaximized;
        bool expectFullScreen;
    };
    const std::string maximized = RudidUtil::Settings::Name("MainWindow", DovizIded::Settings::MAXIMIZED, "");
    const std::string fullScreen =
        RudidUtil::Settings::Name("MainWindow", DovizIded::Settings::FULLSCREEN, "");
    for (const Case& c : {Case{true, false, true, false}, Case{false, true, false, true},
                          Case{true, true, true, false}, Case{false, false, false, false}}) {
        SCOPED_TRACE(std::to_string(c.maximized) + std::to_string(c.fullScreen));
        // Both keys are written before the window is made, so it finds the mode of this case from
        // its first show on.
        Store()->SetBool(maximized, c.maximized);
        Store()->SetBool(fullScreen, c.fullScreen);
        auto made = Make<MainWindow>();
        MainWindow& window = *made;
        // Two passes, since the mode must come back at the second show as well as at the first.
        for (int show = 0; show < 2; ++show) {
            window.show();
            EXPECT_EQ(window.isMaximized(), c.expectMaximized);
            EXPECT_EQ(window.isFullScreen(), c.expectFullScreen);
            window.hide();
            // Asks for the normal state between the passes, so the second show isn't just a repeat
            // of an untouched window.
            window.showNormal();
            window.hide();
        }
    }
}

// The title is the product name, followed by a dash and the file name when a document has one. The
// folder is left out: "/pictures/photo.jpg" shows as "photo.jpg".
TEST_F(MainWindowTest, TitleNamesTheDocumentsFileAndCannotBeChangedFromOutside)
{
    MainWindow& window = Window();
    EXPECT_EQ(window.windowTitle(), "Zelbor Glimmora");

    auto document = std::make_shared<MainWindowDocument>();
    document->fileName = QStringLiteral("/pictures/photo.jpg");
    window.SetWorkspaceController(document);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Zelbor Glimmora \u2013 photo.jpg"));

    // A plain setWindowTitle from outside must not stick; the window puts its own title back.
    window.setWindowTitle(QStringLiteral("Something else"));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Zelbor Glimmora \u2013 photo.jpg"));

    // A save under another name shows the new name.
    document->fileName = QStringLiteral("/pictures/copy.png");
    // Emitted by hand in place of a real save, which the test document can't do. The document
    // already reports the new name at this point.
    emit Ui().workspaceWindow->saveFileAfter(document->fileName);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Zelbor Glimmora \u2013 copy.png"));

    window.SetWorkspaceController(std::weak_ptr<IWorkspaceController>());
    EXPECT_EQ(window.windowTitle(), "Zelbor Glimmora");
}

// The X server takes all of a window's icons in one request of at most 65535 words: a 256-pixel icon
// alone (65538 words) was dropped and the window showed none.
TEST_F(MainWindowTest, WindowIconFitsOneRequestOfTheXServer)
{
    MainWindow& window = Window();
    window.UpdateWindowTitle();
    // The pictures are made on another thread; the window takes them when they are there.
    WaitFor([&window] { return !window.windowIcon().isNull(); });
    const QIcon icon = window.windowIcon();
    ASSERT_FALSE(icon.isNull());
    qint64 words = 0;
    // A size costs two words for width and height and one for each pixel: 32 by 32 takes 2 + 1024
    // = 1026 words. The sum runs over the sizes, as they travel together.
    for (const QSize& size : icon.availableSizes())
        words += 2 + qint64(size.width()) * size.height();
    // Rules out an icon that lists no sizes, which would pass the upper limit with a sum of 0.
    EXPECT_GT(words, 0);
    EXPECT_LE(words, 65535);
    EXPECT_FALSE(icon.pixmap(QSize(32, 32)).isNull());

    // A picture that can't be loaded must give a null icon, so a caller can tell that there is
    // none.
    EXPECT_TRUE(MainWindow::WindowIcon(QStringLiteral(":/no/such/icon.png")).isNull());
}

// Follows the list from the settings into the menu: at start, after a change announced on the bus,
// with opening switched off and on, and after a file was deleted.
TEST_F(MainWindowTest, RecentProjectsListOnlyWhatOpens)
{
    const std::string key =
        RudidUtil::Settings::Name(DovizIded::Settings::RECENT_PROJECTS, DovizIded::Settings::FILES, "");
    // This file is never created, so the window has to leave it out although it is stored first.
    const QString missing = FolderPath("a.glimmora");
    const QString present = FolderPath("b.glimmora");
    {
        QFile file(present);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("project");
    }
    struct Case
    {
        const char* name;
        QString stored;
        QStringList entries;
    };
    // Paths are stored in one string with ";;" between them. The first case holds two and shows
    // one; the second has an empty string and must give no entry, not one blank one.
    const Case cases[] = {
        {"one of two opens", missing + ";;" + present, {present}},
        {"nothing stored", QString(), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Store()->SetString(key, c.stored.toStdString());
        // The window built by Ui() below must read the string just stored, so the one from the
        // case before has to go.
        window.reset();
        const Ui_MainWindow& ui = Ui();
        QMenu* menu = ui.actionRecent_projects->menu();
        ASSERT_NE(menu, nullptr);
        QStringList entries;
        for (QAction* action : menu->actions())
            entries << action->text();
        EXPECT_EQ(entries, c.entries);
        // The entry that opens the list is enabled exactly when the list has something in it.
        EXPECT_EQ(ui.actionRecent_projects->isEnabled(), !c.entries.isEmpty());
    }

    // An entry opens its project; Open switched off switches the list off too.
    Store()->SetString(key, present.toStdString());
    BusSender changed(TirvaneInt::IObjectsConnectorID::RECENT_PROJECTS_CHANGED, SIGNAL(send()));
    // The window already exists, so it doesn't look at the new string by itself; this signal makes
    // it read the list again.
    emit changed.send();
    QMenu* menu = Ui().actionRecent_projects->menu();
    ASSERT_EQ(menu->actions().size(), 1);
    QStringList opened;
    QObject::connect(&Window(), &MainWindow::openProject, [&opened](const QString& path) { opened << path; });
    // Triggering the entry only makes the window emit openProject with the full path; the test
    // opens no project.
    menu->actions().front()->trigger();
    EXPECT_EQ(opened, QStringList{present});

    BusSender openFiles(TirvaneInt::IObjectsConnectorID::ENABLE_OPEN_FILES, SIGNAL(sendBool(bool)));
    emit openFiles.sendBool(false);
    EXPECT_FALSE(Ui().actionOpen->isEnabled());
    EXPECT_FALSE(Ui().actionOpen_project->isEnabled());
    EXPECT_FALSE(Ui().actionRecent_projects->isEnabled());
    // The list comes back because it still has its one entry.
    emit openFiles.sendBool(true);
    EXPECT_TRUE(Ui().actionRecent_projects->isEnabled());

    // A project deleted meanwhile is gone the next time the File menu opens.
    ASSERT_TRUE(QFile::remove(present));
    // Emitting the menu's own signal takes the place of opening it on screen. The same menu object
    // is checked afterwards, so it must be refilled and not replaced.
    emit Ui().menuFile->aboutToShow();
    EXPECT_TRUE(menu->actions().isEmpty());
    EXPECT_FALSE(Ui().actionRecent_projects->isEnabled());
}

// Switching the menu off disables every action found below the window and remembers which ones
// were enabled; switching it on must enable those and no others.
TEST_F(MainWindowTest, MenuComesBackAsItWasAfterAnOverlay)
{
    MainWindow& window = Window();
    const Ui_MainWindow& ui = Ui();
    std::vector<QAction*> enabledBefore;
    for (QAction* action : window.findChildren<QAction*>()) {
        if (action->isEnabled())
            enabledBefore.push_back(action);
    }
    // At least one action must be disabled beforehand, or the test could not show that such an
    // action stays disabled.
    ASSERT_FALSE(ui.actionPrint->isEnabled());

    BusSender menu(TirvaneInt::IObjectsConnectorID::ENABLE_MENU, SIGNAL(sendBool(bool)));
    emit menu.sendBool(false);
    EXPECT_FALSE(ui.menubar->isEnabled());
    for (QAction* action : window.findChildren<QAction*>()) {
        EXPECT_FALSE(action->isEnabled()) << action->objectName().toStdString();
    }
    // Someone else disables an action meanwhile: its mark still brings it back.
    ui.actionOpen->setEnabled(false);
    emit menu.sendBool(true);

    EXPECT_TRUE(ui.menubar->isEnabled());
    std::vector<QAction*> enabledAfter;
    for (QAction* action : window.findChildren<QAction*>()) {
        if (action->isEnabled())
            enabledAfter.push_back(action);
    }
    // The order is compared too, which works because the search returns the actions in the same
    // order while no child is added or removed.
    EXPECT_EQ(enabledAfter, enabledBefore);
    // The mark has to be gone after the return, so that it has no effect on a later overlay.
    EXPECT_FALSE(ui.actionOpen->property("TemporarilyDisabled").toBool());
}

// The counterpart of the test before: an action disabled from outside comes back with the menu,
// but a change the window itself makes behind the overlay has to hold when the menu returns.
TEST_F(MainWindowTest, TheMenuComesBackWithTheWindowsOwnChangesMadeMeanwhile)
{
    MainWindow& window = Window();
    const Ui_MainWindow& ui = Ui();
    const std::vector<QAction*> documentActions = {ui.actionSave_as, ui.actionPrint,
                                                   ui.actionFile_information, ui.actionSave_project,
                                                   ui.actionSave_project_as};
    auto document = std::make_shared<MainWindowDocument>();
    BusSender menu(TirvaneInt::IObjectsConnectorID::ENABLE_MENU, SIGNAL(sendBool(bool)));

    // A document opened behind the overlay: its actions wait for the menu, then come with it.
    emit menu.sendBool(false);
    window.SetWorkspaceController(document);
    for (QAction* action : documentActions) {
        EXPECT_FALSE(action->isEnabled()) << action->objectName().toStdString();
    }
    emit menu.sendBool(true);
    for (QAction* action : documentActions) {
        EXPECT_TRUE(action->isEnabled()) << action->objectName().toStdString();
    }

    // The document closed behind the overlay: nothing that needs one comes back (printing without a
    // document would fail).
    emit menu.sendBool(false);
    // These actions were enabled when the overlay came, so simply restoring the earlier state
    // would be wrong here.
    window.SetWorkspaceController(std::weak_ptr<IWorkspaceController>());
    window.OnSetOpenFilesEnabled(false);
    emit menu.sendBool(true);
    for (QAction* action : documentActions) {
        EXPECT_FALSE(action->isEnabled()) << action->objectName().toStdString();
    }
    EXPECT_FALSE(ui.actionOpen->isEnabled());
    EXPECT_FALSE(ui.actionOpen_project->isEnabled());
    EXPECT_FALSE(ui.actionRecent_projects->isEnabled());
    // The bar itself returns in any case; only the entries that lost their reason stay off.
    EXPECT_TRUE(ui.menubar->isEnabled());
}

// A request for the current or an unknown locale must trigger no entry; a request for another
// listed one must trigger that entry once.
TEST_F(MainWindowTest, LocaleRequestTriggersOnlyAnotherKnownLocale)
{
    const Ui_MainWindow& ui = Ui();
    QAction* current = nullptr;
    QAction* another = nullptr;
    // Picks the first checked entry as the current language and the first unchecked one with a
    // locale in its data as the other.
    for (QAction* action : ui.menuLanguage->actions()) {
        if (action->isChecked() && !current)
            current = action;
        else if (!action->isChecked() && !action->data().toString().isEmpty() && !another)
            another = action;
    }
    ASSERT_NE(current, nullptr);
    int triggered = 0;
    for (QAction* action : ui.menuLanguage->actions())
        QObject::connect(action, &QAction::triggered, [&triggered] { ++triggered; });

    Window().OnLocaleChangeRequest(current->data().toString());
    Window().OnLocaleChangeRequest(QStringLiteral("xx_XX"));
    EXPECT_EQ(triggered, 0);
    // An edition with a single language has no other entry, and the last part is then left out.
    if (another) {
        // Cuts every connection of this action, so triggering it doesn't really change the
        // language. The counter connected above is cut as well, hence the new one below.
        QObject::disconnect(another, nullptr, nullptr, nullptr);
        int anotherTriggered = 0;
        QObject::connect(another, &QAction::triggered, [&anotherTriggered] { ++anotherTriggered; });
        // An invented locale matches no other entry, so the trigger shows that the window looks
        // the request up in the action's data.
        another->setData(QStringLiteral("zz_TEST"));
        Window().OnLocaleChangeRequest(QStringLiteral("zz_TEST"));
        EXPECT_EQ(anotherTriggered, 1);
    }
}

TEST_F(MainWindowTest, ClosingOverChangesAsksUntilTheUserAgrees)
{
    // Needs the subclass, so the window is made here and not through Window().
    auto made = Make<AskingWindow>();
    AskingWindow& window = *made;
    window.show();
    window.answerer.answer = false;
    // close() returns false when the window refuses the close event, and the window must then stay
    // on screen.
    EXPECT_FALSE(window.close());
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(window.close());
    // A refusal is not remembered: the second attempt asks again.
    EXPECT_EQ(window.answerer.asked, 2);

    window.answerer.answer = true;
    EXPECT_TRUE(window.close());
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(window.answerer.asked, 3);
    // Once agreed, every later close is accepted without asking.
    window.show();
    EXPECT_TRUE(window.close());
    // Still two refusals and one agreement. The agreement outlasts a new show, so the question
    // doesn't return for this window.
    EXPECT_EQ(window.answerer.asked, 3);
}

// Save needs three things at once: an open document, unsaved changes, and a file that can be
// written or doesn't exist yet.
TEST_F(MainWindowTest, SaveIsOfferedOnlyForAChangedDocumentThatCanBeWritten)
{
    MainWindow& window = Window();
    WorkspaceWindow* editing = Ui().workspaceWindow;
    const QString writable = FolderPath("writable.jpg");
    const QString readOnly = FolderPath("readonly.jpg");
    // Both files have to exist, because a missing one counts as writable in the case "file not
    // written yet".
    for (const QString& path : {writable, readOnly}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("jpeg");
    }
    ASSERT_TRUE(QFile::setPermissions(readOnly, QFileDevice::ReadOwner));

    struct Case
    {
        const char* name;
        bool open;
        QString file;
        bool changed;
        bool saveEnabled;
    };
    const Case cases[] = {
        {"no file yet", true, QString(), true, true},
        {"file not written yet", true, FolderPath("new.jpg"), true, true},
        {"writable file", true, writable, true, true},
        {"read-only file", true, readOnly, true, false},
        {"no changes", true, writable, false, false},
        {"no document", false, writable, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.file == readOnly && QFileInfo(readOnly).isWritable()) {
            // The super-user may write any file: there is no read-only file to try.
            continue;
        }
        auto document = std::make_shared<MainWindowDocument>();
        document->fileName = c.file;
        // Without an open document the window gets an empty pointer, although the signal below
        // still announces changes.
        window.SetWorkspaceController(c.open ? document : std::shared_ptr<MainWindowDocument>());
        // Sets the opposite of what is expected, so the check passes only if the signal really
        // changed the action.
        Ui().actionSave->setEnabled(!c.saveEnabled);
        // This signal alone carries the news of changes; the document's own changed field stays
        // false in each case.
        emit editing->hasUnsavedChanges(c.changed);
        EXPECT_EQ(Ui().actionSave->isEnabled(), c.saveEnabled);
    }
    // Gives the write permission back, since some systems refuse to delete a read-only file and
    // the temporary folder has to be removed.
    QFile::setPermissions(readOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

// With 3 starts stored this is the fourth and nothing is asked, with 4 it is the fifth and the
// prompt comes, with 5 the moment has passed.
TEST_F(MainWindowTest, RatingPromptComesAtTheFirstShowOfTheFifthStart)
{
    struct Case
    {
        int startsBefore;
        bool shown;
    };
    for (const Case& c : {Case{3, false}, Case{4, true}, Case{5, false}}) {
        SCOPED_TRACE(c.startsBefore);
        // Each case plays a new start of the program, so the application and the window's process
        // flags have to be fresh.
        Start({});
        // Stored before the window exists, so that its first show counts on from this number.
        Store()->SetInt(MainWindow::KEY_LAUNCH_COUNT, c.startsBefore);
        MainWindow& window = Window();
        int prompts = 0;
        QObject::connect(&window, &MainWindow::showNPSDialog, [&prompts] { ++prompts; });
        window.show();
        window.hide();
        // The second show belongs to the same start: it must neither prompt again nor raise the
        // count, which ends at the stored number plus one.
        window.show();
        EXPECT_EQ(prompts, c.shown ? 1 : 0);
        EXPECT_EQ(Store()->GetInt(MainWindow::KEY_LAUNCH_COUNT, 0), c.startsBefore + 1);
        EXPECT_TRUE(Application().IsStarted());
    }
}

TEST_F(MainWindowTest, RatingPromptWaitsWhileACrashIsUnreported)
{
    // Four earlier starts make the next one the fifth, so the prompt would be due and only the
    // crash holds it back.
    Store()->SetInt(MainWindow::KEY_LAUNCH_COUNT, 4);
    {
        // A run that did not end cleanly.
        App::SessionTracker crashed(
            Store(),
            QDir(QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation)).filePath("sessions"),
            Core::Version());
    }
    // The record of the unfinished run is in place now, so the new application object can find it
    // when it starts.
    Start({});
    // Checked first because the test means nothing without a crash waiting to be reported.
    ASSERT_TRUE(Application().HasUnreportedCrash());
    int prompts = 0;
    QObject::connect(&Window(), &MainWindow::showNPSDialog, [&prompts] { ++prompts; });
    Window().show();
    EXPECT_EQ(prompts, 0);
}

// The destructor has to store the window state, announce the session save and then save the
// session, in that order. A save that fails is logged and must not leave the destructor as an
// exception, since that would end the program.
TEST_F(MainWindowTest, DestructionSavesStateThenTheSession)
{
    const int verbosity = FLAGS_v;
    // Raised so that messages behind a verbosity level reach the log too. The old value is put
    // back at the end by hand, so keep to EXPECT in this test: an ASSERT would return before that
    // line.
    FLAGS_v = 30;
    struct Case
    {
        const char* name;
        bool failSave;
    };
    for (const Case& c : {Case{"saved", false}, Case{"failing", true}}) {
        SCOPED_TRACE(c.name);
        const std::string state = RudidUtil::Settings::Name("MainWindow", DovizIded::Settings::STATE, "");
        // Emptied so that any bytes seen during the signal must come from the destruction itself.
        Store()->SetBytes(state, {});
        auto document = std::make_shared<MainWindowDocument>();
        document->io.sessionId = "s-42";
        document->io.failSave = c.failSave;
        Window().SetWorkspaceController(document);
        std::vector<std::string> order;
        QObject::connect(&Window(), &MainWindow::aboutToSaveSession, [&] {
            // Writes down what has happened by the time of the signal: "state 1" means the state
            // is already stored, "sessions 0" that the session is not yet saved.
            order.push_back("about to save, state " + std::to_string(!Store()->GetBytes(state, {}).empty()) +
                            ", sessions " + std::to_string(document->io.sessionSaves));
        });
        // Starts just before the destruction, so the messages found are those of the window's end.
        Testing::LogCapture log;
        window.reset();
        EXPECT_EQ(order, std::vector<std::string>{"about to save, state 1, sessions 0"});
        EXPECT_TRUE(log.Has(google::GLOG_INFO, "Trying to save current session \"s-42\""));
        if (c.failSave) {
            // The message of success must be missing after a failure, while the attempt itself is
            // logged in both cases.
            EXPECT_FALSE(log.Has(google::GLOG_INFO, "Current session \"s-42\" saved"));
            EXPECT_TRUE(log.Has(google::GLOG_ERROR, "the session folder is gone"));
        } else {
            EXPECT_EQ(document->io.sessionSaves, 1);
            EXPECT_TRUE(log.Has(google::GLOG_INFO, "Current session \"s-42\" saved"));
        }
    }
    FLAGS_v = verbosity;
}

// Checks how an error sent over the bus is reported: the event's parameters are joined with the
// document's tracker parameters, except for an error on opening a file.
TEST_F(MainWindowTest, ErrorsCarryTheDocumentsTrackerParametersExceptOpenErrors)
{
    MainWindow& window = Window();
    CoreEventHandlerUI* errors = window.GetCoreEventHandler();
    // Answers the alert at once; a real message box would wait for a user.
    errors->SetAlertRunner([](Util::AlertBox&) { return QMessageBox::Ok; });
    RecordingStatistics statistics;
    errors->RegisterEventHandler(&statistics);
    auto document = std::make_shared<MainWindowDocument>();
    // "shared" is also set by the event and shows which side wins; the other key exists only here
    // and shows whether the two were joined at all.
    document->tracker.values = {{"KEY_SOURCE_PRODUCT", "tracker"}, {"shared", "tracker"}};
    window.SetWorkspaceController(document);
    BusSender thrower(TirvaneInt::IObjectsConnectorID::THROW,
                      SIGNAL(sendError(const DovizIded::ICoreEventHandler::ThrowEvent&)));

    struct Case
    {
        std::string name;
        bool merged;
    };
    for (const Case& c : {Case{DovizIded::IStatisticsEventHandler::NAME_SAVE_CLICK, true},
                          Case{DovizIded::IStatisticsEventHandler::NAME_FILE_OPEN_ERROR, false}}) {
        SCOPED_TRACE(c.name);
        statistics.events.clear();
        // copy_exception wraps the error without throwing it, which is all the report needs.
        DovizIded::ICoreEventHandler::ThrowEvent event(boost::copy_exception(std::runtime_error("broken")),
                                                       c.name, {{"shared", "event"}, {"own", "event"}});
        emit thrower.sendError(event);
        // The report may come only when the event loop runs. It is an ASSERT because the next line
        // reads the first event.
        ASSERT_TRUE(WaitFor([&statistics] { return !statistics.events.empty(); }));
        const DovizIded::ParamListString& parameters = statistics.events.front().second;
        // The event's value must survive in both cases, although the tracker engine overwrites
        // equal keys in the list it is given. Joined, the list has "shared" and "own" from the
        // event plus the tracker's key.
        EXPECT_EQ(parameters.at("shared"), "event");
        EXPECT_EQ(parameters.at("own"), "event");
        EXPECT_EQ(parameters.count("KEY_SOURCE_PRODUCT"), c.merged ? 1u : 0u);
    }
}

// Without a document the two commands must return before a file dialog comes up. With one, each
// asks for a path once and passes it on to the document.
TEST_F(MainWindowTest, SelectionSlotsWithoutADocumentDoNothing)
{
    MainWindow& window = Window();
    int dialogs = 0;
    // The hook takes the place of the file dialogs. An empty list stands for a dialog closed
    // without a choice.
    Gui::StandardDialogs::SetHook([&dialogs](const Gui::StandardDialogs::Request&) {
        ++dialogs;
        return QStringList{};
    });
    EXPECT_NO_THROW(window.BrowseToOpenSelection());
    EXPECT_NO_THROW(window.BrowseToSaveSelection());
    EXPECT_EQ(dialogs, 0);

    auto document = std::make_shared<MainWindowDocument>();
    document->fileName = FolderPath("photo.jpg");
    window.SetWorkspaceController(document);
    // No such file is written; the document only records the path it is given.
    const QString chosen = FolderPath("mask.glimsel");
    Gui::StandardDialogs::SetHook([&](const Gui::StandardDialogs::Request&) {
        ++dialogs;
        return QStringList{chosen};
    });
    window.BrowseToOpenSelection();
    window.BrowseToSaveSelection();
    // The hook refers to local variables of this test and is not tied to the window, so it must be
    // removed before they go.
    Gui::StandardDialogs::SetHook({});
    // The counter stood at 0 after the first part, so this is one dialog for opening and one for
    // saving.
    EXPECT_EQ(dialogs, 2);
    EXPECT_EQ(document->loadedSelections, std::vector<std::string>{chosen.toStdString()});
    EXPECT_EQ(document->savedSelections, std::vector<std::string>{chosen.toStdString()});
}

TEST_F(MainWindowTest, TheWindowsMenusReachTheSameTargetsAsTheApplicationMenu)
{
    MainWindow& window = Window();
    struct Case
    {
        QAction* twin;
        QAction* original;
        // A pointer to the signal lets a single loop connect to a different one for each row.
        void (MainWindow::*signal)();
    };
    const Ui_MainWindow& ui = Ui();
    const Case cases[] = {
        {ui.actionPreferences, ui.action_Preferences, &MainWindow::showPreferencesDialog},
        {ui.actionShortcuts, ui.action_Shortcuts, &MainWindow::showShortcutDialog},
        {ui.actionCheck_For_Updates, ui.action_Check_for_Updates, &MainWindow::checkForUpdateRequested},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.twin->objectName().toStdString());
        int emitted = 0;
        const auto connection = QObject::connect(&window, c.signal, [&emitted] { ++emitted; });
        c.original->trigger();
        c.twin->trigger();
        // The connected function refers to the counter of this round, which is about to end.
        QObject::disconnect(connection);
        // One signal from each menu, and no more: an entry connected twice would give 3.
        EXPECT_EQ(emitted, 2);
    }

    // About opens the about box from both menus; Feedback the editing window's feedback dialog.
    struct DialogCase
    {
        QAction* action;
        const char* dialog;
    };
    for (const DialogCase& c : {DialogCase{ui.action_About, "Zelbor::App::AboutWindow"},
                                DialogCase{ui.actionAbout, "Zelbor::App::AboutWindow"},
                                DialogCase{ui.actionFeedback, "Zelbor::Tirvane::FeedbackDialog"}}) {
        SCOPED_TRACE(c.action->objectName().toStdString());
        QString shown;
        // trigger() doesn't return while the dialog is open, so the test can't close it from the
        // next line. The timer runs inside the dialog's own event loop instead.
        QTimer closer;
        QObject::connect(&closer, &QTimer::timeout, [&shown] {
            // Null until the dialog is up; the timer then simply tries again.
            if (QWidget* modal = QApplication::activeModalWidget()) {
                shown = QString::fromLatin1(modal->metaObject()->className());
                modal->close();
            }
        });
        // Has to run before the trigger, with 5 milliseconds between tries. If no dialog opens,
        // shown stays empty and the comparison fails.
        closer.start(5);
        c.action->trigger();
        EXPECT_EQ(shown, c.dialog);
    }

    // Exit closes the window like Quit.
    window.show();
    ui.actionExit->trigger();
    EXPECT_FALSE(window.isVisible());
}

// Texts come from several places, the form, the FAQ list, the product name and the title, and each
// of them has to be set again when the language changes.
TEST_F(MainWindowTest, LanguageChangeTranslatesAgainAndAnnouncesIt)
{
    MainWindow& window = Window();
    auto document = std::make_shared<MainWindowDocument>();
    document->fileName = QStringLiteral("/pictures/photo.jpg");
    window.SetWorkspaceController(document);
    int announced = 0;
    QObject::connect(&window, &MainWindow::localeChanged, [&announced] { ++announced; });
    // Wrong texts are put in first, because the language itself stays the same and a missing
    // translation would otherwise go unnoticed.
    Ui().actionOpen->setText(QStringLiteral("stale"));
    Ui().menuFAQ->actions().front()->setText(QStringLiteral("stale"));

    QEvent change(QEvent::LanguageChange);
    // Sent directly, so the window has handled the event when this returns and nothing needs to be
    // waited for.
    QApplication::sendEvent(&window, &change);

    EXPECT_EQ(announced, 1);
    EXPECT_EQ(Ui().actionOpen->text(), "Open...");
    EXPECT_EQ(Ui().menuFAQ->actions().front()->text(), "Remove Skin Blemishes");
    // This entry contains the product name, which has to be back in place after the form's texts
    // were renewed.
    EXPECT_EQ(Ui().action_Hide_Application->text(), " Hide Zelbor Glimmora");
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Zelbor Glimmora \u2013 photo.jpg"));
}

TEST_F(MainWindowTest, MovesHideTooltipsAndAnnounceOnlyAChangeOfScreen)
{
    MainWindow& window = Window();
    int tooltips = 0;
    int screens = 0;
    QObject::connect(&window, &MainWindow::hideTooltips, [&tooltips] { ++tooltips; });
    QObject::connect(&window, &MainWindow::screenDpiChanged, [&screens] { ++screens; });
    for (int move = 0; move < 3; ++move) {
        // The event is sent without moving the window, so the positions don't matter and the
        // screen stays the same.
        QMoveEvent event(QPoint(move, move), QPoint());
        QApplication::sendEvent(&window, &event);
    }
    // The first move finds the window's screen; the others stay on it.
    EXPECT_EQ(tooltips, 3);
    EXPECT_EQ(screens, 1);

    // The link style goes to the application object; the property itself reads empty.
    EXPECT_TRUE(window.setProperty("linkStyle", QStringLiteral("color: red")));
    // Qt's setProperty returns true only for a property the class declares, so the check above
    // also shows that this isn't a dynamic one.
    EXPECT_EQ(QCoreApplication::instance()->property("linkStyle").toString(), "color: red");
    EXPECT_TRUE(window.property("linkStyle").toString().isEmpty());
}

// A resize of the main window hides an active tool window but leaves a modal dialog alone, since
// hiding that would end the question it asks.
TEST_F(MainWindowTest, ResizingHidesTheActiveToolWindowButNoModalDialog)
{
    MainWindow& window = Window();
    window.show();
    struct Case
    {
        const char* name;
        Qt::WindowModality modality;
        bool hidden;
    };
    for (const Case& c :
         {Case{"tool window", Qt::NonModal, true}, Case{"modal dialog", Qt::ApplicationModal, false}}) {
        SCOPED_TRACE(c.name);
        // A local child of the window: it is destroyed at the end of its round, well before the
        // fixture deletes the parent.
        QDialog other(&window);
        other.setWindowModality(c.modality);
        other.show();
        QApplication::setActiveWindow(&other);
        // The result depends on which window is active, so the test stops here if the activation
        // didn't work.
        ASSERT_EQ(QApplication::activeWindow(), &other);
        QResizeEvent resize(QSize(1300, 700), window.size());
        // Delivers only the event; the window keeps its real size, which the second case then uses
        // as the old size again.
        QApplication::sendEvent(&window, &resize);
        EXPECT_EQ(other.isHidden(), c.hidden);
    }
}

}  // namespace
}  // namespace Tirvane
}  // namespace Zelbor

#include "MainWindowTest.moc"
