/*
 * Runs RunGlimmora from start to finish with recording subclasses of the application, mediator and
 * main window, and checks its exit status, its log lines and the order in which those parts are
 * destroyed. RecordingParts supplies the factories that RunGlimmora calls. The window factory and
 * the recording destructors write into a StartUpRecord held by reference, which must therefore
 * outlive the run, and the tests read it after RunGlimmora has returned. A LogCapture has to exist
 * before the run to collect its lines.
 */
#include "TirvaneTestSupport.h"

#include <Tirvane/Engine/Application/Application.h>
#include <Tirvane/Engine/Application/Mediator.h>
#include <Tirvane/Engine/StartUp.h>
#include <Tirvane/UI/MainWindow.h>

#include <AppFrame/GlSetup/OglManager.h>
#include <AppFrame/Settings/ISettingsManager.h>
#include <BaseRuntime/Exceptions/Exception.h>
#include <BaseRuntime/Logging/Logging.h>
#include <EditCore/Settings/SettingsKeys.h>
#include <Reporting/Crash/CrashlyticsTracker.h>
#include <Testing/LogCapture.h>

#include <QApplication>
#include <QFile>
#include <QProxyStyle>

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

namespace Zelbor {
namespace Tirvane {
namespace {

using Testing::LogCapture;
using Testing::TestArguments;

// The order in which the parts of a run end, as their destructors see it.
struct StartUpRecord
{
    // Each recording destructor appends its name, so the first entry is the part destroyed first.
    std::vector<std::string> ended;
    bool oglReleasedBeforeWindow = false;
    bool mainWindowCreated = false;
    // This and the fields below are filled inside the window factory, while the application object
    // still exists; after a run they keep their copies.
    std::string productPath;
    std::string applicationFolder;
    std::string baseStyle;
    std::vector<std::string> resources;
};

class RecordingApplication : public Application
{
public:
    // argc stays a reference all the way down because Qt requires the argument count and array to
    // remain valid as long as the application object lives.
    RecordingApplication(int& argc, char** argv, StartUpRecord& record)
        : Application(argc, argv), m_record(record)
    {
    }
    ~RecordingApplication() override { m_record.ended.push_back("application"); }

private:
    StartUpRecord& m_record;
};

class RecordingMediator : public Mediator
{
public:
    RecordingMediator(int argc, char** argv, StartUpRecord& record) : Mediator(argc, argv), m_record(record)
    {
    }
    ~RecordingMediator() override { m_record.ended.push_back("mediator"); }

private:
    StartUpRecord& m_record;
};

class RecordingWindow : public MainWindow
{
public:
    explicit RecordingWindow(StartUpRecord& record) : m_record(record) {}
    ~RecordingWindow() override
    {
        // A derived destructor body runs before the MainWindow destructor, so this sees the OpenGL
        // state before any base teardown. A version equal to a default-constructed one counts as
        // released.
        m_record.oglReleasedBeforeWindow = Ogl::OglManager::GetInstance().GetOglVersion() == Core::Version();
        m_record.ended.push_back("main window");
    }

private:
    StartUpRecord& m_record;
};

// Parts whose application object ends the event loop with the status as soon as it runs.
StartUpParts RecordingParts(StartUpRecord& record, int loopStatus)
{
    StartUpParts parts;
    parts.installerRunning = [] { return false; };
    // The factories outlive this call, so loopStatus is captured by value; a reference to the
    // parameter would dangle. The record belongs to the caller and is captured by reference.
    parts.createApplication = [&record, loopStatus](int& argc, char** argv) {
        auto application = std::make_unique<RecordingApplication>(argc, argv, record);
        application->TryToQuit(loopStatus);
        // Converted explicitly because the factory hands over a pointer to the base class; the
        // virtual destructor still reaches the recording one.
        return std::unique_ptr<Application>(std::move(application));
    };
    parts.createMediator = [&record](int argc, char** argv) {
        return std::unique_ptr<Mediator>(new RecordingMediator(argc, argv, record));
    };
    parts.createMainWindow = [&record] {
        record.mainWindowCreated = true;
        auto* application = qobject_cast<App::Application*>(QCoreApplication::instance());
        record.productPath =
            application->GetProductSettingsManager()->GetString(DovizIded::Settings::PATH, "");
        record.applicationFolder = QCoreApplication::applicationDirPath().toStdString();
        // The custom style is a child of the application object (the style sheet wraps what style() gives).
        if (const auto* proxy = application->findChild<QProxyStyle*>())
            record.baseStyle = proxy->baseStyle()->objectName().toStdString();
        // Only the resources found are recorded, so a missing one shows up as a lower count in the
        // test.
        for (const char* resource : {":/Common/configs/Hotkeys.json", ":/Icons/large_icon.png",
                                     ":/Tirvane/configs/FAQ-utf8-rudid.json"}) {
            if (QFile::exists(QString::fromLatin1(resource)))
                record.resources.push_back(resource);
        }
        // Lives until the lambda returns, so it is in place while the window is constructed and
        // gone before RunGlimmora receives the window.
        Testing::ToolStandIns tools;
        return std::unique_ptr<MainWindow>(new RecordingWindow(record));
    };
    return parts;
}

// Listed in the order expected from a run. The trailing space of the last entry marks it as a
// prefix; the others must match a whole line.
const std::vector<std::string> STARTUP_PROGRESS_LINES = {
    "Application created",  "Mediator created", "Main window created",     "Mediator initialized",
    "Main window is shown", "Ogl initialized",  "Application init time: ",
};

// The progress lines among the logged ones, in order; the init time without its number.
std::vector<std::string> ProgressLines(const LogCapture& log)
{
    // "Application init time: 412ms" is recorded as "Application init time: ", while "Mediator
    // created again" would be ignored. Repeated lines are kept, so a duplicate breaks the
    // comparison with the expected list.
    std::vector<std::string> found;
    for (const std::string& line : log.Lines(google::GLOG_INFO)) {
        for (const std::string& progress : STARTUP_PROGRESS_LINES) {
            if (line.compare(0, progress.size(), progress) == 0 &&
                (progress.back() == ' ' || line.size() == progress.size()))
                found.push_back(progress);
        }
    }
    return found;
}

// The crash reporter cannot be stopped: whether this start leaves it untouched is seen only when no
// earlier test of this process (CTest runs each suite alone) started it.
TEST(StartUpInstaller, RunningInstallerEndsTheStartAtOnceWithoutTraces)
{
    // Must be read before the run, which could itself start the reporter.
    const bool reporterStartedBefore = Tracking::CrashlyticsTracker::IsInitialized();
    TestArguments arguments(TestArguments::Offline());
    StartUpRecord record;
    StartUpParts parts = RecordingParts(record, 0);
    bool applicationMade = false;
    parts.installerRunning = [] { return true; };
    // Only notes that it was called. The window factory from RecordingParts stays in place, so a
    // start that went too far would show in the record too.
    parts.createApplication = [&applicationMade](int&, char**) {
        applicationMade = true;
        return std::unique_ptr<Application>();
    };
    LogCapture log;
    EXPECT_EQ(RunGlimmora(arguments.argc(), arguments.argv(), parts), 0);
    EXPECT_FALSE(applicationMade);
    EXPECT_FALSE(record.mainWindowCreated);
    EXPECT_EQ(QCoreApplication::instance(), nullptr);
    if (!reporterStartedBefore) {
        EXPECT_FALSE(Tracking::CrashlyticsTracker::IsInitialized());
    }
    for (google::LogSeverity severity : {google::GLOG_INFO, google::GLOG_WARNING, google::GLOG_ERROR}) {
        EXPECT_TRUE(log.Lines(severity).empty()) << severity;
    }
}

class StartUp : public ::testing::Test
{
protected:
    void TearDown() override
    {
        // The environment variable and log levels are process-wide and would otherwise carry over
        // into later tests.
        qunsetenv("GLOG_v");
        Logging::SetLogLevel(0);
        FLAGS_minloglevel = google::GLOG_INFO;
    }

    // One run at the verbosity whose loop ends with the status; the log is kept. The mediator applies
    // the environment's verbosity when it is made.
    int Run(int verbosity, int loopStatus)
    {
        qputenv("GLOG_v", QByteArray::number(verbosity));
        // Covers lines logged before the mediator exists, such as "Application created".
        Logging::SetLogLevel(verbosity);
        TestArguments arguments(TestArguments::Offline());
        log = std::make_unique<LogCapture>();
        return RunGlimmora(arguments.argc(), arguments.argv(), RecordingParts(record, loopStatus));
    }

    // Fresh for each test, but a second Run in one test would append to the same list of ended
    // parts.
    StartUpRecord record;
    std::unique_ptr<LogCapture> log;
};

TEST_F(StartUp, RunsTheLoopAndEndsThePartsInReverseOrder)
{
    EXPECT_EQ(Run(30, 3), 3);

    EXPECT_EQ(record.ended, (std::vector<std::string>{"main window", "mediator", "application"}));
    EXPECT_TRUE(record.oglReleasedBeforeWindow);
    EXPECT_EQ(ProgressLines(*log), STARTUP_PROGRESS_LINES);
    bool timeLineWellFormed = false;
    for (const std::string& line : log->Lines(google::GLOG_INFO)) {
        const std::string prefix = "Application init time: ";
        if (line.compare(0, prefix.size(), prefix) != 0)
            continue;
        const std::string rest = line.substr(prefix.size());
        // For "412ms" the size is 5 and the first non-digit is at 3, which equals 5 - 2. "12.5ms"
        // fails because the dot comes at 2 instead of 4, and a bare "ms" fails the size check.
        timeLineWellFormed = rest.size() > 2 && rest.substr(rest.size() - 2) == "ms" &&
                             rest.find_first_not_of("0123456789") == rest.size() - 2;
    }
    EXPECT_TRUE(timeLineWellFormed);
    EXPECT_TRUE(Tracking::CrashlyticsTracker::IsInitialized());

    // What the start set up before the main window was made.
    EXPECT_FALSE(record.applicationFolder.empty());
    // The setting falls back to an empty string, so the check above that the folder is not empty
    // keeps two empty values from passing as equal.
    EXPECT_EQ(record.productPath, record.applicationFolder);
    EXPECT_EQ(QString::fromStdString(record.baseStyle).toLower(), "fusion");
    EXPECT_EQ(record.resources.size(), 3u);
}

// Together with the run at 30 this pins the threshold: 29 is the highest verbosity without
// progress lines.
TEST_F(StartUp, BelowVerbosityThirtyNoProgressLineIsWritten)
{
    EXPECT_EQ(Run(29, 0), 0);
    EXPECT_TRUE(ProgressLines(*log).empty());
}

struct StartUpFailureCase
{
    const char* name;
    // A function rather than a stored exception, so that each case throws its own type, including
    // a plain int.
    std::function<void()> throwIt;
    std::string prefix;
    // Texts that follow the prefix in the error line, in order.
    std::vector<std::string> then;
};

TEST_F(StartUp, AnEscapingExceptionEndsWithOneErrorLineAndStatusOne)
{
    const std::vector<StartUpFailureCase> cases = {
        {"Zelbor exception",
         [] { throw Zelbor::Exception("the mediator failed"); },
         "A Zelbor::Exception-based exception has been caught: ",
         {"the mediator failed\n", "Dynamic exception type"}},
        {"std exception",
         [] { throw std::runtime_error("no services"); },
         "An std::exception-based exception has been caught: ",
         {"no services\n", "Dynamic exception type"}},
        {"integer",
         [] { throw 7; },
         "An unknown exception has been caught: ",
         {"Dynamic exception type: int"}},
    };
    for (const StartUpFailureCase& failure : cases) {
        SCOPED_TRACE(failure.name);
        TestArguments arguments(TestArguments::Offline());
        // A new record per case keeps the ended parts of earlier cases out of the comparison.
        StartUpRecord failed;
        StartUpParts parts = RecordingParts(failed, 0);
        // The return type is spelled out because nullptr alone would not deduce to a unique_ptr.
        // The return is never reached, as every case throws.
        parts.createMediator = [&failure](int, char**) -> std::unique_ptr<Mediator> {
            failure.throwIt();
            return nullptr;
        };
        LogCapture errorLog;
        EXPECT_EQ(RunGlimmora(arguments.argc(), arguments.argv(), parts), 1);
        EXPECT_FALSE(failed.mainWindowCreated);
        // The exception leaves the factory before a mediator exists, so only the application is
        // there to be destroyed.
        EXPECT_EQ(failed.ended, std::vector<std::string>{"application"});
        EXPECT_EQ(QCoreApplication::instance(), nullptr);

        const std::vector<std::string> errors = errorLog.Lines(google::GLOG_ERROR);
        // Has to stop the test here, since front() on an empty vector is undefined.
        ASSERT_EQ(errors.size(), 1u);
        const std::string& line = errors.front();
        ASSERT_EQ(line.compare(0, failure.prefix.size(), failure.prefix), 0) << line;
        size_t position = failure.prefix.size();
        for (const std::string& text : failure.then) {
            const size_t found = line.find(text, position);
            ASSERT_NE(found, std::string::npos) << text << " in " << line;
            // Comparing addresses picks out the first text, which must follow the prefix directly;
            // later ones may have other text before them. With the 51-character std::exception
            // prefix, "no services\n" must start at 51, and the search for "Dynamic exception
            // type" continues from 63.
            if (&text == &failure.then.front()) {
                EXPECT_EQ(found, failure.prefix.size()) << line;
            }
            position = found + text.size();
        }
    }
}

}  // namespace
}  // namespace Tirvane
}  // namespace Zelbor
