#include <TirvaneUtil/Workspace/WorkspaceControllerHelper.h>

#include <TirvaneUtil/Utils/ActionsAfterWork.h>
#include <TirvaneUtil/Utils/ApplicationFrame.h>
#include <TirvaneUtil/Utils/Channels/IObjectsConnectorID.h>
#include <TirvaneUtil/Utils/EmbeddedFonts.h>
#include <TirvaneUtil/Utils/Paths.h>
#include <TirvaneUtil/Utils/StatisticsEventHandler.h>
#include <TirvaneUtil/Workspace/AfterErrorOpenController.h>
#include <TirvaneUtil/Workspace/OpenFailureReporter.h>
#include <TirvaneUtil/Workspace/WorkspaceController.h>
#include <TirvaneUtil/Workspace/WorkspaceControllerProviderCache.h>
#include <TirvaneUtil/Workspace/WorkspaceProjectManager.h>

#include <TirvanePluginsInt/IObjectsConnectorID.h>
#include <TirvanePluginsInt/IWorkspaceWindow.h>

#include <AppFrame/Application/Application.h>
#include <AppFrame/Settings/ISettingsManager.h>
#include <EditCore/Exceptions/DovizIdedException.h>
#include <EditCore/Exceptions/OpenExceptionTirvane.h>
#include <EditCore/Shapes/ShapeType.h>
#include <EditCore/Statistics/IStatisticsEventHandler.h>
#include <EditCore/Tools/IToolsId.h>
#include <QtBridge/Bus/ObjectsConnector.h>

#include <BaseRuntime/Exceptions/AddStack.h>
#include <BaseRuntime/Exceptions/DescribeException.h>
#include <BaseRuntime/Platform/Hooker.h>

#include <boost/exception/get_error_info.hpp>
#include <boost/throw_exception.hpp>

#include <glog/logging.h>

#include <QApplication>
#include <QCursor>
#include <QMetaObject>
#include <QThread>
#include <QTimer>

#include <exception>
#include <utility>

namespace Zelbor {
namespace Tirvane {

namespace WorkspaceControllerHelperDetail {

// Clears the busy flag of an open by path however the open ends.
class BusyScope
{
public:
    explicit BusyScope(bool& flag) : m_flag(flag) { m_flag = true; }
    ~BusyScope() { m_flag = false; }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    bool& m_flag;
};

std::string Describe(const Zelbor::Exception& error)
{
    if (const std::string* description = boost::get_error_info<TagDescription>(error))
        return *description;
    return error.what();
}

// How often an open looks whether its large picture is read.
constexpr int READING_LOOK_MS = 10;

}  // namespace WorkspaceControllerHelperDetail

WorkspaceControllerHelper::WorkspaceControllerHelper(const Initializer& initializer)
    : QObject(initializer.parent),
      m_hooker(std::make_unique<Core::Hooker>(false)),
      m_statisticsHandler(initializer.statisticsHandler),
      m_provider(initializer.keepEditedDocuments, m_statisticsHandler.get(), initializer.sendOpenStatistics)
{
    m_projectManager = WorkspaceProjectManager::Create(this);

    namespace Channels = TirvaneInt::IObjectsConnectorID;
    using Util::ObjectsConnector;
    ObjectsConnector::registerEmitter(Channels::THROW, this,
                                      "2throwEvent (const DovizIded::ICoreEventHandler::ThrowEvent&)", false);
    ObjectsConnector::registerEmitter(Channels::BEFORE_RESET_WORKSPACECONTROLLER, this,
                                      "2beforeWorkspaceControllerReset ()", false);
    ObjectsConnector::registerEmitter(
        Channels::AFTER_RESET_WORKSPACECONTROLLER, this,
        "2afterWorkspaceControllerReset (const std::weak_ptr<IWorkspaceController>&)", false);
    ObjectsConnector::registerEmitter(Channels::WORKSPACECONTROLLER_EMPTY, this,
                                      "2workspacecontrollerEmpty ()", false);
    ObjectsConnector::registerEmitter(Channels::EMULATE_USERCLICK_TOOL, this, "2activateToolById (int, int)",
                                      false);
    ObjectsConnector::registerEmitter(Workspace::IObjectsConnectorID::OPENING_PREVIEW, this,
                                      "2openingPreview (const QImage&, const QSize&)", false);
    connect(&m_provider, &WorkspaceControllerProvider::openingPreview, this,
            [this](const QImage& picture, const QSize& size) {
                m_earlyPictureSent = true;
                emit openingPreview(picture, size);
            });
    m_readingTimer = new QTimer(this);
    m_readingTimer->setInterval(WorkspaceControllerHelperDetail::READING_LOOK_MS);
    connect(m_readingTimer, &QTimer::timeout, this, &WorkspaceControllerHelper::ContinueReadingOpen);
    ObjectsConnector::registerReceiver(Channels::OPEN_FILE, this, "1AddFileToOpen(const QString&)", false);
    ObjectsConnector::registerReceiver(Channels::GET_WORKSPACE_CONTROLLER, this,
                                       "1OnGetWorkspaceController(std::weak_ptr<IWorkspaceController>&)",
                                       false);
    ObjectsConnector::registerReceiver(Workspace::IObjectsConnectorID::PUSH_WORKSPACECONTROLLER, this,
                                       "1CloseWorkspaceController()", false);
    ObjectsConnector::registerReceiver(Workspace::IObjectsConnectorID::FOLDER_EMPTY, this,
                                       "1SaveAndResetWorkspaceController()", false);
    ObjectsConnector::registerReceiver(Workspace::IObjectsConnectorID::OPEN_FILE_IMAGE_DROP, this,
                                       "1ResetWorkspaceControllerWithImageDrop(const QPixmap&)", false);
    ObjectsConnector::registerReceiver(Workspace::IObjectsConnectorID::OPEN_FILE_IMAGE_PASTE, this,
                                       "1ResetWorkspaceControllerWithImagePaste(const QPixmap&)", false);

    if (m_statisticsHandler) {
        const std::shared_ptr<App::ISettingsManager> settings = GetApplication().GetProductSettingsManager();
        m_statisticsHandler->setEnabled(settings
                                            ? settings->GetBool(App::ISettingsManager::KEY_STATISTICS,
                                                                App::ISettingsManager::DEFAULT_STATISTICS)
                                            : App::ISettingsManager::DEFAULT_STATISTICS);
    }

    // The free space of the temporary folder is checked once the event loop runs; the timer goes with
    // this object.
    QTimer::singleShot(0, this, [this] { CheckTempDir(); });
}

WorkspaceControllerHelper::~WorkspaceControllerHelper()
{
    if (m_reading)
        QApplication::restoreOverrideCursor();
    try {
        if (m_statisticsHandler)
            m_statisticsHandler->close();
    } catch (...) {
        LOG(ERROR) << "Usage statistics cannot be closed: " << DescribeCurrentException();
    }
    m_controller.reset();
}

void WorkspaceControllerHelper::Initialize(IWorkspaceWindow* window)
{
    m_window = window;
    m_initialized = true;
}

std::shared_ptr<StatisticsEventHandler> WorkspaceControllerHelper::GetStatisticsHandler() const
{
    return m_statisticsHandler;
}

void WorkspaceControllerHelper::CheckTempDir()
{
    try {
        CheckTempDirPath();
    } catch (const DovizIded::DovizIdedException&) {
        emit throwEvent(
            DovizIded::ICoreEventHandler::ThrowEvent(boost::current_exception(), std::string(), {}));
    } catch (...) {
        LOG(ERROR) << "The temporary folder cannot be checked: " << DescribeCurrentException();
        emit throwEvent(
            DovizIded::ICoreEventHandler::ThrowEvent(boost::current_exception(), std::string(), {}));
    }
}

void WorkspaceControllerHelper::ReportFailure(const std::string& description, const ioPath& path)
{
    emit throwEvent(OpenFailureReporter::MakeEvent(description, path.utf8string(), true));
}

void WorkspaceControllerHelper::Guarded(const char* what, const std::function<void()>& request)
{
    try {
        request();
    } catch (...) {
        LOG(ERROR) << what << ": " << DescribeCurrentException();
        emit throwEvent(
            DovizIded::ICoreEventHandler::ThrowEvent(boost::current_exception(), std::string(), {}));
    }
}

bool WorkspaceControllerHelper::ResetWorkspaceControllerImpl(const CreateStep& create, const CheckStep& check,
                                                             const ioPath& path, bool logErrors, bool asked)
{
    if (!m_window) {
        LOG(WARNING) << "The document cannot change before the editing window is bound";
        return false;
    }
    bool announced = false;
    bool created = false;
    bool failed = true;
    // What goes out over THROW once the flow has settled on its document (nothing for a logged refusal).
    bool report = false;
    std::string description;
    try {
        check();
        if (!asked && !m_window->DiscardUnsavedChanges())
            return false;
        emit beforeWorkspaceControllerReset();
        announced = true;
        m_openingFile.clear();
        std::shared_ptr<IWorkspaceController> next = create();
        created = true;
        m_controller = std::move(next);
        const QString openedFile = std::exchange(m_openingFile, QString());
        const std::weak_ptr<IWorkspaceController> controller = m_controller;
        m_window->SetWorkspaceController(controller);
        m_projectManager->SetOpenedFile(m_controller ? openedFile : QString());
        m_projectManager->SetWorkspaceController(controller);
        emit afterWorkspaceControllerReset(controller);
        failed = false;
    } catch (const Zelbor::Exception& error) {
        description = WorkspaceControllerHelperDetail::Describe(error);
        if (logErrors)
            LOG(ERROR) << "error open file" << description;
        report = !logErrors;
    } catch (const std::exception& error) {
        description = error.what();
        if (logErrors)
            LOG(ERROR) << "error open file" << description;
        report = true;
    } catch (...) {
        description = DescribeCurrentException();
        LOG(ERROR) << "error open file" << description;
        report = true;
    }
    if (!failed) {
        if (!m_controller) {
            m_window->SetWorkspaceController(std::weak_ptr<IWorkspaceController>());
            emit workspacecontrollerEmpty();
        }
        return true;
    }
    m_openingFile.clear();
    if (m_controller && !created) {
        // A request that could not be served, or a file or picture that could not be opened, leaves the
        // open document as it was, unsaved changes and all: the user keeps working on it. Everyone who
        // heard that it was going gets it back.
        if (announced) {
            const std::weak_ptr<IWorkspaceController> controller = m_controller;
            m_window->SetWorkspaceController(controller);
            emit afterWorkspaceControllerReset(controller);
        }
        if (report)
            ReportFailure(description, path);
        return announced;
    }
    // No document was open, or the new one could not be handed on: the window goes without one.
    if (report)
        ReportFailure(description, path);
    m_controller.reset();
    m_window->SetWorkspaceController(std::weak_ptr<IWorkspaceController>());
    emit workspacecontrollerEmpty();
    return true;
}

bool WorkspaceControllerHelper::ResetWorkspaceController(const ioPath& path, const std::string& sessionId,
                                                         bool allowEmpty, bool asked)
{
    const bool empty = path.empty() && sessionId.empty();
    return ResetWorkspaceControllerImpl(
        [this, &path, &sessionId, empty]() -> std::shared_ptr<IWorkspaceController> {
            if (empty)
                return nullptr;
            std::shared_ptr<IWorkspaceController> controller =
                WorkspaceController::Create(m_provider, path, sessionId);
            m_openingFile = sessionId.empty() ? path.innerTo<QString>() : QString();
            return controller;
        },
        [empty, allowEmpty] {
            if (empty && !allowEmpty)
                throw std::exception();
        },
        path, false, asked);
}

void WorkspaceControllerHelper::ResetWorkspaceControllerWithImageImpl(const QPixmap& pixmap,
                                                                      DovizIded::ImageSource source)
{
    ResetWorkspaceControllerImpl(
        [this, &pixmap, source] { return WorkspaceController::Create(m_provider, pixmap, source); },
        [&pixmap] {
            if (pixmap.isNull())
                throw std::exception();
        },
        ioPath(), true);
}

void WorkspaceControllerHelper::ReadAhead(const QString& path)
{
    if (!path.isEmpty())
        m_provider.ReadAhead(ioPath().innerFrom(path));
}

void WorkspaceControllerHelper::AddFileToOpen(const QString& path)
{
    // The document lives on the interface thread: a request from elsewhere is served there.
    if (QThread::currentThread() != thread()) {
        QMetaObject::invokeMethod(
            this, [this, path] { AddFileToOpen(path); }, Qt::QueuedConnection);
        return;
    }
    if (!m_initialized)
        return;
    // While a tool's work runs on the document shown, the photo asked for opens once the work has ended
    // (its question about the changes asked then, once); the work stops unless a save waits for it.
    if (ActionsAfterWork* queue = ActionsAfterWork::Current()) {
        const QPointer<WorkspaceControllerHelper> self(this);
        if (queue->Keep(
                ActionsAfterWork::Texts{tr("The current work stops; the photo opens"),
                                        tr("The photo will open when the current work ends")},
                [self, path] {
                    if (self)
                        self->AddFileToOpen(path);
                },
                ActionsAfterWork::OPEN_KEY))
            return;
    }
    // The next file of a film strip's step whose file failed to open: the user answered the question
    // about the open document's changes for that step, and the failed open left the document as it was.
    const auto* fallBack = qobject_cast<const AfterErrorOpenController*>(sender());
    const bool asked = fallBack && fallBack->AlredyOpenedAfterError();
    const WorkspaceControllerProvider::Cache& cache = m_provider.GetCache();
    // While a document is aside no other takes its place: the document that comes back first, then the
    // file asked for meanwhile.
    const bool returning = m_opening && !m_queuedPath.isEmpty() && cache.IsRestoringPushed() &&
                           GetPlatformFileName(m_queuedPath.toStdString()) == cache.GetRestoringPath();
    if (!cache.GetPushedPaths().empty() || returning) {
        LOG(INFO) << "A document is aside: " << path.toStdString() << " opens once it is back";
        m_deferredPath = path;
        return;
    }
    if (m_opening) {
        m_queuedPath = path;
        return;
    }
    const ioPath file = ioPath().innerFrom(path);
    if (m_window && m_provider.IsLargeUncachedPicture(file)) {
        BeginReadingOpen(file, asked);
        return;
    }
    {
        const WorkspaceControllerHelperDetail::BusyScope busy(m_opening);
        Guarded("error open file",
                [this, &file, asked] { ResetWorkspaceController(file, std::string(), true, asked); });
    }
    EndOpen();
}

void WorkspaceControllerHelper::BeginReadingOpen(const ioPath& path, bool asked)
{
    m_opening = true;
    bool discarded = false;
    bool go = false;
    Guarded("error open file", [&] {
        go = asked || m_window->DiscardUnsavedChanges();
        // The changes the user chose to lose are lost once the document is replaced: not asked again.
        discarded = go && m_controller && m_controller->HasChanged();
        if (!go)
            return;
        m_earlyPictureSent = false;
        if (!m_provider.HasReadAheadOf(path))
            m_provider.ReadAhead(path);
        if (!m_provider.HasReadAhead()) {
            // Nothing is read ahead (no processing runtime yet): opened at once.
            go = false;
            ResetWorkspaceController(path, std::string(), true, discarded);
        }
    });
    if (!go) {
        m_opening = false;
        EndOpen();
        return;
    }
    m_reading = std::make_unique<ReadingOpen>();
    m_reading->path = path;
    m_reading->asked = discarded;
    m_reading->document = m_controller;
    QApplication::setOverrideCursor(QCursor(Qt::BusyCursor));
    m_readingTimer->start();
    // The early picture may be read already (the file named on the command line is read from the start):
    // it shows now, the document is made on a later turn of the event loop, apart from the window's paint.
    // A window without a document has nothing else to show: it waits for the early picture, a short
    // decoding begun before, rather than for turns of an event loop that the start keeps busy.
    m_provider.SendReadAheadEarlyPicture(!m_controller);
}

void WorkspaceControllerHelper::ContinueReadingOpen()
{
    // The early picture's paint may run the event loop a moment.
    if (!m_reading || m_continuing)
        return;
    const WorkspaceControllerHelperDetail::BusyScope continuing(m_continuing);
    const bool replaced = m_controller != m_reading->document;
    if (!replaced)
        m_provider.SendReadAheadEarlyPicture();
    if (!m_provider.IsReadAheadDone())
        return;
    m_readingTimer->stop();
    const std::unique_ptr<ReadingOpen> reading = std::move(m_reading);
    QApplication::restoreOverrideCursor();
    if (replaced || m_controller != reading->document) {
        // Another document came meanwhile: it stays, without the tool asked for the file's.
        m_provider.DropReadAhead();
        m_pendingTool.clear();
    } else {
        bool told = true;
        Guarded("error open file",
                [&] { told = ResetWorkspaceController(reading->path, std::string(), true, reading->asked); });
        if (!told) {
            // Kept by the question's Cancel: the view shows the document again instead of the early picture.
            m_provider.DropReadAhead();
            if (m_earlyPictureSent && m_window)
                m_window->SetWorkspaceController(m_controller);
        }
    }
    m_opening = false;
    EndOpen();
}

void WorkspaceControllerHelper::EndOpen()
{
    if (m_opening)
        return;
    if (!m_pendingTool.empty())
        ActivateTool(std::exchange(m_pendingTool, std::string()));
    QString next = std::exchange(m_queuedPath, QString());
    if (next.isEmpty() && m_provider.GetCache().GetPushedPaths().empty())
        next = std::exchange(m_deferredPath, QString());
    if (!next.isEmpty())
        QTimer::singleShot(0, this, [this, next] { AddFileToOpen(next); });
}

void WorkspaceControllerHelper::RestoreSession(const ioPath& path, const std::string& sessionId)
{
    Guarded("The last session cannot be restored", [this, &path, &sessionId] {
        ResetWorkspaceController(path, sessionId, false);
        if (!m_controller)
            return;
        const SP<DovizIded::IDovizIdedDrawer> drawer = m_controller->GetTirvaneDrawer();
        // Texts of the session are drawn with the embedded fonts.
        if (drawer && drawer->FindShape(DovizIded::ShapeTypeText))
            LoadPathForFonts();
    });
}

void WorkspaceControllerHelper::ActivateTool(const std::string& toolID)
{
    // For the document being opened.
    if (m_reading) {
        m_pendingTool = toolID;
        return;
    }
    const int id = DovizIded::IToolsId::GetToolID(toolID);
    if (id != -1)
        emit activateToolById(id, 0);
}

void WorkspaceControllerHelper::ResetWorkspaceControllerWithImageDrop(const QPixmap& pixmap)
{
    Guarded("The dropped picture cannot be opened",
            [this, &pixmap] { ResetWorkspaceControllerWithImageImpl(pixmap, DovizIded::ImageSourceDrop); });
}

void WorkspaceControllerHelper::ResetWorkspaceControllerWithImagePaste(const QPixmap& pixmap)
{
    Guarded("The pasted picture cannot be opened",
            [this, &pixmap] { ResetWorkspaceControllerWithImageImpl(pixmap, DovizIded::ImageSourcePaste); });
}

void WorkspaceControllerHelper::SaveAndResetWorkspaceController()
{
    Guarded("The document cannot be closed", [this] {
        if (m_controller)
            m_controller->SaveSession();
        ResetWorkspaceController(ioPath(), std::string(), true);
    });
}

void WorkspaceControllerHelper::OnGetWorkspaceController(
    std::weak_ptr<IWorkspaceController>& controller) const
{
    controller = m_controller;
}

void WorkspaceControllerHelper::CloseWorkspaceController()
{
    Guarded("The document cannot be closed",
            [this] { ResetWorkspaceController(ioPath(), std::string(), true); });
}

}  // namespace Tirvane
}  // namespace Zelbor
