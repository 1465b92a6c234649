// A downloadable resource against a media server on 127.0.0.1: fetching, unpacking, the checks that keep
// what the server sends inside its folder and its limits, and the local copies it may use instead.
#include "DownloadTestSupport.h"

#include <TirvaneUtil/DownloadingUtil/ConfigProviderManager.h>
#include <TirvaneUtil/DownloadingUtil/DownloadableResource.h>
#include <TirvaneUtil/DownloadingUtil/ResourceValidatorManager.h>

#include <Testing/LogCapture.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <QTimer>

#include <algorithm>

namespace Zelbor {
namespace Tirvane {
namespace {

using Testing::Config;
using Testing::Crc;
using Testing::MediaScope;
using Testing::MediaServer;
using Testing::ReadFile;
using Testing::ResourceProbe;
using Testing::WriteFile;
using Testing::Zip;

const DownloadInfo NOT_DOWNLOADED{DownloadInfo::NotDownloaded, 0};
const DownloadInfo DONE{DownloadInfo::Done, 100};
// The percent of an error tells how far it got: 0 when no complete body arrived, even if part of
// it did, and 100 when the body was complete but unpacking, checking or placing the file failed.
const DownloadInfo FETCH_FAILED{DownloadInfo::Error, 0};
const DownloadInfo INSTALL_FAILED{DownloadInfo::Error, 100};

// Repeatable bytes that vary, so a shifted or cut copy compares unequal: index 1 gives 7919 >> 3 =
// 989, kept as the low byte 221. The product is unsigned, so for large indexes it wraps instead of
// overflowing. The pattern repeats every 2048 bytes, which lets the archives deflate well.
QByteArray Payload(int size)
{
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i)
        bytes[i] = static_cast<char>((static_cast<unsigned>(i) * 7919u) >> 3);
    return bytes;
}

// Runs a real resource against a local server, with the edition, resource folders and temporary
// folder replaced for the length of a test. Tests put files or server answers in place, attach a
// probe before Init so that no early status is missed, start the resource and compare the recorded
// statuses with the files left on disk.
class DownloadableResourceTest : public ::testing::Test
{
protected:
    DownloadableResourceTest() : m_media(m_server.Address()) {}

    // Starts the resource and waits until it is done or failed.
    void Run(DownloadableResource& resource, ResourceProbe& probe, bool force)
    {
        // The wait looks at the last recorded status alone. A probe that is used again after a
        // finished run must be cleared, or have seen an unsettled status since, or the old result
        // could end the wait at once.
        resource.StartDownload(force);
        EXPECT_TRUE(Testing::WaitFor([&] { return probe.Settled(); }));
    }

    static QString Library(const QString& file) { return MediaScope::Folder("libraries") + "/" + file; }

    // The order of these members matters. The server must exist before m_media asks for its
    // address, and the provider and validator are built after the edition is in place and
    // destroyed before the previous one comes back.
    MediaServer m_server;
    MediaScope m_media;
    ConfigProviderManager m_provider;
    ResourceValidatorManager m_validator;
};

// The archive holds two entries, neither named after the resource. The first must end up as X.dat,
// a name made from the item and its extension without ".zip", and the second must not appear at
// all.
TEST_F(DownloadableResourceTest, FetchesAnArchiveAndKeepsItsFirstEntryUnderTheArchivesName)
{
    const QByteArray model = Payload(300000);
    MediaServer::Response response =
        MediaServer::Ok(Zip({{"weights.bin", model}, {"second.bin", "other"}}), 6, 5);
    m_server.Set("/libraries/X.dat.zip", response);

    DownloadableResource resource;
    ResourceProbe probe(resource);
    resource.Init({"X", "dat.zip", "libraries"});
    EXPECT_TRUE(resource.GetFilePath().isEmpty());
    const int verbosity = FLAGS_v;
    // The verbosity flag belongs to the whole process, so it is put back right after the run. Run
    // reports a timeout without leaving the test, so the restoring line is reached then too.
    FLAGS_v = 30;
    Testing::LogCapture log;
    Run(resource, probe, true);
    FLAGS_v = verbosity;
    const std::string url = m_server.Url("/libraries/X.dat.zip").toString().toStdString();
    EXPECT_TRUE(log.Has(google::GLOG_INFO, "X downloading \"" + url + "\" started"));
    EXPECT_TRUE(log.Has(google::GLOG_INFO, "X downloading: 100%"));
    EXPECT_TRUE(log.Has(google::GLOG_INFO, "X downloading done"));

    // The checks below index from both ends, so a shorter list has to stop the test here. Four is
    // the least possible: not downloaded, 0%, 100%, done.
    ASSERT_GE(probe.statuses.size(), 4u);
    EXPECT_EQ(probe.statuses.front(), NOT_DOWNLOADED);
    EXPECT_EQ(probe.statuses[1], (DownloadInfo{DownloadInfo::Downloading, 0}));
    EXPECT_EQ(probe.statuses[probe.statuses.size() - 2], (DownloadInfo{DownloadInfo::Downloading, 100}));
    EXPECT_EQ(probe.statuses.back(), DONE);
    // Progress up to 100, then the unpacking at 100; a progress report that changes nothing tells nobody.
    for (std::size_t i = 2; i + 2 < probe.statuses.size(); ++i) {
        // The last two statuses are left out because the unpacking may repeat 100. With not
        // downloaded, 0, 50, 100, 100, done, the loop compares 0 < 50 and 50 < 100 and stops
        // before the second 100.
        EXPECT_EQ(probe.statuses[i].status, DownloadInfo::Downloading);
        EXPECT_LT(probe.statuses[i - 1].percent, probe.statuses[i].percent);
    }
    EXPECT_EQ(probe.answers, std::vector<bool>{true});
    EXPECT_FALSE(probe.pathWhileNotDone);

    EXPECT_EQ(resource.GetFilePath(), Library("X.dat"));
    EXPECT_EQ(resource.GetFolderPath(), MediaScope::Folder("libraries"));
    EXPECT_EQ(ReadFile(Library("X.dat")), model);
    // Hidden files are listed as well, so a leftover partial file under a dotted name would also
    // fail this.
    EXPECT_EQ(QDir(MediaScope::Folder("libraries")).entryList(QDir::Files | QDir::Hidden),
              QStringList{"X.dat"});
    EXPECT_TRUE(m_media.TemporaryEntries().isEmpty());
}

// The local copy is kept until a replacement has arrived and passed its checks; the resource is not done.
TEST_F(DownloadableResourceTest, AForcedFetchThatFailsKeepsTheLocalCopy)
{
    struct Case
    {
        const char* what;
        // A function, so that the address is worked out when its case runs and not when the table
        // is built.
        std::function<QString()> address;  // the media address of the edition
    };
    const std::vector<Case> cases = {
        {"server error", [this] { return m_server.Address(); }},
        {"port closed", [] { return Testing::ClosedPortAddress(); }},
        {"no media address", [] { return QString(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The inner scope empties the resource folders when it is built and again when it ends, so
        // the old copy has to be written after this line and no case sees the files of another.
        MediaScope media(c.address());
        ASSERT_TRUE(WriteFile(Library("X.dat"), "old"));
        Testing::LogCapture log;
        DownloadableResource resource;
        ResourceProbe probe(resource);
        resource.Init({"X", "dat.zip", "libraries"});
        Run(resource, probe, true);
        EXPECT_EQ(probe.statuses.front(), NOT_DOWNLOADED);
        EXPECT_EQ(probe.statuses.back(), FETCH_FAILED);
        EXPECT_EQ(probe.answers, std::vector<bool>{false});
        // The file is still on disk, but a resource in error gives no path to it.
        EXPECT_TRUE(resource.GetFilePath().isEmpty());
        EXPECT_FALSE(probe.pathWhileNotDone);
        EXPECT_EQ(ReadFile(Library("X.dat")), "old");
        EXPECT_TRUE(media.TemporaryEntries().isEmpty());
        EXPECT_TRUE(log.Has(google::GLOG_ERROR, "X downloading error"));
    }
}

// A download that keeps failing (the monitor tries again every few minutes) is in the log once, from the
// resource and from the network layer alike, whether the server answers "not found" or nothing at all.
TEST_F(DownloadableResourceTest, ADownloadThatKeepsFailingIsLoggedOnce)
{
    for (const bool closed : {false, true}) {
        SCOPED_TRACE(closed ? "port closed" : "not found");
        MediaScope media(closed ? Testing::ClosedPortAddress() : m_server.Address());
        Testing::LogCapture log;
        for (int attempt = 0; attempt < 3; ++attempt) {
            // Every attempt uses a new resource, so whatever keeps the message from being repeated
            // has to outlive the resource object.
            DownloadableResource resource;
            ResourceProbe probe(resource);
            resource.Init({"Retried", "dat.zip", "libraries"});
            // The first attempt is a plain start and the later two are forced; both kinds must
            // stay quiet after the first report.
            Run(resource, probe, attempt > 0);
            EXPECT_EQ(probe.statuses.back().status, DownloadInfo::Error);
        }
        const auto count = [&log](google::LogSeverity severity, const std::string& part) {
            const std::vector<std::string> lines = log.Lines(severity);
            return std::count_if(lines.begin(), lines.end(), [&part](const std::string& line) {
                return line.find(part) != std::string::npos;
            });
        };
        EXPECT_EQ(count(google::GLOG_ERROR, "Retried downloading error"), 1);
        // The network layer may log nothing at all here, so this sets an upper bound, while the
        // resource's own error must appear exactly once.
        EXPECT_LE(count(google::GLOG_WARNING, "Retried.dat.zip"), 1);
        // Three requests show that the later attempts really went out and failed, so the single
        // log line does not come from attempts that were skipped. With the port closed there is no
        // server to count them.
        if (!closed)
            EXPECT_EQ(m_server.RequestsOf("libraries", "Retried.dat.zip"), 3);
    }
}

// A local copy that fails its check while nothing can be fetched (offline, no media address) stays where it
// is: the failure is reported and nothing is lost.
TEST_F(DownloadableResourceTest, ALocalCopyThatFailsItsCheckOfflineIsKept)
{
    // Braces are needed: with round brackets this would declare a function named media and no
    // scope would be made.
    MediaScope media{QString()};
    // The configuration lists the resource by its bare name, X, with the CRC of the unpacked
    // contents. The file written next holds other bytes, so its check must fail.
    ASSERT_TRUE(WriteFile(MediaScope::Folder("configs") + "/libraries.json", Config({{"X", Crc("model")}})));
    ASSERT_TRUE(WriteFile(Library("X.dat"), "other"));
    DownloadableResource resource;
    ResourceProbe probe(resource);
    resource.Init({"X", "dat.zip", "libraries"});
    Run(resource, probe, false);
    EXPECT_EQ(probe.statuses.back(), FETCH_FAILED);
    EXPECT_TRUE(resource.GetFilePath().isEmpty());
    EXPECT_EQ(ReadFile(Library("X.dat")), "other");
}

// The extension has no ".zip", so the body is installed as it comes. The test then changes the
// file behind the resource's back and expects UpdateStatus to bring the status in line with the
// disk.
TEST_F(DownloadableResourceTest, UpdateStatusFollowsTheLocalFile)
{
    m_server.Serve("backgrounds", "sky.jpg", "jpeg bytes");
    DownloadableResource resource;
    ResourceProbe probe(resource);
    resource.Init({"sky", "jpg", "backgrounds"});
    Run(resource, probe, true);
    ASSERT_EQ(resource.GetStatus(), DONE);

    // Kept now because the resource returns an empty path as soon as it is no longer done.
    const QString path = resource.GetFilePath();
    ASSERT_TRUE(QFile::remove(path));
    resource.UpdateStatus();
    EXPECT_EQ(resource.GetStatus(), NOT_DOWNLOADED);
    EXPECT_TRUE(resource.GetFilePath().isEmpty());
    EXPECT_TRUE(resource.GetFolderPath().isEmpty());
    // A second update finds nothing new, so the number of recorded statuses must not grow.
    const std::size_t told = probe.statuses.size();
    resource.UpdateStatus();
    EXPECT_EQ(probe.statuses.size(), told);

    // An error whose file reappears is done.
    m_server.Set("/backgrounds/sky.jpg", MediaServer::Status(500, "Broken"));
    // The probe needs no clearing here: its last status is "not downloaded", so the wait cannot
    // end on the earlier success.
    Run(resource, probe, true);
    ASSERT_EQ(resource.GetStatus(), FETCH_FAILED);
    ASSERT_TRUE(WriteFile(path, "jpeg bytes"));
    resource.UpdateStatus();
    EXPECT_EQ(resource.GetStatus(), DONE);
    EXPECT_EQ(resource.GetFilePath(), path);
}

// Uses one resource throughout, so the later starts also show how a resource that is already done
// behaves when started again.
TEST_F(DownloadableResourceTest, ACheckedLocalFileIsUsedWithoutFetching)
{
    ASSERT_TRUE(WriteFile(MediaScope::Folder("configs") + "/libraries.json", Config({{"X", Crc("model")}})));
    ASSERT_TRUE(WriteFile(Library("X.dat"), "model"));
    DownloadableResource resource;
    ResourceProbe probe(resource);
    resource.Init({"X", "dat.zip", "libraries"});
    for (int round = 0; round < 2; ++round) {
        // Drops what was recorded earlier, so the comparison covers this start alone. The second
        // round starts from done and must still report done once, unlike UpdateStatus, which is
        // silent when nothing changes.
        probe.statuses.clear();
        Run(resource, probe, false);
        EXPECT_EQ(probe.statuses, std::vector<DownloadInfo>{DONE});
    }
    EXPECT_TRUE(m_server.Requests().isEmpty());

    // A damaged one is deleted and fetched again.
    ASSERT_TRUE(WriteFile(Library("X.dat"), "damaged"));
    m_server.Set("/libraries/X.dat.zip", MediaServer::Ok(Zip({{"X.dat", "model"}})));
    probe.statuses.clear();
    Run(resource, probe, false);
    EXPECT_EQ(probe.statuses.front(), NOT_DOWNLOADED);
    EXPECT_EQ(probe.statuses.back(), DONE);
    EXPECT_EQ(ReadFile(Library("X.dat")), "model");
}

// What the server sends is kept to its folder's limits and checks; nothing of a refused file stays.
TEST_F(DownloadableResourceTest, RefusedDownloadsLeaveNothingBehind)
{
    const QByteArray model = Payload(5000);
    // Stored without compression so that the payload appears in the archive as it is and can be
    // found by its first 64 bytes. The changed byte is the eleventh of the payload, past the
    // entry's header, so the archive still opens and the damage shows up as a CRC mismatch.
    QByteArray badEntryCrc = Zip({{"X.dat", model}}, true);
    const int stored = badEntryCrc.indexOf(model.left(64)) + 10;
    badEntryCrc[stored] =
        static_cast<char>(badEntryCrc.at(stored) ^ 0x55);  // the stored bytes no longer match
    QByteArray shortBody = Zip({{"X.dat", model}});
    MediaServer::Response truncated = MediaServer::Ok(shortBody);
    // Half of the body is sent, so the transfer ends early and the case counts as a failed fetch,
    // not as a broken archive.
    truncated.sendOnly = shortBody.size() / 2;

    struct Case
    {
        const char* what;
        MediaServer::Response response;
        qint64 limit;
        QByteArray librariesConfig;  // empty: none
        DownloadInfo expected;
        // When set, the log must hold a decompression error. When false, the log is not checked.
        bool decompressError;
    };
    // The cap applies twice. A body of 4000 bytes against 1000 fails while fetching, with percent
    // 0. The 5000 equal bytes deflate to far less than 1000, so that body passes and the unpacked
    // entry is what breaks the cap, with percent 100. In the last case the archive unpacks well
    // and is refused for its CRC alone, so no decompression error is expected.
    const std::vector<Case> cases = {
        {"body over the cap", MediaServer::Ok(Payload(4000)), 1000, {}, FETCH_FAILED, false},
        {"body shorter than declared", truncated, 1 << 20, {}, FETCH_FAILED, false},
        {"entry over the cap",
         MediaServer::Ok(Zip({{"X.dat", QByteArray(5000, 'a')}})),
         1000,
         {},
         INSTALL_FAILED,
         true},
        {"entry failing its CRC", MediaServer::Ok(badEntryCrc), 1 << 20, {}, INSTALL_FAILED, true},
        {"not an archive", MediaServer::Ok("plain text"), 1 << 20, {}, INSTALL_FAILED, true},
        {"CRC differs from the configuration", MediaServer::Ok(Zip({{"X.dat", model}})), 1 << 20,
         Config({{"X", Crc("another model")}}), INSTALL_FAILED, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MediaScope media(m_server.Address());
        // Must follow the scope, whose constructor resets the limits; its destructor resets them
        // again, so a small cap does not reach the next case.
        ResourceSizeLimits::Set("libraries", c.limit);
        if (!c.librariesConfig.isEmpty()) {
            ASSERT_TRUE(WriteFile(MediaScope::Folder("configs") + "/libraries.json", c.librariesConfig));
        }
        m_server.Set("/libraries/X.dat.zip", c.response);
        Testing::LogCapture log;

        DownloadableResource resource;
        ResourceProbe probe(resource);
        resource.Init({"X", "dat.zip", "libraries"});
        Run(resource, probe, true);
        EXPECT_EQ(probe.statuses.back(), c.expected);
        EXPECT_EQ(probe.answers, std::vector<bool>{false});
        EXPECT_TRUE(resource.GetFilePath().isEmpty());
        EXPECT_TRUE(QDir(MediaScope::Folder("libraries")).entryList(QDir::Files | QDir::Hidden).isEmpty());
        EXPECT_TRUE(media.TemporaryEntries().isEmpty()) << media.TemporaryEntries().join(",").toStdString();
        if (c.decompressError) {
            const std::vector<std::string> errors = log.Lines(google::GLOG_ERROR);
            EXPECT_TRUE(std::any_of(errors.begin(), errors.end(), [](const std::string& line) {
                // Searching backwards from position 0 can match only at the start, so this tests
                // for a prefix.
                return line.rfind("Error decompressing resource: ", 0) == 0;
            }));
        }
    }
}

// The entry's name is ignored, not refused: the download succeeds, and the bytes land under the
// resource's own name.
TEST_F(DownloadableResourceTest, AnEntryNameNeverBecomesAPath)
{
    m_server.Set("/libraries/X.dat.zip", MediaServer::Ok(Zip({{"../../escaped.dat", "model"}})));
    DownloadableResource resource;
    ResourceProbe probe(resource);
    resource.Init({"X", "dat.zip", "libraries"});
    Run(resource, probe, true);
    EXPECT_EQ(resource.GetStatus(), DONE);
    EXPECT_EQ(ReadFile(Library("X.dat")), "model");
    // Two places are checked: the root of the resource folders, and the spot the entry name would
    // reach if it were followed from the libraries folder.
    EXPECT_FALSE(QFileInfo::exists(MediaScope::Resources() + "/escaped.dat"));
    EXPECT_FALSE(QFileInfo::exists(MediaScope::Folder("libraries") + "/../../escaped.dat"));
}

TEST_F(DownloadableResourceTest, AnUnwritableResourceFolderFailsTheInstall)
{
    m_server.Serve("backgrounds", "sky.jpg", "jpeg bytes");
    // A file where the folder should be.
    QDir(MediaScope::Folder("backgrounds")).removeRecursively();
    // With a plain file at that path the folder cannot be created. The fetch itself succeeds,
    // which is why the expected error carries 100 and the temporary folder must still be emptied.
    ASSERT_TRUE(WriteFile(MediaScope::Folder("backgrounds"), "in the way"));
    DownloadableResource resource;
    ResourceProbe probe(resource);
    resource.Init({"sky", "jpg", "backgrounds"});
    Run(resource, probe, true);
    EXPECT_EQ(probe.statuses.back(), INSTALL_FAILED);
    EXPECT_TRUE(resource.GetFilePath().isEmpty());
    EXPECT_TRUE(m_media.TemporaryEntries().isEmpty());
}

// The items cover parent steps, both kinds of slash and an empty name, spread over the name,
// folder and extension. Init alone already ends in error, so there is nothing to wait for and Run
// is not used.
TEST_F(DownloadableResourceTest, UnsafeNamesFetchNothing)
{
    const std::vector<DownloadableItem> items = {
        {"../x", "dat.zip", "libraries"}, {"a/b", "dat.zip", "libraries"}, {"", "dat.zip", "libraries"},
        {"x", "dat.zip", ".."},           {"x", "dat.zip", "a\\b"},        {"x", "/../dat", "libraries"},
    };
    for (const DownloadableItem& item : items) {
        SCOPED_TRACE((item.folder + "|" + item.name + "|" + item.extension).toStdString());
        DownloadableResource resource;
        ResourceProbe probe(resource);
        resource.Init(item);
        EXPECT_EQ(resource.GetStatus(), FETCH_FAILED);
        resource.StartDownload(true);
        // One status and one answer for Init and StartDownload together: the start must not report
        // the same error again.
        EXPECT_EQ(probe.statuses, std::vector<DownloadInfo>{FETCH_FAILED});
        EXPECT_EQ(probe.answers, std::vector<bool>{false});
    }
    EXPECT_TRUE(m_server.Requests().isEmpty());
}

TEST_F(DownloadableResourceTest, AFileBesideTheDownloadFolderSurvives)
{
    // The scope has pointed TMPDIR at its private folder, so this file lies where downloads put
    // their own temporary folders. Cleaning up after a download must remove what belongs to it and
    // leave its neighbours.
    const QString beside = QDir::tempPath() + "/keep.txt";
    ASSERT_TRUE(WriteFile(beside, "mine"));
    m_server.Set("/libraries/X.dat.zip", MediaServer::Ok(Zip({{"X.dat", "model"}})));
    DownloadableResource resource;
    ResourceProbe probe(resource);
    resource.Init({"X", "dat.zip", "libraries"});
    Run(resource, probe, true);
    EXPECT_EQ(resource.GetStatus(), DONE);
    EXPECT_EQ(ReadFile(beside), "mine");
    EXPECT_EQ(m_media.TemporaryEntries(), QStringList{"keep.txt"});
}

TEST_F(DownloadableResourceTest, ACopyNextToTheApplicationIsInstalledUnlessItsCrcIsWrong)
{
    // The application's folder is shared by all runs of this program, so the process id keeps two
    // runs at the same time from touching each other's copy.
    const QString name = "Copy" + QString::number(QCoreApplication::applicationPid());
    const QString copy = QCoreApplication::applicationDirPath() + "/" + name + ".dat";
    ASSERT_TRUE(WriteFile(copy, "shipped model"));
    // Removes the copy on every way out of the test, including a failed ASSERT, since the scope
    // does not clean the application's folder.
    struct Cleanup
    {
        QString path;
        ~Cleanup() { QFile::remove(path); }
    } cleanup{copy};

    // A forced start also takes the shipped copy without asking the server. No configuration
    // exists yet, so there is no CRC to hold against it.
    for (bool force : {true, false}) {
        SCOPED_TRACE(force);
        // Without this the second round would find the file installed by the first and prove
        // nothing about the copy.
        QFile::remove(Library(name + ".dat"));
        DownloadableResource resource;
        ResourceProbe probe(resource);
        resource.Init({name, "dat.zip", "libraries"});
        Run(resource, probe, force);
        EXPECT_EQ(probe.statuses, std::vector<DownloadInfo>{DONE});
        EXPECT_EQ(resource.GetFilePath(), Library(name + ".dat"));
        EXPECT_EQ(ReadFile(Library(name + ".dat")), "shipped model");
        // The shipped file must be copied, not moved, so that it is there for the next install.
        EXPECT_EQ(ReadFile(copy), "shipped model");
    }
    EXPECT_TRUE(m_server.Requests().isEmpty());

    // With a CRC that differs from the configuration's the copy is passed over and the file fetched.
    ASSERT_TRUE(
        WriteFile(MediaScope::Folder("configs") + "/libraries.json", Config({{name, Crc("served model")}})));
    m_server.Set("/libraries/" + name + ".dat.zip", MediaServer::Ok(Zip({{"m", "served model"}})));
    DownloadableResource resource;
    ResourceProbe probe(resource);
    resource.Init({name, "dat.zip", "libraries"});
    Run(resource, probe, true);
    EXPECT_EQ(probe.statuses.back(), DONE);
    EXPECT_EQ(ReadFile(Library(name + ".dat")), "served model");
    EXPECT_EQ(m_server.RequestsOf("libraries", name + ".dat.zip"), 1);
}

// The large payload, 8 MiB, gives the unpacking enough work for the resource to be destroyed while
// it runs.
TEST_F(DownloadableResourceTest, DestroyedWhileUnpackingIsSafe)
{
    m_server.Set("/libraries/X.dat.zip", MediaServer::Ok(Zip({{"X.dat", Payload(8 << 20)}})));
    auto resource = std::make_unique<DownloadableResource>();
    resource->Init({"X", "dat.zip", "libraries"});
    bool unpacking = false;
    resource->SetStatusCallback([&](const DownloadInfo& info) {
        if (info == DownloadInfo{DownloadInfo::Downloading, 100}) {
            unpacking = true;
            // Put off to the event loop, because a reset right here would destroy the resource,
            // and this callback with it, in the middle of its own call. If 100 is reported twice,
            // the second reset finds an empty pointer and does nothing.
            QTimer::singleShot(0, [&] { resource.reset(); });
        }
    });
    resource->StartDownload(true);
    // Also waits for the reset itself, since the timer's function refers to local variables and
    // must have run before the test returns.
    ASSERT_TRUE(Testing::WaitFor([&] { return unpacking && !resource; }));
    // The install thread finishes on its own, removes the download's folder and tells nobody.
    EXPECT_TRUE(Testing::WaitFor([&] { return m_media.TemporaryEntries().isEmpty(); }));
}

}  // namespace
}  // namespace Tirvane
}  // namespace Zelbor
