// The mediator's prompts: update checks and the minor-update notice, the e-mail subscription post, the
// rating, shortcut and preferences dialogs, the saved-file event, the log levels of the extended-log
// choice and the companion link.
#include "CustomizationFiles.h"
#include "MediatorFixture.h"

#include <Tirvane/Engine/Application/Application.h>
#include <Tirvane/Engine/Application/IPCController.h>
#include <Tirvane/Engine/Application/Mediator.h>
#include <Tirvane/UI/MainWindow.h>

#include <TirvaneUI/UI/Dialogs/PreferencesDialog.h>
#include <TirvaneUI/UI/Dialogs/SocialAuthWidget.h>

#include <TirvaneUtil/UI/CoreEventHandlerUI.h>
#include <TirvaneUtil/UI/NPSDialog.h>
#include <TirvaneUtil/UI/ShortcutDialog.h>
#include <TirvaneUtil/Utils/Hotkey/HotkeysHelper.h>

#include <AppFrame/Customization/CustomizationManager.h>
#include <AppFrame/Settings/ISettingsManager.h>
#include <BaseRuntime/Logging/Logging.h>
#include <EditCore/Exceptions/DovizIdedException.h>
#include <EditCore/Statistics/IStatisticsEventHandler.h>
#include <FormatInfo/Settings/SettingsKeys.h>
#include <QtBridge/Dialogs/AlertBox.h>
#include <Testing/LocalHttpServer.h>
#include <Testing/LogCapture.h>
#include <Testing/WaitForCondition.h>

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QNetworkAccessManager>
#include <QTabWidget>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>

#include <boost/exception/all.hpp>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace Zelbor {
namespace Tirvane {
namespace {

using Statistics = DovizIded::IStatisticsEventHandler;
using Testing::LogCapture;
using Testing::WaitForCondition;

// Upper bound in milliseconds for results that arrive through the event loop, such as a start
// check, a dialog or a posted request.
const int PROMPTS_WAIT_MS = 10000;

// Records the update checks it is asked to run instead of running them.
class CheckCountingMediator : public Mediator
{
public:
    using Mediator::Mediator;

    // One recorded call. The pointers are kept for comparison with the test's own window and
    // mediator and are not followed, so a record may outlive what it points to.
    struct Check
    {
        App::UpdateManager::SilentMode mode;
        QObject* parent;
        std::vector<App::IUpdateManagerObserver*> observers;
    };
    std::vector<Check> checks;

    // Reduces the records to plain numbers in call order, so a test can compare the whole sequence
    // with a list such as {0, 1, 2} and catch an extra, missing or misplaced check at once.
    std::vector<int> Modes() const
    {
        std::vector<int> modes;
        for (const Check& check : checks)
            modes.push_back(check.mode);
        return modes;
    }

protected:
    // Replaces the base class's check, so nothing goes to the network. The values are copied out
    // at the moment of the call, while the initializer is still alive.
    void RunUpdateCheck(const App::UpdateManager::Initializer& initializer) override
    {
        checks.push_back({initializer.silentMode, initializer.parent.data(), initializer.observers});
    }
};

// Runs the action on each modal window of the given class as soon as it is up.
template <class Dialog>
class ModalAnswerer
{
public:
    // Construct it before the call that opens the dialog: a modal dialog blocks that call in its
    // own event loop, and the timer firing inside that loop is what lets the test act. The lambda
    // holds this, so the object has to stay where it was built.
    explicit ModalAnswerer(std::function<void(Dialog&)> action) : m_action(std::move(action))
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            // The cast gives null both when no modal window is up and when the modal window is of
            // another class. Such a window is left open, so the blocked call would not return.
            if (auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget())) {
                // Counts timer ticks that found the dialog, not dialogs opened. The tests'
                // expectation of 1 therefore relies on the action closing the dialog at its first
                // call; one left open would be counted again about every 10 ms.
                ++shown;
                m_action(*dialog);
            }
        });
        m_timer.start(10);
    }

    int shown = 0;

private:
    // Declared before the timer, so it is destroyed after it: the timer's connection is gone
    // before the function it calls.
    std::function<void(Dialog&)> m_action;
    QTimer m_timer;
};

// Gives the prompt tests a mediator that records update checks, an edition written to a temporary
// file and the two stored e-mail answers. Tests drive the mediator through signals of the window
// and the application, then look at what was recorded, shown, sent or logged.
class MediatorPrompts : public Testing::MediatorFixture
{
protected:
    // The base part comes first because it creates the application that the helpers below use. A
    // failed assertion here keeps the test body from running without a folder.
    void SetUp() override
    {
        MediatorFixture::SetUp();
        ASSERT_TRUE(m_customizationFolder.isValid());
    }

    // The fixture holds one argument list at a time, so a further call releases the list of the
    // mediator made before it.
    std::unique_ptr<CheckCountingMediator> MakeMediator(const std::vector<std::string>& arguments = {})
    {
        return MakeMediatorOf<CheckCountingMediator>(arguments);
    }

    // The edition's facts: its store type and the address e-mail subscriptions go to (none when empty).
    void SetEdition(int storeType, const QString& collectEmailUrl = QString())
    {
        // The general keys stand before the [Links] section, since a key written after that header
        // would belong to the section. SetEdition(1) yields GetStoreType=1 and no section, which
        // is how a test gets an edition without a subscription address.
        std::string text =
            "GetProductName=Glimmora\nGetOrganizationName=Zelbor\nGetStoreType=" + std::to_string(storeType) +
            "\n";
        if (!collectEmailUrl.isEmpty())
            text += "[Links]\nCOLLECT_EMAIL_URL=" + collectEmailUrl.toStdString() + "\n";
        const std::string path =
            Testing::WriteCustomizationFile(m_customizationFolder, QStringLiteral("edition.ini"), text);
        // A new manager is built over the file just written, so the application sees this edition
        // from here on. Tests that need a certain store type call this before they make their
        // mediator.
        application().SetCustomizationManager(std::make_shared<App::CustomizationManager>(ioPath(path)),
                                              false);
    }

    // Both answers are stored as text, not as booleans, so a test can tell "0" from an empty
    // answer.
    void SetMail(const std::string& registered, const std::string& subscribed)
    {
        const auto mail = application().GetMailSettingsManager();
        mail->SetString(App::ISettingsManager::KEY_EMAIL_REGISTERED, registered);
        mail->SetString(App::ISettingsManager::KEY_EMAIL_SUBSCRIBE, subscribed);
    }

    // Serves as the sign that a post was started: the search covers the application's whole object
    // tree, and zero means that no manager is alive there.
    int NetworkManagers() { return application().findChildren<QNetworkAccessManager*>().size(); }

protected:
    // Protected because a test body, being a derived class, writes its own edition here; the
    // private folder below is reached through SetEdition alone.
    QTemporaryDir m_updateEdition;

private:
    QTemporaryDir m_customizationFolder;
};

// The flag is not read directly. Each case reports an available version, raises an unknown error
// and looks at the buttons of the resulting alert. One mediator serves all the cases, so the false
// ones after the true ones also show that the flag is cleared again.
TEST_F(MediatorPrompts, TheMinorUpdateFlagIsSetForANewerVersionOfTheSameMajorRelease)
{
    auto mediator = MakeMediator();
    MainWindow window;
    mediator->Initialize(&window, nullptr);
    // An unknown error offers the download (a Cancel button) exactly while the flag is set.
    std::vector<QMessageBox::StandardButtons> boxes;
    // Stands in for running the box: it notes the buttons and answers at once, so no modal loop
    // has to be closed.
    window.GetCoreEventHandler()->SetAlertRunner([&boxes](Util::AlertBox& box) {
        boxes.push_back(box.standardButtons());
        return QMessageBox::Cancel;
    });

    struct Case
    {
        Core::Version available;
        bool flag;
    };
    // The running version is 3.1.5. 3.2.0 and 3.1.6 are newer within major 3; 4.0.0 is newer but
    // of another major; 3.1.5 is equal. 3.0.9 is older although its last number is larger, so the
    // parts have to be compared in order.
    const Case cases[] = {{{3, 2, 0}, true},  {{3, 1, 6}, true},  {{4, 0, 0}, false},
                          {{3, 1, 5}, false}, {{3, 0, 9}, false}, {{2, 9, 9}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.available.ToString());
        // Without this, front() would still be the box of the previous case.
        boxes.clear();
        mediator->UpdateShowEvent(Core::Version(3, 1, 5), c.available);
        window.GetCoreEventHandler()->Throw(DovizIded::ICoreEventHandler::ThrowEvent(
            boost::copy_exception(std::runtime_error("broke")), "ACTION", {}));
        // A fatal check, because front() on an empty vector is undefined.
        ASSERT_TRUE(WaitForCondition([&boxes] { return !boxes.empty(); }, PROMPTS_WAIT_MS));
        EXPECT_EQ(boxes.front().testFlag(QMessageBox::Cancel), c.flag);
    }
}

// Triggers the three kinds of check in a fixed order and compares the recorded modes exactly. A
// new mediator for each case starts with an empty record.
TEST_F(MediatorPrompts, UpdateChecksRunOutsideStoreBuildsAndTheAutomaticOneOnlyWhenAllowed)
{
    struct Case
    {
        const char* name;
        int storeType;
        bool autoUpdate;
        std::vector<int> modes;  // menu, automatic, start
    };
    // Switching automatic checks off drops mode 1 and leaves the menu's 0 and the start's 2. The
    // store build has automatic checks allowed, so its empty list can come from the store type
    // alone.
    const Case cases[] = {
        {"direct build", 0, true, {0, 1, 2}},
        {"automatic checks off", 0, false, {0, 2}},
        {"store build", 1, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetEdition(c.storeType);
        application().GetProductSettingsManager()->SetBool(App::ISettingsManager::KEY_AUTOUPDATE,
                                                           c.autoUpdate);
        auto mediator = MakeMediator();
        MainWindow window;
        mediator->Initialize(&window, nullptr);

        emit window.checkForUpdateRequested();
        emit application().AutoUpdateCheckRequested();
        mediator->HandleApplicationStarted();
        // The start check is scheduled: it runs from the event loop.
        WaitForCondition([&] { return mediator->checks.size() >= c.modes.size(); }, PROMPTS_WAIT_MS);
        // For the store build the wait above ends at once, since a size of at least 0 is already
        // true. This pass lets events still pending run, so that an unwanted start check is
        // recorded before the comparison.
        QCoreApplication::processEvents();
        EXPECT_EQ(mediator->Modes(), c.modes);
        for (const CheckCountingMediator::Check& check : mediator->checks) {
            EXPECT_EQ(check.parent, &window);
            EXPECT_EQ(check.observers, std::vector<App::IUpdateManagerObserver*>{mediator.get()});
        }
    }
}

// The menu's check against an update address where nothing listens: the user is told over the main
// window; the checks at start and the automatic ones say nothing.
TEST_F(MediatorPrompts, AMenuCheckThatCannotReachTheServerTellsTheUser)
{
    // Listening on port 0 makes the system choose a free port. Closing the socket leaves a number
    // at which a connection is refused, so the failure comes quickly and without an outside
    // server.
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
    const quint16 port = probe.serverPort();
    probe.close();
    const std::string path = Testing::WriteCustomizationFile(
        m_updateEdition, QStringLiteral("updates.ini"),
        "GetProductName=Glimmora\nGetOrganizationName=Zelbor\nGetStoreType=0\nGetProductVersion=3.1.5\n"
        "[Links]\nCHECK_FOR_UPDATES_URL=http://127.0.0.1:" +
            std::to_string(port) + "/latest\n");
    application().SetCustomizationManager(std::make_shared<App::CustomizationManager>(ioPath(path)), false);
    application().GetProductSettingsManager()->SetBool(App::ISettingsManager::KEY_AUTOUPDATE, true);
    // The plain mediator is needed here: the counting one would record the check and no request
    // would ever fail.
    auto mediator = MakeMediatorOf<Mediator>({});
    MainWindow window;
    mediator->Initialize(&window, nullptr);

    // Looks among the window's descendants, so a box with another parent is not found. Hidden
    // boxes are skipped because a closed one may still exist as a child.
    const auto failedBoxes = [&window] {
        std::vector<QString> texts;
        for (auto* box : window.findChildren<Util::AlertBox*>(QStringLiteral("updateCheckFailedBox"))) {
            if (box->isVisible())
                texts.push_back(box->text());
        }
        return texts;
    };
    emit application().AutoUpdateCheckRequested();
    mediator->HandleApplicationStarted();
    // The condition never holds, so this is a full wait of 1.5 seconds. That a message does not
    // appear can be judged only after the silent checks have had time to fail.
    WaitForCondition([] { return false; }, 1500);
    EXPECT_TRUE(failedBoxes().empty());

    emit window.checkForUpdateRequested();
    ASSERT_TRUE(WaitForCondition([&] { return !failedBoxes().empty(); }, PROMPTS_WAIT_MS));
    // Comparing with a list of one also shows that the two earlier checks have not added a late
    // box of their own.
    EXPECT_EQ(failedBoxes(), std::vector<QString>{QString::fromLatin1(App::UpdateManager::COULD_NOT_CHECK)});
}

// First tries the answers that must not send, then sends twice and examines the raw requests, the
// clean-up of the network objects and the log.
TEST_F(MediatorPrompts, TheEmailSubscriptionIsPostedOnlyWhenRegisteredAndSubscribed)
{
    Testing::LocalHttpServer server;
    server.Set(QStringLiteral("/collect"), Testing::LocalHttpServer::Ok("thanks"));
    // Used both in the address and as the expected body, so the encoded %40 and + have to arrive
    // exactly as written, neither decoded nor encoded again.
    const QString query = QStringLiteral("email=someone%40example.org&name=A+B");
    // The configured address ends in /collect/?email=... while the server expects POST /collect:
    // the trailing slash is dropped and the query moves from the address into the body.
    SetEdition(0, server.Url(QStringLiteral("/collect/")).toString() + "?" + query);
    auto mediator = MakeMediator();
    // Set after the mediator is made, because making it sets the levels itself. With everything
    // let through, the later search of the log would also meet detailed messages.
    FLAGS_v = 100;
    FLAGS_minloglevel = google::GLOG_INFO;
    LogCapture log;

    struct Case
    {
        std::string registered;
        std::string subscribed;
    };
    // In each pair at least one answer is not "1"; an empty answer counts as no consent, just like
    // "0".
    for (const Case& c : {Case{"1", "0"}, Case{"1", ""}, Case{"", "1"}, Case{"0", "1"}}) {
        SCOPED_TRACE(c.registered + "/" + c.subscribed);
        SetMail(c.registered, c.subscribed);
        emit application().AfterShowEmailDialog();
        EXPECT_EQ(NetworkManagers(), 0);
    }

    // Every sign-up with both answers "1" posts again.
    SetMail("1", "1");
    emit application().AfterShowEmailDialog();
    emit application().AfterShowEmailDialog();
    ASSERT_TRUE(WaitForCondition([&server] { return server.RawRequests().size() == 2; }, PROMPTS_WAIT_MS));
    for (const QByteArray& request : server.RawRequests()) {
        EXPECT_TRUE(request.startsWith("POST /collect HTTP/1.1\r\n")) << request.toStdString();
        EXPECT_TRUE(request.contains("\r\nContent-Type: application/x-www-form-urlencoded\r\n"))
            << request.toStdString();
        // The blank line ends the headers, so this checks that the body is the query and nothing
        // more.
        EXPECT_TRUE(request.endsWith("\r\n\r\n" + query.toUtf8())) << request.toStdString();
    }
    // The managers go with their finished replies.
    EXPECT_TRUE(WaitForCondition(
        [this] {
            // Objects released with deleteLater wait for a deferred-delete event. Sending those
            // events here removes them without relying on the nesting level of the event loop.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return NetworkManagers() == 0;
        },
        PROMPTS_WAIT_MS));

    // Neither the address nor the body shows in the log.
    for (google::LogSeverity severity : {google::GLOG_INFO, google::GLOG_WARNING, google::GLOG_ERROR}) {
        for (const std::string& line : log.Lines(severity))
            EXPECT_EQ(line.find("someone"), std::string::npos) << line;
    }
    EXPECT_TRUE(log.Lines(google::GLOG_WARNING).empty());
}

TEST_F(MediatorPrompts, TheEmailSubscriptionGoesOnlyEncryptedOrToThisComputer)
{
    struct Case
    {
        const char* address;
        const char* warning;
    };
    // The second address starts with "localhost" but names another host, so comparing the
    // beginning of the name is not enough. The third is on this computer, yet its scheme is
    // refused.
    const char* const unsafe =
        "The e-mail subscription is not sent: its address is neither encrypted nor local";
    const Case cases[] = {
        {"http://example.org/collect?email=someone%40example.org", unsafe},
        {"http://localhost.example.org/collect?email=someone%40example.org", unsafe},
        {"ftp://127.0.0.1/collect?email=someone%40example.org", unsafe},
        {"", "No address to send the e-mail subscription to"},
    };
    // Both answers stay "1" for all the cases, so the address alone decides.
    SetMail("1", "1");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        SetEdition(0, QString::fromLatin1(c.address));
        auto mediator = MakeMediator();
        FLAGS_minloglevel = google::GLOG_INFO;  // the mediator leaves only errors on
        LogCapture log;
        emit application().AfterShowEmailDialog();
        EXPECT_EQ(NetworkManagers(), 0);
        // The exact list means one warning per attempt, with wording that does not repeat the
        // address. An empty address has its own message.
        EXPECT_EQ(log.Lines(google::GLOG_WARNING), std::vector<std::string>{c.warning});
    }
}

TEST_F(MediatorPrompts, TheShortcutDialogIsCountedAndItsTableSavedAndAppliedWhateverItsAnswer)
{
    auto mediator = MakeMediator();
    MainWindow window;
    mediator->Initialize(&window, nullptr);
    std::vector<std::string> tracked;
    // The parameters are checked inside the slot, so that each emission is examined, while the
    // names are collected for comparison later.
    QObject::connect(
        mediator.get(), &Mediator::trackEventString,
        [&tracked](const std::string& event, const DovizIded::ParamListString& parameters) {
            tracked.push_back(event);
            EXPECT_EQ(
                parameters,
                (DovizIded::ParamListString{{Statistics::KEY_HOTKEY_WINDOW_OPENED, Statistics::VAL_YES}}));
        });
    const QString userFile = QString::fromStdString(HotkeysHelper::UserHotkeysPath());

    for (bool accept : {false, true}) {
        SCOPED_TRACE(accept);
        tracked.clear();
        // The file's presence after this round then proves that this round wrote it.
        QFile::remove(userFile);
        std::vector<std::string> trackedWhileShown;
        QWidget* parent = nullptr;
        ModalAnswerer<ShortcutDialog> answerer([&](ShortcutDialog& dialog) {
            // A copy taken while the dialog is open shows that the event was sent before the
            // answer, not after it.
            trackedWhileShown = tracked;
            parent = dialog.parentWidget();
            if (accept) {
                dialog.accept();
            } else {
                dialog.reject();
            }
        });
        // The call returns once the dialog is closed, so the results can be read on the next line
        // without waiting.
        emit window.showShortcutDialog();
        EXPECT_EQ(answerer.shown, 1);
        EXPECT_EQ(trackedWhileShown, std::vector<std::string>{Statistics::NAME_HOTKEY_WINDOW});
        EXPECT_EQ(parent, &window);
        EXPECT_TRUE(QFile::exists(userFile));
    }

    // A table that cannot be written is a warning, and the dialog's table is still applied.
    QFile::remove(userFile);
    // A folder now stands where the file should go, which makes writing fail whatever rights the
    // user running the test has.
    ASSERT_TRUE(QDir().mkpath(userFile));
    FLAGS_minloglevel = google::GLOG_INFO;  // the mediator leaves only errors on
    LogCapture log;
    ModalAnswerer<ShortcutDialog> answerer([](ShortcutDialog& dialog) { dialog.accept(); });
    EXPECT_NO_THROW(emit window.showShortcutDialog());
    EXPECT_EQ(answerer.shown, 1);
    ASSERT_EQ(log.Lines(google::GLOG_WARNING).size(), 1u);
    // Searching backwards from position 0 matches only at the start, so this is a prefix check;
    // the rest of the message is left open.
    EXPECT_EQ(log.Lines(google::GLOG_WARNING).front().rfind("Cannot save the hotkeys: ", 0), 0u);
}

TEST_F(MediatorPrompts, TheRatingDialogOpensOverTheShownMainWindowAtTheFifthStart)
{
    auto mediator = MakeMediator();
    MainWindow window;
    mediator->Initialize(&window, nullptr);
    // Stored before the show, which adds one: 4 becomes 5, and the prompt is due at 5. The last
    // line of the test reads the 5 back.
    application().GetSettingsManager()->SetInt(MainWindow::KEY_LAUNCH_COUNT, 4);
    QWidget* parent = nullptr;
    bool windowOnScreen = false;
    bool modal = false;
    ModalAnswerer<NPSDialog> answerer([&](NPSDialog& dialog) {
        parent = dialog.parentWidget();
        // A widget has no window handle until its native window is created, so the pointer is
        // tested first.
        windowOnScreen = window.windowHandle() && window.windowHandle()->isVisible();
        modal = dialog.isModal();
        dialog.reject();
    });
    // Showing the window is not held up by the prompt: the window is on the screen before it comes.
    window.show();
    // The prompt must be deferred to the event loop: if it opened inside show(), the count would
    // already be 1 here.
    EXPECT_EQ(answerer.shown, 0);
    ASSERT_TRUE(WaitForCondition([&answerer] { return answerer.shown > 0; }, PROMPTS_WAIT_MS));
    EXPECT_EQ(answerer.shown, 1);
    EXPECT_EQ(parent, &window);
    EXPECT_TRUE(windowOnScreen);
    EXPECT_TRUE(modal);
    EXPECT_EQ(application().GetSettingsManager()->GetInt(MainWindow::KEY_LAUNCH_COUNT, 0), 5);
}

// Opens the dialog in two ways and, while it is up, reads the current tab, the parent and whether
// the account widget is there. These have to be read before the dialog is rejected.
TEST_F(MediatorPrompts, PreferencesOpenOnTheFilesTabAfterTheFolderErrorElseOnTheGeneralTab)
{
    auto mediator = MakeMediator();
    MainWindow window;
    mediator->Initialize(&window, nullptr);
    struct Case
    {
        const char* name;
        std::function<void()> open;
        QString tab;
    };
    const std::vector<Case> cases = {
        {"menu", [&window] { emit window.showPreferencesDialog(); }, QStringLiteral("generalTab")},
        {"temporary-folder error",
         [&window] { window.GetCoreEventHandler()->HandleCoreError(DovizIded::TempFolderErrorWithDialog); },
         QStringLiteral("filesTab")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QString tab;
        QWidget* parent = nullptr;
        bool hasAccount = false;
        ModalAnswerer<PreferencesDialog> answerer([&](PreferencesDialog& dialog) {
            tab = dialog.findChild<QTabWidget*>(QStringLiteral("tabWidget"))->currentWidget()->objectName();
            parent = dialog.parentWidget();
            hasAccount = dialog.findChild<SocialAuthWidget*>(QStringLiteral("facebookAuth")) != nullptr;
            dialog.reject();
        });
        c.open();
        EXPECT_EQ(answerer.shown, 1);
        EXPECT_EQ(tab, c.tab);
        EXPECT_EQ(parent, &window);
        EXPECT_TRUE(hasAccount);
    }
    // Other core errors open nothing.
    ModalAnswerer<QDialog> none([](QDialog& dialog) { dialog.reject(); });
    // The answerer above accepts any QDialog, so an unexpected dialog would be counted and closed
    // instead of blocking the test.
    window.GetCoreEventHandler()->HandleCoreError(DovizIded::TempFolderErrorSimple);
    EXPECT_EQ(none.shown, 0);
}

TEST_F(MediatorPrompts, TheLogLevelsFollowTheExtendedLogChoiceAtOnce)
{
    auto mediator = MakeMediator();
    MainWindow window;
    mediator->Initialize(&window, nullptr);
    const auto product = application().GetProductSettingsManager();
    // Built in the same fourteen-digit form as the stored stamp, year first and seconds last, so
    // the first case looks as if the choice had just been made.
    const std::string now =
        QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddhhmmss")).toStdString();
    struct Case
    {
        const char* name;
        std::string stamp;
        int v;
        int minLevel;
    };
    const Case cases[] = {
        {"switched on now", now, 2147483647, google::GLOG_INFO},
        {"never switched on", "", 0, google::GLOG_ERROR},
        {"switched on long ago", "20000101000000", 0, google::GLOG_ERROR},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        product->SetString(RudidUtil::Settings::WRITE_EXTENDED_LOG, c.stamp);
        // Neither value is expected by any case, so levels left untouched cannot pass as set.
        FLAGS_v = 5;
        FLAGS_minloglevel = google::GLOG_WARNING;
        // The dialog announces the change; the mediator sets the levels while it is still open.
        int v = -1;
        int minLevel = -1;
        ModalAnswerer<PreferencesDialog> answerer([&](PreferencesDialog& dialog) {
            emit dialog.writeExtendedLogChanged();
            v = FLAGS_v;
            minLevel = FLAGS_minloglevel;
            dialog.reject();
        });
        emit window.showPreferencesDialog();
        EXPECT_EQ(v, c.v);
        EXPECT_EQ(minLevel, c.minLevel);
        // The verbosity is spoiled again, so the direct call has to bring it back by itself and
        // agree with what the dialog's signal led to.
        FLAGS_v = 5;
        Mediator::SetupLog();
        EXPECT_EQ(FLAGS_v, c.v);
        EXPECT_EQ(FLAGS_minloglevel, c.minLevel);
    }
}

TEST_F(MediatorPrompts, EachSaveIsCountedForTheCompanionThatStartedTheEditor)
{
    struct Case
    {
        const char* name;
        std::vector<std::string> arguments;
        std::vector<DovizIded::ParamListString> events;
    };
    // In zelbor:albivo:3.0.2:albivo-app the second field is the product, the third the version and
    // the fourth the application.
    const DovizIded::ParamListString albivo = {{Statistics::KEY_SOURCE_PRODUCT, "albivo"},
                                               {Statistics::KEY_SOURCE_APP, "albivo-app"},
                                               {Statistics::KEY_SOURCE_VERSION, "3.0.2"}};
    // Two saves follow in each case, hence two equal entries for the companion. An empty product
    // or version, or too few fields as in a:b, leaves the saves uncounted.
    const std::vector<Case> cases = {
        {"started normally", {}, {}},
        {"started by the companion", {"--started-from", "zelbor:albivo:3.0.2:albivo-app"}, {albivo, albivo}},
        {"no product", {"--started-from", "zelbor::3.0:albivo"}, {}},
        {"no version", {"--started-from", "zelbor:albivo::albivo"}, {}},
        {"not an identifier", {"--started-from", "a:b"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto mediator = MakeMediator(c.arguments);
        std::vector<DovizIded::ParamListString> events;
        QObject::connect(mediator.get(), &Mediator::trackEventString,
                         [&events](const std::string& event, const DovizIded::ParamListString& parameters) {
                             EXPECT_EQ(event, Statistics::NAME_SAVING_IMAGE_EXTERNAL);
                             events.push_back(parameters);
                         });
        // The two paths differ while the expected events are equal, so the name of the saved file
        // is not part of what is reported.
        mediator->OnFileSaved(QStringLiteral("/photos/one.jpg"));
        mediator->OnFileSaved(QStringLiteral("/photos/two.jpg"));
        EXPECT_EQ(events, c.events);
    }
}

TEST_F(MediatorPrompts, TheCompanionLinkIsMadeExactlyWhenTheCompanionStartedTheEditor)
{
    struct Case
    {
        const char* name;
        std::vector<std::string> arguments;
        int links;
    };
    // What counts is that the option has a value, not that the value is well formed: "someone"
    // still makes a link, the option without a value makes none. An unknown option in front does
    // not stop the reading.
    const Case cases[] = {
        {"started normally", {"rudid.jpg"}, 0},
        {"started by the companion", {"--started-from", "zelbor:albivo:3.0:albivo"}, 1},
        {"unknown starter", {"--started-from", "someone"}, 1},
        {"started-from without value", {"--started-from"}, 0},
        {"unknown option", {"--no-such", "--started-from", "zelbor:albivo:3.0:albivo"}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto mediator = MakeMediator(c.arguments);
        EXPECT_EQ(mediator->findChildren<IPCController*>().size(), c.links);
    }
    // The link goes with the mediator.
    auto mediator = MakeMediator({"--started-from", "zelbor:albivo:3.0:albivo"});
    // This pointer turns null when its object is destroyed, so it can be tested after the mediator
    // is gone, where a plain pointer would dangle.
    QPointer<IPCController> link = mediator->findChild<IPCController*>();
    ASSERT_TRUE(link);
    mediator.reset();
    EXPECT_FALSE(link);
}

}  // namespace
}  // namespace Tirvane
}  // namespace Zelbor
