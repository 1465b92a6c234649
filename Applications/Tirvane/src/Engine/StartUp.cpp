#include <Tirvane/Engine/StartUp.h>

#include <Tirvane/Engine/Application/Application.h>
#include <Tirvane/Engine/Application/Mediator.h>
#include <Tirvane/Engine/Application/ToolLibraries.h>
#include <Tirvane/Engine/OpenFileEventFilter.h>
#include <Tirvane/UI/MainWindow.h>

#include <TirvaneUI/Plugins/PluginsController.h>

#include <TirvaneUtil/UI/ResampleThread.h>
#include <TirvaneUtil/Utils/DocumentWork.h>
#include <TirvaneUtil/Utils/PlatformUtils.h>
#include <TirvaneUtil/Workspace/WorkspaceControllerProvider.h>

#include <AppFrame/Application/HighDpiFix.h>
#include <AppFrame/Application/SystemFontsAhead.h>
#include <AppFrame/GlSetup/OglManager.h>
#include <AppFrame/Settings/ISettingsManager.h>
#include <AppFrame/Settings/SettingsManager.h>
#include <BaseRuntime/Exceptions/DescribeException.h>
#include <BaseRuntime/Exceptions/Exception.h>
#include <BaseRuntime/Path/ioPath.h>
#include <BaseRuntime/Platform/AutoreleasePool.h>
#include <BaseRuntime/Platform/StackDebugInfo.h>
#include <EditCore/Document/ImageReadAhead.h>
#include <EditCore/Settings/SettingsKeys.h>
#include <Reporting/Crash/CrashlyticsTracker.h>

#include <MediaRuntime/Runtime/CoreManager.h>
#include <Net/Downloads/DownloadManager.h>
#include <Net/Downloads/NetworkTypes.h>
#include <QtBridge/Widgets/ModalHideHold.h>
#include <QtBridge/Widgets/WindowPositionSync.h>

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QIcon>
#include <QObject>

#include <boost/exception/diagnostic_information.hpp>
#include <boost/exception_ptr.hpp>

#include <glog/logging.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace Zelbor {
namespace Tirvane {

namespace {

// Releases OpenGL when the run ends, also while an exception unwinds.
class StartUpOglGuard
{
public:
    StartUpOglGuard() = default;
    StartUpOglGuard(const StartUpOglGuard&) = delete;
    StartUpOglGuard& operator=(const StartUpOglGuard&) = delete;
    ~StartUpOglGuard() { Ogl::OglManager::GetInstance().Deinitialize(); }
};

// At the first paint of the window it watches, once the event loop has finished with that paint, writes
// the preferences set meanwhile, lets the downloads reach the network and the processing runtime load the
// effect plug-ins the first window did without, then goes.
class LoadPluginsAfterFirstPaint : public QObject
{
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            QMetaObject::invokeMethod(
                this,
                [this] {
                    App::SettingsManager::ReleaseWrites();
                    Util::DownloadManager::ReleaseNetworkAccess();
                    // After the downloads released here have started (posted before this), which brings up
                    // the network layer and its thread: a thread started while the runtime loads plug-ins
                    // waits for their loading, and the interface thread with it.
                    QMetaObject::invokeMethod(
                        this,
                        [this] {
                            Core::CoreManager& manager = Core::CoreManager::Instance();
                            if (manager.IsInitialized())
                                manager.LoadLaterPlugins();
                            deleteLater();
                        },
                        Qt::QueuedConnection);
                },
                Qt::QueuedConnection);
        }
        return QObject::eventFilter(watched, event);
    }
};

// The command line of the run being started, until the application object takes it.
struct StartUpCommandLine
{
    int* argc = nullptr;
    char** argv = nullptr;
};

StartUpCommandLine& PendingStartUpCommandLine()
{
    static StartUpCommandLine line;
    return line;
}

// Called as an application object is made, once it knows the screens and before the rest of the start:
// the photo the pending command line names begins to be read, for the open that follows the window. The
// mediator chooses the file to open later; a reading of another file is dropped then.
void BeginReadingCommandLinePhoto()
{
    const StartUpCommandLine line = std::exchange(PendingStartUpCommandLine(), StartUpCommandLine());
    if (line.argc == nullptr)
        return;
    try {
        // Whether the editor opens the file is asked later, by the mediator; what is not a JPEG photo is
        // not read here.
        const ioPath file = Mediator::FirstFileNamed(*line.argc, line.argv);
        if (!file.empty())
            WorkspaceControllerProvider::BeginReadAhead(file);
    } catch (...) {
        // The mediator reads the file ahead itself.
        LOG(WARNING) << "The photo is not read at the start: " << DescribeCurrentException();
    }
}

// Hands the run's command line to BeginReadingCommandLinePhoto while the application object is made; a
// reading that nothing took over ends once the mediator is made, or with the run.
class StartUpPhotoReading
{
public:
    StartUpPhotoReading(int& argc, char** argv)
    {
        PendingStartUpCommandLine() = StartUpCommandLine{&argc, argv};
        static const bool registered = [] {
            qAddPreRoutine(&BeginReadingCommandLinePhoto);
            return true;
        }();
        static_cast<void>(registered);
    }
    StartUpPhotoReading(const StartUpPhotoReading&) = delete;
    StartUpPhotoReading& operator=(const StartUpPhotoReading&) = delete;
    ~StartUpPhotoReading() { End(); }

    void End()
    {
        PendingStartUpCommandLine() = StartUpCommandLine();
        DovizIded::ImageReadAhead::DropBegun();
    }
};

// Holds the preferences' writes from the start; lets them through when the run ends, whether or not the
// window painted.
class StartUpWriteHold
{
public:
    StartUpWriteHold() { App::SettingsManager::HoldWrites(); }
    StartUpWriteHold(const StartUpWriteHold&) = delete;
    StartUpWriteHold& operator=(const StartUpWriteHold&) = delete;
    ~StartUpWriteHold() { App::SettingsManager::ReleaseWrites(); }
};

// Waits, when the run ends, for tool libraries still loading that no window took over.
class StartUpToolLibraries
{
public:
    explicit StartUpToolLibraries(const std::function<void()>& begin)
    {
        DisableToolLibrariesNotBuilt();
        if (begin)
            begin();
    }
    StartUpToolLibraries(const StartUpToolLibraries&) = delete;
    StartUpToolLibraries& operator=(const StartUpToolLibraries&) = delete;
    ~StartUpToolLibraries() { PluginsController::EndLoadingToolLibraries(); }
};

int RunGlimmoraUnguarded(int& argc, char** argv, const StartUpParts& parts,
                         std::chrono::steady_clock::time_point entered)
{
    if (parts.installerRunning())
        return 0;

    // The threads that run the tools' work on the document start first, before any library is loaded on
    // another thread: a thread started meanwhile waits for the loading, and the click that asks for the
    // work would wait with it.
    DocumentWork::StartWorkers();
    // The system's fonts are read, and the tool libraries opened, while the application object is made.
    App::SystemFontsAhead fonts;
    StartUpToolLibraries toolLibraries(parts.beginLoadingToolLibraries);
    // The preferences the start sets are written together after the window's first paint, and those the
    // end sets (the window's, the documents') together once the window, the mediator and the application
    // object are gone, rather than each waiting for the disk as it is set.
    StartUpWriteHold writeHold;
    // Declared in the order of creation; destroyed in the reverse order, only what exists.
    std::unique_ptr<Application> application;
    std::unique_ptr<Mediator> mediator;
    std::unique_ptr<MainWindow> mainWindow;
    Core::AutoreleasePool pool;
    static_cast<void>(pool);

    Tracking::CrashlyticsTracker::Initialize();
    // The thread that makes the view's copies of large photos starts before the processing runtime loads
    // its plug-ins on its own thread: a thread started meanwhile waits for their loading.
    ResampleThread::StartWorker();
    StartUpPhotoReading photoReading(argc, argv);
    {
        Core::StackDebugInfo::Descr frame("Applications/Tirvane/main", "main");
        App::HighDpiFix();
        QApplication::setAttribute(Qt::AA_UseDesktopOpenGL, true);
        DisableFontSmoothing();

        // Before any thread of the application can ask for a network reply.
        Util::RegisterNetworkTypes();
        application = parts.createApplication(argc, argv);
        VLOG(30) << "Application created";
        // Every window without an icon of its own shows the program's.
        QApplication::setWindowIcon(QIcon(QStringLiteral(":/Tirvane/images/glimmora.svg")));

        application->GetProductSettingsManager()->SetString(
            DovizIded::Settings::PATH, QApplication::applicationDirPath().toUtf8().toStdString());

        auto* filter = new OpenFileEventFilter(application.get());
        application->installEventFilter(filter);
        // Under a window manager on X11: Qt keeps the windows' true places, and a modal window's hide
        // prints no X error.
        application->installEventFilter(new Util::WindowPositionSync(application.get()));
        application->installEventFilter(new Util::ModalHideHold(application.get()));

        // The downloads the mediator starts (the configuration list) wait for the window's first paint
        // before they bring up the network layer.
        Util::DownloadManager::HoldNetworkAccess();
        mediator = parts.createMediator(argc, argv);
        VLOG(30) << "Mediator created";
        photoReading.End();

        mainWindow = parts.createMainWindow();
        VLOG(30) << "Main window created";

        mediator->Initialize(mainWindow.get(), filter);
        VLOG(30) << "Mediator initialized";

        mainWindow->installEventFilter(new LoadPluginsAfterFirstPaint(application.get()));
        mainWindow->show();
        VLOG(30) << "Main window is shown";

        Ogl::OglManager& ogl = Ogl::OglManager::GetInstance();
        ogl.Initialize(nullptr);
        ogl.GetOglVersion();
        VLOG(30) << "Ogl initialized";
    }

    StartUpOglGuard oglGuard;
    const auto elapsed =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - entered);
    VLOG(30) << "Application init time: " << elapsed.count() << "ms";

    const int status = QApplication::exec();
    App::SettingsManager::HoldWrites();
    return status;
}

}  // namespace

StartUpParts DefaultStartUpParts()
{
    StartUpParts parts;
    parts.installerRunning = [] { return App::Application::CheckRunnedInstaller(); };
    parts.beginLoadingToolLibraries = [] { PluginsController::BeginLoadingToolLibraries(); };
    parts.createApplication = [](int& argc, char** argv) {
        return std::make_unique<Application>(argc, argv);
    };
    parts.createMediator = [](int argc, char** argv) { return std::make_unique<Mediator>(argc, argv); };
    parts.createMainWindow = [] { return std::make_unique<MainWindow>(); };
    return parts;
}

int RunGlimmora(int& argc, char** argv, const StartUpParts& parts)
{
    const auto entered = std::chrono::steady_clock::now();
    try {
        return RunGlimmoraUnguarded(argc, argv, parts, entered);
    } catch (const Zelbor::Exception& exception) {
        std::string text = "A Zelbor::Exception-based exception has been caught: ";
        if (const std::string* description = boost::get_error_info<TagDescription>(exception))
            text += *description + "\n";
        LOG(ERROR) << text << boost::diagnostic_information(exception, true);
    } catch (const std::exception& exception) {
        LOG(ERROR) << "An std::exception-based exception has been caught: " << exception.what() << "\n"
                   << boost::diagnostic_information(exception, true);
    } catch (...) {
        const boost::exception_ptr captured = boost::current_exception();
        LOG(ERROR) << "An unknown exception has been caught: "
                   << (captured ? boost::diagnostic_information(captured, true) : std::string("<empty>"));
    }
    return 1;
}

void EndGlimmoraProcess(int status)
{
    google::FlushLogFiles(google::GLOG_INFO);
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(status);
}

}  // namespace Tirvane
}  // namespace Zelbor
