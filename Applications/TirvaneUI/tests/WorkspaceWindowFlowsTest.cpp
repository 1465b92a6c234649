// The editing window's open, discard, demo, save and temporary-folder flows: a document whose file,
// changes and save answers each test decides, the export dialog answered through its hook, message boxes
// answered as they appear, the free space of the new temporary folder injected and the real file copy.
#include "TestDocument.h"
#include "TirvaneUITestEnvironment.h"

#include <TirvaneUI/UI/Demo/CongratulationsDialog.h>
#include <TirvaneUI/UI/Demo/DemoModeController.h>
#include <TirvaneUI/UI/Demo/DemoWidget.h>
#include <TirvaneUI/UI/Dialogs/SaveDialog.h>
#include <TirvaneUI/UI/FilmStrip/IBandVisibleController.h>
#include <TirvaneUI/UI/WorkspaceWindow.h>

#include <TirvaneUtil/UI/ProgressBar/ProgressBar.h>
#include <TirvaneUtil/UI/ProgressBar/ProgressController.h>
#include <TirvaneUtil/UI/WindowDimmer/WindowDimmerFrame.h>
#include <TirvaneUtil/UI/WorkspaceView.h>
#include <TirvaneUtil/Utils/ActionsAfterWork.h>
#include <TirvaneUtil/Utils/ApplicationFrame.h>
#include <TirvaneUtil/Utils/Channels/IObjectsConnectorID.h>
#include <TirvaneUtil/Utils/DocumentWork.h>
#include <TirvaneUtil/Utils/Paths.h>
#include <TirvaneUtil/Utils/SettingsName.h>
#include <TirvaneUtil/Workspace/IWorkspaceController.h>
#include <TirvaneUtil/Workspace/WorkspaceController.h>
#include <TirvaneUtil/Workspace/WorkspaceControllerHelper.h>
#include <TirvaneUtil/Workspace/WorkspaceControllerProvider.h>

#include <TirvanePluginsInt/IObjectsConnectorID.h>

#include <AppFrame/Application/Application.h>
#include <AppFrame/Settings/ISettingsManager.h>
#include <BaseRuntime/Exceptions/Exception.h>
#include <BaseRuntime/Progress/IProgressObserver.h>
#include <EditCore/Drawer/DrawerConstants.h>
#include <EditCore/Drawer/IDovizIdedDrawer.h>
#include <EditCore/Effects/AutoEnhanceSettings.h>
#include <EditCore/Exceptions/IOExceptionTirvane.h>
#include <EditCore/Settings/ImageSource.h>
#include <EditCore/Settings/SettingsKeys.h>
#include <EditCore/Statistics/IStatisticsEventHandler.h>
#include <FormatInfo/Settings/SettingsKeys.h>
#include <QtBridge/Bus/ObjectsConnector.h>
#include <QtBridge/Dialogs/StandardDialogs.h>

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

namespace Zelbor {
namespace Tirvane {
namespace FlowsTest {

using Statistics = IWorkspaceController::SaveSettings::StatisticsSettings;
using Stat = DovizIded::IStatisticsEventHandler;

// The settings entry that the temporary-folder tests fill with a session id before they call the
// window. TearDown blanks it, so that an id stored by one test does not name a session for the
// next.
const std::string SESSION_KEY =
    RudidUtil::Settings::Name(DovizIded::Settings::SESSION, DovizIded::Settings::ID, std::string());
// QMessageBox::text() returns the source string and not the rendered one, so the tags and the line
// break belong to the expected value.
const QString DISCARD_TEXT =
    QStringLiteral("<b>Would you like to save changes?</b><br>All unsaved changes will be lost.");
const QString COMPANION_QUESTION = QStringLiteral("Would you like to add this image to Zelbor Albivo?");
// Expected in the box for too little free space, for a copy that fails and for a move onto or into
// the session itself. A move the user stops ends without a box.
const QString MOVE_FAILED = QStringLiteral("Unable to move temp dir, files are at the same place");
// An error text with markup characters: the error box must show it as written.
const std::string SAVE_ERROR = "Disk <b>full</b> & gone";

// Waits for the condition; objects scheduled for deletion meanwhile are deleted, as the application's
// event loop does.
bool Settle(const std::function<bool()>& condition)
{
    return Testing::WaitFor([&] {
        // Processing events outside a running event loop leaves objects passed to deleteLater
        // alive, so a wait such as "the panel is gone" could time out. Delivering the deletions
        // before the condition is read makes a closed widget disappear from findChild.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return condition();
    });
}

// Dereferences the manager without a check, so it is meant for code that runs after SetUp has
// called StartRuntime.
App::ISettingsManager& Settings()
{
    return *GetApplication().GetSettingsManager();
}

// A real pasted picture seen through a document whose file names, changes and save answers the test
// sets. A failing save reports its error to the core-event listeners before it returns, as the editing
// core does; a successful one leaves the document unchanged.
class FlowsDocument : public TestDocument
{
public:
    using TestDocument::TestDocument;

    // Bind gives this the same value as fileName. The companion test sets the two apart to see
    // which of them the window passes on as the original.
    QString originalFileName;
    // Answers of Save, in order; SAVE_WRITTEN once they are used up.
    std::deque<int> saveAnswers;
    // Used for each SaveOverwrite call and not consumed, unlike saveAnswers, where a call takes
    // one entry off the queue.
    int overwriteAnswer = SAVE_WRITTEN;
    // Whether a failing SaveOverwrite reports an error (the core may fail without one).
    bool overwriteReportsError = true;
    // What the next saves throw instead of answering, in order (SaveOverwrite and Save alike).
    std::deque<std::function<void()>> throws;
    // The targets of Save in order; "overwrite" for SaveOverwrite.
    std::vector<QString> saves;
    // One entry for each Save call, including a call that throws afterwards. SaveOverwrite has no
    // settings and adds nothing here, so this list can be shorter than saves.
    std::vector<Statistics> saveStatistics;
    // What the window sends by itself when no save has carried the statistics, as after a
    // cancelled question or export dialog. Tests tell the two lists apart by fromSaveWindow: false
    // here, true in saveStatistics.
    std::vector<Statistics> sentStatistics;

    QString GetOriginalFileName() const override { return originalFileName; }
    int SaveOverwrite() override
    {
        // The call is recorded before Throw() may leave the method, so a test also sees a save
        // that ended in an exception.
        saves.push_back(QStringLiteral("overwrite"));
        Throw();
        return Answer(overwriteAnswer, overwriteReportsError);
    }
    int Save(const SaveSettings& settings) override
    {
        saves.push_back(settings.path);
        saveStatistics.push_back(settings.statistics);
        // Runs before an answer is taken, so a throwing save uses up no entry of saveAnswers. With
        // one entry in throws and no answers, the first Save throws and the second returns
        // SAVE_WRITTEN.
        Throw();
        int answer = SAVE_WRITTEN;
        if (!saveAnswers.empty()) {
            answer = saveAnswers.front();
            saveAnswers.pop_front();
        }
        return Answer(answer, true);
    }
    void SendSaveStatistics(const Statistics& statistics) override { sentStatistics.push_back(statistics); }

private:
    void Throw()
    {
        if (throws.empty())
            return;
        // The entry is moved out and popped before it is called, because the call normally leaves
        // by exception and nothing after it would run. Left in the queue, it would make each later
        // save throw as well.
        const std::function<void()> next = std::move(throws.front());
        throws.pop_front();
        next();
    }
    // Brings the document's state in line with the returned code: SAVE_WRITTEN clears the changed
    // flag, and another code keeps it set and reports the error first if reportError is true. The
    // code goes back to the caller unaltered.
    int Answer(int answer, bool reportError)
    {
        if (answer == SAVE_WRITTEN)
            changed = false;
        else if (reportError)
            ReportError();
        return answer;
    }
    void ReportError()
    {
        DovizIded::IOExceptionTirvane error;
        error << TagDescription(SAVE_ERROR);
        const DovizIded::ICoreEventHandler::ThrowEvent event(boost::copy_exception(error), std::string(), {});
        // The loop walks a copy of the listener list, so a listener that registers or unregisters
        // while it handles the error does not invalidate the iteration.
        for (DovizIded::ICoreEventHandler* handler : std::vector<DovizIded::ICoreEventHandler*>(coreHandlers))
            handler->Throw(event);
    }
};

// Answers each modal dialog as it appears, in order, and records what it showed. The progress window of
// the folder move is modal too; it is left alone.
class FlowsModals : public QObject
{
public:
    // Title and text are filled for message boxes only. Another dialog leaves them empty, and so
    // does the window's error box with its title, which is how the save tests tell an error from
    // the overwrite question.
    struct Shown
    {
        // "box" for message boxes, else the dialog's object name.
        std::string kind;
        QString title;
        QString text;
    };
    using Answer = std::function<void(QWidget*)>;

    // A modal dialog blocks the test inside its own event loop, and that loop still serves this
    // timer. That is how a dialog gets answered while the call that opened it has not returned, so
    // the object must exist before the call is made.
    FlowsModals()
    {
        m_poll.setInterval(5);
        connect(&m_poll, &QTimer::timeout, this, &FlowsModals::Poll);
        m_poll.start();
    }
    // Adds a failure for answers that no dialog took. As the tests create one FlowsModals per
    // case, the failure falls inside the scope of the case that missed its dialog.
    ~FlowsModals() override
    {
        if (!m_answers.empty())
            ADD_FAILURE() << m_answers.size() << " expected dialogs did not appear";
    }

    // Queue the answer before the call that opens the dialog, since that call does not return
    // until the dialog closes. Answers are taken first in, first out, and nothing matches them to
    // a certain dialog.
    void Then(Answer answer) { m_answers.push_back(std::move(answer)); }

    static Answer Click(const QString& text)
    {
        return [text](QWidget* modal) {
            for (QAbstractButton* button : modal->findChildren<QAbstractButton*>()) {
                // The ampersand that marks a button's shortcut is removed from a copy of the text,
                // so "&Save" matches "Save". Hidden buttons are skipped, as a user could not press
                // them.
                if (button->isVisible() && button->text().remove('&') == text) {
                    button->click();
                    return;
                }
            }
            // With no matching button the dialog is closed after the failure is noted. Left open,
            // it would keep the test in its event loop for good.
            ADD_FAILURE() << "no button " << text.toStdString();
            modal->close();
        };
    }
    static Answer Escape()
    {
        // The key goes through the dialog's own keyboard handling, so this checks what Escape
        // means there, while Close() sends the close request of the window frame.
        return [](QWidget* modal) { QTest::keyClick(modal, Qt::Key_Escape); };
    }
    static Answer Close()
    {
        return [](QWidget* modal) { modal->close(); };
    }

    std::vector<Shown> shown;

private:
    void Poll()
    {
        // A dialog can stay the active one over several ticks, so it is compared with the last one
        // answered and gets a single answer. A progress window is skipped because it closes when
        // its work ends.
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || modal == m_answered || qobject_cast<ProgressBar*>(modal))
            return;
        // Set before the answer runs: an answer may process events, the timer may then fire again,
        // and the same dialog must not take a second answer.
        m_answered = modal;
        Shown entry;
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            entry.kind = "box";
            entry.title = box->windowTitle();
            entry.text = box->text();
        } else {
            entry.kind = modal->objectName().toStdString();
        }
        shown.push_back(entry);
        // A dialog nobody announced fails the test and is closed, so a surprise question ends in a
        // message that names it instead of a hang.
        if (m_answers.empty()) {
            ADD_FAILURE() << "unexpected dialog " << entry.kind << " " << entry.text.toStdString();
            modal->close();
            return;
        }
        // Taken off the queue before it is called, so that a dialog opened while this answer runs
        // gets the following one.
        Answer answer = std::move(m_answers.front());
        m_answers.pop_front();
        answer(modal);
    }

    QTimer m_poll;
    // A guarded pointer that becomes null when the dialog is deleted. A new dialog that happens to
    // get the same address is therefore not mistaken for one already answered.
    QPointer<QWidget> m_answered;
    std::deque<Answer> m_answers;
};

// The film strip's visibility as the demo leaves it: what was asked of it, in order.
class FlowsBand : public QObject, public IBandVisibleController
{
    Q_OBJECT

public:
    FlowsBand()
    {
        // The leading 1 is the code that the SLOT macro puts before a signature to mark a slot.
        // Name and argument type have to match OnGet exactly, because a connection given as a
        // string is resolved at run time and not by the compiler.
        Util::ObjectsConnector::registerReceiver(Workspace::IObjectsConnectorID::GET_BAND_VISIBLE_CONTROLLER,
                                                 this, "1OnGet(IBandVisibleController*&)");
    }
    void SaveVisibleState(bool lock) override { calls.push_back(lock ? "save locked" : "save"); }
    void RestoreVisibleState() override { calls.push_back("restore"); }
    void SetVisibleState(bool visible) override { calls.push_back(visible ? "show" : "hide"); }

    // Order matters as much as content: a whole tour reads "save locked", "hide", "restore". A
    // "save" after "hide" would mean that the hidden state had been stored as the one to return
    // to.
    std::vector<std::string> calls;

public slots:
    // The caller receives a borrowed pointer by reference, valid as long as this object lives.
    // Create the band before the demo starts and let it outlive the demo's end.
    void OnGet(IBandVisibleController*& band) { band = this; }
};

// One answer of the export dialog.
struct Export
{
    // In the case tables {{file}} is one answer with the default flags, an image export to that
    // file, and {{}} is one cancelled dialog. An empty list also reads as cancelled, as the hook
    // does when its queue has run out.
    QString path;  // empty: cancelled
    bool project = false;
    bool companion = false;
    bool removeGPS = false;
    // The hook throws instead of answering, which stands for a dialog that breaks and not for one
    // the user cancels.
    bool fails = false;
};

// Owns everything a flow touches and routes the questions around the window back to the test:
// documents come from Bind, export answers from m_exports, and requests are kept in
// m_exportRequests. The derived fixtures add the document owner and the folders of the move, and
// call this SetUp first.
class WorkspaceWindowFlowsTest : public ::testing::Test
{
protected:
    // The runtime and the document settings come first, and the window is created last, when the
    // hooks it may call are in place. A failed ASSERT returns early and leaves m_window null.
    void SetUp() override
    {
        Testing::StartRuntime();
        ASSERT_TRUE(m_folder.isValid());
        ASSERT_TRUE(Testing::UseDocumentSettings(m_folder.path()));
        Testing::UseFixtureTools();
        // The request is recorded before anything else, so cancelled and failing dialogs count
        // too. An empty queue returns a default answer, which the window takes as cancelled.
        SaveDialog::SetHook([this](const SaveDialog::Request& request) {
            m_exportRequests.push_back(request);
            SaveDialog::Answer answer;
            if (m_exports.empty())
                return answer;
            // Copied and popped before the check for failure, so a failing entry is used once and
            // a further dialog gets the next entry.
            const Export next = m_exports.front();
            m_exports.pop_front();
            if (next.fails)
                throw std::runtime_error("the export dialog failed");
            answer.fileName = next.path;
            // The tests speak of a project and the dialog of encoding, which is the opposite: an
            // image export has encodeMode true and a project save has it false.
            answer.encodeMode = !next.project;
            answer.assistantProcess = next.companion;
            answer.removeGPSInfo = next.removeGPS;
            return answer;
        });
        m_window = std::make_unique<WorkspaceWindow>();
    }
    void TearDown() override
    {
        // gtest runs TearDown also after a fatal failure in SetUp, when the window may not exist.
        // Detaching the document first lets the window let go of it while everything around it is
        // still alive.
        if (m_window)
            m_window->SetWorkspaceController({});
        // The order goes from user to owner: the window, then the documents, then the provider
        // that the documents were created with.
        m_window.reset();
        m_documents.clear();
        m_provider.reset();
        // The hook captures this fixture, and the free-space sources capture locals of a test.
        // Both are process-wide, so they must be replaced before a later test could call them with
        // dangling references.
        SaveDialog::SetHook({});
        SetAvailableDiskSpaceSource({});
        Settings().SetString(SESSION_KEY, std::string());
        Testing::ResetDocumentSettings();
        Testing::ResetFixtureTools();
    }

    // A document of a pasted picture, bound to the window, known by the file.
    std::shared_ptr<FlowsDocument> Bind(const QString& file, bool changed)
    {
        // Created at the first Bind and shared by the later documents of the test. Tests that do
        // not call Bind, such as the demo ones, work without this provider.
        if (!m_provider) {
            m_provider = std::make_unique<WorkspaceControllerProvider>(false, nullptr, false);
            // The window's parking requests are the tests' business, not this provider's.
            namespace Channels = Workspace::IObjectsConnectorID;
            Util::ObjectsConnector::unregisterReceiver(Channels::PUSH_WORKSPACECONTROLLER, m_provider.get(),
                                                       SLOT(OnPushWorkspaceController()));
            Util::ObjectsConnector::unregisterReceiver(Channels::POP_WORKSPACECONTROLLER, m_provider.get(),
                                                       SLOT(OnPopWorkspaceController()));
        }
        QPixmap picture(64, 48);
        picture.fill(Qt::gray);
        auto document = std::make_shared<FlowsDocument>(
            WorkspaceController::Create(*m_provider, picture, DovizIded::ImageSourcePaste));
        // Names and changed flag are set before the window receives the document, so the window
        // sees the finished state when it takes it. An empty file means a document without a file
        // of its own, which a save sends to the export dialog.
        document->fileName = file;
        document->originalFileName = file;
        document->changed = changed;
        // Keeps the document alive until TearDown even when the window has moved on to another
        // one, so that its recorded saves can still be read.
        m_documents.push_back(document);
        m_window->SetWorkspaceController(document);
        return document;
    }
    // A file that exists and can be written over.
    QString Writable(const QString& name)
    {
        const QString path = QDir::toNativeSeparators(m_folder.filePath(name));
        // Opening for writing creates the file, or empties one that exists, and the destructor
        // closes it. EXPECT is used because ASSERT needs a function that returns nothing.
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        return path;
    }

    // Declared first and therefore destroyed last, after the window and the documents that may
    // still use files in it.
    QTemporaryDir m_folder;
    std::unique_ptr<WorkspaceControllerProvider> m_provider;
    std::vector<std::shared_ptr<FlowsDocument>> m_documents;
    // Consumed from the front by the export hook. Tests with several cases assign it anew, which
    // also drops answers left over from the case before.
    std::deque<Export> m_exports;
    std::vector<SaveDialog::Request> m_exportRequests;
    std::unique_ptr<WorkspaceWindow> m_window;
};

// ---- Open and discard

TEST_F(WorkspaceWindowFlowsTest, OpenAsksForAFileAndPassesOnlyAChosenOne)
{
    for (const QString& chosen : {QString(), QStringLiteral("/pictures/photo.jpg")}) {
        std::vector<Gui::StandardDialogs::Kind> asked;
        Gui::StandardDialogs::SetHook([&](const Gui::StandardDialogs::Request& request) {
            asked.push_back(request.kind);
            return chosen.isEmpty() ? QStringList() : QStringList{chosen};
        });
        QSignalSpy opened(m_window.get(), &WorkspaceWindow::openFile);
        m_window->BrowseToOpenFile();
        // Removed inside the loop, because the hook refers to asked and chosen, which end with
        // this pass.
        Gui::StandardDialogs::SetHook({});
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked[0], Gui::StandardDialogs::Kind::OpenFileName);
        ASSERT_EQ(opened.count(), chosen.isEmpty() ? 0 : 1);
        if (!chosen.isEmpty()) {
            EXPECT_EQ(opened.at(0).at(0).toString(), chosen);
        }
    }
}

// Another holder of the editing core's lock, as an undo's own processing is.
class FlowsCoreLock : public QObject
{
    Q_OBJECT

public:
    FlowsCoreLock()
    {
        // The two signals belong together: whoever raises the lock with true has to emit false
        // again, or the listeners keep seeing a busy core after this object is gone.
        Util::ObjectsConnector::registerEmitter(TirvaneInt::IObjectsConnectorID::CORE_DRAWER_LOCK, this,
                                                SIGNAL(setCoreDrawerLock(bool)), false);
    }

signals:
    void setCoreDrawerLock(bool lock);
};

// DiscardUnsavedChanges answers whether the open document may be replaced. The question depends on
// what the document says at that moment and on a tool's running work, not on the last news the
// window heard.
TEST_F(WorkspaceWindowFlowsTest, DiscardAsksOnlyAboutUnsavedChanges)
{
    enum class Busy
    {
        None,
        // A tool's work runs: its step may not be in the document yet, nor its news at the window.
        Work,
        // Only the core's lock is held, as for an undo's own processing: nothing to ask about.
        CoreLock,
    };
    struct Case
    {
        const char* name;
        bool document;
        bool changed;
        FlowsModals::Answer answer;  // null: no question expected
        bool discarded;
        int exportDialogs;
        Busy busy = Busy::None;
        // The window heard of a change, but an undo has taken the document back to its saved step and
        // the news of that is still on its way.
        bool undoneNewsLate = false;
    };
    // A question is due when there is a document and it has changes or a tool works on it. So "no
    // changes yet, a tool works" asks although the flag is false, "no document, a tool works" does
    // not, and the core's lock changes nothing by itself: with changes it asks, without them it
    // stays silent.
    const std::vector<Case> cases = {
        {"no document", false, false, nullptr, true, 0},
        {"no document, a tool works", false, false, nullptr, true, 0, Busy::Work},
        {"no changes", true, false, nullptr, true, 0},
        {"no changes, an undo holds the core", true, false, nullptr, true, 0, Busy::CoreLock},
        {"back at the saved step, its news late", true, true, nullptr, true, 0, Busy::None, true},
        {"back at the saved step, its news late, an undo holds the core", true, true, nullptr, true, 0,
         Busy::CoreLock, true},
        {"no changes yet, a tool works, cancel", true, false, FlowsModals::Click("Cancel"), false, 0,
         Busy::Work},
        {"no changes yet, a tool works, discard", true, false, FlowsModals::Click("Discard"), true, 0,
         Busy::Work},
        {"changes, an undo holds the core, cancel", true, true, FlowsModals::Click("Cancel"), false, 0,
         Busy::CoreLock},
        {"save, export cancelled", true, true, FlowsModals::Click("Save"), false, 1},
        {"escape", true, true, FlowsModals::Escape(), false, 0},
        {"cancel", true, true, FlowsModals::Click("Cancel"), false, 0},
        {"discard", true, true, FlowsModals::Click("Discard"), true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_window->SetWorkspaceController({});
        // A document without a file of its own goes straight to the export dialog, which is cancelled.
        std::shared_ptr<FlowsDocument> document;
        if (c.document)
            document = Bind(QString(), c.changed);
        if (document && c.undoneNewsLate)
            document->changed = false;
        // The requests add up over the fixture's life, so they are cleared to let the count below
        // speak for this case alone.
        m_exportRequests.clear();
        FlowsModals modals;
        if (c.answer)
            modals.Then(c.answer);

        // The work's function blocks on the promise, which keeps the tool busy for the whole call
        // under test, however slow the machine is. A shared future is used because the function
        // object holding it may be copied, and a plain future cannot be.
        DocumentWork work;
        std::promise<void> release;
        std::shared_future<void> released = release.get_future().share();
        FlowsCoreLock lock;
        if (c.busy == Busy::Work)
            work.Run([released] { released.wait(); });
        if (c.busy == Busy::CoreLock)
            emit lock.setCoreDrawerLock(true);

        EXPECT_EQ(m_window->DiscardUnsavedChanges(), c.discarded);

        if (c.busy == Busy::CoreLock)
            emit lock.setCoreDrawerLock(false);
        // The promise is fulfilled before Finish. The other way round, the blocked work could not
        // come to its end.
        release.set_value();
        work.Finish();
        ASSERT_EQ(modals.shown.size(), c.answer ? 1u : 0u);
        if (c.answer) {
            EXPECT_EQ(modals.shown[0].title, QStringLiteral("Attention"));
            EXPECT_EQ(modals.shown[0].text, DISCARD_TEXT);
        }
        EXPECT_EQ(m_exportRequests.size(), size_t(c.exportDialogs));
    }
}

// Two questions follow one another: "Save" to the unsaved changes and "Yes" to overwriting. The
// file has to exist and be writable, since a document without such a file would go to the export
// dialog instead.
TEST_F(WorkspaceWindowFlowsTest, DiscardWithASuccessfulSaveReplacesTheDocument)
{
    const QString file = Writable("photo.jpg");
    std::shared_ptr<FlowsDocument> document = Bind(file, true);
    FlowsModals modals;
    modals.Then(FlowsModals::Click("Save"));
    modals.Then(FlowsModals::Click("Yes"));
    EXPECT_TRUE(m_window->DiscardUnsavedChanges());
    EXPECT_EQ(document->saves, std::vector<QString>{"overwrite"});
    EXPECT_FALSE(m_window->HasUnsavedChanges());
}

// ---- Save over the document's own file

TEST_F(WorkspaceWindowFlowsTest, OverwriteFlows)
{
    struct Case
    {
        const char* name;
        bool writable;
        std::vector<FlowsModals::Answer> answers;
        int overwriteAnswer;
        std::vector<Export> exports;
        bool saved;
        std::vector<QString> saves;
        std::vector<int> sentResults;  // statistics sent by the window itself
        // Counts of the window's signals around writing. The overwrite and the export that follows
        // it announce themselves separately, so "yes, failing, then the export dialog" gives two
        // before and one after, while a refused question gives none of either.
        int before;
        int after;
        int errorBoxes;
    };
    const QString exported = QDir::toNativeSeparators(m_folder.filePath("exported.png"));
    // A failed overwrite shows its error and goes on to the export dialog; it does not give up
    // there. The window sends statistics of its own, with result 1, when the user ends up saving
    // nothing, as after "No", Escape or the cancelled export.
    const std::vector<Case> cases = {
        {"a file that cannot be written goes to the export dialog",
         false,
         {},
         0,
         {{exported}},
         true,
         {exported},
         {},
         1,
         1,
         0},
        {"no", true, {FlowsModals::Click("No")}, 0, {}, false, {}, {1}, 0, 0, 0},
        {"escape", true, {FlowsModals::Escape()}, 0, {}, false, {}, {1}, 0, 0, 0},
        {"yes", true, {FlowsModals::Click("Yes")}, 0, {}, true, {"overwrite"}, {}, 1, 1, 0},
        {"save as", true, {FlowsModals::Click("Save As...")}, 0, {{exported}}, true, {exported}, {}, 1, 1, 0},
        {"yes, failing, then the export dialog",
         true,
         {FlowsModals::Click("Yes"), FlowsModals::Click("OK")},
         IWorkspaceController::SAVE_CORE_FAILURE,
         {{exported}},
         true,
         {"overwrite", exported},
         {},
         2,
         1,
         1},
        {"yes, failing, export cancelled",
         true,
         {FlowsModals::Click("Yes"), FlowsModals::Click("OK")},
         IWorkspaceController::SAVE_CORE_FAILURE,
         {},
         false,
         {"overwrite"},
         {1},
         1,
         0,
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_window->SetWorkspaceController({});
        // The second file is not created, so it cannot be written over, and OnSave must reach the
        // export dialog without asking about overwriting.
        const QString file = c.writable ? Writable("photo.jpg") : m_folder.filePath("gone.jpg");
        std::shared_ptr<FlowsDocument> document = Bind(file, true);
        document->overwriteAnswer = c.overwriteAnswer;
        m_exports.assign(c.exports.begin(), c.exports.end());
        // Created after Bind, so the spies count what this one OnSave emits.
        QSignalSpy before(m_window.get(), &WorkspaceWindow::saveFileBefore);
        QSignalSpy after(m_window.get(), &WorkspaceWindow::saveFileAfter);
        FlowsModals modals;
        for (const FlowsModals::Answer& answer : c.answers)
            modals.Then(answer);

        m_window->OnSave();

        EXPECT_EQ(document->saves, c.saves);
        std::vector<int> sent;
        for (const Statistics& s : document->sentStatistics) {
            sent.push_back(s.result);
            EXPECT_FALSE(s.fromSaveWindow);
        }
        EXPECT_EQ(sent, c.sentResults);
        EXPECT_EQ(before.count(), c.before);
        EXPECT_EQ(after.count(), c.after);
        EXPECT_EQ(m_window->HasUnsavedChanges(), !c.saved);
        int errorBoxes = 0;
        for (const FlowsModals::Shown& shown : modals.shown) {
            // The error box has no title and the overwrite question has one. The expected text is
            // the escaped form: the brackets and the ampersand of SAVE_ERROR arrive as entities,
            // so the box cannot read them as formatting.
            if (shown.title.isEmpty()) {
                ++errorBoxes;
                // The error's own text is shown as written, never as markup.
                EXPECT_EQ(shown.text.toStdString(), "Disk &lt;b&gt;full&lt;/b&gt; &amp; gone");
            } else {
                EXPECT_EQ(shown.text, QStringLiteral("Overwrite existing file?"));
            }
        }
        EXPECT_EQ(errorBoxes, c.errorBoxes);
        // The count is checked first because saves may be empty in the other cases, and back() on
        // an empty vector is undefined. An export's path is compared in ExportFlows instead.
        if (c.after == 1 && c.saves.back() == "overwrite") {
            EXPECT_EQ(after.at(0).at(0).toString(), file);
        }
    }
}

// A save asked for while a tool's work runs waits for the work's end; when the window shows another
// document meanwhile (the film strip, the tour), the kept save is not carried out on it, and its status
// text goes.
TEST_F(WorkspaceWindowFlowsTest, ASaveKeptForTheWorkGoesOnlyToItsOwnDocument)
{
    for (const bool switched : {false, true}) {
        SCOPED_TRACE(switched ? "another document shown meanwhile" : "the same document");
        m_window->SetWorkspaceController({});
        std::shared_ptr<FlowsDocument> asked = Bind(Writable("asked.jpg"), true);
        auto* queue = m_window->findChild<ActionsAfterWork*>();
        ASSERT_NE(queue, nullptr);
        // The queue is told of the work directly, so no thread runs here and the test decides the
        // exact moment the work begins and ends.
        queue->OnDocumentWorkBusy(true);
        // No FlowsModals exists yet, so OnSave has to return without opening a dialog. The
        // overwrite question belongs to the moment the save is carried out.
        m_window->OnSave();
        EXPECT_TRUE(queue->IsWaiting());
        std::shared_ptr<FlowsDocument> other;
        if (switched)
            other = Bind(Writable("other.jpg"), true);
        // Binding another document drops the kept save at once, before the work has ended. With
        // the same document it goes on waiting.
        EXPECT_EQ(queue->IsWaiting(), !switched);
        // The kept overwrite asks first, as any does.
        FlowsModals modals;
        if (!switched)
            modals.Then(FlowsModals::Click("Yes"));
        queue->OnDocumentWorkBusy(false);
        // A few turns of the event loop let a save that is started through posted events come
        // through. That matters most in the switched case, where the proof is that nothing
        // happens.
        for (int turn = 0; turn < 5; ++turn)
            QCoreApplication::processEvents();
        EXPECT_EQ(asked->saves, switched ? std::vector<QString>{} : std::vector<QString>{"overwrite"});
        if (other)
            EXPECT_TRUE(other->saves.empty());
        // Both a label that was not created and one that is hidden count as no status text.
        auto* text = m_window->findChild<QLabel*>(ActionsAfterWork::WAITING_LABEL);
        EXPECT_TRUE(!text || !text->isVisible());
    }
}

// An error left over from an earlier operation is not shown after an overwrite that failed without one.
TEST_F(WorkspaceWindowFlowsTest, OverwriteForgetsAnEarlierError)
{
    std::shared_ptr<FlowsDocument> document = Bind(Writable("photo.jpg"), true);
    DovizIded::IOExceptionTirvane earlier;
    earlier << TagDescription("an earlier failure");
    // Handed straight to the window, without a save, so the stored error has nothing to do with
    // the document's next answer.
    m_window->Throw(
        DovizIded::ICoreEventHandler::ThrowEvent(boost::copy_exception(earlier), std::string(), {}));
    // The overwrite fails and reports nothing. A window that kept the earlier text would now show
    // it as the reason, which would be a second box here; instead it goes silently to the export
    // dialog, which is cancelled.
    document->overwriteAnswer = IWorkspaceController::SAVE_NOT_WRITABLE_IN_PLACE;
    document->overwriteReportsError = false;
    FlowsModals modals;
    modals.Then(FlowsModals::Click("Yes"));
    m_window->OnSave();
    ASSERT_EQ(modals.shown.size(), 1u);
    EXPECT_EQ(modals.shown[0].text, QStringLiteral("Overwrite existing file?"));
    EXPECT_EQ(m_exportRequests.size(), 1u);
}

// A save that throws is a failed save: its error is shown, nothing is reported as saved, and the
// exception stays inside the window instead of reaching the event loop.
TEST_F(WorkspaceWindowFlowsTest, ASaveThatThrowsFailsAndShowsItsError)
{
    const QString exported = QDir::toNativeSeparators(m_folder.filePath("exported.png"));
    const auto described = [] {
        Exception error;
        error << TagDescription("The <i>disk</i> went away");
        throw error;
    };
    // Carries no description the window could show, so the box falls back to "Unknown error". The
    // text of the standard exception is expected not to appear.
    const auto foreign = [] { throw std::runtime_error("not ours"); };
    struct Case
    {
        const char* name;
        bool overwrite;
        std::function<void()> thrown;
        std::vector<Export> exports;
        std::string shown;
        int after;
    };
    // After the error the export dialog comes back, as for a save that fails by its answer. In the
    // second case the first Save throws, the box is closed, the dialog returns the same path again
    // and the second Save writes it, hence one saveFileAfter.
    const std::vector<Case> cases = {
        {"overwrite, then the export is cancelled",
         true,
         described,
         {},
         "The &lt;i&gt;disk&lt;/i&gt; went away",
         0},
        {"export, then written",
         false,
         described,
         {{exported}, {exported}},
         "The &lt;i&gt;disk&lt;/i&gt; went away",
         1},
        {"export of an unknown error, then cancelled", false, foreign, {{exported}, {}}, "Unknown error", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_window->SetWorkspaceController({});
        std::shared_ptr<FlowsDocument> document = Bind(Writable("photo.jpg"), true);
        // One entry only, so just the first save of the case throws and a retry is answered
        // normally.
        document->throws = {c.thrown};
        m_exports.assign(c.exports.begin(), c.exports.end());
        QSignalSpy after(m_window.get(), &WorkspaceWindow::saveFileAfter);
        FlowsModals modals;
        if (c.overwrite)
            modals.Then(FlowsModals::Click("Yes"));
        modals.Then(FlowsModals::Click("OK"));

        EXPECT_NO_THROW(c.overwrite ? m_window->OnSave() : m_window->OnSaveAs());

        ASSERT_EQ(modals.shown.size(), c.overwrite ? 2u : 1u);
        EXPECT_TRUE(modals.shown.back().title.isEmpty());
        EXPECT_EQ(modals.shown.back().text.toStdString(), c.shown);
        EXPECT_EQ(after.count(), c.after);
        EXPECT_EQ(m_window->HasUnsavedChanges(), c.after == 0);
        // The error has been shown and must not linger, or the next failure without a text of its
        // own would display it.
        EXPECT_TRUE(m_window->LastErrorText().empty());
    }
}

// The error box forgets the error it shows, not one that arrives while it is open.
TEST_F(WorkspaceWindowFlowsTest, AnErrorArrivingWhileTheBoxShowsIsKept)
{
    Bind(Writable("photo.jpg"), true);
    const auto report = [this](const char* text) {
        DovizIded::IOExceptionTirvane error;
        error << TagDescription(text);
        m_window->Throw(
            DovizIded::ICoreEventHandler::ThrowEvent(boost::copy_exception(error), std::string(), {}));
    };
    report("first");
    FlowsModals modals;
    // Runs from the timer while the box is open, which places the second error between showing the
    // first and closing the box. A window that cleared its stored error after the box had closed
    // would lose it.
    modals.Then([&](QWidget* box) {
        report("second");
        FlowsModals::Click("OK")(box);
    });
    m_window->ExecDialogWithError();
    ASSERT_EQ(modals.shown.size(), 1u);
    EXPECT_EQ(modals.shown[0].text, QStringLiteral("first"));
    EXPECT_EQ(m_window->LastErrorText(), "second");
}

// ---- Save through the export dialog

TEST_F(WorkspaceWindowFlowsTest, ExportFlows)
{
    // Neither folder is created. The document only records the paths it is asked to save to, so
    // nothing is written there.
    const QString image = QDir::toNativeSeparators(m_folder.filePath("out/picture.png"));
    const QString project = QDir::toNativeSeparators(m_folder.filePath("projects/work.glimmora"));
    struct Case
    {
        const char* name;
        std::vector<Export> exports;
        std::vector<int> saveAnswers;
        // Zero means that an image was written. A saved project answers 1, the same as cancelling,
        // so callers cannot use this value to tell whether the document is now unchanged.
        int result;
        std::vector<int> sentResults;
        int dialogs;
        // One run of the export flow announces itself once, however often the dialog returns.
        // "error, then written" shows two dialogs and makes two Save calls, but has one before and
        // one after.
        int before;
        int after;
        int errorBoxes;
        bool changedAfter;
    };
    // Without a Save call the window sends the statistics itself: 1 for a cancelled dialog and 3
    // for one that failed. A refusal ends the flow: no box appears and the dialog does not come
    // back, although the test document reports an error for that answer as well.
    const std::vector<Case> cases = {
        {"cancelled", {{}}, {}, 1, {1}, 1, 0, 0, 0, true},
        {"the dialog fails", {{QString(), false, false, false, true}}, {}, 1, {3}, 1, 0, 0, 0, true},
        {"image written", {{image}}, {0}, 0, {}, 1, 1, 1, 0, false},
        {"project written", {{project, true}}, {0}, 1, {}, 1, 1, 1, 0, false},
        {"error, then written", {{image}, {image}}, {2, 0}, 0, {}, 2, 1, 1, 1, false},
        {"error, then cancelled", {{image}, {}}, {2}, 1, {1}, 2, 1, 0, 1, true},
        {"refused", {{image}}, {IWorkspaceController::SAVE_REFUSED_TRANSPARENCY}, 1, {}, 1, 1, 0, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_window->SetWorkspaceController({});
        std::shared_ptr<FlowsDocument> document = Bind(Writable("photo.jpg"), true);
        document->saveAnswers.assign(c.saveAnswers.begin(), c.saveAnswers.end());
        m_exports.assign(c.exports.begin(), c.exports.end());
        m_exportRequests.clear();
        QSignalSpy before(m_window.get(), &WorkspaceWindow::saveFileBefore);
        QSignalSpy after(m_window.get(), &WorkspaceWindow::saveFileAfter);
        FlowsModals modals;
        for (int i = 0; i < c.errorBoxes; ++i)
            modals.Then(FlowsModals::Click("OK"));

        EXPECT_EQ(m_window->BrowseToSaveFile(), c.result);

        std::vector<int> sent;
        for (const Statistics& s : document->sentStatistics) {
            sent.push_back(s.result);
            EXPECT_FALSE(s.fromSaveWindow);
        }
        EXPECT_EQ(sent, c.sentResults);
        // The settings given to Save already carry statistics with result 0, marked as coming from
        // the save window, whatever the save answers later.
        for (const Statistics& s : document->saveStatistics) {
            EXPECT_EQ(s.result, 0);
            EXPECT_TRUE(s.fromSaveWindow);
        }
        EXPECT_EQ(m_exportRequests.size(), size_t(c.dialogs));
        EXPECT_EQ(before.count(), c.before);
        ASSERT_EQ(after.count(), c.after);
        // The signal has to name the last path chosen, which after a retry belongs to the second
        // dialog.
        if (c.after == 1) {
            EXPECT_EQ(after.at(0).at(0).toString(), c.exports.back().path);
        }
        EXPECT_EQ(modals.shown.size(), size_t(c.errorBoxes));
        EXPECT_EQ(m_window->HasUnsavedChanges(), c.changedAfter);
    }
}

// Each export dialog starts from the folders of the last image export and the last project save.
TEST_F(WorkspaceWindowFlowsTest, ExportsRememberTheirFolders)
{
    Bind(Writable("photo.jpg"), true);
    const QString imageFolder = QDir::toNativeSeparators(m_folder.filePath("images"));
    const QString projectFolder = QDir::toNativeSeparators(m_folder.filePath("projects"));
    // The three answers are an image, a project and a cancel. The third dialog is there for its
    // request, which shows what the first two left behind.
    m_exports = {{imageFolder + "/a.jpg"}, {projectFolder + "/b.glimmora", true}, {}};
    EXPECT_TRUE(m_window->SaveImpl(WorkspaceWindow::SaveAs));
    // SaveImpl is true for a result of 0 alone, so the project save counts as false here although
    // it was written. Its folder must be remembered all the same.
    EXPECT_FALSE(m_window->SaveImpl(WorkspaceWindow::SaveAs)) << "a project save answers 1";
    m_window->OnSaveAs();
    ASSERT_EQ(m_exportRequests.size(), 3u);
    EXPECT_TRUE(m_exportRequests[0].lastImageFolder.isEmpty());
    EXPECT_TRUE(m_exportRequests[0].lastProjectFolder.isEmpty());
    // Compared as folders and not as strings, so that a trailing separator or another separator
    // style makes no difference.
    EXPECT_EQ(QDir(m_exportRequests[1].lastImageFolder), QDir(imageFolder));
    EXPECT_TRUE(m_exportRequests[1].lastProjectFolder.isEmpty());
    EXPECT_EQ(QDir(m_exportRequests[2].lastImageFolder), QDir(imageFolder));
    EXPECT_EQ(QDir(m_exportRequests[2].lastProjectFolder), QDir(projectFolder));
    EXPECT_EQ(m_exportRequests[2].parent, m_window.get());
}

TEST_F(WorkspaceWindowFlowsTest, CompanionModeAsksOnceAboutEachNewFile)
{
    const QString own = Writable("photo.jpg");
    // Same file as own apart from the case of its extension. The window must take it for the
    // document's own file and ask nothing.
    const QString ownOtherCase = QDir::toNativeSeparators(m_folder.filePath("photo.JPG"));
    const QString other = QDir::toNativeSeparators(m_folder.filePath("other.jpg"));
    std::shared_ptr<FlowsDocument> document = Bind(own, true);
    // Differs from the file name on purpose: sendFile has to carry the original first and the new
    // file second.
    document->originalFileName = QStringLiteral("/originals/photo.jpg");
    QSignalSpy sent(m_window.get(), &WorkspaceWindow::sendFile);
    QSignalSpy removed(m_window.get(), &WorkspaceWindow::removeGPSInfo);

    struct Step
    {
        const char* name;
        Export answer;
        FlowsModals::Answer question;  // null: no question expected
        // Running totals over the steps, because the spies live through the whole loop.
        int sent;
        int removed;
    };
    // Location data is removed from the document's own file and from one added before, when the
    // export asks for it. A declined file stays as it is, and for a newly added one only sendFile
    // goes out. So removed stays at 1 through "new file, added" and reaches 2 at "added file".
    const std::vector<Step> steps = {
        {"own file, other letter case", {ownOtherCase, false, true, true}, nullptr, 0, 1},
        {"own file, location kept", {own, false, true, false}, nullptr, 0, 1},
        {"new file, declined", {other, false, true, true}, FlowsModals::Click("No"), 0, 1},
        {"new file, added", {other, false, true, true}, FlowsModals::Click("Yes"), 1, 1},
        {"added file", {other, false, true, true}, nullptr, 1, 2},
        {"not in companion mode",
         {QDir::toNativeSeparators(m_folder.filePath("third.jpg")), false, false, true},
         nullptr,
         1,
         2},
        {"project in companion mode",
         {QDir::toNativeSeparators(m_folder.filePath("p.glimmora")), true, true},
         nullptr,
         1,
         2},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        m_exports = {step.answer};
        FlowsModals modals;
        if (step.question)
            modals.Then(step.question);
        m_window->BrowseToSaveFile();
        ASSERT_EQ(modals.shown.size(), step.question ? 1u : 0u);
        if (step.question) {
            EXPECT_EQ(modals.shown[0].title, QStringLiteral("Attention"));
            EXPECT_EQ(modals.shown[0].text, COMPANION_QUESTION);
        }
        EXPECT_EQ(sent.count(), step.sent);
        EXPECT_EQ(removed.count(), step.removed);
    }
    ASSERT_EQ(sent.count(), 1);
    EXPECT_EQ(sent.at(0).at(0).toString(), QStringLiteral("/originals/photo.jpg"));
    EXPECT_EQ(sent.at(0).at(1).toString(), other);
    EXPECT_EQ(removed.at(0).at(0).toString(), ownOtherCase);
    EXPECT_EQ(removed.at(1).at(0).toString(), other);
}

// ---- Demo

// The window with the real document owner: documents open, park and come back as in the application.
class WorkspaceWindowDemoTest : public WorkspaceWindowFlowsTest
{
protected:
    void SetUp() override
    {
        WorkspaceWindowFlowsTest::SetUp();
        // Parked documents come back from their saved sessions, which carry the program's version.
        m_version = QCoreApplication::applicationVersion();
        QCoreApplication::setApplicationVersion(QStringLiteral("3.1.4"));
        // Created after the window and given a raw pointer to it. TearDown therefore destroys the
        // helper before the base class destroys the window.
        m_helper = std::make_unique<WorkspaceControllerHelper>(WorkspaceControllerHelper::Initializer{});
        m_helper->Initialize(m_window.get());
        // Keeps the names in the order they arrive. The connection ends with the window, which
        // TearDown destroys while the fixture and its list still exist.
        QObject::connect(m_window.get(), &WorkspaceWidget::trackEventString,
                         [this](const std::string& name, const DovizIded::ParamListString&) {
                             m_tracked.push_back(name);
                         });
        QCoreApplication::processEvents();
    }
    void TearDown() override
    {
        m_helper.reset();
        // The application version is global to the process, so it is put back for the tests that
        // run afterwards.
        QCoreApplication::setApplicationVersion(m_version);
        WorkspaceWindowFlowsTest::TearDown();
    }

    // Asks the document owner and not the window. The returned pointer keeps the document alive,
    // which is why tests release it before the demo closes or parks that document.
    std::shared_ptr<IWorkspaceController> Current() const
    {
        std::weak_ptr<IWorkspaceController> current;
        m_helper->OnGetWorkspaceController(current);
        return current.lock();
    }
    QAbstractButton* DemoButton(const char* name) const
    {
        return m_window->findChild<QAbstractButton*>(QString::fromLatin1(name));
    }
    // The step panel while the demo shows one.
    DemoWidget* Panel() const { return m_window->findChild<DemoWidget*>(); }
    // A button of the step panel (the film strip has a "nextButton" of its own).
    QAbstractButton* PanelButton(const char* name) const
    {
        // Looked up anew at each use, since the panel may have gone between two clicks. The result
        // is null without a panel, so tests assert on it where that could happen.
        DemoWidget* panel = Panel();
        return panel ? panel->findChild<QAbstractButton*>(QString::fromLatin1(name)) : nullptr;
    }
    // Stands in for the controls the real tool panels and bars bring, so that every step finds its anchor.
    void AddMissingAnchors()
    {
        for (const char* name : {"adjustTabButton", "centerContainer", "HDRLightingWidget", "toolsWidget",
                                 "compareSideBySideBtn", "resetAllFrame", "undoButton", "navigationFrame",
                                 "fitSizeButton", "nextPrevFrame", "bottomSubRightFrame"}) {
            if (!m_window->findChild<QWidget*>(QString::fromLatin1(name))) {
                auto* stand = new QPushButton(m_window.get());
                stand->setObjectName(QString::fromLatin1(name));
                stand->setGeometry(10, 10, 40, 20);
                stand->show();
                m_standIns.push_back(stand);
            }
        }
    }
    // Moves through the demo with Next to its last step.
    void NextToTheEnd()
    {
        // Seven clicks lead from the first step to the eighth. The check of the button ends the
        // loop early if the tour has closed meanwhile.
        for (int step = 0; step < 7 && PanelButton("nextButton"); ++step)
            PanelButton("nextButton")->click();
    }
    // The news of a change of the open document (DrawerEventChangeToSave), as the document's event thread
    // hands it to the window, held back until the window next forgets its unsaved changes: it reaches the
    // interface thread only after that, as it does when the event thread runs late under load.
    void NewsOfAChangeLandsLate()
    {
        // The connection has to be cut from inside its own handler, but its handle exists only
        // once connect has returned. The lambda therefore shares a holder that is filled
        // afterwards.
        auto armed = std::make_shared<QMetaObject::Connection>();
        *armed = QObject::connect(m_window.get(), &WorkspaceWindow::hasUnsavedChanges,
                                  [this, armed](bool changed) {
                                      if (changed)
                                          return;
                                      // Cut before the news is delivered, so it lands exactly once
                                      // however often the window reports its changes later.
                                      QObject::disconnect(*armed);
                                      static_cast<DrawerEventHandlerUI&>(*m_window).HandleChangeToSave({});
                                  });
    }
    QString Picture()
    {
        const QString path = m_folder.filePath("picture.png");
        // The same size as the masks that the tests load as a selection on this picture.
        QImage image(40, 30, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        EXPECT_TRUE(image.save(path, "PNG"));
        return path;
    }

    QString m_version;
    std::unique_ptr<WorkspaceControllerHelper> m_helper;
    std::vector<std::string> m_tracked;
    std::vector<QPointer<QWidget>> m_standIns;
};

TEST_F(WorkspaceWindowDemoTest, DemoOverNoDocumentLeavesTheDemoPhotoOpen)
{
    // The size serves to recognise the demo photo later, when the tests ask which document is
    // open.
    const QSize photoSize = QImage(WorkspaceWidget::DEMO_PHOTO).size();
    ASSERT_FALSE(photoSize.isEmpty());
    struct Case
    {
        const char* button;
        bool congratulations;
        std::string tracked;
    };
    AddMissingAnchors();
    for (const Case& c : std::vector<Case>{{"finishButton", true, Stat::NAME_TAKE_TUTORIAL_FINISHED},
                                           {"skipButton", false, Stat::NAME_TUTORIAL_EXIT}}) {
        SCOPED_TRACE(c.button);
        m_tracked.clear();
        QSignalSpy pushed(m_window.get(), &WorkspaceWindow::pushWorkspaceController);
        QSignalSpy popped(m_window.get(), &WorkspaceWindow::popWorkspaceController);
        FlowsModals modals;
        FlowsBand band;
        m_window->OnDemoMode(true);
        EXPECT_EQ(band.calls, (std::vector<std::string>{"save locked", "hide"}));
        std::shared_ptr<IWorkspaceController> demo = Current();
        ASSERT_NE(demo, nullptr) << "the demo photo is open";
        EXPECT_EQ(demo->GetSnapshot().size(), photoSize);
        // Released at once, so that the test does not hold the document while the tour ends.
        demo.reset();

        // Under the congratulations the tour's last tip and its dimming are gone.
        bool tourShownUnderTheBox = false;
        if (c.congratulations) {
            modals.Then([&](QWidget* modal) {
                // isHidden tells whether a part was itself put away. isVisible would be false for
                // each of them here, as this test does not show the window, and the check would
                // pass without proving anything.
                for (QWidget* part : m_window->findChildren<QWidget*>())
                    if ((qobject_cast<DemoWidget*>(part) || qobject_cast<WindowDimmerFrame*>(part)) &&
                        !part->isHidden())
                        tourShownUnderTheBox = true;
                modal->close();
            });
            NextToTheEnd();
        }
        ASSERT_NE(PanelButton(c.button), nullptr);
        {
            // Clicked from the event loop, as the user clicks it.
            QEventLoop loop;
            QTimer::singleShot(0, &loop, [&] {
                PanelButton(c.button)->click();
                loop.quit();
            });
            loop.exec();
        }
        ASSERT_TRUE(Settle([this] { return Panel() == nullptr; }));

        ASSERT_EQ(modals.shown.size(), c.congratulations ? 1u : 0u);
        if (c.congratulations) {
            EXPECT_EQ(modals.shown[0].kind, "CongratulationsDialog");
            EXPECT_FALSE(tourShownUnderTheBox);
        }
        // With no document open at the start there is nothing to park, so the end must not ask for
        // one back either.
        EXPECT_EQ(pushed.count(), 0);
        EXPECT_EQ(popped.count(), 0);
        const std::shared_ptr<IWorkspaceController> after = Current();
        ASSERT_NE(after, nullptr);
        EXPECT_EQ(after->GetSnapshot().size(), photoSize);
        EXPECT_FALSE(after->HasChanged()) << "the demo's enhancement went with the demo";
        EXPECT_FALSE(m_window->HasUnsavedChanges());
        // The steps clicked the compare button on their way (its own statistics); the demo's event ends.
        ASSERT_FALSE(m_tracked.empty());
        EXPECT_EQ(m_tracked.back(), c.tracked);
        // The end is reported once, though finishing passes through both the button and the
        // congratulations.
        EXPECT_EQ(std::count(m_tracked.begin(), m_tracked.end(), c.tracked), 1);
        EXPECT_EQ(band.calls, (std::vector<std::string>{"save locked", "hide", "restore"}));
        // The second case also has to start without a document. The photo is unchanged, so closing
        // it asks nothing.
        m_helper->CloseWorkspaceController();
    }
}

TEST_F(WorkspaceWindowDemoTest, DemoOverAnEditedDocumentReopensItWithoutAsking)
{
    const QString picture = Picture();
    emit m_window->openFile(picture);
    std::shared_ptr<IWorkspaceController> edited = Current();
    ASSERT_NE(edited, nullptr);
    QImage mask(40, 30, QImage::Format_Grayscale8);
    mask.fill(255);
    const QString maskPath = m_folder.filePath("mask.png");
    ASSERT_TRUE(mask.save(maskPath, "PNG"));
    // Loading a selection is the edit these tests use: a real change that goes into the document's
    // saved session.
    edited->LoadSelection(maskPath.toStdString(), true);
    ASSERT_TRUE(edited->HasChanged());
    // The window learns of a change through the document's event thread, later than the document
    // itself. Waiting makes sure the demo starts with both of them knowing.
    ASSERT_TRUE(Testing::WaitFor([this] { return m_window->HasUnsavedChanges(); }));
    edited.reset();

    // Every question would be an unexpected dialog.
    AddMissingAnchors();
    FlowsModals modals;
    QSignalSpy pushed(m_window.get(), &WorkspaceWindow::pushWorkspaceController);
    QSignalSpy popped(m_window.get(), &WorkspaceWindow::popWorkspaceController);
    m_window->OnDemoMode(true);
    EXPECT_EQ(pushed.count(), 1);
    std::shared_ptr<IWorkspaceController> demo = Current();
    ASSERT_NE(demo, nullptr);
    // Compared as file information and not as text, so that two spellings of one path are equal.
    EXPECT_NE(QFileInfo(demo->GetOriginalFileName()), QFileInfo(picture));
    demo.reset();

    ASSERT_NE(PanelButton("skipButton"), nullptr);
    PanelButton("skipButton")->click();
    ASSERT_TRUE(Testing::WaitFor([&] {
        const std::shared_ptr<IWorkspaceController> current = Current();
        return current && QFileInfo(current->GetOriginalFileName()) == QFileInfo(picture);
    }));
    EXPECT_EQ(popped.count(), 1);
    EXPECT_TRUE(modals.shown.empty());
    EXPECT_TRUE(Current()->HasChanged()) << "the edits came back with the document";
    // The tour is skipped at its first step, before the step that clicks the compare button, so
    // its exit is the only event.
    EXPECT_EQ(m_tracked, std::vector<std::string>{Stat::NAME_TUTORIAL_EXIT});
}

// The tour's end, and its start over an edited document, replace the open document without a question,
// also when the news of a change arrives late, between the window forgetting its unsaved changes and the
// document owner asking it: the news of the tour's enhancement of the demo photo (the tour's own change,
// never the user's), and the news of an edit of the document the tour puts aside (its session keeps the
// edit and brings it back).
TEST_F(WorkspaceWindowDemoTest, LateNewsOfAChangeMakesNoQuestionAtTheToursStartOrEnd)
{
    const QString picture = Picture();
    QImage mask(40, 30, QImage::Format_Grayscale8);
    mask.fill(255);
    const QString maskPath = m_folder.filePath("mask.png");
    ASSERT_TRUE(mask.save(maskPath, "PNG"));
    AddMissingAnchors();
    struct Case
    {
        bool edited;
        // At least one Next is needed, because the second step applies the enhancement whose late
        // news is tested.
        int nexts;
        const char* button;
    };
    for (const Case& c :
         {Case{false, 7, "finishButton"}, Case{false, 1, "skipButton"}, Case{true, 1, "skipButton"}}) {
        SCOPED_TRACE(std::string(c.edited ? "edited document, " : "no document, ") + c.button);
        if (c.edited) {
            emit m_window->openFile(picture);
            ASSERT_NE(Current(), nullptr);
            Current()->LoadSelection(maskPath.toStdString(), true);
            ASSERT_TRUE(Testing::WaitFor([this] { return m_window->HasUnsavedChanges(); }));
        }
        FlowsModals modals;
        // At the start there is news to come late only if an edited document is put aside. Opening
        // the demo photo over nothing has none.
        if (c.edited)
            NewsOfAChangeLandsLate();
        m_window->OnDemoMode(true);
        std::shared_ptr<IWorkspaceController> demo = Current();
        ASSERT_NE(demo, nullptr);
        ASSERT_NE(QFileInfo(demo->GetOriginalFileName()), QFileInfo(picture)) << "the demo photo is open";
        for (int next = 0; next < c.nexts; ++next)
            PanelButton("nextButton")->click();
        ASSERT_TRUE(demo->HasChanged()) << "the tour enhanced its photo";
        demo.reset();

        const bool finished = std::string(c.button) == "finishButton";
        if (finished)
            modals.Then(FlowsModals::Close());
        // Armed a second time for the tour's end, as the helper delivers once per call.
        NewsOfAChangeLandsLate();
        ASSERT_NE(PanelButton(c.button), nullptr);
        PanelButton(c.button)->click();
        ASSERT_TRUE(Settle([this] { return Panel() == nullptr; }));
        // The document can return after the panel has gone. For the user's picture the wait is for
        // its name, and for the demo photo it is for the copy without the enhancement.
        ASSERT_TRUE(Testing::WaitFor([&] {
            const std::shared_ptr<IWorkspaceController> current = Current();
            return current && (c.edited ? QFileInfo(current->GetOriginalFileName()) == QFileInfo(picture)
                                        : !current->HasChanged());
        }));
        const std::shared_ptr<IWorkspaceController> after = Current();
        ASSERT_EQ(modals.shown.size(), finished ? 1u : 0u);
        if (c.edited) {
            EXPECT_EQ(QFileInfo(after->GetOriginalFileName()), QFileInfo(picture));
            EXPECT_TRUE(m_window->HasUnsavedChanges()) << "the edit came back with the document";
            // Closing the returned document asks about its edits, so the answer is queued here for
            // CloseWorkspaceController.
            modals.Then(FlowsModals::Click("Discard"));
        } else {
            EXPECT_EQ(after->GetSnapshot().size(), QImage(WorkspaceWidget::DEMO_PHOTO).size());
            EXPECT_FALSE(m_window->HasUnsavedChanges());
        }
        m_helper->CloseWorkspaceController();
        ASSERT_EQ(Current(), nullptr);
    }
}

// A file asked for while the demo runs (the companion application's open request, a file dropped on the
// window) takes neither the demo photo's place nor the parked document's: it opens once the document is
// back, after the question about its unsaved changes; Cancel keeps the document.
TEST_F(WorkspaceWindowDemoTest, AFileAskedForDuringTheDemoWaitsForTheParkedDocumentAndAsks)
{
    const QString picture = Picture();
    QImage image(20, 10, QImage::Format_RGB32);
    image.fill(Qt::darkRed);
    const QString other = m_folder.filePath("other.png");
    ASSERT_TRUE(image.save(other, "PNG"));
    QImage mask(40, 30, QImage::Format_Grayscale8);
    mask.fill(255);
    const QString maskPath = m_folder.filePath("mask.png");
    ASSERT_TRUE(mask.save(maskPath, "PNG"));
    AddMissingAnchors();
    // The second pass asks for the very file that is parked. It must go through the same question
    // and not be taken as already open.
    for (const QString& asked : {other, picture}) {
        SCOPED_TRACE(asked.toStdString());
        emit m_window->openFile(picture);
        ASSERT_NE(Current(), nullptr);
        Current()->LoadSelection(maskPath.toStdString(), true);
        ASSERT_TRUE(Testing::WaitFor([this] { return m_window->HasUnsavedChanges(); }));

        FlowsModals modals;
        m_window->OnDemoMode(true);
        const std::shared_ptr<IWorkspaceController> demo = Current();
        ASSERT_NE(demo, nullptr);
        m_helper->AddFileToOpen(asked);
        QCoreApplication::processEvents();
        // The same object and not just the same photo, so a close and reopen would be noticed.
        EXPECT_EQ(Current(), demo) << "the demo photo stays while the demo runs";

        // Queued only now, so a question that came while the tour was still running would have
        // failed as unexpected.
        modals.Then(FlowsModals::Click("Cancel"));
        ASSERT_NE(PanelButton("skipButton"), nullptr);
        PanelButton("skipButton")->click();
        ASSERT_TRUE(Testing::WaitFor([&] { return modals.shown.size() == 1; }));
        EXPECT_EQ(modals.shown[0].kind, "box");
        QCoreApplication::processEvents();
        const std::shared_ptr<IWorkspaceController> kept = Current();
        ASSERT_NE(kept, nullptr);
        EXPECT_EQ(QFileInfo(kept->GetOriginalFileName()), QFileInfo(picture));
        EXPECT_TRUE(kept->HasChanged()) << "the document came back with its edits and stays";

        modals.Then(FlowsModals::Click("Discard"));
        m_helper->CloseWorkspaceController();
        ASSERT_EQ(Current(), nullptr);
    }
}

// While a tool's work renders a step the document does not hold yet, the tour waits for the work's end,
// with the line over the canvas saying so, and parks the document then, once, asking nothing. The file
// information asked for after the tour is that of the user's document: it shows before the tour takes the
// document aside.
TEST_F(WorkspaceWindowDemoTest, TheDemoWaitsForAToolsWork)
{
    const QString picture = Picture();
    emit m_window->openFile(picture);
    const std::shared_ptr<IWorkspaceController> open = Current();
    ASSERT_NE(open, nullptr);
    AddMissingAnchors();
    FlowsModals modals;
    QSignalSpy pushed(m_window.get(), &WorkspaceWindow::pushWorkspaceController);
    auto* queue = m_window->findChild<ActionsAfterWork*>();
    ASSERT_NE(queue, nullptr);
    queue->OnDocumentWorkBusy(true);
    // Asked for twice while waiting. The second request must not add a second start, which the
    // single push at the end shows.
    m_window->OnDemoMode(true);
    m_window->OnDemoMode(true);
    EXPECT_TRUE(modals.shown.empty());
    EXPECT_EQ(pushed.count(), 0);
    EXPECT_EQ(Panel(), nullptr);
    EXPECT_EQ(Current(), open);
    EXPECT_EQ(queue->ShownText(), QStringLiteral("The tutorial will start when the current work ends"));
    // Kept back like the tour and in the order of the requests' effect on the user: its dialog
    // must open while the user's document is still in the window.
    m_window->OnFileInfo();
    EXPECT_TRUE(modals.shown.empty());
    // Stays at -1 if the dialog does not appear, which differs from both "shown before the push"
    // and "shown after it".
    int pushedWhenShown = -1;
    modals.Then([&](QWidget* dialog) {
        pushedWhenShown = pushed.count();
        dialog->close();
    });
    queue->OnDocumentWorkBusy(false);
    EXPECT_TRUE(Settle([this] { return Panel() != nullptr; }));
    ASSERT_EQ(modals.shown.size(), 1u);
    EXPECT_EQ(pushedWhenShown, 0) << "the information showed on the user's document";
    EXPECT_EQ(pushed.count(), 1);
    m_window->OnDemoMode(false);
}

// Switching the demo off from outside is not the user's way of ending it: nothing is asked back,
// no tutorial event is tracked and the photo stays open.
TEST_F(WorkspaceWindowDemoTest, StoppingTheDemoRemovesItsControllerOnly)
{
    QSignalSpy popped(m_window.get(), &WorkspaceWindow::popWorkspaceController);
    AddMissingAnchors();
    m_window->OnDemoMode(true);
    ASSERT_NE(Panel(), nullptr);
    m_window->OnDemoMode(false);
    EXPECT_TRUE(Settle([this] { return Panel() == nullptr; }));
    EXPECT_EQ(popped.count(), 0);
    EXPECT_TRUE(m_tracked.empty());
    EXPECT_NE(Current(), nullptr);
}

TEST_F(WorkspaceWindowDemoTest, StepOneOpensTheAdjustToolAndFramesTheToolBar)
{
    AddMissingAnchors();
    int clicks = 0;
    QObject::connect(DemoButton("adjustTabButton"), &QAbstractButton::clicked, [&clicks] { ++clicks; });
    // The window is sized and shown so that its layout has run. The positions compared below mean
    // nothing before that.
    m_window->resize(1280, 685);
    m_window->show();
    m_window->OnDemoMode(true);
    ASSERT_NE(Panel(), nullptr);
    EXPECT_GE(clicks, 1);
    // The panel keeps its own size and hangs below the middle of the adjust tool's button.
    QAbstractButton* adjust = DemoButton("adjustTabButton");
    const QRect anchor(adjust->mapTo(m_window.get(), QPoint(0, 0)), adjust->size());
    const QRect panel(Panel()->mapTo(m_window.get(), QPoint(0, 0)), Panel()->size());
    EXPECT_LT(panel.width(), m_window->width() / 2);
    // QRect::bottom() is top plus height minus one, so the panel starts on the button's last row
    // of pixels. A button at y 10 with height 20 has its bottom at 29, and the panel's top is 29,
    // not 30.
    EXPECT_EQ(panel.top(), anchor.bottom());
    // One pixel is allowed because the halves of both widths are rounded separately.
    EXPECT_NEAR(panel.left(), anchor.left() + anchor.width() / 2 - panel.width() / 2, 1);
    EXPECT_NE(m_window->findChild<WindowDimmerFrame*>(), nullptr);

    auto* highlighted = m_window->findChild<QWidget*>(QStringLiteral("centerContainer"));
    ASSERT_NE(highlighted, nullptr);
    const QImage picture = m_window->grab().toImage();
    const QPoint corner = highlighted->mapTo(m_window.get(), QPoint(0, 0));
    EXPECT_EQ(QColor(picture.pixel(corner)), QColor(QStringLiteral("#00C4FF")))
        << "the frame of the step's control";
    m_window->OnDemoMode(false);
}

TEST_F(WorkspaceWindowDemoTest, TheSecondStepEnhancesTheDemoPhotoOnce)
{
    AddMissingAnchors();
    m_window->OnDemoMode(true);
    std::shared_ptr<IWorkspaceController> demo = Current();
    ASSERT_NE(demo, nullptr);
    const SP<DovizIded::IDovizIdedDrawer> drawer = demo->GetTirvaneDrawer();
    // The tests count steps from here, as opening a photo may already have left some in the
    // document.
    const int start = drawer->GetCurrentPosition();
    EXPECT_EQ(
        drawer->FindEffectsPackage(DovizIded::DrawerConstants::VAL_EFFECT_SETTINGS_PACKAGE_NAME_AUTO_ENHANCE),
        -1);

    PanelButton("nextButton")->click();
    EXPECT_EQ(drawer->GetCurrentPosition(), start + 1);
    EXPECT_NE(
        drawer->FindEffectsPackage(DovizIded::DrawerConstants::VAL_EFFECT_SETTINGS_PACKAGE_NAME_AUTO_ENHANCE),
        -1);
    // The enhancement at full amount, alone in its package.
    const DovizIded::EffectsSettings applied = drawer->GetSettingsCore(-1).GetEffectsSettings();
    ASSERT_EQ(applied.GetEffects().size(), 1u);
    const auto* enhance = dynamic_cast<const DovizIded::AutoEnhanceSettings*>(applied.GetEffects()[0].get());
    ASSERT_NE(enhance, nullptr);
    EXPECT_DOUBLE_EQ(enhance->GetSettings().Strength, 100.0);
    // Going back keeps the enhancement, and coming forward finds its package and does not add
    // another. The position therefore stays one above the start.
    PanelButton("backButton")->click();
    PanelButton("nextButton")->click();
    EXPECT_EQ(drawer->GetCurrentPosition(), start + 1) << "back and forth applies nothing more";
    demo.reset();
    m_window->OnDemoMode(false);
}

TEST_F(WorkspaceWindowDemoTest, SkipBeforeTheLastStepEndsEarlyAndTheLastStepsButtonEndsTheDemo)
{
    AddMissingAnchors();
    FlowsModals modals;
    // The steps alone: no photo opens, so no document comes and goes between the cases.
    const QString noPhoto = m_folder.filePath(QStringLiteral("missing.jpg"));
    struct Case
    {
        int nexts;
        const char* button;
        bool early;
    };
    for (const Case& c :
         {Case{0, "skipButton", true}, Case{6, "skipButton", true}, Case{7, "finishButton", false}}) {
        SCOPED_TRACE(std::string(c.button) + " after " + std::to_string(c.nexts));
        // Built directly, without OnDemoMode, so the controller's signal can be watched and nobody
        // reacts to it. That is also why the finishing case shows no congratulations.
        auto demo =
            std::make_unique<DemoModeController>(m_window->GetGraphicsView(), m_window.get(), noPhoto);
        QSignalSpy ended(demo.get(), &DemoModeController::deactivateDemoMode);
        for (int next = 0; next < c.nexts; ++next)
            PanelButton("nextButton")->click();
        ASSERT_NE(PanelButton(c.button), nullptr);
        PanelButton(c.button)->click();
        ASSERT_EQ(ended.count(), 1);
        // The argument says that the tour ended early. Six clicks of Next reach the last step but
        // one and still count as early, while the seventh leads to the step whose own button
        // finishes the tour.
        EXPECT_EQ(ended[0][0].toBool(), c.early);
        demo.reset();
        EXPECT_EQ(Panel(), nullptr);
    }
}

TEST_F(WorkspaceWindowDemoTest, TheOverlayDimsAroundTheViewAndFillsAndFramesTheStepsControl)
{
    AddMissingAnchors();
    m_window->resize(1280, 685);
    m_window->show();
    m_window->OnDemoMode(true);
    auto* overlay = m_window->findChild<WindowDimmerFrame*>();
    ASSERT_NE(overlay, nullptr);
    ASSERT_EQ(overlay->geometry(), m_window->rect());
    // The overlay's own painting, without the window under it and without the step panel.
    QImage painted(overlay->size(), QImage::Format_ARGB32);
    painted.fill(Qt::transparent);
    // Empty render flags leave out the background and the child widgets, so only the overlay's own
    // paint event draws into the transparent picture.
    overlay->render(&painted, QPoint(), QRegion(), QWidget::RenderFlags());
    const auto rectOf = [this](QWidget* widget) {
        return QRect(widget->mapTo(m_window.get(), QPoint(0, 0)), widget->size());
    };
    // Blending stores colours multiplied by their alpha, which rounds them when they are read
    // back. At alpha 38 a green of 196 is kept as 29 and comes back as 195, hence the margin of 3,
    // while alpha itself may differ by 1.
    const auto near = [](const QColor& seen, const QColor& expected) {
        return std::abs(seen.red() - expected.red()) <= 3 && std::abs(seen.green() - expected.green()) <= 3 &&
               std::abs(seen.blue() - expected.blue()) <= 3 && std::abs(seen.alpha() - expected.alpha()) <= 1;
    };
    // The frame's colour, #00C4FF, at an alpha of 38 instead of 255.
    const QColor fill(0, 196, 255, 38);
    QWidget* highlighted = m_window->findChild<QWidget*>(QStringLiteral("centerContainer"));
    ASSERT_NE(highlighted, nullptr);
    const QRect frame = rectOf(highlighted);
    const QRect view = rectOf(m_window->GetGraphicsView());
    EXPECT_EQ(painted.pixelColor(frame.topLeft()), QColor(QStringLiteral("#00C4FF")));
    EXPECT_TRUE(near(painted.pixelColor(frame.topLeft() + QPoint(2, 2)), fill))
        << "a one-pixel frame around the tinted control";
    // Finds a point that lies outside the control and the view by more than two pixels, so that
    // the frame and soft edges are not sampled. The search starts at 2 because a point at (0, 0)
    // counts as null, which here means not found.
    QPoint dimmed;
    for (int y = 2; y < painted.height() - 2 && dimmed.isNull(); y += 3) {
        for (int x = 2; x < painted.width() - 2 && dimmed.isNull(); x += 3) {
            const QPoint at(x, y);
            if (!frame.adjusted(-2, -2, 2, 2).contains(at) && !view.adjusted(-2, -2, 2, 2).contains(at))
                dimmed = at;
        }
    }
    ASSERT_FALSE(dimmed.isNull());
    EXPECT_TRUE(near(painted.pixelColor(dimmed), QColor(22, 40, 63, 200)))
        << dimmed.x() << ", " << dimmed.y();
    // The view is cut out of the dimming: at most the control's tint lies over it.
    const QColor middle = painted.pixelColor(view.center());
    // Whether the step's control covers the middle of the view depends on the layout, so both
    // outcomes are allowed: the tint alone, or full transparency. The dark colour would fail
    // either way.
    EXPECT_TRUE(frame.contains(view.center()) ? near(middle, fill) : middle.alpha() == 0);
    m_window->OnDemoMode(false);
}

TEST_F(WorkspaceWindowDemoTest, SideBySideIsOnOnlyWhileTheFourthStepShows)
{
    AddMissingAnchors();
    auto* compare = DemoButton("compareSideBySideBtn");
    ASSERT_NE(compare, nullptr);
    ASSERT_TRUE(compare->isCheckable());
    // A question at the end fails the test instead of waiting for an answer.
    FlowsModals modals;
    m_window->OnDemoMode(true);
    struct Move
    {
        const char* button;
        bool sideBySide;
    };
    // The steps reached are 2, 3, 4, 5, 4, 3, 4 and then the end. Side by side is on at each visit
    // to step 4, from either direction, and skipping while it is on has to switch it off as well.
    for (const Move& move : {Move{"nextButton", false}, Move{"nextButton", false}, Move{"nextButton", true},
                             Move{"nextButton", false}, Move{"backButton", true}, Move{"backButton", false},
                             Move{"nextButton", true}, Move{"skipButton", false}}) {
        SCOPED_TRACE(move.button);
        ASSERT_NE(PanelButton(move.button), nullptr);
        PanelButton(move.button)->click();
        EXPECT_EQ(compare->isChecked(), move.sideBySide);
    }
    EXPECT_TRUE(Settle([this] { return Panel() == nullptr; }));
    EXPECT_TRUE(modals.shown.empty());
}

TEST_F(WorkspaceWindowDemoTest, AStepWhoseControlIsMissingEndsTheOverlay)
{
    AddMissingAnchors();
    delete m_window->findChild<QWidget*>(QStringLiteral("HDRLightingWidget"));
    m_window->OnDemoMode(true);
    ASSERT_NE(Panel(), nullptr);
    PanelButton("nextButton")->click();
    // Both are gone as soon as the click returns, with no wait for deferred deletion.
    EXPECT_EQ(m_window->findChild<WindowDimmerFrame*>(), nullptr);
    EXPECT_EQ(Panel(), nullptr);
    // The overlay has ended by itself, and switching the demo off afterwards must still work and
    // leave the document open.
    m_window->OnDemoMode(false);
    EXPECT_NE(Current(), nullptr);
}

TEST_F(WorkspaceWindowDemoTest, WhenTheDemoPhotoDoesNotOpenTheUsersDocumentIsNotEnhanced)
{
    AddMissingAnchors();
    const QString picture = Picture();
    emit m_window->openFile(picture);
    std::shared_ptr<IWorkspaceController> user = Current();
    ASSERT_NE(user, nullptr);
    const int start = user->GetTirvaneDrawer()->GetCurrentPosition();

    auto demo = std::make_unique<DemoModeController>(m_window->GetGraphicsView(), m_window.get(),
                                                     m_folder.filePath(QStringLiteral("missing.jpg")));
    // Handed over the way an opened demo photo would be. The second step must notice that this
    // document is not its own photo, or it would change the user's work.
    demo->SetWorkspaceController(user);
    EXPECT_EQ(Current(), user) << "nothing was opened";
    PanelButton("nextButton")->click();
    // Position and changed flag are both checked: no step was added, and none was added and then
    // undone under a set flag.
    EXPECT_EQ(user->GetTirvaneDrawer()->GetCurrentPosition(), start);
    EXPECT_FALSE(user->HasChanged());
    demo.reset();
    EXPECT_EQ(Panel(), nullptr);
}

// ---- Moving the temporary folder

// Sets a stop request as soon as the copy has started, so that it ends stopped before its first file.
class FlowsStopper : public Core::IProgressObserver
{
public:
    explicit FlowsStopper(SP<Core::IProgressController> controller) : m_controller(std::move(controller))
    {
        // The shared pointer keeps the controller alive until the destructor has unregistered, so
        // the controller does not hold a pointer to a deleted observer.
        m_controller->RegisterEventHandler(this);
    }
    ~FlowsStopper() override { m_controller->UnregisterEventHandler(this); }
    // A change to false is taken as the start of the copy. The stop request itself is a change to
    // true and is ignored, and m_stopped keeps a later reset from stopping again.
    void OnStopChanged(bool stop) override
    {
        if (!stop && !m_stopped) {
            // Set before the request, because SetStop may call straight back into this method.
            m_stopped = true;
            dynamic_cast<ProgressController&>(*m_controller).SetStop(true);
        }
    }

private:
    SP<Core::IProgressController> m_controller;
    bool m_stopped = false;
};

// Catches the move's progress window when it is titled, before the copy starts, and stops the copy.
class FlowsStopOnStart : public QObject
{
public:
    // The filter sits on the window first, because the progress window does not exist yet when the
    // test prepares the stop.
    explicit FlowsStopOnStart(QWidget* window) { window->installEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::ChildAdded) {
            // A child is announced while its base class is still being constructed, so it cannot
            // be recognised as a ProgressBar yet. It is only watched here, and its type is tested
            // once its title changes.
            QObject* child = static_cast<QChildEvent*>(event)->child();
            if (child->isWidgetType())
                child->installEventFilter(this);
        } else if (event->type() == QEvent::WindowTitleChange && !stopper) {
            auto* progress = qobject_cast<ProgressBar*>(watched);
            if (progress && progress->windowTitle() == QStringLiteral("Files are moving..."))
                stopper = std::make_unique<FlowsStopper>(progress->GetProgressController());
        }
        // Watched events go on to their receivers unchanged.
        return false;
    }
    // Stays null if no progress window with the move's title came up, which CopyOutcomes uses to
    // prove that the stop really took part.
    std::unique_ptr<FlowsStopper> stopper;
};

class WorkspaceWindowTempDirTest : public WorkspaceWindowFlowsTest
{
protected:
    void SetUp() override
    {
        WorkspaceWindowFlowsTest::SetUp();
        ASSERT_TRUE(m_places.isValid());
        // The preferences hold the folder the user chose, while ChangeTempDir takes the working
        // folders inside it. The tests need both forms, Base and Working.
        m_last = Working("old");
        m_current = Working("new");
    }

    static constexpr const char* SESSION = "session42";
    static constexpr const char* WORKING = "Zelbor_glimmora_3";

    // The folder the user chose, and the working folder inside it, ending with a separator.
    QString Base(const QString& name) const { return QDir::toNativeSeparators(m_places.filePath(name)); }
    QString Working(const QString& name) const { return AddLastSeparator(Base(name) + "/" + WORKING); }
    // Works by plain joining because the working folder ends with a separator.
    QString Session(const QString& working) const { return working + SESSION; }
    static void Write(const QString& path, const QByteArray& content)
    {
        // Creates the folders on the way, so the tests can write into sessions and neighbours that
        // do not exist yet.
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    static QByteArray Read(const QString& path)
    {
        QFile file(path);
        // A missing file reads as empty, so comparing with non-empty content also proves that the
        // file exists.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // The session's files: a file and a folder with a file.
    void FillSession()
    {
        Write(Session(m_last) + "/image.bin", QByteArray(1000, 'i'));
        Write(Session(m_last) + "/history/step1", QByteArray(500, 'h'));
        Write(Session(m_last) + "/.state", "s");
    }
    std::string StoredTempDir() const { return Settings().GetString(RudidUtil::Settings::TEMP_DIR_PATH, ""); }
    // The progress window of the move.
    ProgressBar* Progress() const
    {
        // Chosen by title, as the window may own progress bars that have nothing to do with the
        // move.
        for (ProgressBar* progress : m_window->findChildren<ProgressBar*>()) {
            if (progress->windowTitle() == QStringLiteral("Files are moving..."))
                return progress;
        }
        return nullptr;
    }
    // A document with changes, made in the tests' documents folder; then the preferences hold the moved
    // session and the new folder, as when the window is called.
    void BindAndChooseNewFolder()
    {
        m_window->SetWorkspaceController({});
        // The document is created while the preference points into m_folder, which keeps its own
        // session files away from the old and new folders that the tests compare.
        Settings().SetString(RudidUtil::Settings::TEMP_DIR_PATH, m_folder.filePath("temp").toStdString());
        Bind(QString(), true);
        // A new document stores its own session id; the tests move theirs.
        Settings().SetString(SESSION_KEY, SESSION);
        // Set last, since the window is called after the preferences have already taken the new
        // folder. A move that does not succeed has to put the old one back.
        Settings().SetString(RudidUtil::Settings::TEMP_DIR_PATH, Base("new").toStdString());
    }
    // Runs the move and waits for its end.
    void Move()
    {
        m_window->ChangeTempDir(m_last, m_current);
        // If the move is refused at once there is no progress window, and the wait ends
        // immediately.
        ASSERT_TRUE(Settle([this] { return !Progress(); }));
    }

    QTemporaryDir m_places;
    QString m_last;
    QString m_current;
};

TEST_F(WorkspaceWindowTempDirTest, WithoutAUsableSessionNothingMoves)
{
    BindAndChooseNewFolder();
    FillSession();
    // The id becomes part of a path that is copied and removed. With ".." it would name the parent
    // of the working folder, and "a/b" would reach below a single session folder, so such ids must
    // stop the move.
    for (const std::string& id : {std::string(), std::string(".."), std::string("a/b")}) {
        SCOPED_TRACE(id);
        Settings().SetString(SESSION_KEY, id);
        QSignalSpy pushed(m_window.get(), &WorkspaceWindow::pushWorkspaceController);
        m_window->ChangeTempDir(m_last, m_current);
        EXPECT_EQ(pushed.count(), 0);
        EXPECT_EQ(Progress(), nullptr);
        EXPECT_FALSE(QFileInfo::exists(m_current));
        // The document was not even parked: it is still in the window with its changes.
        EXPECT_TRUE(m_window->HasUnsavedChanges());
    }
}

TEST_F(WorkspaceWindowTempDirTest, FreeSpaceDecidesWhetherTheMoveStarts)
{
    struct Case
    {
        const char* name;
        std::int64_t free;
        bool moved;
    };
    // The limit is 2 to the power of 30 bytes and is included: 1073741824 is enough and 1073741823
    // is not. It holds even though this session folder is empty. A free space that cannot be
    // determined, given as -1, does not prevent the move.
    const std::vector<Case> cases = {
        {"exactly one gibibyte", 1073741824, true},
        {"one byte less", 1073741823, false},
        {"unknown", -1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(QDir().mkpath(Session(m_last)));
        // Another instance's session lives in the new working folder; it stays whatever happens.
        Write(m_current + "other/lock", "1");
        std::string asked;
        SetAvailableDiskSpaceSource([&](const ioPath& folder) {
            asked = folder.utf8string();
            return c.free;
        });
        QSignalSpy pushed(m_window.get(), &WorkspaceWindow::pushWorkspaceController);
        QSignalSpy popped(m_window.get(), &WorkspaceWindow::popWorkspaceController);
        BindAndChooseNewFolder();
        FlowsModals modals;
        if (!c.moved)
            modals.Then(FlowsModals::Click("OK"));
        Move();

        // Space is asked for at the new working folder and not at the old one. Both paths are
        // cleaned, since one may end with a separator.
        EXPECT_EQ(QDir::cleanPath(QString::fromStdString(asked)), QDir::cleanPath(m_current));
        EXPECT_EQ(pushed.count(), 1);
        EXPECT_EQ(popped.count(), 1);
        // The document is parked in both outcomes before the result is known. The provider of
        // these tests does not listen for the requests, so nothing comes back into the window.
        EXPECT_FALSE(m_window->HasUnsavedChanges());
        EXPECT_EQ(QFileInfo::exists(Session(m_current)), c.moved);
        EXPECT_EQ(QFileInfo::exists(Session(m_last)), !c.moved);
        EXPECT_TRUE(QFileInfo::exists(m_current + "other/lock"));
        EXPECT_EQ(QFileInfo::exists(m_last), !c.moved) << "the old working folder goes once it is empty";
        if (c.moved) {
            EXPECT_TRUE(modals.shown.empty());
            EXPECT_EQ(StoredTempDir(), Base("new").toStdString());
        } else {
            ASSERT_EQ(modals.shown.size(), 1u);
            EXPECT_EQ(modals.shown[0].title, QStringLiteral("Unable to move temp dir"));
            EXPECT_EQ(modals.shown[0].text, MOVE_FAILED);
            // The stored value is rebuilt from the old working folder, so it is the chosen folder
            // with a separator at its end, not the string that was there before.
            EXPECT_EQ(StoredTempDir(), AddLastSeparator(Base("old")).toStdString());
        }
        // Removes the moved session so that the next case starts with none in the new folder. The
        // neighbour's folder is left.
        QDir(m_current + SESSION).removeRecursively();
    }
}

TEST_F(WorkspaceWindowTempDirTest, CopyOutcomes)
{
    struct Case
    {
        const char* name;
        // A link that leads nowhere cannot be copied.
        bool danglingLink;
        bool stop;
        bool moved;
        bool box;
    };
    const std::vector<Case> cases = {
        {"finished", false, false, true, false},
        {"stopped", false, true, false, false},
        {"failed", true, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FillSession();
        if (c.danglingLink) {
            ASSERT_EQ(symlink("/nonexistent/target", (Session(m_last) + "/dangling").toUtf8().constData()),
                      0);
        }
        // Another session stays in the old working folder, and the new one existed before.
        Write(m_last + "neighbour/lock", "2");
        // The move has to tell a folder it created from one it found: after a roll-back this one
        // must still be there.
        ASSERT_TRUE(QDir().mkpath(m_current));
        // One tebibyte, far above the limit, so that free space plays no part in this test.
        SetAvailableDiskSpaceSource([](const ioPath&) { return std::int64_t(1) << 40; });
        BindAndChooseNewFolder();
        QSignalSpy popped(m_window.get(), &WorkspaceWindow::popWorkspaceController);
        FlowsModals modals;
        if (c.box)
            modals.Then(FlowsModals::Click("OK"));
        FlowsStopOnStart stopOnStart(m_window.get());
        // The constructor has already installed the filter, so the cases that must not be stopped
        // take it off again.
        if (!c.stop)
            m_window->removeEventFilter(&stopOnStart);

        m_window->ChangeTempDir(m_last, m_current);
        // The request for the document is the last visible sign of the move. Waiting for it
        // together with the window's end covers an error box in between.
        ASSERT_TRUE(Settle([&] { return popped.count() == 1 && !Progress(); }));

        EXPECT_EQ(modals.shown.size(), c.box ? 1u : 0u);
        if (c.box) {
            EXPECT_EQ(modals.shown[0].text, MOVE_FAILED);
        }
        // Both directions matter: a stopped case without a stopper would have proved nothing, and
        // the others must have run undisturbed.
        EXPECT_EQ(c.stop, stopOnStart.stopper != nullptr);
        if (c.moved) {
            EXPECT_EQ(Read(Session(m_current) + "/image.bin"), QByteArray(1000, 'i'));
            EXPECT_EQ(Read(Session(m_current) + "/history/step1"), QByteArray(500, 'h'));
            EXPECT_EQ(Read(Session(m_current) + "/.state"), QByteArray("s"));
            EXPECT_FALSE(QFileInfo::exists(Session(m_last)));
            EXPECT_EQ(StoredTempDir(), Base("new").toStdString());
        } else {
            // A stopped and a failed copy are rolled back alike: the partial target goes, the
            // source is whole and the preference returns. Only the failure is explained in a box.
            EXPECT_FALSE(QFileInfo::exists(Session(m_current)));
            EXPECT_EQ(Read(Session(m_last) + "/image.bin"), QByteArray(1000, 'i'));
            EXPECT_EQ(StoredTempDir(), AddLastSeparator(Base("old")).toStdString());
        }
        // Nothing that was there before the move is removed.
        EXPECT_TRUE(QFileInfo::exists(m_last + "neighbour/lock"));
        EXPECT_TRUE(QFileInfo(m_current).isDir());
        // Everything is wiped between the cases, or the neighbour and the new folder would hide
        // what the next move does. The base folder is made again because the cases expect it.
        QDir(m_places.path()).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(m_places.path()));
    }
}

// A move onto the folder it comes from cannot copy; the roll-back then must not take the session with it.
TEST_F(WorkspaceWindowTempDirTest, AMoveOntoItselfKeepsTheFiles)
{
    FillSession();
    SetAvailableDiskSpaceSource([](const ioPath&) { return std::int64_t(1) << 40; });
    BindAndChooseNewFolder();
    QSignalSpy popped(m_window.get(), &WorkspaceWindow::popWorkspaceController);
    FlowsModals modals;
    modals.Then(FlowsModals::Click("OK"));
    // Source and target session are one folder here. The usual clean-up after a failed copy
    // removes the target, which would delete the original.
    m_window->ChangeTempDir(m_last, m_last);
    ASSERT_TRUE(Settle([&] { return popped.count() == 1 && !Progress(); }));
    ASSERT_EQ(modals.shown.size(), 1u);
    EXPECT_EQ(modals.shown[0].text, MOVE_FAILED);
    EXPECT_EQ(Read(Session(m_last) + "/image.bin"), QByteArray(1000, 'i'));
    EXPECT_EQ(Read(Session(m_last) + "/history/step1"), QByteArray(500, 'h'));
    EXPECT_EQ(StoredTempDir(), AddLastSeparator(Base("old")).toStdString());
}

// The session must not end up inside the folder that the end of the move removes.
TEST_F(WorkspaceWindowTempDirTest, AMoveIntoTheSessionItselfKeepsTheFiles)
{
    FillSession();
    SetAvailableDiskSpaceSource([](const ioPath&) { return std::int64_t(1) << 40; });
    BindAndChooseNewFolder();
    // The target session would be inner plus the session id, below the session that is being
    // moved. A finished move removes the old session and would take the new copy along.
    const QString inner = AddLastSeparator(Session(m_last) + "/inner");
    QSignalSpy popped(m_window.get(), &WorkspaceWindow::popWorkspaceController);
    FlowsModals modals;
    modals.Then(FlowsModals::Click("OK"));
    m_window->ChangeTempDir(m_last, inner);
    ASSERT_TRUE(Settle([&] { return popped.count() == 1 && !Progress(); }));
    ASSERT_EQ(modals.shown.size(), 1u);
    EXPECT_EQ(modals.shown[0].text, MOVE_FAILED);
    EXPECT_EQ(Read(Session(m_last) + "/image.bin"), QByteArray(1000, 'i'));
    EXPECT_EQ(Read(Session(m_last) + "/history/step1"), QByteArray(500, 'h'));
    // The refused target leaves no empty folder behind in the session.
    EXPECT_FALSE(QFileInfo::exists(inner));
    EXPECT_EQ(StoredTempDir(), AddLastSeparator(Base("old")).toStdString());
}

// The stored session id names the last session of any instance; a session another program holds stays.
TEST_F(WorkspaceWindowTempDirTest, OnlyASessionOfThisProgramOrOfNoneMoves)
{
    struct Case
    {
        const char* name;
        QByteArray lock;  // empty: no lock
        bool moved;
    };
    // A lock holds a process id. The parent process serves as the other program, since its id
    // differs from this one's and belongs to a running process. A lock that is not a number counts
    // as held by someone else.
    const std::vector<Case> cases = {
        {"no lock", QByteArray(), true},
        {"locked by this program", QByteArray::number(QCoreApplication::applicationPid()), true},
        {"locked by another program", QByteArray::number(static_cast<qint64>(getppid())), false},
        {"unreadable lock", "x", false},
    };
    SetAvailableDiskSpaceSource([](const ioPath&) { return std::int64_t(1) << 40; });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FillSession();
        if (!c.lock.isEmpty())
            Write(Session(m_last) + "/lock", c.lock);
        BindAndChooseNewFolder();
        QSignalSpy pushed(m_window.get(), &WorkspaceWindow::pushWorkspaceController);
        Move();
        // A held session is refused before the document is parked, and without a box, whereas too
        // little space is reported after parking.
        EXPECT_EQ(pushed.count(), c.moved ? 1 : 0);
        EXPECT_EQ(QFileInfo::exists(Session(m_current) + "/image.bin"), c.moved);
        // The file is read from where it should be in each case, so a session that vanished from
        // both folders would be noticed.
        EXPECT_EQ(Read(Session(c.moved ? m_current : m_last) + "/history/step1"), QByteArray(500, 'h'));
        EXPECT_EQ(QFileInfo::exists(Session(m_last)), !c.moved);
        QDir(m_places.path()).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(m_places.path()));
    }
}

}  // namespace FlowsTest
}  // namespace Tirvane
}  // namespace Zelbor

#include "WorkspaceWindowFlowsTest.moc"
