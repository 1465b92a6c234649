// The editor end to end: tools whose models are installed, held or fail to download.
#include "EndToEndToolSteps.h"

namespace Zelbor {
namespace Tirvane {
namespace EndToEndScenarios {
namespace {

// Holds the program's check of one installed file (by the end of its name) until released, as a check
// that takes its time on a loaded machine. The program's loop ending releases it, and it never holds
// longer than a step's patience: a run that gives up still ends.
class HeldResourceCheck
{
public:
    explicit HeldResourceCheck(QString fileName) : m_fileName(std::move(fileName)) {}

    // Once the program's validator runs (before the window is made).
    void Install()
    {
        Validator* validator = Validator::Current();
        ASSERT_NE(validator, nullptr);
        validator->SetCheckHook([this](const QString& path) {
            if (!path.endsWith(m_fileName))
                return;
            std::unique_lock<std::mutex> lock(m_mutex);
            m_holding = true;
            m_released.wait_for(lock, std::chrono::milliseconds(STEP_PATIENCE_MS),
                                [this] { return m_release; });
        });
        QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, [this] { Release(); });
    }

    // Whether the check has started and is held.
    bool Holding()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_holding && !m_release;
    }

    void Release()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_release = true;
        }
        m_released.notify_all();
    }

private:
    const QString m_fileName;
    std::mutex m_mutex;
    std::condition_variable m_released;
    bool m_holding = false;
    bool m_release = false;
};

// The restoration tool with stand-in models installed before the window (the restorer halves the grey
// levels): Restore is one step that undoes and redoes; the saved photo is the stand-in's grey picture.
// The check of the installed restorer, which each start of the downloads runs again, is held until Restore
// has been pressed: the button stays while it runs (the other tools' downloads fail meanwhile).
TEST_F(EndToEnd, RestoresWithTheStandInModelsUndoesRedoesAndSaves)
{
    m_photo = QDir(m_home.path()).filePath(QStringLiteral("old.png"));
    QImage photo(800, 600, QImage::Format_RGB32);
    const QColor colours[] = {QColor(200, 40, 40), QColor(40, 200, 40), QColor(40, 40, 200),
                              QColor(220, 200, 40)};
    for (int y = 0; y < photo.height(); ++y)
        for (int x = 0; x < photo.width(); ++x)
            photo.setPixelColor(x, y, colours[(y >= 300 ? 2 : 0) + (x >= 400 ? 1 : 0)]);
    ASSERT_TRUE(photo.save(m_photo, "PNG"));
    EndToEndScenario scenario;
    MainWindow* window = nullptr;
    std::string unavailable;

    const auto restore = [&]() -> QAbstractButton* {
        auto* button = window->findChild<QAbstractButton*>(QStringLiteral("restoreButton"));
        return button && button->isVisible() && button->isEnabled() ? button : nullptr;
    };
    const auto grey = [](const QColor& colour) {
        return std::abs(colour.red() - colour.green()) <= 6 && std::abs(colour.green() - colour.blue()) <= 6;
    };

    AddOpenTool(scenario, window, "autoRestorer", "restoration tool", &unavailable);
    HeldResourceCheck check(QStringLiteral("/DeepRestorerEntire.dat"));
    scenario.Add(
        "the panel offers Restore while its models are checked",
        [&] { return check.Holding() && restore() != nullptr; },
        [&] {
            Click(restore(), "Restore");
            check.Release();
        },
        [&] {
            return std::string(check.Holding() ? "the check is held" : "the check has not started") +
                   (restore() ? ", Restore shows" : ", no Restore");
        });
    AddUndoRedoSave(scenario, window, [&] {
        const QImage saved = SavedPhoto().convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(saved.size(), QSize(800, 600));
        const QPoint quadrants[] = {{200, 150}, {600, 150}, {200, 450}, {600, 450}};
        for (size_t quadrant = 0; quadrant < 4; ++quadrant) {
            const QColor seen = saved.pixelColor(quadrants[quadrant]);
            EXPECT_TRUE(grey(seen)) << quadrant << ": " << Describe(seen);
            EXPECT_FALSE(NearColour(seen, colours[quadrant])) << quadrant << ": " << Describe(seen);
        }
    });

    m_beforeWindow = [&] {
        unavailable =
            InstallStandInModels({{"half_1", "DeepRestorerEntire"}, {"colour_planes", "DeepChromatron"}});
        check.Install();
    };
    const size_t done = RunOnThePhoto(scenario, window);
    if (!unavailable.empty())
        GTEST_SKIP() << unavailable;
    EXPECT_EQ(done, 6u);
}

// Every tool that needs a model or library from the media server, while the server answers each request
// with "not found" or with bytes that are no archive: once the download has failed, the tool says in
// words which model or library is missing and that it could not be downloaded, and no waiting text
// stays. The log tells each failed download once, also when the user asks for it again.
TEST_F(EndToEnd, EachToolNamesTheModelItCouldNotDownload)
{
    struct Row
    {
        const char* what;
        const char* tool;
        const char* item;    // the retouch item opened first, or null
        const char* widget;  // the control whose tool tip tells, or null for the retouch tip
        QStringList names;
        bool askAgain;  // the user clicks the control once it has failed, and it fails again
    };
    const std::vector<Row> rows = {
        {"Adjust Automatically",
         "adjust",
         nullptr,
         "AutoAdjustButton",
         {"DeepAdjuster256", "ImageQualityAssessment"},
         true},
        {"HDR Lighting",
         "adjust",
         nullptr,
         "deepEnhanceButton",
         {"DeepEnhancerJedi", "DeepEnhancerSyth", "DeepHazeDetector256"},
         false},
        {"automatic levelling",
         "rotate",
         nullptr,
         "autoAlignButton",
         {"DeepHorizonDetector", "DeepAligner"},
         false},
        {"neural denoise", "denoise", nullptr, "autoDenoise", {"DeepDenoiser", "DeepDeblurer"}, false},
        {"restoration's Download",
         "autoRestorer",
         nullptr,
         "downloadButton",
         {"DeepRestorerEntire", "DeepChromatron"},
         true},
        {"red-eye", "retouch", "redeyes", "processAutomaticallyButton", {"FaceDetectionDLib"}, false},
        {"glare", "retouch", "glareRemove", "processAutomaticallyButton", {"FaceDetectionDLib"}, false},
        {"eye widening", "retouch", "eyeWidening", nullptr, {"FaceDetectionDLib"}, false},
        {"face shape", "retouch", "faceShape", nullptr, {"FaceDetectionDLib"}, false},
    };
    // The media address is a server of this test on this machine, on a port chosen before the program
    // starts: no name is looked up, and no request can leave the machine.
    const quint16 port = Testing::LocalHttpServer::FreePort();
    QTemporaryDir customization;
    ASSERT_TRUE(customization.isValid());
    const QString ini = customization.filePath(QStringLiteral("testing.ini"));
    {
        QFile file(ini);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QStringLiteral("[Links]\nDOWNLOAD_MEDIA_CONTENT_URL=http://127.0.0.1:%1/%2/%3.%4\n")
                       .arg(port)
                       .arg(QStringLiteral("%1"), QStringLiteral("%2"), QStringLiteral("%3"))
                       .toUtf8());
    }
    const std::string localMedia = "--test-customization-config=" + ini.toStdString();
    for (std::size_t index = 0; index < rows.size(); ++index) {
        const Row& row = rows[index];
        SCOPED_TRACE(row.what);
        // The media server fails every request: "not found" for the odd rows, an answer that is no
        // archive for the even ones. It is made once the program's application object exists, whose event
        // loop serves it.
        std::unique_ptr<Testing::LocalHttpServer> server;
        m_beforeWindow = [&] {
            server = std::make_unique<Testing::LocalHttpServer>(port);
            if (index % 2 == 0)
                server->SetDefault(Testing::LocalHttpServer::Ok("this is no zip archive"));
        };
        Testing::LogCapture log;
        EndToEndScenario scenario;
        MainWindow* window = nullptr;
        const auto control = [&]() -> QWidget* {
            auto* widget = window->findChild<QWidget*>(QString::fromLatin1(row.widget));
            return widget && widget->isVisible() ? widget : nullptr;
        };
        const auto message = [&] {
            if (!row.widget)
                return ShownRetouchTip(*window);
            QWidget* widget = control();
            return widget ? widget->toolTip() : QString();
        };
        const auto tells = [&] {
            const QString text = message();
            if (!text.contains(QStringLiteral("could not be downloaded")) ||
                text.contains(QStringLiteral("Please wait")))
                return false;
            for (const QString& name : row.names) {
                if (!text.contains(name))
                    return false;
            }
            return true;
        };
        const auto state = [&] { return "the message: \"" + message().toStdString() + "\""; };

        AddOpenTool(scenario, window, row.tool, row.what);
        if (row.item) {
            scenario.Add(
                "the item is listed", [&] { return RetouchButtonUsable(*window, row.item); },
                [&] { Click(RetouchButton(*window, row.item), row.item); });
        }
        scenario.Add(
            "the missing model is named", tells,
            [&] {
                if (row.askAgain)
                    PressAndRelease(control(), row.what);
            },
            state);
        // The message stays (asked again, the control failed again and names the models again).
        scenario.Add(
            "the message after the last attempt", tells, [] { QCoreApplication::exit(0); }, state);
        Run(scenario, window, {localMedia, m_photo.toStdString()});
        m_beforeWindow = nullptr;
        EXPECT_GT(server ? server->Connections() : 0, 0) << "the program asked the server";
        server.reset();
        EXPECT_EQ(scenario.done.size(), row.item ? 4u : 3u);

        // Each failed download is in the log once.
        for (const google::LogSeverity severity : {google::GLOG_ERROR, google::GLOG_WARNING}) {
            std::vector<std::string> lines = log.Lines(severity);
            lines.erase(std::remove_if(lines.begin(), lines.end(),
                                       [](const std::string& line) {
                                           return line.find(" downloading error") == std::string::npos &&
                                                  line.find("Download of ") == std::string::npos;
                                       }),
                        lines.end());
            std::sort(lines.begin(), lines.end());
            const auto twice = std::adjacent_find(lines.begin(), lines.end());
            EXPECT_TRUE(twice == lines.end()) << "told twice: " << *twice;
        }
    }
}

}  // namespace
}  // namespace EndToEndScenarios
}  // namespace Tirvane
}  // namespace Zelbor
