// The owner of the current document over the bus, with a stand-in window and the real editing core: the
// open queue, the reset flow and its failures, the pull channel, closing and restoring sessions.
#include <Testing/WorkspaceWindowDouble.h>
#include "WorkspaceControllerProviderTestSupport.h"

#include <TirvaneUtil/Utils/Channels/IObjectsConnectorID.h>
#include <TirvaneUtil/Utils/Paths.h>
#include <TirvaneUtil/Utils/StatisticsEventHandler.h>
#include <TirvaneUtil/Workspace/AfterErrorOpenController.h>
#include <TirvaneUtil/Workspace/WorkspaceControllerHelper.h>

#include <TirvanePluginsInt/IObjectsConnectorID.h>

#include <EditCore/Effects/VibranceSettings.h>
#include <EditCore/Exceptions/DovizIdedException.h>
#include <EditCore/Packages/EffectsSettings.h>
#include <EditCore/Shapes/TextInfo.h>
#include <EditCore/Statistics/IStatisticsEventHandler.h>
#include <QtBridge/Bus/ObjectsConnector.h>
#include <Reporting/Tracking/ApplicationTrackingHub.h>
#include <Reporting/Tracking/GeneralZelborTracker.h>
#include <Reporting/Tracking/RecordingTracker.h>

#include <Testing/LogCapture.h>
#include <Testing/UnreadablePhotos.h>

#include <PictureParams/SettingsEffectVibrance.h>

#include <boost/exception/get_error_info.hpp>

#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QThread>

#include <thread>

namespace Zelbor {
namespace Tirvane {
namespace Testing {
namespace {

// Sends requests on the document owner's channels and records, in order, what it announces.
class HelperBus : public QObject
{
    Q_OBJECT

public:
    // A throw event flattened to plain values, so that tests can compare it after the exception is
    // gone. Code and description stay 0 and empty when the exception does not carry them.
    struct Thrown
    {
        std::string eventName;
        std::map<std::string, std::string> params;
        std::string description;
        int code = 0;
    };

    // Wires both directions: the signals are the requests a test sends, the slots record the
    // announcements that come back.
    HelperBus()
    {
        using Util::ObjectsConnector;
        namespace Channels = TirvaneInt::IObjectsConnectorID;
        namespace WorkspaceChannels = Workspace::IObjectsConnectorID;
        // The signature has no const reference although the signal is declared with one, because
        // Qt's normalised form drops it.
        ObjectsConnector::registerEmitter(Channels::OPEN_FILE, this, SIGNAL(openFile(QString)));
        // This reference is not const and so stays in the signature; the receiver writes its
        // answer through it.
        ObjectsConnector::registerEmitter(Channels::GET_WORKSPACE_CONTROLLER, this,
                                          SIGNAL(getController(std::weak_ptr<IWorkspaceController>&)));
        ObjectsConnector::registerEmitter(WorkspaceChannels::FOLDER_EMPTY, this, SIGNAL(folderEmpty()));
        ObjectsConnector::registerEmitter(WorkspaceChannels::PUSH_WORKSPACECONTROLLER, this, SIGNAL(push()));
        ObjectsConnector::registerEmitter(WorkspaceChannels::OPEN_FILE_IMAGE_DROP, this,
                                          SIGNAL(drop(QPixmap)));
        ObjectsConnector::registerEmitter(WorkspaceChannels::OPEN_FILE_IMAGE_PASTE, this,
                                          SIGNAL(paste(QPixmap)));
        ObjectsConnector::registerReceiver(Channels::THROW, this,
                                           SLOT(OnThrow(const DovizIded::ICoreEventHandler::ThrowEvent&)));
        ObjectsConnector::registerReceiver(Channels::BEFORE_RESET_WORKSPACECONTROLLER, this,
                                           SLOT(OnBefore()));
        ObjectsConnector::registerReceiver(Channels::AFTER_RESET_WORKSPACECONTROLLER, this,
                                           SLOT(OnAfter(const std::weak_ptr<IWorkspaceController>&)));
        ObjectsConnector::registerReceiver(Channels::WORKSPACECONTROLLER_EMPTY, this, SLOT(OnEmpty()));
        ObjectsConnector::registerReceiver(Channels::EMULATE_USERCLICK_TOOL, this,
                                           SLOT(OnActivate(int, int)));
        ObjectsConnector::registerReceiver(WorkspaceChannels::OPENING_PREVIEW, this,
                                           SLOT(OnPreview(const QImage&, const QSize&)));
    }

    // Works as a plain call: the receiver has filled the local by the time the emit returns. If
    // nobody answers, or no document is open, the result is null. The caller gets a strong
    // reference, which counts in use_count and keeps the document alive while it is held.
    std::shared_ptr<IWorkspaceController> Current()
    {
        std::weak_ptr<IWorkspaceController> controller;
        emit getController(controller);
        return controller.lock();
    }

    // One entry for each announcement in order of arrival, such as "before", "after:name" or
    // "preview:4000x2500". Comparing the whole list also catches announcements that should not
    // have come.
    std::vector<std::string> events;
    std::vector<Thrown> thrown;
    // The thread each "after" arrived on, which shows where an open requested from elsewhere was
    // carried out.
    std::vector<QThread*> afterThreads;
    std::vector<QImage> previews;

signals:
    void openFile(const QString& path);
    void getController(std::weak_ptr<IWorkspaceController>& controller);
    void folderEmpty();
    void push();
    void drop(const QPixmap& pixmap);
    void paste(const QPixmap& pixmap);

public slots:
    void OnThrow(const DovizIded::ICoreEventHandler::ThrowEvent& event)
    {
        events.push_back("throw");
        Thrown entry{event.eventName, event.params, {}, 0};
        // An exception pointer can be inspected only by throwing it again. Each piece of
        // information is optional, and an exception that is not a boost one still leaves an entry,
        // so the number of throws stays right.
        try {
            boost::rethrow_exception(event.exception);
        } catch (const boost::exception& error) {
            if (const auto* code = boost::get_error_info<DovizIded::TagDovizIdedErrorCode>(error))
                entry.code = *code;
            if (const auto* text = boost::get_error_info<TagDescription>(error))
                entry.description = *text;
        } catch (...) {
        }
        thrown.push_back(entry);
    }
    void OnBefore() { events.push_back("before"); }
    void OnAfter(const std::weak_ptr<IWorkspaceController>& controller)
    {
        // Locked once, so the document cannot vanish between the test for null and the reading of
        // its name. A null document is recorded as "after:" with nothing behind it.
        const std::shared_ptr<IWorkspaceController> document = controller.lock();
        events.push_back("after:" + (document ? QFileInfo(document->GetFileName()).baseName().toStdString()
                                              : std::string()));
        afterThreads.push_back(QThread::currentThread());
    }
    void OnEmpty() { events.push_back("empty"); }
    void OnPreview(const QImage& picture, const QSize& size)
    {
        // The size is the one announced for the full picture, not that of the early picture, which
        // may be smaller and is kept in previews.
        events.push_back("preview:" + std::to_string(size.width()) + "x" + std::to_string(size.height()));
        previews.push_back(picture);
    }
    void OnActivate(int id, int flags)
    {
        events.push_back("activate:" + std::to_string(id) + "," + std::to_string(flags));
    }
};

class WorkspaceControllerHelperTest : public ProviderFixture
{
protected:
    // The helper posts work to the event loop when it is built, such as its check of the disk
    // space. Running the loop here gets that done before the test body starts to record.
    void SetUp() override
    {
        ProviderFixture::SetUp();
        m_helper = std::make_unique<WorkspaceControllerHelper>(WorkspaceControllerHelper::Initializer{});
        m_helper->Initialize(&m_window);
        QCoreApplication::processEvents();
    }
    void TearDown() override
    {
        // The helper goes first, while the window it was bound to and the bus still exist. The
        // disk space source is set back afterwards because it is not part of the fixture and would
        // reach the next test.
        m_helper.reset();
        SetAvailableDiskSpaceSource({});
        ProviderFixture::TearDown();
    }
    // Opens an image of that name over the bus and forgets what the bus saw.
    void OpenClean(const QString& name)
    {
        // A small picture opens within the emit, so the document can be asked for on the next
        // line.
        emit m_bus.openFile(QString::fromStdString(Image(name)));
        ASSERT_NE(m_bus.Current(), nullptr);
        // Only the events and the question count start afresh. The lists of throws, previews and
        // threads keep their entries, and tests that count those clear them on their own.
        m_bus.events.clear();
        m_window.questions = 0;
    }
    // Writes plain text under a .png name, so the file exists and can be read but holds no
    // picture. The QFile closes on return, which puts the bytes on disk before the path is used.
    QString Broken(const QString& name)
    {
        const QString path = m_folder.filePath("images/" + name + ".png");
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not a picture at all");
        return path;
    }
    // The file name without folder and extension, or an empty string when no document is open.
    std::string CurrentName()
    {
        const std::shared_ptr<IWorkspaceController> current = m_bus.Current();
        return current ? QFileInfo(current->GetFileName()).baseName().toStdString() : std::string();
    }

    // Members are destroyed in reverse order, so the window and the bus outlive the helper even if
    // TearDown does not run.
    WorkspaceWindowDouble m_window;
    HelperBus m_bus;
    std::unique_ptr<WorkspaceControllerHelper> m_helper;
};

using Events = std::vector<std::string>;

// A package with a single effect. Applying it to a document is the tests' way to give it unsaved
// changes and an undo step.
DovizIded::EffectsSettings Vibrance(int strength)
{
    Proc::SettingsEffectVibrance settings;
    settings.Strength = strength;
    DovizIded::EffectsSettings package;
    package.GetEffects().push_back(
        DovizIded::IEffectSettings::Ptr(new DovizIded::VibranceSettings(settings)));
    return package;
}

TEST_F(WorkspaceControllerHelperTest, OpensBeforeTheWindowIsBoundAreDropped)
{
    // Replaces the helper that SetUp bound to the window with one that has no window yet.
    m_helper = std::make_unique<WorkspaceControllerHelper>(WorkspaceControllerHelper::Initializer{});
    emit m_bus.openFile(QString::fromStdString(Image("early")));
    QCoreApplication::processEvents();
    EXPECT_TRUE(m_bus.events.empty());
    EXPECT_EQ(m_window.questions, 0);

    // Binding must not replay the earlier request; the same file opens only when it is asked for
    // again.
    m_helper->Initialize(&m_window);
    QCoreApplication::processEvents();
    EXPECT_TRUE(m_bus.events.empty()) << "not queued either";
    emit m_bus.openFile(QString::fromStdString(Image("early")));
    EXPECT_EQ(m_bus.events, (Events{"before", "after:early"}));
    EXPECT_EQ(m_window.documents.back(), m_bus.Current());
}

// A JPEG well above the screen's size shows an early picture of about the screen's size, upright,
// before the document arrives; a smaller one opens without.
TEST_F(WorkspaceControllerHelperTest, ALargeJpegSendsAnEarlyPictureBeforeTheDocument)
{
    const QSize screen = QGuiApplication::primaryScreen()->size();
    const auto writeJpeg = [this](const QString& name, const QSize& size) {
        QImage image(size, QImage::Format_RGB32);
        image.fill(QColor(200, 40, 40));
        const QString path = m_folder.filePath("images/" + name + ".jpg");
        EXPECT_TRUE(image.save(path, "JPG", 90));
        return path;
    };
    // A little over twice the screen each way, so that a picture at half size still covers the
    // screen: for a screen of 800 x 600 the file is 1616 x 1216 and its half 808 x 608.
    const QSize large = screen * 2 + QSize(16, 16);
    emit m_bus.openFile(writeJpeg("large", large));
    const std::string size = std::to_string(large.width()) + "x" + std::to_string(large.height());
    EXPECT_EQ(m_bus.events, (Events{"before", "preview:" + size, "after:large"}));
    ASSERT_EQ(m_bus.previews.size(), 1u);
    // The early picture must fill the screen and yet be smaller than the file, which proves that
    // it was decoded at a reduced size.
    EXPECT_GE(m_bus.previews[0].width(), screen.width());
    EXPECT_GE(m_bus.previews[0].height(), screen.height());
    EXPECT_LT(m_bus.previews[0].width(), large.width());
    // JPEG is lossy, so the colour is compared with a tolerance of 8.
    EXPECT_NEAR(m_bus.previews[0].pixelColor(5, 5).red(), 200, 8);

    m_bus.events.clear();
    // A file of exactly the screen's size is not large enough for an early picture.
    emit m_bus.openFile(writeJpeg("small", screen));
    EXPECT_EQ(m_bus.events, (Events{"before", "after:small"}));
}

// A file read ahead, as the file named at start is while the window is built, shows its early picture
// when it opens, opaque so that the view shares its pixels; a read-ahead of another file leaves the open
// of this one as it is.
TEST_F(WorkspaceControllerHelperTest, AFileReadAheadShowsItsEarlyPictureWhenOpened)
{
    const QSize large = QGuiApplication::primaryScreen()->size() * 2 + QSize(16, 16);
    const auto writeJpeg = [this, &large](const QString& name, const QColor& colour) {
        QImage image(large, QImage::Format_RGB32);
        image.fill(colour);
        const QString path = m_folder.filePath("images/" + name + ".jpg");
        EXPECT_TRUE(image.save(path, "JPG", 90));
        return path;
    };
    const QColor red(200, 40, 40);
    const QColor blue(40, 40, 200);
    const QString blueFile = writeJpeg("blue", blue);
    const std::string preview =
        "preview:" + std::to_string(large.width()) + "x" + std::to_string(large.height());
    // Each case opens a file of its own (a file opened before would come from the cache).
    struct Case
    {
        const char* what;
        const char* name;
        bool readAheadOfIt;
        QString readAhead;
    };
    for (const Case& c :
         {Case{"the same file", "first", true, QString()}, Case{"another file", "second", false, blueFile},
          Case{"no file", "third", false, QString()}}) {
        SCOPED_TRACE(c.what);
        const QString opened = writeJpeg(QString::fromLatin1(c.name), red);
        m_bus.events.clear();
        m_bus.previews.clear();
        // The last case passes an empty path, which must act as if nothing had been read ahead.
        m_helper->ReadAhead(c.readAheadOfIt ? opened : c.readAhead);
        emit m_bus.openFile(opened);
        // The three cases give the same announcements; a read-ahead may change when the decoding
        // happens but not what is announced.
        EXPECT_EQ(m_bus.events, (Events{"before", preview, std::string("after:") + c.name}));
        ASSERT_EQ(m_bus.previews.size(), 1u);
        EXPECT_EQ(m_bus.previews[0].format(), QImage::Format_RGB32);
        EXPECT_NEAR(m_bus.previews[0].pixelColor(5, 5).red(), red.red(), 8);
        // Tells the two files apart: blue is 40 in the opened file and 200 in the one read ahead
        // in the second case, so a mixed-up picture would show here.
        EXPECT_NEAR(m_bus.previews[0].pixelColor(5, 5).blue(), red.blue(), 8);
        EXPECT_EQ(CurrentName(), c.name);
    }
}

// A picture of more than eight megapixels is read on threads once the unsaved-changes question is
// answered (once): the request returns at once, the current document staying under a busy cursor; the
// early picture goes out once decoded, not again with the document. Another file asked for meanwhile
// waits and opens next.
TEST_F(WorkspaceControllerHelperTest, ALargePictureIsReadBeforeItsDocumentWhileTheEventLoopRuns)
{
    OpenClean("first");
    const std::shared_ptr<IWorkspaceController> first = m_bus.Current();
    // The change is what gives the question about unsaved changes something to lose, and the same
    // document must still be current after the request below returns.
    first->GetTirvaneDrawer()->ApplyEffectsSettings(Vibrance(60), {});
    ASSERT_TRUE(first->HasChanged());
    // 4000 * 2500 is ten million pixels, above the limit of eight at which the reading moves to
    // threads.
    QImage image(4000, 2500, QImage::Format_RGB32);
    image.fill(QColor(200, 40, 40));
    const QString large = m_folder.filePath(QStringLiteral("images/large.jpg"));
    ASSERT_TRUE(image.save(large, "JPG", 90));
    m_bus.events.clear();
    const int questions = m_window.questions;

    emit m_bus.openFile(large);
    EXPECT_EQ(m_window.questions, questions + 1);
    EXPECT_EQ(m_bus.Current(), first);
    // Whether the early picture is out by now depends on how fast the threads are, so both states
    // are accepted. What must not be here yet is "before", as the old document is still open.
    EXPECT_TRUE(m_bus.events.empty() || m_bus.events == Events{"preview:4000x2500"});
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::BusyCursor);
    // Sent while the large file is still being read, so it has to wait its turn and must not
    // replace the open in progress.
    emit m_bus.openFile(QString::fromStdString(Image("next")));

    // Five events make up both opens: three for the large file and two for the small one.
    ASSERT_TRUE(WaitFor([this] { return m_bus.events.size() == 5; }));
    // The early picture comes ahead of "before" here, while a file read within the request
    // announces it after "before". The document is replaced only once the reading is done.
    EXPECT_EQ(m_bus.events, (Events{"preview:4000x2500", "before", "after:large", "before", "after:next"}));
    // One question for each file: not again for the discarded changes.
    EXPECT_EQ(m_window.questions, questions + 2);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

// Requests that arrive while an open runs (here from inside its unsaved-changes question) wait; only the
// last of them is opened, once, from the event loop.
TEST_F(WorkspaceControllerHelperTest, OpensDuringAnOpenCollapseToTheLast)
{
    OpenClean("first");
    m_window.onQuestion = [this] {
        // The window counts a question before it runs this callback, so 1 means the question for
        // "a". Without the condition the question for "d" would send the three requests again.
        if (m_window.questions == 1) {
            for (const char* name : {"b", "c", "d"})
                emit m_bus.openFile(QString::fromStdString(Image(name)));
        }
        return true;
    };
    emit m_bus.openFile(QString::fromStdString(Image("a")));
    // The emit returns with only "a" open; the requests made inside its question are left to the
    // event loop.
    EXPECT_EQ(m_bus.events, (Events{"before", "after:a"}));
    ASSERT_TRUE(WaitFor([this] { return m_bus.events.size() == 4; }));
    // One more round gives "b" or "c" the chance to turn up, should they have been queued as well.
    QCoreApplication::processEvents();
    EXPECT_EQ(m_bus.events, (Events{"before", "after:a", "before", "after:d"}));
    // One question for "a" and one for "d"; the dropped requests ask nothing.
    EXPECT_EQ(m_window.questions, 2);
}

TEST_F(WorkspaceControllerHelperTest, ACancelledQuestionKeepsTheDocumentAndStillOpensWhatWaited)
{
    OpenClean("kept");
    // The first answer refuses the file but leaves another request waiting, the second lets that
    // one through. This shows that a refusal also ends the open, so that the queue moves on.
    m_window.onQuestion = [this] {
        if (m_window.questions == 1) {
            emit m_bus.openFile(QString::fromStdString(Image("waiting")));
            return false;
        }
        return true;
    };
    emit m_bus.openFile(QString::fromStdString(Image("refused")));
    // The question comes ahead of every announcement, so a refusal leaves no "before" without an
    // "after".
    EXPECT_TRUE(m_bus.events.empty());
    EXPECT_EQ(CurrentName(), "kept");
    ASSERT_TRUE(WaitFor([this] { return !m_bus.events.empty() && m_bus.events.back() == "after:waiting"; }));
    EXPECT_EQ(m_bus.events, (Events{"before", "after:waiting"}));
}

TEST_F(WorkspaceControllerHelperTest, AnOpenFromAnotherThreadRunsOnTheInterfaceThread)
{
    const QString path = QString::fromStdString(Image("threaded"));
    std::thread sender([&] { emit m_bus.openFile(path); });
    // The join blocks this thread and its event loop, so the open can run only in the wait that
    // follows.
    sender.join();
    ASSERT_TRUE(WaitFor([this] { return !m_bus.afterThreads.empty(); }));
    EXPECT_EQ(m_bus.events, (Events{"before", "after:threaded"}));
    EXPECT_EQ(m_bus.afterThreads.front(), QThread::currentThread());
}

// The ways to close: an empty path, the film strip's empty folder and the editing window's push.
TEST_F(WorkspaceControllerHelperTest, ClosingAsksTheWindowAndAnnouncesAnEmptyDocument)
{
    struct Case
    {
        const char* name;
        std::function<void(HelperBus&)> close;
    } const cases[] = {
        {"empty path", [](HelperBus& bus) { emit bus.openFile(QString()); }},
        {"folder empty", [](HelperBus& bus) { emit bus.folderEmpty(); }},
        {"push", [](HelperBus& bus) { emit bus.push(); }},
    };
    for (const Case& c : cases) {
        // Each way of closing needs an open document of its own, because the case before it has
        // closed the last one.
        OpenClean(c.name);
        c.close(m_bus);
        // Closing runs the same flow as an open with a null document, which gives the nameless
        // "after:", and then adds "empty".
        EXPECT_EQ(m_bus.events, (Events{"before", "after:", "empty"})) << c.name;
        EXPECT_EQ(m_window.questions, 1) << c.name;
        EXPECT_EQ(m_bus.Current(), nullptr) << c.name;
        EXPECT_EQ(m_window.documents.back(), nullptr) << c.name;
    }

    // With nothing open there is no session to save, and the flow still runs.
    m_bus.events.clear();
    emit m_bus.folderEmpty();
    EXPECT_EQ(m_bus.events, (Events{"before", "after:", "empty"}));
}

TEST_F(WorkspaceControllerHelperTest, FolderEmptySavesTheSessionOfTheOpenDocument)
{
    OpenClean("session");
    const std::shared_ptr<IWorkspaceController> document = m_bus.Current();
    // The session file is named by the folder, the session id and the extension put together. The
    // path is built while the document is open, since closing takes it off the bus.
    const QString sessionFile = QString::fromStdString(
        document->GetIOEngine().GetSessionFolder().utf8string() + document->GetIOEngine().GetSessionId() +
        DovizIded::Settings::SAVE_PROPERTY_EXTENTION);
    // Removes a file from an earlier save, so that finding one afterwards proves that the closing
    // wrote it.
    QFile::remove(sessionFile);
    emit m_bus.folderEmpty();
    EXPECT_TRUE(QFileInfo::exists(sessionFile));
    EXPECT_EQ(m_bus.Current(), nullptr);
}

// A file that cannot be opened is reported; the document that was open stays, edits and all, is handed
// back to the window (a film strip's fall-back to the next file goes on, and opens that file without
// asking again), and its file is not read again. With nothing open, the window stays without a document.
TEST_F(WorkspaceControllerHelperTest, AFileThatFailsToOpenIsReportedAndKeepsTheOpenDocument)
{
    // Three kinds of failure: content that is no photo, a header that claims a huge size and a
    // file that breaks off. They may fail at different stages of reading, but the outcome has to
    // be the same.
    struct Case
    {
        const char* name;
        bool (*write)(const QString&);
    } const cases[] = {
        {"not-a-photo", &Zelbor::Testing::WriteNotAPhoto},
        {"huge-header", &Zelbor::Testing::WriteHugeHeaderJpeg},
        {"truncated", &Zelbor::Testing::WriteTruncatedJpeg},
    };
    AfterErrorOpenController fallBack(nullptr);
    m_window.AddWorkspaceUser(&fallBack);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenClean("previous");
        const std::shared_ptr<IWorkspaceController> previous = m_bus.Current();
        // With unsaved edits in place, a document that was opened again from its file would show
        // up as unchanged and without undo.
        previous->GetTirvaneDrawer()->ApplyEffectsSettings(Vibrance(60), {});
        ASSERT_TRUE(previous->HasChanged());
        m_bus.thrown.clear();
        const QString broken = m_folder.filePath(QStringLiteral("images/%1.jpg").arg(c.name));
        ASSERT_TRUE(c.write(broken));
        // As the film strip arms it before a step.
        fallBack.OnAddFileToOpen({Image("previous"), broken.toStdString(), Image("after")}, 2, 1);

        emit m_bus.openFile(broken);
        // A header that claims a large picture has the file read on threads first.
        WaitFor([this] { return m_bus.events.size() >= 3; });
        // The old document is handed back first and the error is reported after it, so whoever
        // handles the error already finds a valid document.
        EXPECT_EQ(m_bus.events, (Events{"before", "after:previous", "throw"}));
        ASSERT_EQ(m_bus.thrown.size(), 1u);
        EXPECT_EQ(m_bus.thrown[0].code, DovizIded::OpenFileError);
        EXPECT_EQ(m_bus.thrown[0].eventName, DovizIded::IStatisticsEventHandler::NAME_FILE_OPEN_ERROR);
        // The parameters name the broken file, not the document that is open again.
        EXPECT_EQ(m_bus.thrown[0].params,
                  (std::map<std::string, std::string>{
                      {DovizIded::IStatisticsEventHandler::KEY_FILE_NAME, broken.toStdString()}}));
        EXPECT_FALSE(m_bus.thrown[0].description.empty());
        // The same object and not a second document of the same file; its unsaved state and its
        // undo history below rest on that.
        EXPECT_EQ(m_bus.Current(), previous);
        EXPECT_EQ(m_window.documents.back(), previous);
        EXPECT_TRUE(previous->HasChanged());
        EXPECT_TRUE(previous->GetUndoEngine()->CanUndo());
        EXPECT_TRUE(fallBack.NeedOpenFileAfterError())
            << "the strip goes on to the file after the broken one";
        EXPECT_FALSE(fallBack.AlredyOpenedAfterError());

        // The alert's OK: the file after the broken one opens, without a second question about the changes
        // the user agreed to leave for the step.
        const int questions = m_window.questions;
        // Here "previous" still has changes, yet the question count must stay the same: the answer
        // given for the step to the broken file covers this one too.
        fallBack.OpenFile();
        WaitFor([this] { return CurrentName() == "after"; });
        EXPECT_EQ(CurrentName(), "after");
        EXPECT_EQ(m_window.questions, questions);
        // The fall-back is used up by the open and has to be armed again before the next step.
        EXPECT_FALSE(fallBack.NeedOpenFileAfterError());
    }

    // With nothing open, the failure leaves the window empty.
    emit m_bus.folderEmpty();
    m_bus.events.clear();
    m_bus.thrown.clear();
    emit m_bus.openFile(Broken("broken"));
    // There is no "after" here, unlike above, because no old document can be handed back; "empty"
    // takes its place at the end.
    EXPECT_EQ(m_bus.events, (Events{"before", "throw", "empty"}));
    EXPECT_EQ(m_bus.thrown.size(), 1u);
    EXPECT_EQ(m_bus.Current(), nullptr);
    EXPECT_EQ(m_window.documents.back(), nullptr);

    // The next request opens as usual.
    emit m_bus.openFile(QString::fromStdString(Image("after")));
    // A failed open must not leave the helper busy, or this request would wait without end.
    EXPECT_EQ(CurrentName(), "after");
}

// A request that cannot be served at all (nothing to open, a null picture) is reported and leaves the
// document alone, without asking the window.
TEST_F(WorkspaceControllerHelperTest, ARefusedRequestKeepsTheCurrentDocument)
{
    struct Case
    {
        const char* name;
        std::function<void(WorkspaceControllerHelper&, HelperBus&)> request;
        // Whether the refusal is also written to the log: the two picture requests are, the
        // session restore is not.
        bool logged;
    } const cases[] = {
        {"restore of nothing",
         [](WorkspaceControllerHelper& h, HelperBus&) { h.RestoreSession(ioPath(), {}); }, false},
        {"null drop", [](WorkspaceControllerHelper&, HelperBus& bus) { emit bus.drop(QPixmap()); }, true},
        {"null paste", [](WorkspaceControllerHelper&, HelperBus& bus) { emit bus.paste(QPixmap()); }, true},
    };
    for (const Case& c : cases) {
        OpenClean(c.name);
        m_bus.thrown.clear();
        // Created anew for each case, after the clean open, so that it holds only what the request
        // itself logs.
        const Zelbor::Testing::LogCapture log;
        c.request(*m_helper, m_bus);
        // Just the throw and no "before": the request is turned down ahead of the reset flow,
        // which also explains why the window is not asked.
        EXPECT_EQ(m_bus.events, (Events{"throw"})) << c.name;
        ASSERT_EQ(m_bus.thrown.size(), 1u) << c.name;
        EXPECT_EQ(m_bus.thrown[0].description, "std::exception") << c.name;
        EXPECT_EQ(m_bus.thrown[0].code, DovizIded::OpenFileError) << c.name;
        EXPECT_EQ(log.Has(google::GLOG_ERROR, "error open filestd::exception"), c.logged) << c.name;
        EXPECT_EQ(m_window.questions, 0) << c.name;
        EXPECT_EQ(CurrentName(), c.name);
    }

    // With nothing open, the refusal still announces the empty document.
    emit m_bus.push();
    m_bus.events.clear();
    m_helper->RestoreSession(ioPath(), {});
    // Without a document the refusal ends in "empty", still without "before" or "after".
    EXPECT_EQ(m_bus.events, (Events{"throw", "empty"}));
}

TEST_F(WorkspaceControllerHelperTest, PicturesOpenAndTheCoresRefusalIsOnlyLogged)
{
    OpenClean("before-picture");
    QPixmap picture(30, 20);
    picture.fill(Qt::darkGreen);
    emit m_bus.drop(picture);
    // Just the count and the first entry are compared, since the name behind "after:" belongs to
    // the dropped picture and is not known here.
    ASSERT_EQ(m_bus.events.size(), 2u);
    EXPECT_EQ(m_bus.events[0], "before");
    const std::shared_ptr<IWorkspaceController> dropped = m_bus.Current();
    ASSERT_NE(dropped, nullptr);
    EXPECT_EQ(dropped->GetIOEngine().GetImageSource(), DovizIded::ImageSourceDrop);

    m_bus.events.clear();
    const Zelbor::Testing::LogCapture log;
    // Calls the reset flow directly with a creator that throws, so the failure comes from making
    // the document and not from a file. The two events checked below leave no room for a "throw",
    // which is how this path differs from a failed file open.
    m_helper->ResetWorkspaceControllerImpl(
        []() -> std::shared_ptr<IWorkspaceController> {
            BOOST_THROW_EXCEPTION(DovizIded::DovizIdedException() << TagDescription("refused picture"));
        },
        [] {}, ioPath(), true);
    // Only logged; the dropped picture stays open.
    ASSERT_EQ(m_bus.events.size(), 2u);
    EXPECT_EQ(m_bus.events[0], "before");
    // Searching backwards from position 0 can match only at the start, so this tests for the
    // prefix and leaves the picture's name open.
    EXPECT_EQ(m_bus.events[1].rfind("after:", 0), 0u) << m_bus.events[1];
    // The log joins its fixed text and the exception's description without a space.
    EXPECT_TRUE(log.Has(google::GLOG_ERROR, "error open filerefused picture"));
    EXPECT_EQ(m_bus.Current(), dropped);

    // With nothing open, the refusal leaves the window empty.
    emit m_bus.push();
    m_bus.events.clear();
    m_helper->ResetWorkspaceControllerImpl(
        []() -> std::shared_ptr<IWorkspaceController> {
            BOOST_THROW_EXCEPTION(DovizIded::DovizIdedException() << TagDescription("refused picture"));
        },
        [] {}, ioPath(), true);
    // The flow had announced "before" when the creator failed; with no document to go back to, it
    // closes with "empty".
    EXPECT_EQ(m_bus.events, (Events{"before", "empty"}));
    EXPECT_EQ(m_bus.Current(), nullptr);
}

TEST_F(WorkspaceControllerHelperTest, ToolsAreActivatedByKnownNamesOnly)
{
    // An unknown name is ignored without an announcement or an error.
    m_helper->ActivateTool("no such tool");
    EXPECT_TRUE(m_bus.events.empty());
    m_helper->ActivateTool("crop");
    // The name is turned into the tool's number before it goes out, here 4 for "crop", with flags
    // of 0.
    EXPECT_EQ(m_bus.events, (Events{"activate:4,0"}));
}

TEST_F(WorkspaceControllerHelperTest, ThePullChannelHandsOutTheCurrentDocument)
{
    EXPECT_EQ(m_bus.Current(), nullptr);
    OpenClean("pulled");
    EXPECT_EQ(m_bus.Current(), m_window.documents.back());
    // The count is exact, so one more strong reference kept anywhere makes this fail. Such a
    // reference would keep a closed document alive.
    EXPECT_EQ(m_bus.Current().use_count(), 3) << "the owner, the window's record and this copy";
}

TEST_F(WorkspaceControllerHelperTest, ARestoredSessionWithTextsLoadsTheEmbeddedFonts)
{
    // Fonts are registered for the whole application, so an earlier test may have loaded this one
    // already. The check that it is absent makes sense only if it was absent at the start.
    const bool loadedBefore = QFontDatabase().families().contains("Bebas Neue");
    std::string plain;
    std::string withText;
    // Going through pointers lets one loop fill both ids; the second session differs from the
    // first by the stored text shape.
    for (std::string* session : {&plain, &withText}) {
        OpenClean(session == &plain ? "plain" : "text");
        const std::shared_ptr<IWorkspaceController> document = m_bus.Current();
        if (session == &withText) {
            DovizIded::ShapeInfo text(DovizIded::ShapeInfo::CreateRecord(DovizIded::TextInfo::CLASS_ID));
            DovizIded::ShapeInfoBase::Ptr stored;
            document->GetTirvaneDrawer()->StoreShape(text, stored);
        }
        // The session is saved first and its id noted afterwards; the restores below find the
        // session by that id.
        document->SaveSession();
        *session = document->GetIOEngine().GetSessionId();
    }
    // Closes the last document, so that both sessions are brought back from what was saved and not
    // from what is still open.
    emit m_bus.push();

    // The session without text has to come first. Once the fonts are loaded they stay, and the
    // check that a plain session does not load them would be lost.
    m_helper->RestoreSession(ioPath(Image("plain")), plain);
    EXPECT_EQ(CurrentName(), "plain");
    if (!loadedBefore) {
        EXPECT_FALSE(QFontDatabase().families().contains("Bebas Neue"));
    }
    m_helper->RestoreSession(ioPath(Image("text")), withText);
    EXPECT_EQ(CurrentName(), "text");
    EXPECT_TRUE(QFontDatabase().families().contains("Bebas Neue"));
}

TEST_F(WorkspaceControllerHelperTest, AFullTemporaryFolderIsReportedOnceTheEventLoopRuns)
{
    // Set before the new helper is built, so that its check finds 1000 bytes free whatever the
    // real disk has.
    SetAvailableDiskSpaceSource([](const ioPath&) { return std::int64_t(1000); });
    m_helper = std::make_unique<WorkspaceControllerHelper>(WorkspaceControllerHelper::Initializer{});
    // The check is only posted by the constructor; at that point a window may not be bound yet, so
    // a report has to wait for the event loop.
    EXPECT_TRUE(m_bus.thrown.empty());
    QCoreApplication::processEvents();
    ASSERT_EQ(m_bus.thrown.size(), 1u);
    EXPECT_EQ(m_bus.thrown[0].code, DovizIded::TempFolderErrorWithDialog);
    // The event name is what labels a failed file open for the statistics; this report carries
    // none.
    EXPECT_TRUE(m_bus.thrown[0].eventName.empty());

    // A helper gone before its check runs checks nothing.
    m_helper = std::make_unique<WorkspaceControllerHelper>(WorkspaceControllerHelper::Initializer{});
    // The posted check must not reach the destroyed helper. The count stays at 1 although the
    // source still reports a full disk.
    m_helper.reset();
    QCoreApplication::processEvents();
    EXPECT_EQ(m_bus.thrown.size(), 1u);
}

// The user's statistics switch reaches the statistics handler at construction; destruction ends the
// statistics session first.
class WorkspaceControllerHelperStatisticsTest : public ProviderFixture
{
protected:
    // The tracking hub and the settings outlive the test, so both go back to their defaults, also
    // after a failed assertion.
    void TearDown() override
    {
        Tracking::ApplicationTrackingHub::Reset();
        Settings().SetBool(App::ISettingsManager::KEY_STATISTICS, App::ISettingsManager::DEFAULT_STATISTICS);
        ProviderFixture::TearDown();
    }
    static App::ISettingsManager& Settings() { return *TestApplication().GetProductSettingsManager(); }
};

TEST_F(WorkspaceControllerHelperStatisticsTest, TheSwitchIsAppliedAndTheSessionEnds)
{
    for (const bool on : {true, false}) {
        // A new tracker for each round, so that events from the round with the switch on cannot
        // count for the one with it off.
        const SP<Tracking::RecordingTracker> tracker(new Tracking::RecordingTracker());
        Tracking::ApplicationTrackingHub::SetApplicationTracker(tracker);
        // The switch is read when the helper is constructed, so it has to be set by then.
        Settings().SetBool(App::ISettingsManager::KEY_STATISTICS, on);
        const auto handler = std::make_shared<StatisticsEventHandler>();
        {
            WorkspaceControllerHelper::Initializer initializer;
            initializer.statisticsHandler = handler;
            // The inner block ends the helper's life at its brace, so the events read below
            // include those sent by its destructor.
            const WorkspaceControllerHelper helper(initializer);
            EXPECT_EQ(helper.GetStatisticsHandler(), handler);
            QCoreApplication::processEvents();
            // Both directions are checked: events when the switch is on and none at all when it is
            // off.
            EXPECT_EQ(tracker->GetEvents().empty(), !on) << "the start event goes out when on";
        }
        // Taken after the helper is gone; a copy made inside the block would lack the exit event.
        const std::vector<Tracking::RecordingTracker::Event> events = tracker->GetEvents();
        // With the switch on, the exit event must be the last one. With it off the list is empty,
        // and the test for that comes first because back() on an empty vector is undefined.
        EXPECT_EQ(!events.empty() && events.back().name == Tracking::GeneralZelborTracker::APP_EXIT, on)
            << on;
        // The session has to be closed in both rounds, also when nothing was sent.
        EXPECT_FALSE(tracker->IsInitialized()) << on;
        Tracking::ApplicationTrackingHub::Reset();
    }
}

}  // namespace
}  // namespace Testing
}  // namespace Tirvane
}  // namespace Zelbor

#include "WorkspaceControllerHelperTest.moc"
