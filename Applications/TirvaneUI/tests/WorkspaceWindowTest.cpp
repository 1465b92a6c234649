/*
 * Drives a WorkspaceWindow through its public calls, its Qt signals and the object bus, and checks
 * what comes back on the same three routes. The base fixture prepares the runtime and the plugin
 * loader first and builds the window last, next to a bus peer that counts reports and a list that
 * collects tracked event names. A derived fixture adds a document made from a pasted picture and
 * wrapped in TestDocument, whose changed flag and handler list the tests can reach. Calls that
 * open a modal dialog block, so a timer started beforehand examines and closes it. Loader
 * settings, application name and document settings are process-wide, which is why tear-down resets
 * them.
 */
#include "TestDocument.h"
#include "TirvaneUITestEnvironment.h"

#include <TirvaneUI/IObjectsConnectorID.h>
#include <TirvaneUI/UI/Dialogs/FeedbackDialog.h>
#include <TirvaneUI/UI/Dialogs/ShareDialog.h>
#include <TirvaneUI/UI/WorkspaceWindow.h>

#include <TirvaneUtil/UI/CompareButton.h>
#include <TirvaneUtil/UI/FeedbackWidget.h>
#include <TirvaneUtil/UI/UndoWidget.h>
#include <TirvaneUtil/UI/WorkspaceView.h>
#include <TirvaneUtil/Utils/Hotkey/SpecialHotkeyHelper.h>
#include <TirvaneUtil/Workspace/WorkspaceController.h>
#include <TirvaneUtil/Workspace/WorkspaceControllerProvider.h>

#include <TirvanePluginsInt/IObjectsConnectorID.h>
#include <TirvanePluginsInt/PluginNames.h>
#include <TirvanePluginsInt/PropertyConstants.h>

#include <BaseRuntime/Modules/ModulePaths.h>
#include <BaseRuntime/Modules/PluginLoader.h>
#include <BaseRuntime/Path/ioPath.h>
#include <EditCore/Document/IDovizIdedIOEngine.h>
#include <EditCore/Exceptions/IOExceptionTirvane.h>
#include <EditCore/Settings/ImageSource.h>
#include <EditCore/Statistics/IStatisticsEventHandler.h>
#include <QtBridge/Bus/ObjectsConnector.h>

#include <gtest/gtest.h>

#include <boost/exception_ptr.hpp>

#include <QAbstractSlider>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPixmap>
#include <QPointer>
#include <QPrinter>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace Zelbor {
namespace Tirvane {
namespace {

using Stat = DovizIded::IStatisticsEventHandler;

// Gives the tests the drawer hooks.
class OpenWorkspaceWindow : public WorkspaceWindow
{
public:
    using WorkspaceWidget::HandleUndoInternal;
    using WorkspaceWindow::HandleChangeToSaveInternal;
};

// Stands on the bus where the tools and the compare buttons would.
class WindowBusPeer : public QObject
{
    Q_OBJECT

public:
    // The leading 2 and 1 are the codes Qt's SIGNAL and SLOT macros put before a signature. These
    // strings are matched as text at run time, so a changed parameter list in the declarations
    // below must be repeated here; the compiler will not notice a mismatch. Q_OBJECT in a .cpp
    // file also needs the .moc include at the end.
    WindowBusPeer()
    {
        namespace Int = TirvaneInt::IObjectsConnectorID;
        using Util::ObjectsConnector;
        ObjectsConnector::registerEmitter(Int::REQUEST_MENU_PROVIDER, this,
                                          "2requestMenuProvider(IAppMenuProvider*&)");
        ObjectsConnector::registerEmitter(Int::COMPARE_IS_ACTIVE, this,
                                          "2compareIsActivated(bool, Tirvane::CompareType)");
        ObjectsConnector::registerReceiver(Int::UI_CONTROL_USED, this, "1OnUsed()");
        ObjectsConnector::registerReceiver(Int::BEFORE_RESET_WORKSPACECONTROLLER, this, "1OnBeforeReset()");
    }

    int used = 0;
    int resets = 0;
    // Optional; runs inside the announcement, so it sees the window's state at that very moment.
    std::function<void()> onBeforeReset;

signals:
    // The answer comes back through the reference, so the receiver has to run directly, before
    // emit returns.
    void requestMenuProvider(IAppMenuProvider*& provider);
    // The type is spelled with its namespace because the signature string given to the bus must
    // match it.
    void compareIsActivated(bool active, Tirvane::CompareType type);

public slots:
    void OnUsed() { ++used; }
    void OnBeforeReset()
    {
        ++resets;
        if (onBeforeReset)
            onBeforeReset();
    }
};

// Looks at the next modal dialog once it shows, then closes it.
class ModalAnswerer : public QObject
{
public:
    // Must be created before the call that opens the dialog. That call blocks in the dialog's own
    // event loop, and the timer fires from there. One instance answers one dialog.
    explicit ModalAnswerer(std::function<void(QDialog&)> check) : m_check(std::move(check))
    {
        m_timer.setInterval(5);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            // The result is null both when nothing modal is up yet and when the modal widget is no
            // dialog; either way the next tick tries again.
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            // Stopped before the check runs, so a check that spins the event loop cannot be
            // entered a second time.
            m_timer.stop();
            ++seen;
            m_check(*dialog);
            // Ends the dialog's event loop and so lets the blocked test go on.
            dialog->reject();
        });
        m_timer.start();
    }

    // Tests compare this with 1, because the expectations inside the check would pass unnoticed if
    // no dialog had appeared.
    int seen = 0;

private:
    std::function<void(QDialog&)> m_check;
    QTimer m_timer;
};

class WorkspaceWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Testing::StartRuntime();
        QApplication::clipboard()->clear();
        // Kept because a test renames the application, and the name belongs to the whole process.
        m_applicationName = QCoreApplication::applicationName();
        Core::PluginLoader& loader = Core::PluginLoader::Instance();
        // Folder and disabled list have to be in place before the window is built. A test that
        // changes them later therefore builds a new window.
        loader.SetPluginFolder(
            (Core::GetLibraryPath(Core::SysPathLibraries) / "TirvaneUIFixtures").utf8string());
        loader.SetDisabled({});
        m_window = MakeWindow();
    }
    void TearDown() override
    {
        // The window goes while the loader still has the settings it was built with. Tests that
        // have already destroyed it leave a null pointer, on which reset does nothing.
        m_window.reset();
        Core::PluginLoader& loader = Core::PluginLoader::Instance();
        loader.SetPluginFolder({});
        loader.SetDisabled({});
        loader.ClearRecords();
        QCoreApplication::setApplicationName(m_applicationName);
    }

    // Also used by tests that need a second window, so that events of the new one are recorded
    // too. The connection captures the fixture and ends with the window, which therefore must not
    // outlive m_events.
    std::unique_ptr<OpenWorkspaceWindow> MakeWindow()
    {
        auto window = std::make_unique<OpenWorkspaceWindow>();
        QObject::connect(
            window.get(), &WorkspaceWidget::trackEventString,
            [this](const std::string& name, const DovizIded::ParamListString&) { m_events.push_back(name); });
        return window;
    }

    // Refers to the current window's form: invalid once m_window is reset, and not to be called
    // while it is null.
    const Ui_WorkspaceWidget& Ui() const { return m_window->Form(); }

    // Members are destroyed in reverse order, so declaring the window last keeps the bus peer and
    // the event list alive for whatever it still sends while going away.
    WindowBusPeer m_bus;
    QString m_applicationName;
    std::vector<std::string> m_events;
    std::unique_ptr<OpenWorkspaceWindow> m_window;
};

TEST_F(WorkspaceWindowTest, EditAndUndoActionsAreRegisteredAndFoundByMask)
{
    struct Expected
    {
        const char* objectName;
        const char* hotkeyTag;
    };
    // Combining flags loses the order they are written in: the mask Paste | Copy | Cut | Remove
    // must still come back as cut, copy, paste, delete.
    const std::vector<Expected> edit = {{"MenuActionCut", "cut"},
                                        {"MenuActionCopy", "copy"},
                                        {"MenuActionPaste", "paste"},
                                        {"MenuActionRemove", "delete"}};
    const std::vector<QAction*> actions = m_window->GetActions(Paste | Copy | Cut | Remove);
    // Fatal on a mismatch, since the loop indexes both lists with the same i.
    ASSERT_EQ(actions.size(), edit.size());
    for (size_t i = 0; i < edit.size(); ++i) {
        SCOPED_TRACE(edit[i].objectName);
        EXPECT_EQ(actions[i]->objectName(), QLatin1String(edit[i].objectName));
        EXPECT_EQ(actions[i]->property("hotkeyTag").toString(), QLatin1String(edit[i].hotkeyTag));
        EXPECT_EQ(actions[i]->property("hotkeyContextTag").toString(), QStringLiteral("application"));
        // With no document bound there is nothing to edit, so the actions start switched off.
        EXPECT_FALSE(actions[i]->isEnabled());
    }

    // The undo panel registers undo before redo.
    QAction* undo = Ui().undoWidget->UndoAction();
    QAction* redo = Ui().undoWidget->RedoAction();
    ASSERT_NE(undo, nullptr);
    ASSERT_NE(redo, nullptr);
    // A mask that matches several actions yields the first of them, here undo; a mask of 0 matches
    // nothing and gives null.
    EXPECT_EQ(m_window->GetAction(Undo | Redo), undo);
    EXPECT_EQ(m_window->GetAction(Redo), redo);
    EXPECT_EQ(m_window->GetActions(Undo | Redo), (std::vector<QAction*>{undo, redo}));
    EXPECT_TRUE(m_window->GetActions(0).empty());
    EXPECT_EQ(m_window->GetAction(0), nullptr);
    EXPECT_EQ(m_window->GetAction(Copy), actions[1]);

    // Tools reach the registry over the bus.
    IAppMenuProvider* provider = nullptr;
    emit m_bus.requestMenuProvider(provider);
    // Compared as the interface type, because a base class part can sit at another address than
    // the window object itself.
    EXPECT_EQ(provider, static_cast<IAppMenuProvider*>(m_window.get()));
}

TEST_F(WorkspaceWindowTest, RegistryKeepsDuplicatesAndSkipsDeletedActions)
{
    QAction* copy = m_window->GetAction(Copy);
    auto extra = std::make_unique<QAction>(nullptr);
    // Adding the same action twice makes two entries, after the window's own: copy, extra, extra.
    m_window->AddAction(Copy, extra.get());
    m_window->AddAction(Copy, extra.get());
    EXPECT_EQ(m_window->GetActions(Copy), (std::vector<QAction*>{copy, extra.get(), extra.get()}));

    // Deleted without telling the registry, which does not own it. Both entries have to drop out
    // of the next lookup, leaving one action out of three.
    extra.reset();
    EXPECT_EQ(m_window->GetActions(Copy), std::vector<QAction*>{copy});
}

TEST_F(WorkspaceWindowTest, ControlsReportTheirUseUnlessTheyActOnTheCanvas)
{
    QSignalSpy used(m_window.get(), &WorkspaceWindow::uiControlUsed);
    QAbstractSlider* zoomSlider = nullptr;
    QAbstractSlider* plainSlider = nullptr;
    // Scroll bars are QAbstractSliders as well, so they are skipped here and one is tested
    // separately. The rest are told apart by the property that marks controls acting on the
    // canvas.
    for (QAbstractSlider* slider : m_window->findChildren<QAbstractSlider*>()) {
        if (qobject_cast<QScrollBar*>(slider))
            continue;
        if (slider->property(PropertyConstants::UI_INTERACTION).toBool())
            zoomSlider = slider;
        else
            plainSlider = slider;
    }
    QScrollBar* scrollBar = Ui().graphicsView->horizontalScrollBar();
    ASSERT_NE(zoomSlider, nullptr);
    ASSERT_NE(scrollBar, nullptr);
    ASSERT_TRUE(Ui().compareOverlayBtn->property(PropertyConstants::UI_INTERACTION).toBool());
    // An invalid value means the property was never set, which is a different case from one set to
    // false.
    ASSERT_FALSE(Ui().infoButton->property(PropertyConstants::UI_INTERACTION).isValid());
    // Created once the window exists, to show that a control added later is not picked up.
    auto* lateButton = new QToolButton(m_window.get());

    struct Case
    {
        const char* name;
        std::function<void()> act;
        int reports;
    };
    // Emitting the signals directly keeps the cases independent of whether a control is enabled;
    // click() does nothing on a disabled button.
    std::vector<Case> cases = {
        {"button without the property", [&] { emit Ui().infoButton->clicked(); }, 1},
        {"button acting on the canvas", [&] { emit Ui().compareOverlayBtn->clicked(); }, 0},
        {"slider acting on the canvas", [&] { emit zoomSlider->sliderPressed(); }, 0},
        {"scroll bar", [&] { emit scrollBar->sliderPressed(); }, 0},
        {"button made after the window", [&] { lateButton->click(); }, 0},
    };
    // The form may hold no such slider; the case is then left out rather than failed.
    if (plainSlider)
        cases.push_back({"slider without the property", [&] { emit plainSlider->sliderPressed(); }, 1});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        used.clear();
        // Signal and bus are counted separately, and one use must show up exactly once on each.
        m_bus.used = 0;
        c.act();
        EXPECT_EQ(used.count(), c.reports);
        EXPECT_EQ(m_bus.used, c.reports);
    }
}

TEST_F(WorkspaceWindowTest, OnlyKeysNothingTookReachTheHeldHotkeys)
{
    // The overlay compare button holds B.
    std::vector<bool> reached;
    // The helper is a singleton that outlives this test while the lambda refers to a local vector,
    // hence the explicit disconnect at the end.
    const QMetaObject::Connection connection =
        QObject::connect(&SpecialHotkeyHelper::Instance(), &SpecialHotkeyHelper::hotkeyActivated,
                         [&](SpecialHotkeyHelper::HotkeyID, bool active) { reached.push_back(active); });
    // A line edit accepts the press of a printable key, so Qt does not pass that event on to the
    // parent window.
    auto* edit = new QLineEdit(m_window.get());

    struct Case
    {
        const char* name;
        QWidget* target;
        bool autoRepeat;
        bool reaches;
    };
    const Case cases[] = {
        {"plain key on the window", m_window.get(), false, true},
        {"auto-repeated key", m_window.get(), true, false},
        {"key a child took", edit, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reached.clear();
        QKeyEvent press(QEvent::KeyPress, Qt::Key_B, Qt::NoModifier, QStringLiteral("b"), c.autoRepeat);
        // sendEvent delivers before it returns, so the list is complete when compared: a press and
        // release that get through give true, then false.
        QApplication::sendEvent(c.target, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_B, Qt::NoModifier, QStringLiteral("b"), c.autoRepeat);
        QApplication::sendEvent(c.target, &release);
        EXPECT_EQ(reached, c.reaches ? (std::vector<bool>{true, false}) : std::vector<bool>{});
    }
    QObject::disconnect(connection);
}

TEST_F(WorkspaceWindowTest, EditMenusGetTheActionsOnlyWithTheCopyAndPasteTool)
{
    const std::vector<QAction*> edit = m_window->GetActions(Cut | Copy | Paste | Remove);
    const QList<QAction*> expected(edit.begin(), edit.end());
    QMenu mainMenu;
    QMenu contextMenu;
    m_window->EditMainMenuSetup(&mainMenu);
    m_window->EditContextMenuSetup(&contextMenu);
    EXPECT_EQ(mainMenu.actions(), expected);
    EXPECT_EQ(contextMenu.actions(), expected);
    std::vector<std::string> loaded = m_window->GetLoadedPlugins();
    // Counted rather than searched, so a tool loaded twice fails as well.
    EXPECT_EQ(std::count(loaded.begin(), loaded.end(), PluginNames::COPYPASTE), 1);

    // A customised edition may come without the tool.
    m_window.reset();
    // Name, disabled list and cleared records must come before MakeWindow, and the old window is
    // already gone by then.
    QCoreApplication::setApplicationName(QStringLiteral("Glimmora Custom Edition"));
    Core::PluginLoader::Instance().SetDisabled({PluginNames::COPYPASTE});
    Core::PluginLoader::Instance().ClearRecords();
    m_window = MakeWindow();
    QMenu bareMain;
    QMenu bareContext;
    m_window->EditMainMenuSetup(&bareMain);
    m_window->EditContextMenuSetup(&bareContext);
    EXPECT_TRUE(bareMain.actions().isEmpty());
    EXPECT_TRUE(bareContext.actions().isEmpty());
    loaded = m_window->GetLoadedPlugins();
    // Other plugins still load, so the empty menus come from the missing tool and not from a
    // loader that found nothing.
    EXPECT_FALSE(loaded.empty());
    EXPECT_EQ(std::count(loaded.begin(), loaded.end(), PluginNames::COPYPASTE), 0);
}

TEST_F(WorkspaceWindowTest, CompareSwitchesTheMenuActionsOffAndRestoresThoseThatWereOn)
{
    QAction* cut = m_window->GetAction(Cut);
    QAction* copy = m_window->GetAction(Copy);
    QAction* undo = m_window->GetAction(Undo);
    QAction* redo = m_window->GetAction(Redo);
    // A mix of on and off: restoring by simply enabling everything would wrongly switch copy on.
    cut->setEnabled(true);
    copy->setEnabled(false);
    undo->setEnabled(true);
    redo->setEnabled(true);
    // Registered before the comparison starts and deleted while it runs, so the end has to cope
    // with an action that no longer exists.
    auto gone = std::make_unique<QAction>(nullptr);
    m_window->AddAction(Remove, gone.get());

    emit m_bus.compareIsActivated(true, CompareOverlay);
    for (QAction* action : m_window->GetActions(63))
        EXPECT_FALSE(action->isEnabled()) << action->objectName().toStdString();

    // Actions registered meanwhile are neither switched off nor touched at the end.
    QAction lateOn(nullptr);
    QAction lateOff(nullptr);
    lateOff.setEnabled(false);
    m_window->AddAction(Paste, &lateOn);
    m_window->AddAction(Paste, &lateOff);
    gone.reset();

    for (int end = 0; end < 2; ++end) {
        SCOPED_TRACE(end);
        emit m_bus.compareIsActivated(false, CompareOverlay);
        EXPECT_TRUE(cut->isEnabled());
        EXPECT_FALSE(copy->isEnabled());
        EXPECT_TRUE(undo->isEnabled());
        EXPECT_TRUE(redo->isEnabled());
        // The lookup gives the first match, the window's own paste action rather than the two late
        // ones. It was off before the comparison and must stay off.
        EXPECT_FALSE(m_window->GetAction(Paste)->isEnabled());
        EXPECT_TRUE(lateOn.isEnabled());
        EXPECT_FALSE(lateOff.isEnabled());
        // A second end enables the same actions again.
        cut->setEnabled(false);
    }
}

// An overlay held during the side-by-side comparison neither records the switched-off states nor ends
// the comparison early.
TEST_F(WorkspaceWindowTest, OverlappingComparisonsRestoreTheStatesOnceBothEnd)
{
    QAction* cut = m_window->GetAction(Cut);
    QAction* undo = m_window->GetAction(Undo);
    cut->setEnabled(true);
    undo->setEnabled(false);

    // The first start finds cut on and undo off. By the second start both are off, and recording
    // the states again would lose that cut has to come back.
    emit m_bus.compareIsActivated(true, CompareSideBySide);
    emit m_bus.compareIsActivated(true, CompareOverlay);
    // The buttons announce an end twice.
    for (int i = 0; i < 2; ++i)
        emit m_bus.compareIsActivated(false, CompareOverlay);
    // Ends must be matched by type. A plain counter would go from 2 to 0 on the doubled overlay
    // end and restore the actions too early.
    EXPECT_FALSE(cut->isEnabled()) << "the side-by-side comparison still shows";

    emit m_bus.compareIsActivated(false, CompareSideBySide);
    EXPECT_TRUE(cut->isEnabled());
    EXPECT_FALSE(undo->isEnabled());
}

TEST_F(WorkspaceWindowTest, DestructionAnnouncesTheResetBeforeTheEditActionsGo)
{
    // A QPointer turns null when its object is deleted, so it tells whether the action still
    // exists without touching it.
    QPointer<QAction> paste = m_window->GetAction(Paste);
    bool actionsAlive = false;
    m_bus.used = 0;
    m_bus.onBeforeReset = [&] { actionsAlive = !paste.isNull(); };
    m_window.reset();
    // The hook refers to locals of this test and the peer outlives them, so it is removed here.
    m_bus.onBeforeReset = nullptr;
    EXPECT_EQ(m_bus.resets, 1);
    // Tearing down the controls must not count as a use of them.
    EXPECT_EQ(m_bus.used, 0);
    EXPECT_TRUE(actionsAlive);
    EXPECT_TRUE(paste.isNull());
}

TEST_F(WorkspaceWindowTest, ThrowKeepsOnlyTheTextOfInputOutputErrors)
{
    const auto none = [] { return boost::exception_ptr(); };
    const auto other = [] { return boost::copy_exception(std::runtime_error("elsewhere")); };
    // The error carries no folder, so the placeholder %1 stays in the text. The text belonging to
    // the code replaces the exception's own word "disk".
    const std::string saveText = "Unable to write file to folder %1 Check available disk space.";
    struct Case
    {
        const char* name;
        std::function<boost::exception_ptr()> make;
        // The text afterwards: errors of other kinds leave it as it was.
        std::string text;
    };
    // The order matters, because one window keeps its text from case to case: empty, empty, the
    // save text twice, then "Disk is full" twice.
    const Case cases[] = {
        {"no exception", none, ""},
        {"other error", other, ""},
        {"input/output error with a code",
         [] {
             return boost::copy_exception(DovizIded::IOExceptionTirvane("disk")
                                          << DovizIded::TagDovizIdedErrorCode(DovizIded::CannotSaveFile));
         },
         saveText},
        {"other error after it", other, saveText},
        {"input/output error with its own words",
         [] { return boost::copy_exception(DovizIded::IOExceptionTirvane("Disk is full")); }, "Disk is full"},
        {"no exception after it", none, "Disk is full"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Saving reports its errors on the saving thread.
        std::thread saver(
            [&] { m_window->Throw(DovizIded::ICoreEventHandler::ThrowEvent(c.make(), "", {})); });
        // Joining before the text is read keeps the two threads from touching the window at the
        // same time.
        saver.join();
        EXPECT_EQ(m_window->LastErrorText(), c.text);
    }
}

TEST_F(WorkspaceWindowTest, ShareNeedsADocumentAndPrintingToo)
{
    for (const auto& run : std::vector<std::function<void()>>{[&] { m_window->OnShareFile(); },
                                                              [&] { m_window->OnPrintClicked(); }}) {
        try {
            run();
            ADD_FAILURE() << "no exception";
        } catch (const std::logic_error& error) {
            // rfind with start position 0 can match only at the beginning, so this is a prefix
            // test that ignores whatever follows in the message.
            EXPECT_EQ(std::string(error.what()).rfind("The WorkspaceController is not defined.", 0), 0u);
        }
    }
    EXPECT_TRUE(m_events.empty());
    // A null override cursor shows that no wait cursor is left behind, although the calls ended
    // with an exception.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(WorkspaceWindowTest, PrintScaleNeverEnlarges)
{
    // The values follow 72 divided by the resolution, capped at 1: 144 gives 0.5, while 36 would
    // give 2 and is held at 1. Zero and negative resolutions also give 1.
    const std::pair<double, double> cases[] = {
        {72.0, 1.0}, {144.0, 0.5}, {0.0, 1.0}, {-1.0, 1.0}, {36.0, 1.0}};
    for (const auto& [resolution, scale] : cases) {
        SCOPED_TRACE(resolution);
        EXPECT_DOUBLE_EQ(WorkspaceWindow::PrintScale(resolution), scale);
    }
}

TEST_F(WorkspaceWindowTest, FeedbackDialogRunsOverTheWindow)
{
    ModalAnswerer answerer([&](QDialog& dialog) {
        EXPECT_NE(qobject_cast<FeedbackDialog*>(&dialog), nullptr);
        EXPECT_EQ(dialog.parentWidget(), m_window.get());
        EXPECT_NE(dialog.findChild<FeedbackWidget*>(), nullptr);
    });
    // Returns only after the answerer has rejected the dialog.
    m_window->ShowFeedbackDialog(FeedbackDialogModeDefault);
    EXPECT_EQ(answerer.seen, 1);
}

// The window with a pasted picture as its document.
class WorkspaceWindowDocumentTest : public WorkspaceWindowTest
{
protected:
    // The base set-up comes first, since a QPixmap needs the running application. A failed ASSERT
    // here skips the test body but not TearDown, which must therefore cope with members still
    // unset.
    void SetUp() override
    {
        WorkspaceWindowTest::SetUp();
        ASSERT_TRUE(m_folder.isValid());
        ASSERT_TRUE(Testing::UseDocumentSettings(m_folder.path()));
        // Create takes the provider by reference, so it is made before the document and released
        // after it.
        m_provider = std::make_unique<WorkspaceControllerProvider>(false, nullptr, false);
        QPixmap picture(64, 48);
        picture.fill(Qt::darkGreen);
        std::shared_ptr<IWorkspaceController> real =
            WorkspaceController::Create(*m_provider, picture, DovizIded::ImageSourcePaste);
        ASSERT_TRUE(real);
        m_document = std::make_shared<TestDocument>(real);
    }
    void TearDown() override
    {
        // The window lets go of the document before that is released. A test may have destroyed
        // the window already, hence the check.
        if (m_window)
            m_window->SetWorkspaceController({});
        m_document.reset();
        m_provider.reset();
        Testing::ResetDocumentSettings();
        WorkspaceWindowTest::TearDown();
    }

    // Gives 1 when the window is registered once and 2 if a repeated binding added it again. The
    // handlers are compared as the interface pointers the list holds.
    long WindowListens() const
    {
        const auto* handler = static_cast<DovizIded::ICoreEventHandler*>(m_window.get());
        return std::count(m_document->coreHandlers.begin(), m_document->coreHandlers.end(), handler);
    }

    QTemporaryDir m_folder;
    std::unique_ptr<WorkspaceControllerProvider> m_provider;
    std::shared_ptr<TestDocument> m_document;
};

TEST_F(WorkspaceWindowDocumentTest, BindingFollowsTheDocumentAndItsChanges)
{
    QSignalSpy unsaved(m_window.get(), &WorkspaceWindow::hasUnsavedChanges);
    // The second round binds the same document again without closing it, so the listener count of
    // 1 also covers rebinding.
    for (const bool changed : {true, false}) {
        SCOPED_TRACE(changed);
        unsaved.clear();
        m_document->changed = changed;
        m_window->SetWorkspaceController(m_document);
        ASSERT_FALSE(unsaved.isEmpty());
        // Binding may signal more than once; only the final state matters.
        EXPECT_EQ(unsaved.last().at(0).toBool(), changed);
        EXPECT_EQ(m_window->HasUnsavedChanges(), changed);
        EXPECT_EQ(Ui().stackedWidget->currentWidget(), Ui().workPage);
        EXPECT_EQ(WindowListens(), 1);
    }

    // A change reported by the drawer reaches the window on the interface thread.
    unsaved.clear();
    m_document->changed = true;
    // The report need not arrive during the call, so the test runs the event loop until the signal
    // shows up.
    m_window->HandleChangeToSave(DovizIded::IDrawerEventHandler::DrawerEventChangeToSave());
    EXPECT_TRUE(Testing::WaitFor([&] { return !unsaved.isEmpty(); }));
    EXPECT_TRUE(unsaved.last().at(0).toBool());

    // Closing: no listener left, the drop page, nothing unsaved.
    unsaved.clear();
    m_window->SetWorkspaceController({});
    EXPECT_EQ(WindowListens(), 0);
    EXPECT_EQ(Ui().stackedWidget->currentWidget(), Ui().emptyPage);
    ASSERT_FALSE(unsaved.isEmpty());
    EXPECT_FALSE(unsaved.last().at(0).toBool());
    EXPECT_FALSE(m_window->HasUnsavedChanges());
    EXPECT_FALSE(Ui().undoWidget->UndoAction()->isEnabled());
    unsaved.clear();
    // The document's flag is still true from above. The expected false shows that the window no
    // longer asks the document it has closed.
    m_window->HandleChangeToSaveInternal(DovizIded::IDrawerEventHandler::DrawerEventChangeToSave());
    ASSERT_EQ(unsaved.count(), 1);
    EXPECT_FALSE(unsaved.at(0).at(0).toBool());
}

TEST_F(WorkspaceWindowDocumentTest, UndoEventsLeftAfterACloseAreIgnored)
{
    m_window->SetWorkspaceController(m_document);
    // The undo may still be queued when the next line closes the document, and processEvents then
    // delivers it to a window without one. The direct call after that covers the same case
    // whatever was queued.
    m_window->HandleUndo(DovizIded::IDrawerEventHandler::DrawerEventUndo());
    m_window->SetWorkspaceController({});
    EXPECT_NO_THROW(QCoreApplication::processEvents());
    EXPECT_NO_THROW(m_window->HandleUndoInternal(DovizIded::IDrawerEventHandler::DrawerEventUndo()));
}

TEST_F(WorkspaceWindowDocumentTest, DestroyedWindowLeavesTheDocument)
{
    m_window->SetWorkspaceController(m_document);
    ASSERT_EQ(WindowListens(), 1);
    // Taken while the window exists and afterwards only compared as an address. WindowListens
    // cannot be used there, as it goes through m_window.
    const auto* handler = static_cast<DovizIded::ICoreEventHandler*>(m_window.get());
    m_window.reset();
    EXPECT_EQ(std::count(m_document->coreHandlers.begin(), m_document->coreHandlers.end(), handler), 0);
}

TEST_F(WorkspaceWindowDocumentTest, PrintingTitlesTheJobAndCountsOnlyPrintedPages)
{
    // The job title must be just the last part of this path, photo.jpg.
    m_document->real->GetIOEngine().SetFileName(ioPath("/x/photo.jpg"));
    m_window->SetWorkspaceController(m_document);
    QSignalSpy used(m_window.get(), &WorkspaceWindow::uiControlUsed);
    const QString pdf = m_folder.filePath(QStringLiteral("printed.pdf"));

    struct Case
    {
        const char* name;
        bool print;
        size_t events;
    };
    for (const Case& c : {Case{"cancelled", false, 0}, Case{"printed", true, 1}}) {
        SCOPED_TRACE(c.name);
        m_events.clear();
        used.clear();
        QString title;
        // Takes the place of the print dialog, and its result says whether to go on. It refers to
        // this round's title and case, so each round installs its own before printing.
        m_window->SetPrintDialogStep([&](QPrinter& printer, QWidget* parent) {
            title = printer.docName();
            EXPECT_EQ(parent, m_window.get());
            // Writing a PDF file makes the test independent of an installed printer.
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdf);
            return c.print;
        });
        m_window->OnPrintClicked();
        EXPECT_EQ(title, QStringLiteral("photo.jpg"));
        // The click counts as a use even when cancelled, whereas the tracked event appears only
        // when something was printed.
        EXPECT_EQ(used.count(), 1);
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        EXPECT_EQ(m_events.size(), c.events);
        if (c.events == 1) {
            EXPECT_EQ(m_events[0], Stat::NAME_FILE_PRINTED);
            EXPECT_GT(QFileInfo(pdf).size(), 0);
        }
    }
}

TEST_F(WorkspaceWindowDocumentTest, ShareRunsTheDialogOnTheDocument)
{
    m_window->SetWorkspaceController(m_document);
    // Created ahead of OnShareFile, which blocks while the dialog is open. Without a bound
    // document that call would throw before any dialog appeared.
    ModalAnswerer answerer([&](QDialog& dialog) {
        EXPECT_NE(qobject_cast<ShareDialog*>(&dialog), nullptr);
        EXPECT_EQ(dialog.parentWidget(), m_window.get());
    });
    m_window->OnShareFile();
    EXPECT_EQ(answerer.seen, 1);
}

}  // namespace
}  // namespace Tirvane
}  // namespace Zelbor

#include "WorkspaceWindowTest.moc"
