// The provider of the downloaded configurations against a media server on 127.0.0.1.
#include "DownloadTestSupport.h"

#include "DownloadingUtil/Validator.h"

#include <TirvaneUtil/DownloadingUtil/ConfigProviderManager.h>
#include <TirvaneUtil/DownloadingUtil/DownloadableResourceMonitor.h>
#include <TirvaneUtil/DownloadingUtil/ResourceValidatorManager.h>

#include <Testing/LogCapture.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace Zelbor {
namespace Tirvane {
namespace {

using Testing::Config;
using Testing::Crc;
using Testing::MediaScope;
using Testing::MediaServer;
using Testing::WriteFile;

// Runs a provider and a validator against a local media server and compares what GetConfigPath
// answers with the files on disk and the requests the server saw.
class ConfigProviderTest : public ::testing::Test
{
protected:
    // The monitor is one instance shared by all tests, so it is reset before and after each of
    // them; a retry left pending by one would otherwise reach the next.
    ConfigProviderTest() : m_media(m_server.Address())
    {
        DownloadableResourceMonitor::Instance().ResetForTests();
    }
    ~ConfigProviderTest() override { DownloadableResourceMonitor::Instance().ResetForTests(); }

    // The place on disk where a configuration is expected, whether a test wrote it or the provider
    // fetched it.
    static QString Configs(const QString& name) { return GetConfigsPath() + "/" + name + ".json"; }

    // Serves the list naming the configurations (name, content).
    void ServeList(const std::vector<std::pair<QString, QByteArray>>& configurations)
    {
        // The list carries a checksum of each content served here, so a local file counts as
        // current only if its bytes match.
        std::vector<std::pair<QString, QString>> items;
        for (const auto& configuration : configurations) {
            items.emplace_back(configuration.first, Crc(configuration.second));
            m_server.Serve("configs", configuration.first + ".json", configuration.second);
        }
        m_server.Serve("configs", "list.json", Config(items));
    }

    // The order of these members matters: m_media is built from the server's address, so the
    // server has to be constructed first and destroyed last.
    MediaServer m_server;
    MediaScope m_media;
    ConfigProviderManager m_provider;
    ResourceValidatorManager m_validator;
};

TEST_F(ConfigProviderTest, FetchesTheListAnewAndAConfigurationOnlyWhenMissingOrDifferent)
{
    const QByteArray backgrounds = Config({{"sky", "EMPTY_HASH"}});
    const QByteArray adButton = Config({{"banner", "EMPTY_HASH"}});
    const QByteArray messages = Config({});
    ServeList({{"backgrounds", backgrounds},
               {"ad_button", adButton},
               {"progress_bar_messages", messages},
               {"../escape", messages},
               {"", messages}});
    // Sets up the different starting states: an old list, a file equal to the served one, a
    // damaged file, and ad_button not on disk at all.
    ASSERT_TRUE(WriteFile(Configs("list"), "stale list"));
    ASSERT_TRUE(WriteFile(Configs("backgrounds"), backgrounds));
    ASSERT_TRUE(WriteFile(Configs("progress_bar_messages"), "damaged"));

    m_provider.Start();
    ASSERT_TRUE(Testing::WaitFor([] {
        return !GetConfigPath("backgrounds").isEmpty() && !GetConfigPath("ad_button").isEmpty() &&
               !GetConfigPath("progress_bar_messages").isEmpty();
    }));
    // The list is fetched although a copy exists. With ad_button and progress_bar_messages that
    // makes the three requests counted below; backgrounds matches its checksum and costs none.
    EXPECT_EQ(m_server.RequestsOf("configs", "list.json"), 1);
    EXPECT_EQ(m_server.RequestsOf("configs", "backgrounds.json"), 0);
    EXPECT_EQ(m_server.RequestsOf("configs", "ad_button.json"), 1);
    EXPECT_EQ(m_server.RequestsOf("configs", "progress_bar_messages.json"), 1);
    // Names that are not plain file names are skipped.
    EXPECT_EQ(m_server.Requests().size(), 3);
    EXPECT_TRUE(GetConfigPath("../escape").isEmpty());
    EXPECT_EQ(Testing::ReadFile(Configs("progress_bar_messages")), messages);
    // The name "configs" stands for the list itself.
    EXPECT_EQ(GetConfigPath("configs"), Configs("list"));
}

TEST_F(ConfigProviderTest, AnswersFromEarlierRunsUntilTheListIsParsedThenOnlyForListedReadyFiles)
{
    ASSERT_TRUE(WriteFile(Configs("backgrounds"), Config({})));
    ASSERT_TRUE(WriteFile(Configs("unlisted"), Config({})));
    // Before the list is parsed, a file on disk is enough for an answer, listed or not.
    EXPECT_EQ(GetConfigPath("backgrounds"), Configs("backgrounds"));
    EXPECT_EQ(GetConfigPath("unlisted"), Configs("unlisted"));
    EXPECT_TRUE(GetConfigPath("configs").isEmpty());
    EXPECT_TRUE(GetConfigPath("missing").isEmpty());

    // The check of "backgrounds" is held until the table has been looked at.
    Validator* validator = Validator::Current();
    std::mutex mutex;
    std::condition_variable condition;
    bool holding = false;
    bool release = false;
    // Blocks the thread that checks backgrounds.json until release is set; other files, the list
    // among them, pass at once. The hook holds references to this test's locals.
    validator->SetCheckHook([&](const QString& path) {
        if (!path.endsWith("backgrounds.json"))
            return;
        std::unique_lock<std::mutex> lock(mutex);
        holding = true;
        condition.wait(lock, [&] { return release; });
    });
    ServeList({{"backgrounds", Config({})}});
    m_provider.Start();
    // Once the hook is holding, the list has been parsed and the check of its entry has begun, so
    // the answers below cannot change underneath the test.
    ASSERT_TRUE(Testing::WaitFor([&] {
        std::lock_guard<std::mutex> lock(mutex);
        return holding;
    }));
    EXPECT_EQ(GetConfigPath("configs"), Configs("list"));
    EXPECT_TRUE(GetConfigPath("backgrounds").isEmpty());  // pending
    EXPECT_TRUE(GetConfigPath("unlisted").isEmpty());     // on disk, but not listed
    {
        // The flag changes under the mutex, so the waiting thread cannot miss it between its test
        // and its sleep.
        std::lock_guard<std::mutex> lock(mutex);
        release = true;
    }
    condition.notify_all();
    EXPECT_TRUE(Testing::WaitFor([] { return GetConfigPath("backgrounds") == Configs("backgrounds"); }));
    // Removed before the mutex and flags it refers to go out of scope.
    validator->SetCheckHook({});
}

TEST_F(ConfigProviderTest, ListenersAreCalledAtOnceOrEachTimeTheConfigurationIsReady)
{
    ASSERT_TRUE(WriteFile(Configs("backgrounds"), "from an earlier run"));
    int early = 0;
    // A file from an earlier run already answers for this name, so the listener is called during
    // registration.
    RegisterConfigListener("backgrounds", [&] { ++early; });
    EXPECT_EQ(early, 1);

    std::vector<int> calls;
    // No file exists for this name yet, so both listeners wait; later they run in the order they
    // were registered.
    RegisterConfigListener("ad_button", [&] { calls.push_back(1); });
    RegisterConfigListener("ad_button", [&] { calls.push_back(2); });
    EXPECT_TRUE(calls.empty());

    ServeList({{"backgrounds", Config({})}, {"ad_button", Config({})}});
    m_provider.Start();
    ASSERT_TRUE(Testing::WaitFor([] { return !GetConfigPath("ad_button").isEmpty(); }));
    ASSERT_TRUE(Testing::WaitFor([] { return !GetConfigPath("backgrounds").isEmpty(); }));
    EXPECT_EQ(calls, (std::vector<int>{1, 2}));
    // The listener served at registration is not called again, even though the old file differs
    // from the served content and is replaced.
    EXPECT_EQ(early, 1);
}

TEST_F(ConfigProviderTest, TheFirstAdditionalConfigurationOfAFolderWins)
{
    SetAdditionalConfigPath("backgrounds", "TirvaneBackgroundRemove", "Images-utf8-rudid.json");
    SetAdditionalConfigPath("backgrounds", "Other", "Other.json");
    EXPECT_EQ(GetAdditionalConfigPath("backgrounds"),
              std::make_pair(std::string("TirvaneBackgroundRemove"), std::string("Images-utf8-rudid.json")));
    // A folder that was never set gives a pair of empty strings.
    EXPECT_EQ(GetAdditionalConfigPath("libraries"), std::make_pair(std::string(), std::string()));
}

TEST_F(ConfigProviderTest, ABadListIsLoggedAndAnswersStayThoseOfEarlierRuns)
{
    ASSERT_TRUE(WriteFile(Configs("backgrounds"), Config({})));
    // Valid JSON, but not accepted as a list, so this exercises the parser rather than the
    // download.
    m_server.Serve("configs", "list.json", "{\"config\": {\"schemaVersion\": 0}}");
    Testing::LogCapture log;
    m_provider.Start();
    ASSERT_TRUE(
        Testing::WaitFor([&] { return log.Has(google::GLOG_WARNING, "Cannot parse list.json config"); }));
    EXPECT_EQ(GetConfigPath("backgrounds"), Configs("backgrounds"));
    // With no parsed list there is nothing further to fetch, so the list is the only request.
    EXPECT_EQ(m_server.Requests(), QStringList{"/configs/list.json"});
}

TEST_F(ConfigProviderTest, AFailedListFetchIsTriedAgainAtTheNextDownloadMedia)
{
    DownloadableResourceMonitor& monitor = DownloadableResourceMonitor::Instance();
    m_server.Set("/configs/list.json", MediaServer::Status(503, "Unavailable"));
    m_provider.Start();
    // Waiting for the pending retry makes sure the failed answer has been used before the good
    // list replaces it.
    ASSERT_TRUE(Testing::WaitFor([&] { return monitor.IsRetryPending(); }));
    EXPECT_TRUE(GetConfigPath("backgrounds").isEmpty());

    ServeList({{"backgrounds", Config({})}});
    monitor.OnStartDownloadingMedia();
    EXPECT_TRUE(Testing::WaitFor([] { return !GetConfigPath("backgrounds").isEmpty(); }));
    // One failed fetch and one retry.
    EXPECT_EQ(m_server.RequestsOf("configs", "list.json"), 2);

    // Once parsed, later downloadMedia() fetch nothing more.
    monitor.OnStartDownloadingMedia();
    // Gives a fetch wrongly started by the second call a chance to run before the requests are
    // counted.
    QCoreApplication::processEvents();
    EXPECT_EQ(m_server.RequestsOf("configs", "list.json"), 2);
}

TEST_F(ConfigProviderTest, ReadsFromAnotherThreadWhileTheListIsParsed)
{
    std::vector<std::pair<QString, QByteArray>> configurations;
    for (int i = 0; i < 20; ++i)
        configurations.emplace_back("config" + QString::number(i), Config({}));
    ServeList(configurations);
    std::atomic<bool> stop{false};
    // The values read are ignored; the point is to call the getters over and over while the main
    // thread parses the list and sets an additional path.
    std::thread reader([&] {
        while (!stop) {
            GetConfigPath("config7");
            GetConfigPath("configs");
            GetAdditionalConfigPath("backgrounds");
        }
    });
    m_provider.Start();
    SetAdditionalConfigPath("backgrounds", "a", "b");
    // An EXPECT rather than an ASSERT, because returning here would destroy a thread that was
    // never joined and end the whole program. config19 is the last of the 20 entries.
    EXPECT_TRUE(Testing::WaitFor([] { return !GetConfigPath("config19").isEmpty(); }));
    stop = true;
    reader.join();
}

}  // namespace
}  // namespace Tirvane
}  // namespace Zelbor
