/*
 * Builds a document controller in two stages: the core is obtained first, from a path, a session
 * or a picture, and is then wrapped in an object that owns the scene, the session timer and the
 * event links around it. Core and drawer events come in through the two forwarder bases, while
 * outside handlers sign up on the controller's own lists. Most of the remaining methods pass
 * straight through to the core's drawer, IO, undo or tracker engines. The destructor cuts the
 * event links before it frees the scene, so teardown order matters as much as construction order.
 */
#include <TirvaneUtil/Workspace/WorkspaceController.h>

#include <TirvaneUtil/UI/ProgressBar/ProgressController.h>
#include <TirvaneUtil/UI/WorkspaceScene.h>
#include <TirvaneUtil/UI/WorkspaceScenePropertyHelper.h>
#include <TirvaneUtil/Utils/ApplicationFrame.h>
#include <TirvaneUtil/Utils/DocumentWork.h>
#include <TirvaneUtil/Utils/Drawing/CusrsorGuardBlank.h>
#include <TirvaneUtil/Utils/FileChoosers.h>
#include <TirvaneUtil/Utils/Paths.h>
#include <TirvaneUtil/Utils/SettingsName.h>
#include <TirvaneUtil/Workspace/WorkspaceControllerProvider.h>

#include <TirvanePluginsInt/IObjectsConnectorID.h>
#include <TirvanePluginsInt/IScalableView.h>

#include <QtBridge/Bus/ObjectsConnector.h>

#include <AppFrame/Application/Application.h>
#include <AppFrame/LookAndFeel/ILookAndFeelManager.h>
#include <AppFrame/Settings/ISettingsManager.h>

#include <EditCore/Settings/SettingsKeys.h>

#include <MediaCore/Settings/SettingsColorspaceConverter.h>

#include <BaseRuntime/Files/TempFiles.h>

#include <glog/logging.h>

#include <QCursor>
#include <QDir>
#include <QFileInfo>
#include <QGraphicsView>
#include <QPainter>
#include <QTimer>

#include <cmath>
#include <vector>

namespace Zelbor {
namespace Tirvane {

namespace {

// The pixel formats every new document hands its frames out in (28 BGRA, 2 RGB24).
const std::vector<int> g_supportedColorspaces = {123, 28, 2};

// The number of the last new picture's name; never reused within a run.
int fileNumber = 0;

}  // namespace

// Passes a null pixmap, so the path and session id alone tell the provider what to open. If
// obtaining the core throws, no controller has been built yet and the exception goes straight to
// the caller.
std::shared_ptr<IWorkspaceController> WorkspaceController::Create(WorkspaceControllerProvider& provider,
                                                                  const ioPath& path,
                                                                  const std::string& sessionId)
{
    return Wrap(provider, CreateImpl(provider, path, sessionId, QPixmap(), DovizIded::ImageSourceFile));
}

// A picture has no file, so the empty path sent here is what makes CreateImpl invent a name for
// it.
std::shared_ptr<IWorkspaceController> WorkspaceController::Create(WorkspaceControllerProvider& provider,
                                                                  const QPixmap& pixmap,
                                                                  DovizIded::ImageSource source)
{
    return Wrap(provider, CreateImpl(provider, ioPath(), std::string(), pixmap, source));
}

// The new controller registers itself with the core in its constructor, so the core must be
// complete and non-null here. The deleter destroys it through the interface pointer.
std::shared_ptr<IWorkspaceController> WorkspaceController::Wrap(WorkspaceControllerProvider& provider,
                                                                const SP<DovizIded::IDovizIded>& core)
{
    IWorkspaceController* controller = new WorkspaceController(provider.GetStatisticsEventHandler(), core);
    return std::shared_ptr<IWorkspaceController>(controller, [](IWorkspaceController* c) { delete c; });
}

// The path is taken by value because a document without one gets a generated name written into it.
SP<DovizIded::IDovizIded> WorkspaceController::CreateImpl(WorkspaceControllerProvider& provider, ioPath path,
                                                          const std::string& sessionId, const QPixmap& pixmap,
                                                          DovizIded::ImageSource source)
{
    VLOG(30) << "Starting to create new workspace controller";
    const CusrsorGuardBlank cursor{QCursor(Qt::BusyCursor)};
    if (path.empty()) {
        const QString folder = GetDefaultSaveFolder(QString());
        QString candidate;
        // The number rises before each try, so the first candidate is number 1. If Image_1.jpg
        // already exists in the folder, the next try is Image_2.jpg. The extension belongs to the
        // name tested: an existing Image_1.png does not block Image_1.jpg.
        do {
            ++fileNumber;
            candidate = QObject::tr("Image_%1.%2").arg(fileNumber).arg(pixmap.hasAlpha() ? "png" : "jpg");
        } while (QFileInfo::exists(folder + QDir::separator() + candidate));
        // Only the bare name is handed on; the folder served just for the existence test.
        path = ioPath(candidate.toStdString());
    } else {
        // Separators are made uniform first so that QFileInfo can split off the folder: on Windows
        // C:\Photos\a.jpg is remembered as C:/Photos.
        const QString file = QDir::fromNativeSeparators(QString::fromStdString(path.utf8string()));
        SaveDirPath(QFileInfo(file).path(), DovizIded::Settings::OPEN);
    }

    const SP<DovizIded::IDovizIded> core = provider.GetCore(path, sessionId, pixmap, source);
    core->SetColorspaceConverterSettings(Proc::SettingsColorspaceConverter(g_supportedColorspaces, true));

    // The session id and file are recorded only after the core exists, so a failed open leaves the
    // previous record in the settings untouched.
    const std::shared_ptr<App::ISettingsManager> settings = GetApplication().GetSettingsManager();
    const DovizIded::IDovizIdedIOEngine& io = core->GetIOEngine();
    settings->SetString(
        RudidUtil::Settings::Name(DovizIded::Settings::SESSION, DovizIded::Settings::ID, std::string()),
        io.GetSessionId());
    settings->SetString(
        RudidUtil::Settings::Name(DovizIded::Settings::OPEN, DovizIded::Settings::FILE, std::string()),
        SessionFileOf(io));
    return core;
}

// The core is dereferenced already in the initializer list and must not be null. The helper, scene
// and timer are created without a Qt parent, so the destructor has to delete them. The scene
// receives this object while it is still under construction.
WorkspaceController::WorkspaceController(DovizIded::IStatisticsEventHandler* statisticsHandler,
                                         const SP<DovizIded::IDovizIded>& core)
    : QObject(nullptr),
      m_core(core),
      m_propertyHelper(new WorkspaceScenePropertyHelper(nullptr)),
      m_scene(new WorkspaceScene(m_imageUtils, this, nullptr)),
      m_statisticsHandler(statisticsHandler),
      m_metadata(core->GetIOEngine().MetadataSettings()),
      m_timer(new QTimer())
{
    // Statistics are optional: a null handler is simply not registered. The cache is reset first,
    // so the handler starts this document with no leftovers from the one before.
    if (m_statisticsHandler) {
        m_statisticsHandler->ResetCache();
        Core::EventHandlerList<DovizIded::IStatisticsEventHandler>::RegisterEventHandler(m_statisticsHandler);
    }
    // The canvas is registered by now: the core's announcement of its opening reaches it.
    DovizIded::IDovizIdedEventRegistration& registration = m_core->GetEventRegistration();
    // The casts choose which base of this object receives the events. The destructor must pass the
    // same two bases to take the registrations back.
    registration.RegisterCoreEventHandler(static_cast<DovizIded::CoreEventForwarder*>(this));
    registration.RegisterDrawerEventHandler(static_cast<DovizIded::DrawerEventForwarder*>(this));

    m_saveWork = std::make_unique<DocumentWork>();

    m_timer->setInterval(SESSION_INTERVAL_MS);
    connect(m_timer, &QTimer::timeout, this, &WorkspaceController::OnSessionTimer);
    m_timer->start();
    // The session's copy of the picture is written now, in the background, so that the session saved when
    // the program ends does not make the user wait for it.
    m_core->GetIOEngine().WriteSessionAhead();

    // An empty colour text leaves the current background as it is. With this object as context,
    // the connection ends together with the controller.
    connect(m_propertyHelper, &WorkspaceScenePropertyHelper::sceneColorSet, this, [this] {
        const QString text = m_propertyHelper->getSceneColor();
        if (text.isEmpty())
            return;
        QColor color;
        color.setNamedColor(text);
        m_scene->SetBackgroungColor(color);
    });

    using namespace TirvaneInt;
    // These links are made by signature text, not by function pointer: renaming a signal or slot,
    // or changing its parameters, still compiles but no longer matches here.
    Util::ObjectsConnector::registerEmitter(IObjectsConnectorID::RECENT_PROJECTS_CHANGED, this,
                                            SIGNAL(recentProjectsChanged()), false);
    Util::ObjectsConnector::registerEmitter(IObjectsConnectorID::RENDERING_STARTED, this,
                                            SIGNAL(renderingStarted(bool)), false);
    Util::ObjectsConnector::registerReceiver(IObjectsConnectorID::LOCALE_CHANGED, this,
                                             SLOT(OnLocaleChanged()), false);
    Util::ObjectsConnector::registerReceiver(IObjectsConnectorID::CORE_DRAWER_LOCK, this,
                                             SLOT(OnCoreDrawerLock(bool)), false);
    VLOG(30) << "New workspace controller created";
}

WorkspaceController::~WorkspaceController()
{
    // Unregistering waits for a delivery under way: no core event reaches the controller after this.
    DovizIded::IDovizIdedEventRegistration& registration = m_core->GetEventRegistration();
    registration.UnregisterCoreEventHandler(static_cast<DovizIded::CoreEventForwarder*>(this));
    registration.UnregisterDrawerEventHandler(static_cast<DovizIded::DrawerEventForwarder*>(this));
    VLOG(30) << "Workspace controller is dead";
    // The timer goes first so that no session tick can meet a half-dismantled controller. The
    // scene follows while the core and the image utilities it was given still exist, since members
    // are destroyed only after this body.
    delete m_timer;
    delete m_scene;
    delete m_propertyHelper;
}

// Only the first view attached to the scene counts. The result is null when the scene has no view,
// or when that view does not implement IScalableView, so callers must check it.
IScalableView* WorkspaceController::GetView() const
{
    const QList<QGraphicsView*> views = m_scene->views();
    return views.isEmpty() ? nullptr : dynamic_cast<IScalableView*>(views.first());
}

IScene* WorkspaceController::GetScene() const
{
    return m_scene;
}

// Tolerates a missing core by returning a null pointer, as GetUndoEngine does; GetSerializeEngine
// and most other accessors require the core.
SP<DovizIded::IDovizIdedDrawer> WorkspaceController::GetTirvaneDrawer() const
{
    return m_core ? m_core->GetDrawer() : SP<DovizIded::IDovizIdedDrawer>();
}

SP<DovizIded::IDovizIdedUndoBase> WorkspaceController::GetUndoEngine() const
{
    return m_core ? m_core->GetUndoEngine() : SP<DovizIded::IDovizIdedUndoBase>();
}

SP<RudidUtil::ISerializer> WorkspaceController::GetSerializeEngine() const
{
    return m_core->GetSerializeEngine();
}

// The handler joins this controller's own list, not the core's registration, where only the
// controller itself is entered.
void WorkspaceController::RegisterCoreEventHandler(DovizIded::ICoreEventHandler* handler)
{
    Core::EventHandlerList<DovizIded::ICoreEventHandler>::RegisterEventHandler(handler);
}

void WorkspaceController::UnregisterCoreEventHandler(DovizIded::ICoreEventHandler* handler)
{
    Core::EventHandlerList<DovizIded::ICoreEventHandler>::UnregisterEventHandler(handler);
}

void WorkspaceController::RegisterDrawerEventHandler(DovizIded::IDrawerEventHandler* handler)
{
    Core::EventHandlerList<DovizIded::IDrawerEventHandler>::RegisterEventHandler(handler);
}

void WorkspaceController::UnregisterDrawerEventHandler(DovizIded::IDrawerEventHandler* handler)
{
    Core::EventHandlerList<DovizIded::IDrawerEventHandler>::UnregisterEventHandler(handler);
}

// The name comes from the drawer's frame information, whereas GetOriginalFileName asks the IO
// engine for the source path.
QString WorkspaceController::GetFileName() const
{
    return QString::fromStdString(m_core->GetDrawer()->GetFrameInfo(-1).filePath.utf8string());
}

QString WorkspaceController::GetOriginalFileName() const
{
    return QString::fromStdString(m_core->GetIOEngine().GetSourcePath().utf8string());
}

// No flag is kept here: the IO engine's saved state is asked on each call.
bool WorkspaceController::HasChanged() const
{
    return !m_core->GetIOEngine().IsSaved();
}

// A reference is kept besides the one given to the core, because SetRenderStop needs it later.
void WorkspaceController::SetProgressController(const SP<Core::IProgressController>& controller)
{
    m_progress = controller;
    m_core->SetProgressController(controller);
}

void WorkspaceController::SetRenderStop(bool stop)
{
    // Does nothing when no progress controller is set or when it is of another class, as the cast
    // then gives null.
    if (auto* progress = dynamic_cast<ProgressController*>(m_progress.get()))
        progress->SetStop(stop);
}

// Borrows only the name of a generated temporary file and places it in the session folder. The
// extension is dropped too: baseName cuts at the first dot, so ab12.tmp becomes ab12.
ioPath WorkspaceController::GenerateTemporaryFilePath() const
{
    const QString name =
        QFileInfo(QString::fromStdString(Core::GenerateTempFileName().utf8string())).baseName();
    return m_core->GetIOEngine().GetSessionFolder() / ioPath(name.toStdString());
}

// Loading into the document returns null even on success, so null is no sign of failure in that
// mode. Otherwise the selection is read and returned without being applied here.
SP<Proc::IDataVideo> WorkspaceController::LoadSelection(const std::string& path, bool intoDocument)
{
    if (intoDocument) {
        m_core->GetIOEngine().LoadSelection(ioPath(path));
        return nullptr;
    }
    return m_core->GetIOEngine().ReadSelection(ioPath(path));
}

void WorkspaceController::SaveSelection(const std::string& path, const SP<Proc::IDataVideo>& selection) const
{
    m_core->GetIOEngine().WriteSelection(ioPath(path), selection);
}

const Util::ImageUtils& WorkspaceController::GetImageUtils() const
{
    return m_imageUtils;
}

// The reference points to a member that the next call overwrites; copy the value to keep it across
// calls.
const Conf::FrameInfo& WorkspaceController::GetFrameInfo() const
{
    m_frameInfo = m_core->GetDrawer()->GetFrameInfo(-1);
    return m_frameInfo;
}

// The image takes the scene's size rounded to whole pixels, so 800.4 by 600.6 gives 800 by 601.
// The empty source rectangle makes Qt render the whole scene rectangle.
QImage WorkspaceController::GetSnapshot() const
{
    const QRectF rect = m_scene->sceneRect();
    return RenderScene(QSize(qRound(rect.width()), qRound(rect.height())), QRectF());
}

// Listeners hear true before and false after the drawing, also when it throws, so they are not
// left waiting in the rendering state.
QImage WorkspaceController::RenderScene(const QSize& size, const QRectF& source) const
{
    emit renderingStarted(true);
    QImage image(size, QImage::Format_ARGB32);
    try {
        image.fill(QColor(25, 38, 56));
        // An image of zero size, or one that could not be allocated, is null and cannot be painted
        // on; it is returned as it is. The painter lives only in this block, so it has finished
        // before the end is announced.
        if (!image.isNull()) {
            QPainter painter(&image);
            painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
            // The empty target means the whole image. Proportions are kept, so a 400 by 200 source
            // in a 200 by 200 image covers 200 by 100 and the fill colour shows in the rest.
            m_scene->render(&painter, QRectF(), source, Qt::KeepAspectRatio);
        }
    } catch (...) {
        emit renderingStarted(false);
        throw;
    }
    emit renderingStarted(false);
    return image;
}

Core::Property WorkspaceController::GetFileInfo() const
{
    // Saved file information takes precedence over the metadata of the source picture. With
    // neither available the result is an empty property.
    if (m_savedFileInfo.GetType() != Core::Property::Empty)
        return m_savedFileInfo;
    const SP<Proc::IImageMetadata> metadata = m_core->GetIOEngine().GetImageMetadata();
    return metadata ? metadata->GetFileInfo() : Core::Property();
}

DovizIded::IStatisticsEventHandler* WorkspaceController::GetStatisticsEventHandler() const
{
    return m_statisticsHandler;
}

SP<DovizIded::IDovizIdedDebugEngine> WorkspaceController::GetDebugEngine() const
{
    return m_core->GetDrawer()->GetDebugEngine();
}

DovizIded::IDovizIdedIOEngine& WorkspaceController::GetIOEngine()
{
    return m_core->GetIOEngine();
}

const DovizIded::IDovizIdedIOEngine& WorkspaceController::GetIOEngine() const
{
    // The cast selects the const overload: a const method makes only the pointer const, not the
    // core behind it.
    return static_cast<const DovizIded::IDovizIded&>(*m_core).GetIOEngine();
}

const WorkspaceMetadata& WorkspaceController::GetMetadataSettings() const
{
    return m_metadata;
}

WorkspaceMetadata& WorkspaceController::MetadataSettings()
{
    return m_metadata;
}

DovizIded::IDovizIdedTrackerEngine& WorkspaceController::GetTrackerEngine()
{
    return m_core->GetTrackerEngine();
}

// The signal brings no locale with it, so the current one is read from the look and feel and
// passed to the core.
void WorkspaceController::OnLocaleChanged() const
{
    m_core->SetLocale(GetApplication().GetLookAndFeel()->GetCurrentLocale());
}

}  // namespace Tirvane
}  // namespace Zelbor
