/*
 * Runs update checks against a local HTTP server and compares the exact sequence of observer
 * events and the message boxes shown. A recording observer turns each event into a string, and a
 * helper collects and closes the failure boxes, so each run starts with none open. The checks
 * finish in the event loop, so the tests wait for the "finished" event, or for a fixed time when
 * nothing should come. Together they cover answers, failures, a check without an address and a
 * parent window that is destroyed too early.
 */
#include <Reporting/Update/UpdateManager.h>

#include <Testing/LocalHttpServer.h>
#include <Testing/WaitForCondition.h>

#include <QtBridge/Dialogs/AlertBox.h>

#include <QApplication>
#include <QHostAddress>
#include <QPointer>
#include <QTcpServer>
#include <QWidget>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Zelbor {
namespace App {
namespace {

// Only an upper limit: the wait ends as soon as the check has finished.
const int UPDATE_WAIT_MS = 20000;

// What the observers hear, in order.
struct RecordingObserver : IUpdateManagerObserver
{
    std::vector<std::string> events;
    void UpdateShowEvent(const Core::Version& current, const Core::Version& available) override
    {
        events.push_back("newer " + available.ToString(".") + " than " + current.ToString("."));
    }
    void NoUpdateEvent(const Core::Version& current) override
    {
        events.push_back("newest " + current.ToString("."));
    }
    void UpdateErrorEvent() override { events.push_back("error"); }
    void UpdateFinishedEvent() override { events.push_back("finished"); }
};

// The texts of the update boxes shown, each closed once seen.
std::vector<QString> TakeUpdateBoxes()
{
    std::vector<QString> texts;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* box = qobject_cast<Util::AlertBox*>(widget);
        // The object name is the one ShowCouldNotCheck sets. Testing visibility keeps a box that
        // is closed but not yet deleted from being counted twice.
        if (box && box->objectName() == QLatin1String("updateCheckFailedBox") && box->isVisible()) {
            texts.push_back(box->text());
            box->close();
        }
    }
    QApplication::processEvents();
    return texts;
}

// An address on this computer where nothing listens: the port was free a moment ago.
QUrl RefusingAddress()
{
    QTcpServer probe;
    // Port 0 lets the system choose a free port. The probe has to be closed before the address is
    // used, or the connection would be accepted.
    EXPECT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
    const quint16 port = probe.serverPort();
    probe.close();
    return QUrl(QStringLiteral("http://127.0.0.1:%1/latest").arg(port));
}

TEST(UpdateManagerTest, TheAnswerDecidesWhatObserversHearAndOnlyTheUsersFailedCheckShowsABox)
{
    Testing::LocalHttpServer server;
    // The second line must be ignored; the spaces around the version in "/older" must be trimmed.
    server.Set(QStringLiteral("/newer"), Testing::LocalHttpServer::Ok("3.2.0\nrelease notes"));
    server.Set(QStringLiteral("/same"), Testing::LocalHttpServer::Ok("3.1.5\n"));
    server.Set(QStringLiteral("/older"), Testing::LocalHttpServer::Ok(" 3.0.9 "));
    server.Set(QStringLiteral("/garbage"), Testing::LocalHttpServer::Ok("<html>not a version</html>"));
    server.Set(QStringLiteral("/empty"), Testing::LocalHttpServer::Ok(""));
    const QString couldNot = UpdateManager::COULD_NOT_CHECK;

    struct Case
    {
        const char* name;
        QUrl address;
        // The whole sequence in order, so a missing, extra or misplaced event fails the
        // comparison.
        std::vector<std::string> events;
        bool failure;  // the user's check shows the box
    };
    const std::vector<Case> cases = {
        {"newer version",
         server.Url(QStringLiteral("/newer")),
         {"newer 3.2.0.0 than 3.1.5.0", "finished"},
         false},
        {"same version", server.Url(QStringLiteral("/same")), {"newest 3.1.5.0", "finished"}, false},
        {"older version", server.Url(QStringLiteral("/older")), {"newest 3.1.5.0", "finished"}, false},
        {"no version in the answer", server.Url(QStringLiteral("/garbage")), {"error", "finished"}, true},
        {"empty answer", server.Url(QStringLiteral("/empty")), {"error", "finished"}, true},
        {"not found", server.Url(QStringLiteral("/missing")), {"error", "finished"}, true},
        {"connection refused", RefusingAddress(), {"error", "finished"}, true},
        {"not a web address", QUrl(QStringLiteral("file:///etc/hostname")), {"error", "finished"}, true},
    };
    // Clears boxes that earlier tests in the same process may have left open, which would
    // otherwise be counted in the first run.
    TakeUpdateBoxes();
    QWidget window;
    for (const Case& c : cases) {
        // The events must be the same in all three modes; only the box depends on the mode. Eight
        // cases give 24 checks.
        for (const auto mode : {UpdateManager::SILENT_MODE_USER, UpdateManager::SILENT_MODE_AUTOMATIC,
                                UpdateManager::SILENT_MODE_START}) {
            SCOPED_TRACE(std::string(c.name) + ", mode " + std::to_string(mode));
            // Fresh for each check, so no events carry over from the one before.
            RecordingObserver observer;
            UpdateManager::Initializer initializer(&window);
            initializer.silentMode = mode;
            initializer.observers.push_back(&observer);
            initializer.address = c.address;
            initializer.currentVersion = Core::Version(3, 1, 5);
            UpdateManager::CheckForUpdates(initializer);
            // Never from inside the call.
            EXPECT_TRUE(observer.events.empty());
            // "finished" is the last event and a failure box opens before it, so both the events
            // and the boxes are complete once this returns.
            ASSERT_TRUE(Testing::WaitForCondition(
                [&observer] { return !observer.events.empty() && observer.events.back() == "finished"; },
                UPDATE_WAIT_MS));
            EXPECT_EQ(observer.events, c.events);
            const std::vector<QString> boxes = TakeUpdateBoxes();
            if (c.failure && mode == UpdateManager::SILENT_MODE_USER)
                EXPECT_EQ(boxes, std::vector<QString>{couldNot});
            else
                EXPECT_TRUE(boxes.empty());
        }
    }
}

// An empty address is not treated as a failed check: observers get neither an error nor a finished
// event, unlike with the file address above, and just the user mode shows a box.
TEST(UpdateManagerTest, WithoutAnAddressOnlyTheUserIsToldThatNothingCouldBeChecked)
{
    TakeUpdateBoxes();
    QWidget window;
    for (const auto mode : {UpdateManager::SILENT_MODE_USER, UpdateManager::SILENT_MODE_AUTOMATIC,
                            UpdateManager::SILENT_MODE_START}) {
        SCOPED_TRACE(mode);
        RecordingObserver observer;
        UpdateManager::Initializer initializer(&window);
        initializer.silentMode = mode;
        initializer.observers.push_back(&observer);
        UpdateManager::CheckForUpdates(initializer);
        // Gives anything queued by mistake the chance to reach the observer before the check
        // below.
        QApplication::processEvents();
        EXPECT_TRUE(observer.events.empty());
        const std::vector<QString> boxes = TakeUpdateBoxes();
        EXPECT_EQ(boxes.size(), mode == UpdateManager::SILENT_MODE_USER ? 1u : 0u);
    }
}

// The window is the parent of the network manager, so destroying it ends the request and its
// handler along with it.
TEST(UpdateManagerTest, AnAnswerAfterTheWindowIsGoneReachesNobody)
{
    Testing::LocalHttpServer server;
    Testing::LocalHttpServer::Response slow = Testing::LocalHttpServer::Ok("9.0.0\n", 2, 300);
    server.Set(QStringLiteral("/slow"), slow);
    // Declared outside the window's block so that it outlives the window: a late event would be
    // recorded here, not sent to a dead object.
    RecordingObserver observer;
    {
        QWidget window;
        UpdateManager::Initializer initializer(&window);
        initializer.observers.push_back(&observer);
        initializer.address = server.Url(QStringLiteral("/slow"));
        UpdateManager::CheckForUpdates(initializer);
    }
    // The condition is never true, so this runs the event loop for the full 800 ms, in which a
    // late answer could still arrive. The false result is expected and ignored.
    Testing::WaitForCondition([] { return false; }, 800);
    EXPECT_TRUE(observer.events.empty());
    EXPECT_TRUE(TakeUpdateBoxes().empty());
}

}  // namespace
}  // namespace App
}  // namespace Zelbor
