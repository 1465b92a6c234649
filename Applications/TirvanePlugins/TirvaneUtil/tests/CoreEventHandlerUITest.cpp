// The user texts of errors and the one error dialog: which text and buttons an error gets, the
// statistics event it sends, the follow-up it runs, and that errors arriving meanwhile are dropped.
#include "TirvaneUtilTestEnvironment.h"
#include "ToolIdAnswer.h"

#include <TirvaneUtil/UI/CoreEventHandlerUI.h>
#include <TirvaneUtil/UI/ExceptionBackgroundFileOpen.h>
#include <TirvaneUtil/UI/ExceptionUserDescription.h>
#include <TirvaneUtil/Workspace/AfterErrorOpenController.h>

#include <ImageReader/ImageReaderException.h>

#include <EditCore/Exceptions/DownloadExceptionTirvane.h>
#include <EditCore/Exceptions/IOExceptionTirvane.h>
#include <EditCore/Exceptions/OpenExceptionTirvane.h>
#include <EditCore/Exceptions/SaveFileExceptionTirvane.h>

#include <AppFrame/Application/Application.h>
#include <AppFrame/Customization/CustomizationManager.h>
#include <AppFrame/Links/LinksManager.h>

#include <QtBridge/Dialogs/AlertBox.h>
#include <QtBridge/Strings/StringHelpers.h>

#include <BaseRuntime/Exceptions/ImageFxErrors.h>
#include <BaseRuntime/Exceptions/MemoryException.h>
#include <BaseRuntime/Exceptions/NeuralErrors.h>
#include <BaseRuntime/Exceptions/TranscodingErrors.h>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QWidget>

#include <atomic>
#include <functional>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace Zelbor {
namespace Tirvane {
namespace {

using Stats = DovizIded::IStatisticsEventHandler;

// Thrown by nothing of the system.
struct NotAnException
{
};

// Looks the text up in the translation context "Exception". Without an installed translator that
// knows it, the source text itself comes back, so the expected texts hold either way.
QString Tr(const std::string& text)
{
    return QCoreApplication::translate("Exception", text.c_str());
}

// ---- Texts

TEST(ExceptionUserDescriptionTest, CodesAreLookedUpInOrderThenTheDescription)
{
    // The %1 stays in this text: GetExceptionUserDescription is expected to return the placeholder
    // unfilled. The dialog cases further down expect a file name in its place.
    const std::string openFileError =
        "<b>Could not open the file '%1'.</b><br>The image is corrupted or in an unsupported file format.";
    const std::string notFound =
        "Downloadable resource file not found. Check your internet connection, restart "
        "program and try again";
    struct Case
    {
        // Streamed into each check, since the cases share one loop and a failure would otherwise
        // not tell which one broke.
        const char* name;
        // A function, so the exception is built inside the loop. It returns Exception by value, so
        // whatever the lambda builds reaches the lookup as a plain Exception, and the text has to
        // come from its tags and description.
        std::function<Exception()> make;
        std::string text;
        // The value the out parameter must have after the call. In this table it is true just for
        // the exception with neither a code nor a description.
        bool unknown;
    };
    const Case cases[] = {
        {"photo-core code 10 before the description",
         [] {
             return DovizIded::DovizIdedException("own words")
                    << DovizIded::TagDovizIdedErrorCode(DovizIded::OpenFileError);
         },
         openFileError, false},
        {"a code without text falls through to the description",
         [] {
             // The cast supplies a code value for which no text is expected. The lookup then has
             // to go on to the description, and the error must still count as known.
             return DovizIded::DovizIdedException("own words")
                    << DovizIded::TagDovizIdedErrorCode(static_cast<DovizIded::DovizIdedError>(14));
         },
         "own words", false},
        {"transcoding 18", [] { return Exception() << Proc::TagTranscodingErrorCode(Proc::NotEnoughMemory); },
         "Not enough memory", false},
        {"photo-core 9",
         [] { return Exception() << DovizIded::TagDovizIdedErrorCode(DovizIded::NotEnoughMemory); },
         "Not enough memory", false},
        {"transcoding before photo-core",
         [] {
             // Both codes are attached, the photo-core one first, yet the transcoding text is
             // expected. The fixed order of the lookup decides, not the order in which the tags
             // were added.
             return Exception() << DovizIded::TagDovizIdedErrorCode(DovizIded::OpenFileError)
                                << Proc::TagTranscodingErrorCode(Proc::SourceFrameTooSmall);
         },
         "Source image too small", false},
        {"neural 1",
         [] { return Exception() << Proc::Neural::TagNeuralErrorCode(Proc::Neural::ModelFileNotFound); },
         notFound, false},
        {"image effects 2",
         [] { return Exception() << Proc::TagImageFxErrorCode(Proc::NNModelFileNotFound); }, notFound, false},
        {"no item", [] { return Exception(); }, "Unknown error", true},
    };
    for (const Case& c : cases) {
        const Exception exception = c.make();
        // Starts from the opposite of the expected value, so the check below passes only if the
        // call writes the flag. For "no item" it starts as false and has to become true.
        bool unknown = !c.unknown;
        EXPECT_EQ(GetExceptionUserDescription(exception, unknown), c.text) << c.name;
        EXPECT_EQ(unknown, c.unknown) << c.name;
    }
}

// ---- The handler

// Stands in for the user: writes down each box and answers with the button it is told to.
struct BoxRecord
{
    // Copied while the box exists, because the runner gets it by reference and the tests look at
    // the record after the box has been answered.
    QString text;
    // The buttons the box offered, not the one that was chosen.
    QMessageBox::StandardButtons buttons;
};

// Keeps the events sent through TrackEventString, in order of arrival. The fixture registers it
// with the handler, and gtest builds a new fixture for each test, so no event carries over from
// one test to the next.
class StatisticsRecorder : public Stats
{
public:
    void TrackEventString(const std::string& name, const DovizIded::ParamListString& parameters) override
    {
        events.emplace_back(name, parameters);
    }
    // Ignored on purpose for the counts: an event sent this way does not appear in events, so the
    // tests check only the ones sent through TrackEventString.
    void TrackOnceEventString(const std::string&, const DovizIded::ParamListString&) override {}
    void ResetCache() override {}
    std::vector<std::pair<std::string, DovizIded::ParamListString>> events;
};

// Packs an error the way the handler takes it. The action defaults to a non-empty name because an
// empty one suppresses the statistics event, which one test below relies on.
template <class E>
DovizIded::ICoreEventHandler::ThrowEvent Event(const E& error, const std::string& action = "ACTION",
                                               const std::map<std::string, std::string>& parameters = {})
{
    // boost::copy_exception stores a copy under the static type E, so the caller has to pass the
    // concrete type. The temporary built in the call may end afterwards.
    return DovizIded::ICoreEventHandler::ThrowEvent(boost::copy_exception(error), action, parameters);
}

// Drives the real handler with a scripted user. Show throws an error and runs the pending events,
// the alert runner records the box and returns answer, and the handler then does its follow-up.
// The effects end up in boxes, opened and statistics, which the tests read.
class CoreEventHandlerUITest : public ::testing::Test
{
protected:
    CoreEventHandlerUITest() : m_handler(&m_window, &m_afterError)
    {
        // Replaces the real modal dialog, which would wait for a user. The value returned here is
        // what the handler takes as the pressed button.
        m_handler.SetAlertRunner([this](Util::AlertBox& box) {
            // Recorded before duringBox runs, so if an error thrown in there did open a box, its
            // record would come after this one.
            boxes.push_back({box.text(), box.standardButtons()});
            // Runs while the handler is still waiting for this runner to return, so for the
            // handler the dialog is open during the call.
            if (duringBox)
                duringBox();
            return answer;
        });
        m_handler.RegisterEventHandler(&statistics);
        // Only file names are kept, because the temporary folder has a different path on each run.
        QObject::connect(&m_afterError, &AfterErrorOpenController::openFile,
                         [this](const QString& path) { opened.push_back(QFileInfo(path).fileName()); });
    }
    // The recorder is declared after the handler and therefore destroyed before it. Unregistering
    // in the destructor body, while both still exist, keeps the handler from holding a pointer to
    // a dead recorder.
    ~CoreEventHandlerUITest() override { m_handler.UnregisterEventHandler(&statistics); }

    // Throws and then runs the pending events, since a box may appear only once the events are
    // delivered. After it returns, a test can look at boxes directly.
    void Show(const DovizIded::ICoreEventHandler::ThrowEvent& event)
    {
        m_handler.Throw(event);
        Testing::Deliver();
    }
    // Queues files to try after an open error.
    void QueueFiles()
    {
        std::vector<std::string> files;
        for (const char* name : {"a.jpg", "b.jpg", "c.jpg"}) {
            // Creates a real, empty file in the temporary folder. It is closed when file goes out
            // of scope at the end of each pass, and a second call of QueueFiles simply truncates
            // it.
            QFile file(m_folder.filePath(QString::fromLatin1(name)));
            EXPECT_TRUE(file.open(QIODevice::WriteOnly));
            files.push_back(file.fileName().toStdString());
        }
        m_afterError.OnAddFileToOpen(files, 0, 1);
    }

    // The order of these members matters: the handler gets pointers to the window and to the
    // controller, so both are declared before it, which makes them exist first and end last.
    QWidget m_window;
    QTemporaryDir m_folder;
    AfterErrorOpenController m_afterError;
    CoreEventHandlerUI m_handler;
    StatisticsRecorder statistics;
    std::vector<BoxRecord> boxes;
    std::vector<QString> opened;
    // Stays in force for each later box of the test until it is changed.
    QMessageBox::StandardButton answer = QMessageBox::Ok;
    // Empty by default, in which case the runner answers at once.
    std::function<void()> duringBox;
};

// One handler serves the whole table, so each case also needs the handler to be ready again after
// the one before. The answer is always OK and no files are queued, so the boxes lead to no
// opening.
TEST_F(CoreEventHandlerUITest, EachKindOfErrorGetsItsTextAndButtons)
{
    // Shared by several cases. QString::replace changes its object in place, so each case works on
    // its own copy.
    const QString openText = Tr(
        "<b>Could not open the file '%1'.</b><br>The image is corrupted or in an unsupported file format.");
    const QMessageBox::StandardButtons ok = QMessageBox::Ok;
    const QMessageBox::StandardButtons okCancel = QMessageBox::Ok | QMessageBox::Cancel;
    struct Case
    {
        const char* name;
        DovizIded::ICoreEventHandler::ThrowEvent event;
        QString text;  // empty: no dialog
        // Not looked at when text is empty, because the loop leaves the case before comparing
        // buttons. The value in those rows is only a filler.
        QMessageBox::StandardButtons buttons;
    };
    // The open errors are expected to show just the last part of this path, "rudid.jpg".
    const std::map<std::string, std::string> file{{Stats::KEY_FILE_NAME, "/a/b/rudid.jpg"}};
    // The second tag is written without a slash, since "</b>" would split the path there. The last
    // part is thus "<b>bold<b>.jpg" and has to appear as "&lt;b&gt;bold&lt;b&gt;.jpg" instead of
    // turning the text bold.
    const std::map<std::string, std::string> markup{{Stats::KEY_FILE_NAME, "/a/<b>bold<b>.jpg"}};
    // Has several slashes and an ampersand. The download text must contain it whole and escaped,
    // not cut to its last part like a file path.
    const std::string address = "https://127.0.0.1:9/pictures/a.jpg?x=1&y=2";
    // The type, the code and the parameters decide together. The same open code gives a box with a
    // file name and none without it. The save folder comes from TagFilename on the exception, with
    // "Unknown folder" as the fallback. Texts brought by the exception are escaped, while the
    // program's own texts keep their markup.
    const Case cases[] = {
        {"open error with its file",
         Event(DovizIded::OpenExceptionTirvane()
                   << DovizIded::TagDovizIdedErrorCode(DovizIded::OpenFileError),
               "A", file),
         QString(openText).replace("%1", "rudid.jpg"), ok},
        {"a file name with markup shows as written",
         Event(DovizIded::OpenExceptionTirvane()
                   << DovizIded::TagDovizIdedErrorCode(DovizIded::OpenFileError),
               "A", markup),
         QString(openText).replace("%1", "&lt;b&gt;bold&lt;b&gt;.jpg"), ok},
        {"open error without its file",
         Event(DovizIded::OpenExceptionTirvane()
               << DovizIded::TagDovizIdedErrorCode(DovizIded::OpenFileError)),
         QString(), ok},
        {"image reader", Event(RudidUtil::ImageReaderException("Cannot load frame"), "A", file),
         "Cannot load frame", ok},
        {"background file",
         Event(ExceptionBackgroundFileOpen() << DovizIded::TagDovizIdedErrorCode(DovizIded::OpenFileError),
               "A", file),
         QString(openText).replace("%1", "rudid.jpg"), ok},
        {"download with the whole address",
         Event(DovizIded::DownloadExceptionTirvane()
                   << DovizIded::TagDovizIdedErrorCode(DovizIded::DownloadFileError),
               "A", {{Stats::KEY_FILE_NAME, address}}),
         Tr("Could not upload the image '%1'. Please try again. If this error persists, save the image and "
            "open it "
            "manually.")
             .replace("%1", Util::EscapeForRichText(QString::fromStdString(address))),
         ok},
        {"save without a folder",
         Event(DovizIded::SaveFileExceptionTirvane()
               << DovizIded::TagDovizIdedErrorCode(DovizIded::CannotSaveFile)),
         Tr("Unable to write file to folder %1 Check available disk space.").replace("%1", "Unknown folder"),
         ok},
        {"save with a folder",
         Event(DovizIded::SaveFileExceptionTirvane()
               << DovizIded::TagDovizIdedErrorCode(DovizIded::CannotSaveFile) << TagFilename("/photos")),
         Tr("Unable to write file to folder %1 Check available disk space.").replace("%1", "/photos"), ok},
        {"input and output: statistics only",
         Event(DovizIded::IOExceptionTirvane() << DovizIded::TagDovizIdedErrorCode(DovizIded::LowDiskSpace)),
         QString(), ok},
        {"temporary folder error asks",
         Event(DovizIded::DovizIdedException()
               << DovizIded::TagDovizIdedErrorCode(DovizIded::TempFolderErrorWithDialog)),
         Tr("The folder containing temporary data is unavailable.\nPlease restart the program."), okCancel},
        {"core error without codes", Event(DovizIded::DovizIdedException()), "Unknown error", ok},
        {"a description shows as written with its line breaks",
         Event(DovizIded::DovizIdedException("x < y\nand <i>more</i>")),
         "x &lt; y\nand &lt;i&gt;more&lt;/i&gt;", ok},
        {"memory", Event(Core::MemoryException("no block", 64)), "Not enough memory", ok},
        {"allocation", Event(std::bad_alloc()), "Not enough memory", ok},
        {"standard", Event(std::runtime_error("it <broke>")), "it &lt;broke&gt;", ok},
        {"own exception", Event(Exception("own words")), "own words", ok},
        {"anything else", Event(NotAnException()), "Unknown error", ok},
    };
    for (const Case& c : cases) {
        // The fixture keeps collecting boxes, so the count of one below holds only if the earlier
        // cases are removed.
        boxes.clear();
        Show(c.event);
        // A case without text must open no box at all, so there is no record to compare.
        if (c.text.isEmpty()) {
            EXPECT_TRUE(boxes.empty()) << c.name;
            continue;
        }
        // Stops the test on a wrong count, because boxes[0] is read next.
        ASSERT_EQ(boxes.size(), 1u) << c.name;
        // The box shows line breaks as rich-text breaks.
        EXPECT_EQ(boxes[0].text, QString(c.text).replace("\n", "<br>")) << c.name;
        EXPECT_EQ(boxes[0].buttons, c.buttons) << c.name;
    }
}

// Three errors are thrown and two boxes expected. "second" comes while "first" is open and is
// lost, and "third" proves that the handler takes errors again once the first box is answered.
TEST_F(CoreEventHandlerUITest, AnErrorWhileADialogIsOpenIsDroppedAndTheNextOneIsShown)
{
    duringBox = [this] {
        duringBox = nullptr;
        m_handler.Throw(Event(std::runtime_error("second")));
        // Runs the events while the first box is still open, which is the moment a second box
        // could nest inside it.
        Testing::Deliver();
    };
    Show(Event(std::runtime_error("first")));
    Show(Event(std::runtime_error("third")));
    // Two boxes show that "second" was dropped and not just put off, since a postponed error would
    // have added a third record.
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text, "first");
    EXPECT_EQ(boxes[1].text, "third");
}

TEST_F(CoreEventHandlerUITest, OfTwoErrorsThrownAtOnceOnTwoThreadsExactlyOneIsAccepted)
{
    // One round may miss the overlap of the two calls, so it is repeated. Each new round also
    // needs the handler to accept errors again after the previous box.
    for (int round = 0; round < 20; ++round) {
        boxes.clear();
        std::atomic<int> ready{0};
        auto thrower = [this, &ready](const char* text) {
            // Each thread reports and then spins until both have arrived, so the two calls of
            // Throw start as close together as possible.
            ++ready;
            while (ready.load() < 2) {
            }
            m_handler.Throw(Event(std::runtime_error(text)));
        };
        std::thread first(thrower, "first");
        std::thread second(thrower, "second");
        // Both threads must have ended before the events are run. Otherwise the box of one error
        // could be answered before the other was thrown, and the second would rightly get its own
        // box. The join also keeps ready alive while the threads use it.
        first.join();
        second.join();
        Testing::Deliver();
        // Either text may win, so only the number of boxes is checked.
        ASSERT_EQ(boxes.size(), 1u) << round;
    }
}

TEST_F(CoreEventHandlerUITest, OkOpensTheNextQueuedFileAndCancelDropsTheQueue)
{
    // The same error is shown three times. What differs is the state of the queue and the answer.
    const auto openError =
        Event(DovizIded::OpenExceptionTirvane() << DovizIded::TagDovizIdedErrorCode(DovizIded::OpenFileError),
              "A", {{Stats::KEY_FILE_NAME, "/a/b/rudid.jpg"}});
    QueueFiles();
    Show(openError);
    // Show has delivered once already. This second delivery covers events that handling the box
    // itself may have posted, such as the opening of the next file.
    Testing::Deliver();
    EXPECT_EQ(opened, (std::vector<QString>{"a.jpg"}));

    // That file failed too: the already-opened sequence goes on without a dialog.
    boxes.clear();
    Show(openError);
    Testing::Deliver();
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(opened, (std::vector<QString>{"a.jpg", "b.jpg"}));

    // Ends the running sequence. Without it the next error would go on to another file without a
    // box, as it just did, and the Cancel answer would never be asked for.
    m_afterError.Reset();
    QueueFiles();
    answer = QMessageBox::Cancel;
    Show(openError);
    Testing::Deliver();
    EXPECT_EQ(boxes.size(), 1u);
    // Still the two files from before: Cancel opened nothing. The next check shows that the
    // remaining files are no longer waiting either.
    EXPECT_EQ(opened.size(), 2u);
    EXPECT_FALSE(m_afterError.NeedOpenFileAfterError());
}

// Goes through the four outcomes for one callback: OK runs it, Cancel does not, a null callback is
// skipped, and a code with no callback is harmless.
TEST_F(CoreEventHandlerUITest, OkRunsTheCallbackOfTheCodeAndCancelOnlyResets)
{
    int called = 0;
    m_handler.SetErrorHandleCallback(DovizIded::TempFolderErrorWithDialog, [&called] { ++called; });
    const auto event = Event(DovizIded::DovizIdedException()
                             << DovizIded::TagDovizIdedErrorCode(DovizIded::TempFolderErrorWithDialog));
    Show(event);
    EXPECT_EQ(called, 1);

    // Gives Cancel something to drop, so that the check of NeedOpenFileAfterError after it is not
    // true merely because nothing was queued.
    QueueFiles();
    answer = QMessageBox::Cancel;
    Show(event);
    EXPECT_EQ(called, 1);
    EXPECT_FALSE(m_afterError.NeedOpenFileAfterError());

    // A code without callback, and an empty callback, run nothing.
    answer = QMessageBox::Ok;
    // Replaces the counting callback by an empty one. Calling an empty std::function would throw,
    // so OK has to test for it.
    m_handler.SetErrorHandleCallback(DovizIded::TempFolderErrorWithDialog, nullptr);
    Show(event);
    Show(Event(DovizIded::DovizIdedException() << DovizIded::TagDovizIdedErrorCode(DovizIded::LowDiskSpace)));
    EXPECT_EQ(called, 1);
    // The boxes are not cleared in this test: one for OK, one for Cancel, and two for the errors
    // that had nothing to run.
    EXPECT_EQ(boxes.size(), 4u);
}

// Needs two things set up: a customization that holds the download link, and the handler's
// knowledge of an update. An unknown error then gets the update text in place of its own, and OK
// requests the link.
TEST_F(CoreEventHandlerUITest, AnUnknownErrorWithANewerVersionOffersTheDownloadPage)
{
    QTemporaryDir folder;
    const QString edition = folder.filePath("edition.ini");
    QFile file(edition);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(
        "[General]\nGetProductName=Glimmora\n[Links]\nDOWNLOAD_URL_checkupdatest=https://example.invalid/"
        "get\n");
    // Closing writes the buffered text to disk before the customization manager is given the path.
    file.close();
    App::Application& application = Testing::TestApplication();
    // The application outlives this test, so its customization is kept here and put back at the
    // end.
    const auto previous = application.GetCustomizationManager();
    application.SetCustomizationManager(
        std::make_shared<App::CustomizationManager>(ioPath(edition.toStdString())), false);
    auto* links = dynamic_cast<App::LinksManager*>(application.GetLinksManager().get());
    ASSERT_NE(links, nullptr);
    std::vector<QUrl> requested;
    // Catches the request instead of starting a browser, and reports success to the caller.
    links->SetUrlOpener([&requested](const QUrl& url) {
        requested.push_back(url);
        return true;
    });

    m_handler.SetHasMinorUpdate(true);
    const QString update = Tr("An error has occurred. Please download the new version of the program.");
    struct Case
    {
        const char* name;
        DovizIded::ICoreEventHandler::ThrowEvent event;
        QMessageBox::StandardButton answer;
        std::size_t requests;
    };
    // The message "broke" does not make a standard error a known one. An input and output error
    // with a code opened no box in the earlier table, but without any code it is unknown and
    // offers the update.
    const Case cases[] = {
        {"standard error, OK", Event(std::runtime_error("broke")), QMessageBox::Ok, 1},
        {"standard error, Cancel", Event(std::runtime_error("broke")), QMessageBox::Cancel, 0},
        {"input and output without codes", Event(DovizIded::IOExceptionTirvane()), QMessageBox::Ok, 1},
    };
    for (const Case& c : cases) {
        boxes.clear();
        requested.clear();
        answer = c.answer;
        Show(c.event);
        ASSERT_EQ(boxes.size(), 1u) << c.name;
        EXPECT_EQ(boxes[0].text, update) << c.name;
        EXPECT_EQ(boxes[0].buttons, QMessageBox::Ok | QMessageBox::Cancel) << c.name;
        // Stops the test on a wrong count, which makes reading requested[0] below valid when one
        // request is expected.
        ASSERT_EQ(requested.size(), c.requests) << c.name;
        if (c.requests > 0) {
            EXPECT_EQ(requested[0], QUrl("https://example.invalid/get")) << c.name;
        }
    }

    // A known error keeps its own text.
    boxes.clear();
    // The update flag is still set, but the code has a text of its own, which takes precedence
    // over the offer.
    Show(Event(Core::MemoryException("no block", 8)
               << DovizIded::TagDovizIdedErrorCode(DovizIded::NotEnoughMemory)));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Not enough memory");

    // The opener set above refers to the local vector requested, so it has to be replaced before
    // that vector ends.
    links->SetUrlOpener(App::OpenUrlOnDesktop);
    application.SetCustomizationManager(previous, false);
}

// The file has to exist with a known length, because the event reports its size. Its path and name
// must not be part of the event.
TEST_F(CoreEventHandlerUITest, TheStatisticsEventNamesTheFileBySizeAndExtensionOnly)
{
    const QString path = m_folder.filePath("picture.PNG");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(2500, 'x'));
    file.close();

    // The parameters bring their own action name, "kept", beside the action "OPEN". The given one
    // wins, so "OPEN" appears nowhere in the expected list.
    Show(Event(DovizIded::OpenExceptionTirvane("cannot decode")
                   << DovizIded::TagDovizIdedErrorCode(DovizIded::OpenFileError),
               "OPEN", {{Stats::KEY_FILE_NAME, path.toStdString()}, {Stats::KEY_ACTION_NAME, "kept"}}));
    ASSERT_EQ(statistics.events.size(), 1u);
    EXPECT_EQ(statistics.events[0].first, Stats::NAME_PROGRAM_ERROR);
    // The size text is built with the same formatter as a number of 2500 bytes. The extension
    // keeps its upper case, and the reason is the exception's description, not the text shown in
    // the box.
    const DovizIded::ParamListString expected{
        {Stats::KEY_SIZE, Util::FormatFileSize(2500, 1, 0, 1000).toStdString()},
        {Stats::KEY_FILE_EXTENSION, "PNG"},
        {Stats::KEY_ACTION_NAME, "kept"},  // never overwritten
        {Stats::KEY_ERROR_REASON, "cannot decode"},
    };
    // Comparing the whole list also proves what is absent: a KEY_FILE_NAME entry with the path
    // would make it unequal.
    EXPECT_EQ(statistics.events[0].second, expected);

    // Without an action name: the dialog, but no event.
    boxes.clear();
    Show(Event(std::runtime_error("silent"), ""));
    EXPECT_EQ(boxes.size(), 1u);
    // Events are not cleared here, so one means that the silent error added nothing.
    EXPECT_EQ(statistics.events.size(), 1u);
}

// Wait may be called on another thread, while widgets may be touched only on the main one. The
// three calls must therefore take effect at the delivery, and the last of them, true, must decide.
TEST_F(CoreEventHandlerUITest, BusyStatesReachTheWindowInOrderFromAnyThread)
{
    std::thread core([this] {
        m_handler.Wait(true);
        m_handler.Wait(false);
        m_handler.Wait(true);
    });
    // All three states have been requested before the cursor is first checked, so that check does
    // not depend on timing.
    core.join();
    EXPECT_NE(m_window.cursor().shape(), Qt::BusyCursor);  // nothing changes on the core thread
    Testing::Deliver();
    EXPECT_EQ(m_window.cursor().shape(), Qt::BusyCursor);
    m_handler.Wait(false);
    Testing::Deliver();
    EXPECT_EQ(m_window.cursor().shape(), Qt::ArrowCursor);
}

}  // namespace
}  // namespace Tirvane
}  // namespace Zelbor
