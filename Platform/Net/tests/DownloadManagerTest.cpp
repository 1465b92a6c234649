/*
 * Runs DownloadManager against a local HTTP server and checks both what it emits and what it
 * leaves on disk. A test gives the server its answers, attaches a Recorder before calling
 * Download, then runs the Qt event loop until enough completions have come, since transfers
 * advance only while events are processed. The fixture points TMPDIR at a fresh folder, so a
 * leftover file or folder shows up in TempEntries. Where a signal must not come, the loop is run
 * for a fixed time first and the counts are read afterwards.
 */
#include <Net/Downloads/DownloadManager.h>

#include <Testing/LocalHttpServer.h>

#include <gtest/gtest.h>
#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QMap>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace Zelbor {
namespace Util {
namespace {

// Runs the event loop until the condition holds or the bound passes.
bool ProcessEventsUntil(const std::function<bool()>& condition, int boundMs = 20000)
{
    // The condition is tested before the clock, so one that already holds returns true without
    // processing any event, and one that became true in the last pass still counts.
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > boundMs)
            return false;
        // processEvents returns as soon as nothing is pending, so the loop polls instead of
        // sleeping. The 10 ms cap makes it return under a steady flow of events too, so that the
        // condition and the bound are looked at again.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

// Runs the event loop for a while, whatever happens.
void ProcessEventsFor(int ms)
{
    // Used to show that something does not happen: a late or second signal gets time to arrive
    // before the counts are checked.
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// The bytes come from a generator with a fixed start value, so one size gives the same body on
// each run, and a shorter body is the beginning of a longer one. Varied bytes let a comparison
// notice lost, repeated or swapped blocks, which a constant fill would hide.
QByteArray MakeBody(int size)
{
    QByteArray body(size, '\0');
    quint32 state = 12345;
    for (int i = 0; i < size; ++i) {
        // The unsigned product wraps modulo 2^32 by definition. The top byte is taken because the
        // low bits of such a generator repeat after short periods. From 12345 the first state is
        // 3554416254, whose top byte is 211.
        state = state * 1103515245u + 12345u;
        body[i] = static_cast<char>(state >> 24);
    }
    return body;
}

using Testing::LocalHttpServer;
using TestServer = LocalHttpServer;

// Everything a manager emits, in order.
struct Recorder
{
    // The lambdas hold this and are connected without a context object, so the connections last as
    // long as the manager. A Recorder must therefore stay where it was made, neither copied nor
    // moved, and the manager must not emit once it is gone. The slots run directly inside the
    // emission.
    explicit Recorder(DownloadManager& manager)
    {
        QObject::connect(&manager, &DownloadManager::StartDownloading,
                         [this](const QUrl& url, const QString& path, const QString& type, long size) {
                             events.push_back("start");
                             ++starts;
                             startUrl = url;
                             startPath = path;
                             startType = type;
                             startSize = size;
                             // Looked up during the emission, because the file appears at this
                             // path later and a check after the wait would find it.
                             fileExistedAtStart = QFileInfo::exists(path);
                         });
        QObject::connect(&manager, &DownloadManager::Progress, [this](double fraction, const QUrl& url) {
            events.push_back("progress");
            progress.push_back(fraction);
            progressUrl = url;
        });
        QObject::connect(&manager, &DownloadManager::DownloadComplete,
                         [this](int code_, const QUrl& url_, const QString& path_) {
                             events.push_back("complete");
                             ++completions;
                             // The lists keep each completion in order of arrival, while code, url
                             // and path below hold only the latest one.
                             codes.push_back(code_);
                             paths.push_back(path_);
                             code = code_;
                             url = url_;
                             path = path_;
                         });
    }

    // The count is the total since the Recorder was made, not the number still to come: a test
    // waiting for its second download passes 2. Returns false when the 20 second bound passes
    // first.
    bool WaitForCompletions(int count = 1)
    {
        return ProcessEventsUntil([&] { return completions >= count; });
    }

    std::vector<std::string> events;
    int starts = 0;
    QUrl startUrl;
    QString startPath;
    QString startType;
    // Differs from -1, which the manager reports when the server declares no size, so "never
    // started" and "size unknown" stay apart.
    long startSize = -2;
    bool fileExistedAtStart = false;
    std::vector<double> progress;
    QUrl progressUrl;
    int completions = 0;
    std::vector<int> codes;
    QStringList paths;
    // Not 0, so a check for success cannot pass before a completion has arrived.
    int code = -1;
    QUrl url;
    QString path;
};

// A file that cannot be opened gives an empty array, the same as an empty file. The tests compare
// with bodies that are not empty, so a missing file still fails them.
QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// Each test gets its own system temporary folder (TMPDIR), so that what a download leaves there can be
// counted.
class DownloadManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_temp.isValid());
        // The flag keeps an unset variable apart from one set to an empty value, so that TearDown
        // can restore either state.
        m_hadTmpDir = qEnvironmentVariableIsSet("TMPDIR");
        m_oldTmpDir = qgetenv("TMPDIR");
        qputenv("TMPDIR", QFile::encodeName(m_temp.path()));
        // Confirms that Qt really took up the new TMPDIR; otherwise the checks for an empty folder
        // would look in the wrong place and pass. Canonical paths are compared because the
        // temporary folder may be reached through a link.
        ASSERT_EQ(QDir(QDir::tempPath()).canonicalPath(), QDir(m_temp.path()).canonicalPath());
    }

    void TearDown() override
    {
        if (m_hadTmpDir)
            qputenv("TMPDIR", m_oldTmpDir);
        else
            qunsetenv("TMPDIR");
    }

    QString TempPath() const { return QDir(m_temp.path()).canonicalPath(); }
    QStringList TempEntries() const
    {
        // Hidden and System entries are included so that dot files and broken links count as
        // leftovers too.
        return QDir(m_temp.path())
            .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    }

    QTemporaryDir m_temp;  // made under the real temporary folder, before SetUp redirects it

private:
    bool m_hadTmpDir = false;
    QByteArray m_oldTmpDir;
};

TEST_F(DownloadManagerTest, SuccessWritesTheBodyIntoItsOwnPrivateFolderWithRisingProgress)
{
    TestServer server;
    const QByteArray body = MakeBody(256 * 1024);
    server.Set("/media/libraries/model.dat.zip", TestServer::Ok(body, 8, 20));
    const QUrl url = server.Url("/media/libraries/model.dat.zip");

    // Held by pointer so that the manager can be destroyed in mid-test while the Recorder, which
    // has its own copies of the paths, remains readable.
    auto manager = std::make_unique<DownloadManager>();
    Recorder recorder(*manager);
    manager->Download(url, QString());
    // True before any event has run: Download registers the transfer during the call itself.
    EXPECT_TRUE(manager->IsDownloading(url));
    ASSERT_TRUE(recorder.WaitForCompletions());
    EXPECT_FALSE(manager->IsDownloading(url));

    EXPECT_EQ(recorder.code, 0);
    EXPECT_EQ(recorder.url, url);
    ASSERT_FALSE(recorder.path.isEmpty());
    EXPECT_EQ(ReadAll(recorder.path), body);

    // The file keeps the URL's name, so archives are known by ".zip".
    const QFileInfo file(recorder.path);
    EXPECT_EQ(file.fileName(), QStringLiteral("model.dat.zip"));
    EXPECT_EQ(file.suffix(), QStringLiteral("zip"));

    // Its folder is private, lies in the system temporary folder and holds nothing else.
    const QString folder = file.absolutePath();
    EXPECT_EQ(QFileInfo(folder).dir().canonicalPath(), TempPath());
    // A zero-initialised variable of the system's type, not a new type. The keyword struct is
    // needed because stat also names the function called below.
    struct stat info
    {
    };
    ASSERT_EQ(::stat(QFile::encodeName(folder).constData(), &info), 0);
    // The mask drops the file type bits: a folder's mode of 040700 becomes 0700, access for the
    // owner alone.
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{QStringLiteral("model.dat.zip")});

    // Started once, before any progress, with the path, the type and the size.
    EXPECT_EQ(recorder.starts, 1);
    EXPECT_EQ(recorder.startUrl, url);
    EXPECT_EQ(recorder.startPath, recorder.path);
    EXPECT_EQ(recorder.startType, QStringLiteral("application/octet-stream"));
    EXPECT_EQ(recorder.startSize, static_cast<long>(body.size()));
    // The path is announced before a file lies there, so a handler of StartDownloading must not
    // expect to open it.
    EXPECT_FALSE(recorder.fileExistedAtStart);
    ASSERT_GE(recorder.events.size(), 3u);
    EXPECT_EQ(recorder.events.front(), "start");
    EXPECT_EQ(recorder.events.back(), "complete");

    // Progress rises strictly, stays within (0, 1] and ends at 1.0.
    ASSERT_GE(recorder.progress.size(), 2u);
    // The assertion above asks for two values because with fewer the comparison of neighbours
    // would never run.
    for (size_t i = 0; i < recorder.progress.size(); ++i) {
        EXPECT_GT(recorder.progress[i], 0.0);
        EXPECT_LE(recorder.progress[i], 1.0);
        if (i > 0) {
            EXPECT_GT(recorder.progress[i], recorder.progress[i - 1]);
        }
    }
    EXPECT_EQ(recorder.progress.back(), 1.0);
    EXPECT_EQ(recorder.progressUrl, url);

    // Auto-removal is on by default: the folder goes with the manager.
    EXPECT_TRUE(manager->AutoRemoveTemporaryFiles());
    // Destroying the manager is what triggers the removal, so the folder is looked up only after
    // this.
    manager.reset();
    EXPECT_FALSE(QFileInfo::exists(folder));
    EXPECT_TRUE(TempEntries().isEmpty()) << TempEntries().join(", ").toStdString();
}

TEST_F(DownloadManagerTest, ALargeBodyArrivesWhole)
{
    // Larger than the network layer's read buffer, so the transfer is throttled on the way.
    TestServer server;
    const QByteArray body = MakeBody(8 * 1024 * 1024);
    server.Set("/large.bin", TestServer::Ok(body, 32));
    DownloadManager manager;
    Recorder recorder(manager);
    manager.Download(server.Url("/large.bin"), QString());
    ASSERT_TRUE(recorder.WaitForCompletions());
    ASSERT_EQ(recorder.code, 0);
    EXPECT_EQ(QFileInfo(recorder.path).size(), body.size());
    // A plain truth check, so that a mismatch reports only that the bodies differ and does not
    // print their bytes.
    EXPECT_TRUE(ReadAll(recorder.path) == body);
    EXPECT_EQ(recorder.progress.back(), 1.0);
}

TEST_F(DownloadManagerTest, FinishedFilesStayWhenAutoRemovalIsOff)
{
    TestServer server;
    server.Set("/list.json", TestServer::Ok("{\"items\": []}"));
    auto manager = std::make_unique<DownloadManager>();
    // Set before Download, so the transfer runs under this setting from its start.
    manager->SetAutoRemoveTemporaryFiles(false);
    EXPECT_FALSE(manager->AutoRemoveTemporaryFiles());
    Recorder recorder(*manager);
    manager->Download(server.Url("/list.json"), QString());
    ASSERT_TRUE(recorder.WaitForCompletions());
    ASSERT_EQ(recorder.code, 0);
    manager.reset();
    EXPECT_EQ(ReadAll(recorder.path), QByteArray("{\"items\": []}"));
    // With automatic removal off, the folder is left to whoever received the path, so the test
    // removes it itself.
    EXPECT_TRUE(QDir(QFileInfo(recorder.path).absolutePath()).removeRecursively());
}

TEST_F(DownloadManagerTest, EveryDownloadHasAFolderOfItsOwn)
{
    TestServer server;
    server.Set("/a.png", TestServer::Ok("first"));
    server.Set("/b.png", TestServer::Ok("second"));
    DownloadManager manager;
    Recorder recorder(manager);
    manager.Download(server.Url("/a.png"), QString());
    // The same URL a second time while the first transfer is still registered: the two are neither
    // merged nor refused, so two URLs give three completions.
    manager.Download(server.Url("/a.png"), QString());
    manager.Download(server.Url("/b.png"), QString());
    ASSERT_TRUE(recorder.WaitForCompletions(3));
    EXPECT_EQ(recorder.codes, (std::vector<int>{0, 0, 0}));

    QStringList folders;
    for (const QString& path : recorder.paths)
        folders.append(QFileInfo(path).absolutePath());
    // Three distinct folders survive this, while a shared one would lower the count. The first
    // occurrence of each stays in place, so folders[0] still belongs to paths[0], which the
    // removal below relies on.
    folders.removeDuplicates();
    ASSERT_EQ(folders.size(), 3);
    EXPECT_EQ(TempEntries().size(), 3);

    // Removing one folder, as the resource does after unpacking, leaves the others alone.
    ASSERT_TRUE(QDir(folders[0]).removeRecursively());
    for (const QString& path : recorder.paths.mid(1))
        EXPECT_TRUE(QFileInfo::exists(path)) << path.toStdString();
}

TEST_F(DownloadManagerTest, NotFoundGivesAnErrorCodeAndNoFile)
{
    TestServer server;
    // No answer is set for this path; the test relies on the server replying with an HTTP error
    // status.
    const QUrl url = server.Url("/missing.zip");
    auto manager = std::make_unique<DownloadManager>();
    Recorder recorder(*manager);
    manager->Download(url, QString());
    ASSERT_TRUE(recorder.WaitForCompletions());
    // Checked beside the named code because callers take 0 as success: HttpError itself must not
    // be 0.
    EXPECT_NE(recorder.code, 0);
    EXPECT_EQ(recorder.code, DownloadManager::HttpError);
    EXPECT_EQ(recorder.url, url);
    EXPECT_TRUE(recorder.path.isEmpty());
    EXPECT_EQ(recorder.starts, 0);
    EXPECT_TRUE(recorder.progress.empty());
    EXPECT_TRUE(TempEntries().isEmpty()) << TempEntries().join(", ").toStdString();
    // Leaves time for a second completion, which the count of exactly one would then reveal.
    ProcessEventsFor(100);
    EXPECT_EQ(recorder.completions, 1);
    manager.reset();
    EXPECT_TRUE(TempEntries().isEmpty());
}

TEST_F(DownloadManagerTest, ServerErrorGivesAnErrorCodeAndNoFile)
{
    TestServer server;
    server.Set("/broken.json", TestServer::Status(500, "Internal Server Error"));
    DownloadManager manager;
    Recorder recorder(manager);
    // Static because a lambda converted to a plain function pointer cannot capture a local
    // variable, and atomic because Qt may call the message handler from any thread. Being static,
    // it keeps its value when the test is repeated in one process, hence the reset.
    static std::atomic<int> qtWarnings{0};
    qtWarnings = 0;
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString&) {
            if (type != QtDebugMsg && type != QtInfoMsg)
                ++qtWarnings;
        });
    manager.Download(server.Url("/broken.json"), QString());
    ASSERT_TRUE(recorder.WaitForCompletions());
    // The counting handler stays installed during this wait, so warnings that come after the
    // completion are counted as well.
    ProcessEventsFor(100);
    qInstallMessageHandler(previous);
    EXPECT_EQ(recorder.code, DownloadManager::HttpError);
    EXPECT_EQ(recorder.completions, 1);
    EXPECT_TRUE(recorder.path.isEmpty());
    EXPECT_TRUE(TempEntries().isEmpty());
    // The reply reports its error once: Qt warns of nothing.
    EXPECT_EQ(qtWarnings.load(), 0);
}

TEST_F(DownloadManagerTest, CancelLeavesNoFileAndEmitsNothingMore)
{
    TestServer server;
    TestServer::Response held = TestServer::Ok(MakeBody(1024 * 1024));
    // The server sends 65536 of the 1048576 bytes it declares and then keeps the connection open.
    // Progress can reach 0.0625 at most, so the transfer is surely unfinished when it is
    // cancelled.
    held.sendOnly = 64 * 1024;
    held.hold = true;
    server.Set("/big.zip", held);
    server.Set("/small.zip", TestServer::Ok("small"));
    const QUrl url = server.Url("/big.zip");

    DownloadManager manager;
    Recorder recorder(manager);
    manager.Download(url, QString());
    ASSERT_TRUE(ProcessEventsUntil([&] { return !recorder.progress.empty(); }));
    EXPECT_EQ(TempEntries().size(), 1);
    EXPECT_LT(recorder.progress.back(), 1.0);

    // Cancel does its work before it returns: the checks that follow find the transfer and its
    // folder gone without the event loop having run.
    manager.Cancel(url);
    EXPECT_FALSE(manager.IsDownloading(url));
    EXPECT_FALSE(QFileInfo::exists(recorder.startPath));
    EXPECT_TRUE(TempEntries().isEmpty()) << TempEntries().join(", ").toStdString();
    ProcessEventsFor(300);
    EXPECT_EQ(recorder.completions, 0);

    // The manager goes on working after a cancel; cancelling an unknown URL does nothing.
    manager.Cancel(server.Url("/nothing"));
    manager.Download(server.Url("/small.zip"), QString());
    ASSERT_TRUE(recorder.WaitForCompletions());
    EXPECT_EQ(recorder.code, 0);
    EXPECT_EQ(ReadAll(recorder.path), QByteArray("small"));
}

TEST_F(DownloadManagerTest, AHandlerMayCancel)
{
    TestServer server;
    server.Set("/first.zip", TestServer::Ok(MakeBody(64 * 1024), 4, 10));
    server.Set("/second.zip", TestServer::Ok(MakeBody(64 * 1024), 4, 10));
    const QUrl first = server.Url("/first.zip");
    const QUrl second = server.Url("/second.zip");
    DownloadManager manager;
    Recorder recorder(manager);
    // Connected after the Recorder, so the Recorder's slot runs first and the cancel comes last.
    // Cancelling here removes the transfer while the manager is still emitting for it.
    QObject::connect(&manager, &DownloadManager::StartDownloading,
                     [&](const QUrl& url, const QString&, const QString&, long) {
                         if (url == first)
                             manager.Cancel(url);
                     });
    QObject::connect(&manager, &DownloadManager::Progress, [&](double, const QUrl& url) {
        if (url == second)
            manager.Cancel(url);
    });
    manager.Download(first, QString());
    manager.Download(second, QString());
    // Waits on IsDownloading because cancelled transfers emit no completion; waiting for one would
    // use up the whole bound.
    ASSERT_TRUE(
        ProcessEventsUntil([&] { return !manager.IsDownloading(first) && !manager.IsDownloading(second); }));
    ProcessEventsFor(200);
    EXPECT_EQ(recorder.completions, 0);
    EXPECT_TRUE(TempEntries().isEmpty()) << TempEntries().join(", ").toStdString();
}

TEST_F(DownloadManagerTest, OnlyHttpAndHttpsUrlsAreFetched)
{
    TestServer server;
    // The FTP address uses the port the test server listens on, so a wrong attempt to fetch it
    // would show in Connections().
    const int port = server.Url("/").port();
    const QList<QUrl> refused = {
        QUrl(QStringLiteral("ftp://127.0.0.1:%1/file.zip").arg(port)),
        QUrl::fromLocalFile(QStringLiteral("/etc/hostname")),
        QUrl(QStringLiteral("data:text/plain,hello")),
        QUrl(QStringLiteral("qrc:/file.zip")),
        QUrl(QStringLiteral("javascript:alert(1)")),
        QUrl(),
        QUrl(QStringLiteral("/relative/file.zip")),
        QUrl(QStringLiteral("http:///no-host.zip")),
    };
    DownloadManager manager;
    Recorder recorder(manager);
    // No events run inside this loop, so the completion count must remain 0 throughout: a refusal
    // is delivered later through the event loop, never from within Download.
    for (const QUrl& url : refused) {
        manager.Download(url, QString());
        EXPECT_EQ(recorder.completions, 0) << "reported inside Download: " << url.toString().toStdString();
    }
    ASSERT_TRUE(recorder.WaitForCompletions(refused.size()));
    for (int i = 0; i < refused.size(); ++i) {
        EXPECT_EQ(recorder.codes[i], DownloadManager::UnsupportedUrl) << refused[i].toString().toStdString();
        EXPECT_TRUE(recorder.paths[i].isEmpty());
    }
    EXPECT_EQ(recorder.starts, 0);
    EXPECT_EQ(server.Connections(), 0);
    EXPECT_TRUE(TempEntries().isEmpty());
}

TEST_F(DownloadManagerTest, ARefusalReachesAnEventLoopStartedAfterDownload)
{
    // The drag-and-drop caller connects, calls Download and only then runs its loop.
    DownloadManager manager;
    // Calling quit on a loop that is not yet running has no effect. A refusal emitted inside
    // Download would be lost that way, and exec would end only through the timer.
    QEventLoop loop;
    int code = -1;
    QObject::connect(&manager, &DownloadManager::DownloadComplete, [&](int c, const QUrl&, const QString&) {
        code = c;
        loop.quit();
    });
    manager.Download(QUrl(QStringLiteral("ftp://example.invalid/image.png")), QString());
    // The timer ends the loop with 1 while quit ends it with 0, so the result of exec tells a
    // timeout from a delivered refusal.
    QTimer::singleShot(5000, &loop, [&] { loop.exit(1); });
    EXPECT_EQ(loop.exec(), 0);
    EXPECT_EQ(code, DownloadManager::UnsupportedUrl);
}

TEST_F(DownloadManagerTest, ADeclaredSizeAboveTheLimitIsRefused)
{
    TestServer server;
    server.Set("/huge.zip", TestServer::Ok(MakeBody(5000)));
    DownloadManager manager;
    EXPECT_EQ(manager.MaximumSize(), DownloadManager::kDefaultMaximumSize);
    manager.SetMaximumSize(1000);
    EXPECT_EQ(manager.MaximumSize(), 1000);
    Recorder recorder(manager);
    manager.Download(server.Url("/huge.zip"), QString());
    ASSERT_TRUE(recorder.WaitForCompletions());
    EXPECT_EQ(recorder.code, DownloadManager::TooLarge);
    EXPECT_TRUE(recorder.path.isEmpty());
    // The declared 5000 bytes are compared with the limit of 1000 before the start is announced,
    // so no folder or path comes into being.
    EXPECT_EQ(recorder.starts, 0);
    EXPECT_TRUE(TempEntries().isEmpty());
}

TEST_F(DownloadManagerTest, AnUndeclaredBodyAboveTheLimitIsStopped)
{
    TestServer server;
    TestServer::Response response;
    // Without a Content-Length, the end of the body is marked by closing the connection. The
    // manager cannot know the size in advance and has to count the bytes as they arrive.
    response.head = "HTTP/1.1 200 OK\r\nContent-Type: application/zip\r\nConnection: close\r\n";
    response.body = MakeBody(5000);
    response.pieces = 5;
    response.intervalMs = 10;
    server.Set("/stream.zip", response);
    DownloadManager manager;
    manager.SetMaximumSize(1000);
    Recorder recorder(manager);
    manager.Download(server.Url("/stream.zip"), QString());
    ASSERT_TRUE(recorder.WaitForCompletions());
    EXPECT_EQ(recorder.code, DownloadManager::TooLarge);
    // Unlike a declared excess, this transfer did start: -1 replaced the Recorder's initial -2.
    // With no total there is no fraction to report, so progress stays empty.
    EXPECT_EQ(recorder.startSize, -1);  // no size was declared
    EXPECT_TRUE(recorder.progress.empty());
    EXPECT_TRUE(TempEntries().isEmpty());
}

TEST_F(DownloadManagerTest, ABodyOfExactlyTheLimitIsAccepted)
{
    TestServer server;
    // The limit is inclusive: 1000 bytes under a limit of 1000 pass.
    const QByteArray body = MakeBody(1000);
    server.Set("/exact.bin", TestServer::Ok(body));
    DownloadManager manager;
    manager.SetMaximumSize(1000);
    Recorder recorder(manager);
    manager.Download(server.Url("/exact.bin"), QString());
    ASSERT_TRUE(recorder.WaitForCompletions());
    EXPECT_EQ(recorder.code, 0);
    EXPECT_EQ(ReadAll(recorder.path), body);
}

TEST_F(DownloadManagerTest, AStalledTransferTimesOut)
{
    TestServer server;
    TestServer::Response held = TestServer::Ok(MakeBody(10000));
    // Ten bytes arrive and then nothing more, on a connection that stays open, so only the timeout
    // can end the transfer.
    held.sendOnly = 10;
    held.hold = true;
    server.Set("/stalled.zip", held);
    DownloadManager manager;
    EXPECT_EQ(manager.TransferTimeout(), DownloadManager::kDefaultTransferTimeoutMs);
    manager.SetTransferTimeout(300);
    Recorder recorder(manager);
    // Started before Download, so the measured time includes connecting and cannot come out
    // shorter than the timeout itself.
    QElapsedTimer elapsed;
    elapsed.start();
    manager.Download(server.Url("/stalled.zip"), QString());
    ASSERT_TRUE(recorder.WaitForCompletions());
    EXPECT_EQ(recorder.code, DownloadManager::TimedOut);
    // 5 % off 300 ms still leaves 285, so 200 gives further slack.
    EXPECT_GE(elapsed.elapsed(), 200);  // coarse timers may fire 5 % early
    EXPECT_LT(elapsed.elapsed(), 10000);
    EXPECT_TRUE(recorder.path.isEmpty());
    EXPECT_TRUE(TempEntries().isEmpty());
}

TEST_F(DownloadManagerTest, ATruncatedBodyFails)
{
    TestServer server;
    TestServer::Response cut = TestServer::Ok(MakeBody(1000));
    // With no hold set, the answer ends after 500 of the 1000 bytes declared. The test asks only
    // for some error code, not for a particular one.
    cut.sendOnly = 500;
    server.Set("/cut.zip", cut);
    DownloadManager manager;
    Recorder recorder(manager);
    manager.Download(server.Url("/cut.zip"), QString());
    ASSERT_TRUE(recorder.WaitForCompletions());
    EXPECT_NE(recorder.code, 0);
    EXPECT_TRUE(recorder.path.isEmpty());
    EXPECT_TRUE(TempEntries().isEmpty());
}

TEST_F(DownloadManagerTest, AnHttpRedirectIsFollowed)
{
    TestServer server;
    server.Set("/old/model.dat.zip", TestServer::Redirect("/new/model.dat.zip"));
    server.Set("/new/model.dat.zip", TestServer::Ok("moved"));
    DownloadManager manager;
    Recorder recorder(manager);
    const QUrl url = server.Url("/old/model.dat.zip");
    manager.Download(url, QString());
    ASSERT_TRUE(recorder.WaitForCompletions());
    EXPECT_EQ(recorder.code, 0);
    // The completion carries the URL given to Download, not the one the redirect led to, so
    // callers can match it with their request.
    EXPECT_EQ(recorder.url, url);
    EXPECT_EQ(ReadAll(recorder.path), QByteArray("moved"));
    EXPECT_EQ(server.Requests(), (QStringList{"/old/model.dat.zip", "/new/model.dat.zip"}));
}

TEST_F(DownloadManagerTest, RedirectsToOtherSchemesAreRefused)
{
    TestServer server;
    server.Set("/to-ftp", TestServer::Redirect("ftp://127.0.0.1/file.zip"));
    server.Set("/to-file", TestServer::Redirect("file:///etc/hostname"));
    DownloadManager manager;
    Recorder recorder(manager);
    manager.Download(server.Url("/to-ftp"), QString());
    manager.Download(server.Url("/to-file"), QString());
    ASSERT_TRUE(recorder.WaitForCompletions(2));
    // The two transfers may finish in either order; both must give the same result, so the index
    // needs no matching.
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(recorder.codes[i], DownloadManager::UnsafeRedirect);
        EXPECT_TRUE(recorder.paths[i].isEmpty());
    }
    EXPECT_EQ(recorder.starts, 0);
    EXPECT_TRUE(TempEntries().isEmpty());
}

TEST_F(DownloadManagerTest, EndlessRedirectsFail)
{
    TestServer server;
    server.Set("/loop", TestServer::Redirect("/loop"));
    DownloadManager manager;
    Recorder recorder(manager);
    manager.Download(server.Url("/loop"), QString());
    ASSERT_TRUE(recorder.WaitForCompletions());
    EXPECT_EQ(recorder.code, DownloadManager::UnsafeRedirect);
    // One initial request plus one for each redirect followed gives the upper bound.
    EXPECT_LE(server.Requests().size(), DownloadManager::kMaximumRedirects + 1);
    EXPECT_TRUE(TempEntries().isEmpty());
}

TEST_F(DownloadManagerTest, AnExplicitTargetReceivesTheFileOnlyOnSuccess)
{
    TestServer server;
    server.Set("/file.txt", TestServer::Ok("fresh"));
    // Made after SetUp, so this folder lies inside the redirected temporary folder and is itself
    // an entry there, which the last check allows for.
    QTemporaryDir targets;
    ASSERT_TRUE(targets.isValid());
    // The folder "sub" does not exist yet; the download has to create it.
    const QString target = targets.path() + "/sub/out.txt";

    DownloadManager manager;
    Recorder recorder(manager);
    manager.Download(server.Url("/file.txt"), target);
    ASSERT_TRUE(recorder.WaitForCompletions());
    EXPECT_EQ(recorder.code, 0);
    EXPECT_EQ(recorder.path, QFileInfo(target).absoluteFilePath());
    EXPECT_EQ(ReadAll(target), QByteArray("fresh"));

    // A failed download leaves the file at the target as it was.
    manager.Download(server.Url("/missing.txt"), target);
    ASSERT_TRUE(recorder.WaitForCompletions(2));
    EXPECT_NE(recorder.code, 0);
    EXPECT_EQ(ReadAll(target), QByteArray("fresh"));
    // Hidden files are listed as well, so a partial file left beside the target by the failed
    // download would be found.
    EXPECT_EQ(QDir(targets.path() + "/sub").entryList(QDir::Files | QDir::Hidden), QStringList{"out.txt"});

    // A folder as target receives the file under the URL's name.
    manager.Download(server.Url("/file.txt"), targets.path());
    ASSERT_TRUE(recorder.WaitForCompletions(3));
    EXPECT_EQ(recorder.code, 0);
    EXPECT_EQ(recorder.path, targets.path() + "/file.txt");
    // No private folder was made: the temporary folder holds only this test's target folder.
    EXPECT_EQ(TempEntries(), QStringList{QFileInfo(targets.path()).fileName()});
}

TEST_F(DownloadManagerTest, AManagerDestroyedDuringADownloadLeavesNothing)
{
    TestServer server;
    TestServer::Response held = TestServer::Ok(MakeBody(100000));
    held.sendOnly = 1000;
    held.hold = true;
    server.Set("/held.zip", held);
    auto manager = std::make_unique<DownloadManager>();
    Recorder recorder(*manager);
    manager->Download(server.Url("/held.zip"), QString());
    // Waiting for the start makes sure the manager is destroyed in the middle of a transfer, not
    // before it began.
    ASSERT_TRUE(ProcessEventsUntil([&] { return recorder.starts == 1; }));
    manager.reset();
    ProcessEventsFor(100);
    EXPECT_EQ(recorder.completions, 0);
    EXPECT_TRUE(TempEntries().isEmpty());
}

TEST_F(DownloadManagerTest, TheManagerMayBeDeletedFromItsCompletionHandler)
{
    TestServer server;
    server.Set("/a.zip", TestServer::Ok("a"));
    // A QPointer becomes null when its object is deleted, which gives the wait below its condition
    // and lets the handler delete through it.
    QPointer<DownloadManager> manager = new DownloadManager;
    QString path;
    QObject::connect(manager, &DownloadManager::DownloadComplete, [&](int, const QUrl&, const QString& p) {
        // Copied before the delete, since p is a reference and need not outlive the manager. The
        // manager in turn must not touch its own members after this emission returns.
        path = p;
        delete manager;
    });
    manager->Download(server.Url("/a.zip"), QString());
    ASSERT_TRUE(ProcessEventsUntil([&] { return manager.isNull(); }));
    EXPECT_FALSE(path.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(path));  // auto-removed with the manager
    EXPECT_TRUE(TempEntries().isEmpty());
}

// Ends a hold on network access when the test ends, however it ends.
struct NetworkHoldGuard
{
    // The hold is a static call that takes no manager, so it has to be lifted before other tests
    // run. The guard releases even after a test has released by hand, so a release without a hold
    // must be harmless. Declared before a manager, it is destroyed after it.
    NetworkHoldGuard() { DownloadManager::HoldNetworkAccess(); }
    ~NetworkHoldGuard() { DownloadManager::ReleaseNetworkAccess(); }
};

TEST_F(DownloadManagerTest, AHeldTransferStartsWhenTheHoldEnds)
{
    TestServer server;
    server.Set("/a.zip", TestServer::Ok("a"));
    NetworkHoldGuard guard;
    DownloadManager manager;
    Recorder recorder(manager);
    manager.Download(server.Url("/a.zip"), QString());
    // A transfer that is waiting for the hold to end already counts as downloading, so it can be
    // found and cancelled.
    EXPECT_TRUE(manager.IsDownloading(server.Url("/a.zip")));
    ProcessEventsFor(200);
    EXPECT_EQ(server.Connections(), 0);
    EXPECT_TRUE(recorder.events.empty());

    DownloadManager::ReleaseNetworkAccess();
    EXPECT_FALSE(DownloadManager::IsNetworkAccessHeld());
    ASSERT_TRUE(recorder.WaitForCompletions());
    // The one-byte body arrives at once, so there is exactly one progress signal between start and
    // completion.
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"start", "progress", "complete"}));
    EXPECT_EQ(recorder.code, 0);
    EXPECT_EQ(ReadAll(recorder.path), QByteArray("a"));
}

TEST_F(DownloadManagerTest, AHeldTransferCancelledOrLeftByItsManagerNeverStarts)
{
    TestServer server;
    server.Set("/a.zip", TestServer::Ok("a"));
    NetworkHoldGuard guard;
    DownloadManager cancelling;
    Recorder cancelled(cancelling);
    cancelling.Download(server.Url("/a.zip"), QString());
    cancelling.Cancel(server.Url("/a.zip"));
    EXPECT_FALSE(cancelling.IsDownloading(server.Url("/a.zip")));
    auto leaving = std::make_unique<DownloadManager>();
    // Declared after the manager but outlives it, because the manager is reset by hand; its empty
    // event list can be checked at the end.
    Recorder left(*leaving);
    leaving->Download(server.Url("/a.zip"), QString());
    leaving.reset();
    EXPECT_TRUE(TempEntries().isEmpty()) << TempEntries().join(", ").toStdString();

    // Released only after both transfers are gone. A waiting request left behind by either way out
    // would connect now and show in the server's count.
    DownloadManager::ReleaseNetworkAccess();
    ProcessEventsFor(300);
    EXPECT_EQ(server.Connections(), 0);
    EXPECT_TRUE(cancelled.events.empty());
    EXPECT_TRUE(left.events.empty());
    EXPECT_TRUE(TempEntries().isEmpty());
}

// Needs no fixture: FileNameForUrl is static and is checked by its result alone, without network
// or temporary files.
TEST(DownloadManagerFileNameTest, TheFileIsNamedSafelyAfterTheUrl)
{
    EXPECT_EQ(DownloadManager::FileNameForUrl(QUrl("https://h/media/libraries/X.dat.zip")), "X.dat.zip");
    // Query and fragment are not part of the name, so the suffix stays recognisable.
    EXPECT_EQ(DownloadManager::FileNameForUrl(QUrl("https://h/a/image.jpg?size=2#top")), "image.jpg");
    EXPECT_EQ(DownloadManager::FileNameForUrl(QUrl("https://h/")), "download");
    EXPECT_EQ(DownloadManager::FileNameForUrl(QUrl("https://h")), "download");
    EXPECT_EQ(DownloadManager::FileNameForUrl(QUrl("https://h/..")), "download");
    // Leading dots are dropped, so the file is not hidden; for "/.." nothing remains and the name
    // falls back to "download".
    EXPECT_EQ(DownloadManager::FileNameForUrl(QUrl("https://h/.hidden")), "hidden");
    // Decoded, the last part reads "../../etc/passwd". The result must hold no slash and start
    // with no dot, or the file could land outside its folder.
    const QString escaped = DownloadManager::FileNameForUrl(QUrl("https://h/..%2F..%2Fetc%2Fpasswd"));
    EXPECT_FALSE(escaped.contains('/'));
    EXPECT_FALSE(escaped.startsWith('.'));
    // %5C decodes to a backslash, a path separator on Windows.
    EXPECT_FALSE(DownloadManager::FileNameForUrl(QUrl("https://h/a%5Cb%00c.png")).contains('\\'));
    // 300 letters and the 8 characters of ".dat.zip" make 308. The name is cut to at most 128 in
    // its stem, not at its end, so the suffix still marks an archive.
    const QString longName =
        DownloadManager::FileNameForUrl(QUrl("https://h/" + QString(300, 'n') + ".dat.zip"));
    EXPECT_LE(longName.size(), 128);
    EXPECT_TRUE(longName.endsWith(".dat.zip"));
}

}  // namespace
}  // namespace Util
}  // namespace Zelbor
