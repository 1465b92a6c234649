// The status messages of the progress dialog: read per tool and language from the downloaded
// configuration (placed from the shipped copy when missing), handed out in shuffled cycles.
#include "DownloadTestSupport.h"
#include "ToolIdAnswer.h"

#include <TirvaneUtil/DownloadingUtil/ConfigProviderManager.h>
#include <TirvaneUtil/DownloadingUtil/DownloadableResourceMonitor.h>
#include <TirvaneUtil/DownloadingUtil/ResourceValidatorManager.h>
#include <TirvaneUtil/UI/ProgressBar/StatusMessageHelper.h>

#include <TirvanePluginsInt/IObjectsConnectorID.h>

#include <AppFrame/Application/ResourcesPath.h>
#include <AppFrame/LookAndFeel/LookAndFeelManager.h>

#include <EditCore/Tools/IToolsId.h>

#include <QtBridge/Bus/ObjectsConnector.h>

#include <Testing/LogCapture.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <list>
#include <memory>
#include <string>
#include <vector>

namespace Zelbor {
namespace Tirvane {
namespace {

using Texts = std::vector<QString>;

// Gives the key under which a tool's messages stand in the configuration. NoTool has a key too,
// and the general messages are stored under it.
QString ToolName(DovizIded::IToolsId::Value tool)
{
    return QString::fromStdString(DovizIded::IToolsId::GetToolName(tool));
}

// Wraps each text in an object of its own: "a" and "b" become [{"text": "a"}, {"text": "b"}].
QJsonArray Messages(const Texts& texts)
{
    QJsonArray array;
    for (const QString& text : texts)
        array.append(QJsonObject{{QStringLiteral("text"), text}});
    return array;
}

// The helper hands messages out in shuffled order, so the tests compare sorted copies. Duplicates
// are kept, so the comparison also checks how often each text came.
Texts Sorted(Texts texts)
{
    std::sort(texts.begin(), texts.end());
    return texts;
}

// Each call moves the helper on, so a second Take continues where the first stopped. The tests
// choose counts that end exactly on a cycle or on one of its parts.
Texts Take(StatusMessageHelper& helper, int count)
{
    Texts texts;
    for (int index = 0; index < count; ++index)
        texts.push_back(helper.GetMessage());
    return texts;
}

class StatusMessageHelperTest : public ::testing::Test
{
protected:
    // Members are initialised in the order of their declaration, so the temporary folder already
    // exists when its path goes to the new manager, although the list does not name it. The
    // current manager is remembered before the body replaces it.
    StatusMessageHelperTest()
        : m_media(QString()),
          m_previousLookAndFeel(Testing::TestApplication().GetLookAndFeel()),
          m_lookAndFeel(std::make_shared<App::LookAndFeelManager>(ioPath(m_themes.path().toStdString()),
                                                                  std::string(), std::list<std::string>(),
                                                                  std::list<std::string>{"en_US", "de_DE"}))
    {
        Testing::TestApplication().SetLookAndFeel(m_lookAndFeel);
        // Fixes the language, so that the expected texts do not depend on the machine's settings.
        m_lookAndFeel->ApplyLocale("en_US");
    }
    // The application outlives the fixture, so the manager it had before is put back.
    ~StatusMessageHelperTest() override { Testing::TestApplication().SetLookAndFeel(m_previousLookAndFeel); }

    static QString FilePath()
    {
        return Testing::MediaScope::Folder(QStringLiteral("configs")) +
               QStringLiteral("/progress_bar_messages.json");
    }

    // The file with the crop tool's, the text tool's and the general messages.
    static void WriteMessages(const QJsonObject& plugins)
    {
        const QJsonObject root{{QStringLiteral("config"), QJsonObject{{QStringLiteral("schemaVersion"), 1},
                                                                      {QStringLiteral("plugins"), plugins}}}};
        // Tests write the file before they make the helper, because the constructor already puts
        // the shipped copy in place when the file is missing.
        ASSERT_TRUE(Testing::WriteFile(FilePath(), QJsonDocument(root).toJson()));
    }

    // The counts here decide the cycle lengths in the tests. In English, crop has 2 messages, text
    // 1 and the general part 3, so a crop cycle is 2 + (2 + 3) = 7 long and a text cycle 1 + (1 +
    // 3) = 5. Only the general part has German.
    static QJsonObject StandardPlugins()
    {
        return QJsonObject{
            {ToolName(DovizIded::IToolsId::Crop), QJsonObject{{"en_US", Messages({"crop 1", "crop 2"})}}},
            {ToolName(DovizIded::IToolsId::Text), QJsonObject{{"en_US", Messages({"text 1"})}}},
            {ToolName(DovizIded::IToolsId::NoTool),
             QJsonObject{{"en_US", Messages({"all 1", "all 2", "all 3"})}, {"de_DE", Messages({"alle 1"})}}}};
    }

    Testing::MediaScope m_media;
    // Has to stay declared before m_lookAndFeel, which is built from its path.
    QTemporaryDir m_themes;
    std::shared_ptr<App::ILookAndFeelManager> m_previousLookAndFeel;
    std::shared_ptr<App::LookAndFeelManager> m_lookAndFeel;
};

TEST_F(StatusMessageHelperTest, ACycleShowsTheToolsMessagesThenThemAgainMixedWithTheGeneralOnes)
{
    WriteMessages(StandardPlugins());
    Testing::ToolIdAnswer tool(DovizIded::IToolsId::Crop);
    StatusMessageHelper helper;
    // Three rounds of seven show that each cycle begins with the tool's own messages again and
    // that nothing carries over from the one before.
    for (int cycle = 0; cycle < 3; ++cycle) {
        SCOPED_TRACE(cycle);
        const Texts messages = Take(helper, 7);
        EXPECT_EQ(Sorted(Texts(messages.begin(), messages.begin() + 2)), (Texts{"crop 1", "crop 2"}));
        EXPECT_EQ(Sorted(Texts(messages.begin() + 2, messages.end())),
                  (Texts{"all 1", "all 2", "all 3", "crop 1", "crop 2"}));
    }
}

TEST_F(StatusMessageHelperTest, WithoutAToolOnlyTheGeneralMessagesAreShown)
{
    WriteMessages(StandardPlugins());
    StatusMessageHelper helper;  // nothing answers GET_TOOL_ID
    EXPECT_EQ(Sorted(Take(helper, 3)), (Texts{"all 1", "all 2", "all 3"}));
    // The second three start a new cycle: each general message comes once before any is repeated.
    EXPECT_EQ(Sorted(Take(helper, 3)), (Texts{"all 1", "all 2", "all 3"}));
}

TEST_F(StatusMessageHelperTest, MissingLanguagesAndTextsContributeNothingOrAnEmptyMessage)
{
    QJsonObject plugins = StandardPlugins();
    QJsonArray general = Messages({"all 1"});
    general.append(QJsonObject{{QStringLiteral("other"), QStringLiteral("no text here")}});
    // Assigning replaces the whole entry, so the German messages have to be given again.
    plugins[ToolName(DovizIded::IToolsId::NoTool)] =
        QJsonObject{{"en_US", general}, {"de_DE", Messages({"alle 1"})}};
    WriteMessages(plugins);
    Testing::ToolIdAnswer tool(DovizIded::IToolsId::Crop);
    StatusMessageHelper helper;
    // The cycle is 2 crop messages, then those 2 with the 2 general entries, 6 in all. The entry
    // without "text" is not skipped but yields an empty message, which sorts first.
    EXPECT_EQ(Sorted(Take(helper, 6)), (Texts{"", "all 1", "crop 1", "crop 1", "crop 2", "crop 2"}));

    // The crop tool has no German messages; a language change reads the file again.
    m_lookAndFeel->ApplyLocale("de_DE");
    // Starts a new cycle. Without crop messages it consists of the single German general one, so
    // two takes give the same text twice.
    helper.Reset();
    EXPECT_EQ(Take(helper, 2), (Texts{"alle 1", "alle 1"}));
}

TEST_F(StatusMessageHelperTest, AToolChangeStartsANewCycleWithTheNewToolsMessages)
{
    WriteMessages(StandardPlugins());
    Testing::ToolIdAnswer tool(DovizIded::IToolsId::Crop);
    StatusMessageHelper helper;
    const QString first = helper.GetMessage();
    EXPECT_TRUE(first == "crop 1" || first == "crop 2");
    // Only the answer changes and Reset is not called; the helper has to notice at its next
    // GetMessage. The crop messages still due in the cycle are dropped. "text 1" opens the new
    // cycle, and the four after it are the mixed part, 1 + 3.
    tool.tool = DovizIded::IToolsId::Text;
    EXPECT_EQ(helper.GetMessage(), QStringLiteral("text 1"));
    EXPECT_EQ(Sorted(Take(helper, 4)), (Texts{"all 1", "all 2", "all 3", "text 1"}));
}

TEST_F(StatusMessageHelperTest, AMissingFileIsMadeFromTheShippedCopy)
{
    // Both preconditions are fatal: with a file already there nothing would be placed, and without
    // the shipped copy there would be nothing to compare.
    ASSERT_FALSE(QFileInfo::exists(FilePath()));
    const QString shipped = QString::fromStdString(App::GetPathToResources().utf8string()) +
                            QStringLiteral("/ProgressBarMessages.json");
    ASSERT_TRUE(QFileInfo(shipped).isFile()) << "the build places the shipped messages";
    StatusMessageHelper helper;
    // Opened only after the helper was made, as its constructor is what creates the file.
    QFile placed(FilePath());
    QFile original(shipped);
    ASSERT_TRUE(placed.open(QIODevice::ReadOnly));
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    EXPECT_EQ(placed.readAll(), original.readAll());
    EXPECT_FALSE(helper.GetMessage().isEmpty());
}

TEST_F(StatusMessageHelperTest, AFileThatCannotBePlacedIsReportedAndGivesNoMessages)
{
    ASSERT_TRUE(QDir().mkpath(FilePath()));  // a folder where the file should be
    Testing::LogCapture log;
    StatusMessageHelper helper;
    EXPECT_TRUE(helper.GetMessage().isEmpty());
    EXPECT_TRUE(log.Has(google::GLOG_WARNING, "Config file " + FilePath().toStdString() + " doesn't exists"));
}

TEST_F(StatusMessageHelperTest, AFileWithoutPluginsIsLoggedAndTheEarlierMessagesStay)
{
    WriteMessages(StandardPlugins());
    StatusMessageHelper helper;
    EXPECT_EQ(Sorted(Take(helper, 3)), (Texts{"all 1", "all 2", "all 3"}));

    // Valid JSON with a schema version, but "tools" stands where "plugins" is required, so it is
    // the structure that fails and not the parsing.
    ASSERT_TRUE(Testing::WriteFile(FilePath(), "{\"config\": {\"schemaVersion\": 1, \"tools\": {}}}"));
    Testing::LogCapture log;
    m_lookAndFeel->ApplyLocale("de_DE");  // reads the file again
    bool logged = false;
    // Searches for part of the line, so other text around the message does not matter.
    for (const std::string& line : log.Lines(google::GLOG_ERROR))
        logged = logged || line.find("Not all required nodes are found in config") != std::string::npos;
    EXPECT_TRUE(logged);
    // Still the English texts although the language is now German: a failed read leaves the loaded
    // messages untouched.
    EXPECT_EQ(Sorted(Take(helper, 3)), (Texts{"all 1", "all 2", "all 3"}));
}

// The configuration arriving from the media server re-reads the messages of a helper that lives, and
// never reaches one that is gone.
class StatusMessageArrivalTest : public ::testing::Test
{
protected:
    // The monitor is a single instance shared by all tests, so it is reset on both sides of each
    // one. The server is declared before the media scope because the scope needs its address.
    StatusMessageArrivalTest() : m_media(m_server.Address())
    {
        DownloadableResourceMonitor::Instance().ResetForTests();
    }
    ~StatusMessageArrivalTest() override { DownloadableResourceMonitor::Instance().ResetForTests(); }

    // Serves each configuration as its name plus ".json" and then a list.json that names them all.
    // The checksum in the list is taken from the very bytes served, so list and file agree.
    void ServeList(const std::vector<std::pair<QString, QByteArray>>& configurations)
    {
        std::vector<std::pair<QString, QString>> items;
        for (const auto& configuration : configurations) {
            items.emplace_back(configuration.first, Testing::Crc(configuration.second));
            m_server.Serve("configs", configuration.first + ".json", configuration.second);
        }
        m_server.Serve("configs", "list.json", Testing::Config(items));
    }

    Testing::MediaServer m_server;
    Testing::MediaScope m_media;
    ConfigProviderManager m_provider;
    ResourceValidatorManager m_validator;
};

// Two helpers are made while the messages are still on their way, and one is destroyed before they
// arrive. The other must pick them up, and the arrival must not call into the destroyed one.
TEST_F(StatusMessageArrivalTest, TheListenerFollowsTheHelpersLifetime)
{
    // The messages come slowly, so the helpers made meanwhile wait for them.
    const QByteArray messages =
        "{\"config\": {\"schemaVersion\": 1, \"plugins\": {\"none\": {\"en_US\": [{\"text\": "
        "\"arrived\"}]}}}}";
    ServeList({{"backgrounds", Testing::Config({})}, {StatusMessageHelper::APPDATA_CONFIG_NAME, messages}});
    // Has to follow ServeList, which serves the same file without the delay. The bytes are the
    // same, so the checksum in the list still fits.
    m_server.Set("/configs/" + StatusMessageHelper::APPDATA_CONFIG_NAME + ".json",
                 Testing::MediaServer::Ok(messages, 15, 100));
    m_provider.Start();
    ASSERT_TRUE(Testing::WaitFor([] { return !GetConfigPath("backgrounds").isEmpty(); }));
    // If the messages had already arrived here, the helpers below would not be waiting for
    // anything and the test would prove nothing.
    ASSERT_TRUE(GetConfigPath(StatusMessageHelper::APPDATA_CONFIG_NAME).isEmpty());

    auto gone = std::make_unique<StatusMessageHelper>();
    StatusMessageHelper alive;
    const QString shipped = alive.GetMessage();  // from the shipped copy
    EXPECT_FALSE(shipped.isEmpty());
    EXPECT_NE(shipped, QStringLiteral("arrived"));
    // Destroyed before the arrival: a listener left behind would then be called for an object that
    // no longer exists.
    gone.reset();

    ASSERT_TRUE(
        Testing::WaitFor([] { return !GetConfigPath(StatusMessageHelper::APPDATA_CONFIG_NAME).isEmpty(); }));
    // The condition is never true, so this waits out its whole time while events are processed;
    // the result is ignored on purpose.
    Testing::WaitFor([] { return false; }, 100);  // lets a queued re-read run
    // Begins a new cycle, so that the next message cannot be one left over from the shipped copy.
    alive.Reset();
    EXPECT_EQ(alive.GetMessage(), QStringLiteral("arrived"));
}

}  // namespace
}  // namespace Tirvane
}  // namespace Zelbor
