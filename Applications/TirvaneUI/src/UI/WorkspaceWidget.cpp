/*
 * Runs the photo window: it builds the interface, ties it to the plugins and the message bus, and
 * passes the open document on to everything that works with it. A document comes in through
 * SetWorkspaceController, which leaves the old one, hands the new one to the registered users and
 * then listens to its drawer; undo and frame events come back through the Handle methods and
 * refresh buttons and title. SetPanelsEnabled switches between the start page and the work page.
 * Two flags are shared by the methods: m_compareActive blocks editing during a side-by-side or
 * overlay comparison, and m_coreBusy holds back a reset.
 */
#include <TirvaneUI/UI/WorkspaceWidget.h>

#include <TirvaneUI/IObjectsConnectorID.h>
#include <TirvaneUI/Plugins/PluginsController.h>
#include <TirvaneUI/UI/AdButton.h>
#include <TirvaneUI/UI/AppStoreFeedbackWidget.h>
#include <TirvaneUI/UI/ClickableTextImageLabel.h>
#include <TirvaneUI/UI/DropFrame.h>
#include <TirvaneUI/UI/FileInfo.h>
#include <TirvaneUI/UI/FilmStrip/FileWatcherView.h>
#include <TirvaneUI/UI/OfferDemoWidget.h>
#include <TirvaneUI/UI/ToolBoxStyle.h>
#include <TirvaneUI/UI/Tools/ToolsWidget.h>
#include <TirvaneUI/UI/ToolsSelectorRequestManager.h>
#include <TirvaneUI/UI/ToolsSelectorWidget.h>

#include <TirvaneUtil/DrawingTools/IPaintTool.h>
#include <TirvaneUtil/UI/CompareButton.h>
#include <TirvaneUtil/UI/ProgressBar/ProgressBarController.h>
#include <TirvaneUtil/UI/UndoWidget.h>
#include <TirvaneUtil/UI/WorkspaceScaleWidget.h>
#include <TirvaneUtil/UI/WorkspaceScene.h>
#include <TirvaneUtil/UI/WorkspaceView.h>
#include <TirvaneUtil/Utils/ActionsAfterWork.h>
#include <TirvaneUtil/Utils/ApplicationFrame.h>
#include <TirvaneUtil/Utils/Channels/IObjectsConnectorID.h>
#include <TirvaneUtil/Utils/Helpers.h>
#include <TirvaneUtil/Utils/Paths.h>
#include <TirvaneUtil/Utils/PlatformUtils.h>
#include <TirvaneUtil/Utils/PreviewRequester/PreviewRequestManager.h>
#include <TirvaneUtil/Utils/SettingsName.h>
#include <TirvaneUtil/Utils/StyleProvider.h>
#include <TirvaneUtil/Workspace/IWorkspaceController.h>
#include <TirvaneUtil/Workspace/WorkspaceController.h>
#include <TirvaneUtil/Workspace/WorkspaceControllerProviderCache.h>

#include <TirvanePluginsInt/IObjectsConnectorID.h>
#include <TirvanePluginsInt/IScene.h>
#include <TirvanePluginsInt/PluginNames.h>
#include <TirvanePluginsInt/ScalableViewEmitter.h>

#include <AppFrame/Application/Application.h>
#include <AppFrame/Settings/ISettingsManager.h>
#include <BaseRuntime/DataIO/DataInputFile.h>
#include <BaseRuntime/Exceptions/Exception.h>
#include <BaseRuntime/Property/Property.h>
#include <BaseRuntime/Property/PropertySerializer.h>
#include <EditCore/Drawer/IDovizIdedDrawer.h>
#include <EditCore/History/IDovizIdedUndoBase.h>
#include <EditCore/Settings/SettingsKeys.h>
#include <EditCore/Statistics/IStatisticsEventHandler.h>
#include <ImageQt/ImageTools/ImageUtils.h>
#include <QtBridge/Bus/ObjectsConnector.h>
#include <QtBridge/Widgets/WidgetHelpers.h>

#include <glog/logging.h>

#include <QAction>
#include <QApplication>
#include <QBoxLayout>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QFileInfo>
#include <QGraphicsScene>
#include <QGridLayout>
#include <QLabel>
#include <QMainWindow>
#include <QSpacerItem>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>

#include <cerrno>
#include <cstdint>
#include <limits>

#ifdef Q_OS_UNIX
#include <signal.h>
#include <sys/types.h>
#endif

namespace Zelbor {
namespace Tirvane {

namespace WorkspaceWidgetDetail {

// The window keeps no thumbnails of its own: the band's previews are made on demand.
class FakePreviewSource : public RudidUtil::IPreviewSimpleSource
{
public:
    // Stores nothing, and the lookup below returns an empty list, so a request to this source
    // never finds a ready preview.
    void AddPreviewCache(const CacheItems&) const override {}
    std::vector<CachedFrame> GetPreviewCache(const std::vector<ioPath>&) const override { return {}; }
    void DeletePreviewCache(const std::vector<ioPath>&) const override {}
};

// Whether the program named by a session's lock file may still own the session. Only a process id
// written as plain decimal digits and above 0 is probed: 0 and negative ids would address process
// groups. A lock that cannot be read or parsed counts as held, so that it stays.
bool SessionLockIsHeld(const QString& lockPath)
{
    QFile lock(lockPath);
    if (!lock.open(QIODevice::ReadOnly))
        return true;
    // Only the first line counts; trimming takes off the line break and spaces around the id.
    const QByteArray line = lock.readLine().trimmed();
    lock.close();
    // Eighteen digits always fit into 64 bits, whose largest value has nineteen, so the conversion
    // below can't overflow.
    if (line.isEmpty() || line.size() > 18)
        return true;
    // Checked digit by digit because toLongLong would also accept a sign: "-5" or "+5" is refused
    // here and the lock counts as held.
    for (const char digit : line) {
        if (digit < '0' || digit > '9')
            return true;
    }
    const std::int64_t pid = line.toLongLong();
#ifdef Q_OS_UNIX
    // An id too large for pid_t would be cut by the cast and name some other process. With a
    // 32-bit pid_t, 4294967297 would turn into 1.
    if (pid <= 0 || pid > std::numeric_limits<pid_t>::max())
        return true;
    // Signal 0 delivers nothing; the call only reports whether the process exists and may be
    // signalled.
    if (::kill(static_cast<pid_t>(pid), 0) == 0)
        return true;
    // EPERM: the process exists but belongs to someone else.
    return errno != ESRCH;
#else
    // There is no probe on this platform, so a well-formed id above 0 is taken as a running owner.
    return pid > 0;
#endif
}

}  // namespace WorkspaceWidgetDetail

const QSize WorkspaceWidget::PREVIEW_SIZE(WorkspaceController::PREVIEW_WIDTH,
                                          WorkspaceController::PREVIEW_HEIGHT);
// The ":/" prefix names a resource built into the program, so no file on disk is needed. The path
// serves both as the preview on the start page and as the photo OpenDemoPhoto loads.
const QString WorkspaceWidget::DEMO_PHOTO(QStringLiteral(":/TirvaneUI/Demo/demo_rudid.jpg"));

// The order matters: setupUi creates the widgets that the later lines use, the plugins need the
// view and the tool widgets, and the list of document users needs the plugins. No document is open
// yet when this ends.
WorkspaceWidget::WorkspaceWidget(QWidget* parent, Qt::WindowFlags flags)
    : QWidget(parent, flags), m_ui(std::make_unique<Ui_WorkspaceWidget>())
{
    // Queued connections look argument types up by name, so these strings have to match the
    // spelling in the SIGNAL() signatures of RegisterOnBus, namespace included.
    qRegisterMetaType<ResetMode>("Tirvane::ResetMode");
    qRegisterMetaType<std::string>("std::string");
    qRegisterMetaType<DovizIded::ParamListString>("DovizIded::ParamListString");

    m_progress = new ProgressBarController(this);

    m_previewSource = std::make_shared<WorkspaceWidgetDetail::FakePreviewSource>();
    m_previewManager = PreviewRequestManager::Create(m_previewSource);

    m_ui->setupUi(this);
    Action::parseToolBoxes(this);

    m_ui->sideBySideCompareFrame->hide();
    m_ui->shareButton->setVisible(StyleProvider::Option(StyleProvider::SharingIsEnabled).toBool());

    auto* requests = new ToolsSelectorRequestManager(this);
    m_ui->toolsSelectorWidget->SetRequestManager(requests);

    const std::pair<const char*, const std::string*> containers[] = {
        {"rightContainer", &StyleProvider::WidthRightContainer},
        {"leftContainer", &StyleProvider::WidthLeftContainer}};
    // The containers are found by object name inside the tool selector. If the child is missing or
    // the style sets no width, the container keeps the width its layout gives it.
    for (const auto& container : containers) {
        const QVariant width = StyleProvider::Option(*container.second);
        QWidget* child = m_ui->toolsSelectorWidget->findChild<QWidget*>(QLatin1String(container.first));
        if (child && width.isValid())
            child->setFixedWidth(width.toInt());
    }

    WorkspaceView* view = m_ui->graphicsView;
    m_plugins = std::make_shared<PluginsController>(*view, *view->GetToolTipManager());
    // The window's widgets were measured as they were built, some before their style had all applied.
    // Polishing them again for a style sheet that changed under them would measure them anew; when the
    // sheet was complete from the start (the tool libraries loaded ahead), they forget those sizes instead.
    Util::ForgetMeasuredSizes(window());
    // A dock whose minimum was ever set takes the minimum its layout last gave it for one set by hand,
    // and never shrinks below it: the column would keep the width of the widest panel shown so far.
    // Each panel change gives it back its own minimum, so that the shown panel sets the width.
    connect(m_ui->toolsWidget, &ToolsWidget::changeTool, m_ui->instrumentsDockWidget,
            [dock = m_ui->instrumentsDockWidget] {
                dock->setMinimumSize(Ui_WorkspaceWidget::TOOL_DOCK_MINIMUM);
            });
    // The plugins add their buttons first and the selector places them afterwards. The dock's
    // changeTool connection is already made, so a panel change during registration resets the
    // dock's minimum too.
    m_plugins->RegisterPluginsGUI(m_ui->toolsWidget, m_ui->toolsSelectorWidget);
    m_ui->toolsSelectorWidget->PlacePluginButons();

    view->Initialize(m_plugins->GetDrawingToolProvider());
    // CompareType(0) is the overlay comparison and CompareType(1) the side-by-side one;
    // CompareIsActivated tests for the latter.
    m_ui->compareOverlayBtn->Initialize(CompareType(0), m_plugins->GetPaintTool(),
                                        m_plugins->GetPaintToolsRegistrator());
    m_ui->compareSideBySideBtn->Initialize(CompareType(1), m_plugins->GetPaintTool(),
                                           m_plugins->GetPaintToolsRegistrator());

    // An empty widget replaces the dock's own title bar, so no caption is drawn above the panels.
    m_ui->instrumentsDockWidget->setTitleBarWidget(new QWidget(this));
    m_ui->topPanelDockWidget->setTitleBarWidget(new QWidget(this));

    m_ui->navigationFrame->SetView(view);
    m_ui->socialFrame->setVisible(IsAppStoreApplication());

    // The switchboard may go before the view: look it up at every change.
    std::weak_ptr<IPaintTool> paintTool = m_plugins->GetPaintTool();
    // The direct connection calls the paint tool before the emit returns, so it knows the new
    // scale by the time the code that changed it goes on.
    connect(
        view->GetEmitter(), &ScalableViewEmitter::scaleChanged, this,
        [paintTool](double scale) {
            if (std::shared_ptr<IPaintTool> tool = paintTool.lock())
                tool->OnScaleChanged(scale);
        },
        Qt::DirectConnection);

    // A click can come from the menu action while no document is open: nothing to show then.
    connect(m_ui->infoButton, &QToolButton::clicked, this, [this] {
        if (GetWorkspaceController(false))
            OnFileInfo();
    });
    connect(m_ui->resetAllChangesButton, &QToolButton::clicked, this,
            [this] { ResetAllChangesButtonClicked(); });
    connect(m_ui->openFileButton, &QToolButton::clicked, this, &WorkspaceWidget::browseFile);
    connect(m_ui->chooseFileButton, &QToolButton::clicked, this, &WorkspaceWidget::browseFile);

    m_ui->demoFrame->setVisible(StyleProvider::Option(StyleProvider::DemoModeIsActive).toBool());
    connect(m_ui->demoButton, &QToolButton::clicked, this, [this] {
        emit activateDemoMode();
        using Stat = DovizIded::IStatisticsEventHandler;
        // KEY_FIRST_START tells the two ways into the demo apart: the strip's button reports "no",
        // the offer in OnOfferClosed reports "yes".
        emit trackEventString(Stat::NAME_TAKE_TUTORIAL_CLICK, {{Stat::KEY_FIRST_START, Stat::VAL_NO}});
    });

    connect(m_ui->compareOverlayBtn, &QToolButton::clicked, this,
            [this] { emit trackEventString(DovizIded::IStatisticsEventHandler::NAME_COMPARE, {}); });
    // Only switching on is counted, so turning the comparison on and off again gives one event and
    // not two.
    connect(m_ui->compareSideBySideBtn, &QToolButton::toggled, this, [this](bool checked) {
        if (checked)
            emit trackEventString(DovizIded::IStatisticsEventHandler::NAME_BEFORE_AFTER +
                                      DovizIded::IStatisticsEventHandler::SUFFIX_APPLIED,
                                  {});
    });
    connect(m_ui->fileWatcherWidget, &FileWatcherWidget::showBand, this, &WorkspaceWidget::OnShowBand);

    RegisterOnBus();

    // SetWorkspaceController walks this list in order, so the plugins get a document before the
    // view, the buttons and the panels do. The pointers are not owned.
    for (IWorkspaceUser* user : std::initializer_list<IWorkspaceUser*>{
             m_plugins.get(), m_ui->graphicsView, m_ui->compareOverlayBtn, m_ui->compareSideBySideBtn,
             m_ui->toolsWidget, m_ui->toolsSelectorWidget, m_ui->navigationFrame})
        m_users.push_back(user);

    m_ui->adButton->SetUrl(77);
    m_ui->adButton->hide();
    m_ui->bandContainerWidget->hide();

    m_ui->navigationFrame->SetInfoButton(m_ui->infoButton);

    UpdateOpenFileButton();
}

// The signal goes out first, while the window is still whole, so receivers can let go of the
// document. Unregistering comes next because it needs the undo widget through m_ui. The widgets
// are children of the window, so ~QWidget deletes them after this body, when the plugins are
// already released.
WorkspaceWidget::~WorkspaceWidget()
{
    emit beforeWorkspaceControllerReset();
    UnregisterFromDocument();
    m_previewManager.reset();
    m_previewSource.reset();
    // Deleting the band view here also takes it out of its Qt parent, if it has one, so ~QWidget
    // does not delete it a second time.
    m_bandView.reset();
    m_progress.clear();
    m_users.clear();
    m_ui.reset();
    m_plugins.reset();
}

// SIGNAL() and SLOT() are plain strings matched at run time. When a signature changes in the
// header, its text here has to change with it, or the connection is lost while the code still
// compiles. Some emitters are buttons, so setupUi must have run.
void WorkspaceWidget::RegisterOnBus()
{
    namespace Int = TirvaneInt::IObjectsConnectorID;
    using Util::ObjectsConnector;
    ObjectsConnector::registerEmitter(IObjectsConnectorID::SHARE_FILE, m_ui->shareButton, SIGNAL(clicked()));
    ObjectsConnector::registerEmitter(Int::SAVE_FILE, m_ui->exportButton, SIGNAL(clicked()));
    ObjectsConnector::registerEmitter(Int::CORE_DRAWER_LOCK, this, SIGNAL(setCoreDrawerLock(bool)));
    ObjectsConnector::registerEmitter(Int::SET_WORKSPACE_FOCUS, this, SIGNAL(setWorkspaceFocus(bool)));
    ObjectsConnector::registerEmitter(Int::READY_FOR_DOWNLOADING_MEDIA, this,
                                      SIGNAL(readyForDownloadingMedia()), true);
    ObjectsConnector::registerEmitter(Int::RESET_MODE_ACTIVATED, this,
                                      SIGNAL(resetModeActivated(Tirvane::ResetMode, bool)));
    ObjectsConnector::registerEmitter(Int::BEFORE_RESET_WORKSPACECONTROLLER, this,
                                      SIGNAL(beforeWorkspaceControllerReset()));
    ObjectsConnector::registerEmitter(Int::TRACK_EVENT_STRING, this,
                                      SIGNAL(trackEventString(std::string, DovizIded::ParamListString)));
    ObjectsConnector::registerEmitter(Workspace::IObjectsConnectorID::OPEN_FILE_IMAGE_DROP, this,
                                      SIGNAL(openImage(QPixmap)));
    ObjectsConnector::registerEmitter(Int::ENABLE_FILE_INFO_BUTTON, this, SIGNAL(enableFileInfo(bool)));
    // Both ids end in the same slot, which takes true as "disable the compare buttons".
    ObjectsConnector::registerReceiver(Int::GUIDE_WIDGET_ACTIVATED, this,
                                       SLOT(OnCompareButtonsDisabled(bool)));
    ObjectsConnector::registerReceiver(Int::DEACTIVATE_COMPARE_BUTTONS, this,
                                       SLOT(OnCompareButtonsDisabled(bool)));
    // The answer goes back through the reference argument, so the asker has it only if the slot
    // runs before the emit returns.
    ObjectsConnector::registerReceiver(Int::GET_TOOL_ID, this, SLOT(OnGetToolId(int&)));
    // The window is registered both as emitter and as receiver of this id, and m_coreBusy follows
    // the lock through the receiving side.
    ObjectsConnector::registerReceiver(Int::CORE_DRAWER_LOCK, this, SLOT(OnCoreDrawerLock(bool)));
    ObjectsConnector::registerReceiver(Workspace::IObjectsConnectorID::OPENING_PREVIEW, this,
                                       SLOT(OnOpeningPreview(const QImage&, const QSize&)));
}

void WorkspaceWidget::OnOpeningPreview(const QImage& picture, const QSize& size)
{
    // The early picture shows on the work page, its panels still disabled, until the document arrives
    // (or the open fails and the page goes back).
    if (m_ui->stackedWidget->currentWidget() == m_ui->workPage)
        return;
    m_ui->stackedWidget->setCurrentWidget(m_ui->workPage);
    m_ui->graphicsView->ShowOpeningPreview(picture, size);
}

// The pointer is kept without ownership and there is no method here to take it back, so the user
// must live as long as the window passes documents on. It does not get the document already open,
// only those set from now on.
void WorkspaceWidget::AddWorkspaceUser(IWorkspaceUser* user)
{
    m_users.push_back(user);
}

// Places a widget ahead of what the panel already holds: to the left of the open button in the top
// bar, above the bar at the bottom. The latest one added comes first. For another position or a
// null widget nothing happens and the widget keeps its parent; otherwise the panel owns it from
// then on.
void WorkspaceWidget::AddWidgetAtCustomPosition(QWidget* widget, CustomControlPosition position)
{
    QWidget* panel = position == BottomPanel ? m_ui->bottomPanel
                     : position == TopPanel  ? m_ui->topPanel
                                             : nullptr;
    if (!panel || !widget)
        return;
    auto* box = qobject_cast<QBoxLayout*>(panel->layout());
    if (!box)
        return;
    widget->setParent(panel);
    box->insertWidget(0, widget);
}

WorkspaceView* WorkspaceWidget::GetGraphicsView() const
{
    return m_ui->graphicsView;
}

ProgressBarController* WorkspaceWidget::GetProgressController() const
{
    return m_progress.data();
}

// Switches the window to another document, or to none when the controller is empty. The base class
// stores it first, so GetWorkspaceController already gives the new one. The old document is left
// before anything is handed over, and the window listens to the new one only after its users have
// it, so that no event reaches a half-switched window.
void WorkspaceWidget::SetWorkspaceController(const std::weak_ptr<IWorkspaceController>& controller)
{
    IWorkspaceUser::SetWorkspaceController(controller);
    // With false the result may be null, which is how a closed document looks; the callers that
    // pass false check for it.
    std::shared_ptr<IWorkspaceController> document = GetWorkspaceController(false);

    // Works on m_registeredDocument, since the base class has already replaced the stored
    // controller.
    UnregisterFromDocument();

    m_ui->fileWatcherWidget->SetWorkspaceController(controller);
    if (document) {
        // The scene goes in before the zoom state, so that the fit is worked out for the new
        // picture and not for the previous one.
        m_ui->graphicsView->setScene(document->GetScene());
        m_ui->navigationFrame->SetState(WorkspaceScaleWidget::FitNoIncrease);
        FollowPictureSize(document->GetScene());
        m_ui->undoWidget->SetUndoEngine(document->GetUndoEngine(), document->GetTirvaneDrawer());
        if (m_progress) {
            m_progress->SetWorkspaceController(controller);
            m_progress->OnSetProgressBarWidget(ProgressBarWidgetType::Dialog);
        }
    } else {
        // An empty engine detaches the undo widget from the document that has closed.
        m_ui->undoWidget->SetUndoEngine({});
    }

    for (IWorkspaceUser* user : m_users)
        user->SetWorkspaceController(controller);

    if (document) {
        document->RegisterDrawerEventHandler(this);
        document->RegisterDrawerEventHandler(m_ui->undoWidget);
        m_registeredDocument = document;
        // Whatever the drawer reported before the registration was missed, so both handlers are
        // run once by hand to bring the buttons and the title up to date.
        DrawerEventHandlerUI::HandleFrame(DrawerEventFrame());
        HandleUndoInternal(DrawerEventUndo());
        // Sent even if the percentage has not changed, so that the paint tool hears the current
        // scale for this document as well.
        emit m_ui->graphicsView->GetEmitter()->scaleChanged(m_ui->graphicsView->GetCurrentScalePercent());
        update();
    }
    UpdateEditingEnabled();
}

// Refits the view when the picture itself gets another size. Cropping 4000 x 3000 to 3000 x 3000
// fits it again; a scene rectangle that only moves does not. One scene is watched at a time, so
// the earlier connection goes first.
void WorkspaceWidget::FollowPictureSize(QGraphicsScene* scene)
{
    disconnect(m_pictureSizeWatch);
    if (!scene)
        return;
    m_pictureSize = scene->sceneRect().size();
    m_pictureSizeWatch =
        connect(scene, &QGraphicsScene::sceneRectChanged, this, [this, scene](const QRectF& rect) {
            // While the photos are compared the scene holds both side by side: that is no new size.
            if (m_compareActive || rect.size() == m_pictureSize)
                return;
            // Recorded before the check for margins, so the size counts as known even when no fit
            // follows, and the same size reported again starts nothing.
            m_pictureSize = rect.size();
            // A tool that asks for room around the picture (a border being drawn) keeps the view on both.
            const auto* workspace = dynamic_cast<const WorkspaceScene*>(scene);
            // A scene of another type gives null here and is simply fitted.
            if (workspace && !workspace->GetFitMargins().isNull())
                return;
            // Fitted once the change that resized the scene is over, not in its middle.
            QTimer::singleShot(0, this, [this, scene = QPointer<QGraphicsScene>(scene)] {
                // Things may have changed by the time the timer fires: the scene may be deleted,
                // another document may be in the view, or a comparison may have begun. In those
                // cases the fit is dropped.
                if (scene && m_ui->graphicsView->scene() == scene && !m_compareActive)
                    ScaleImageToFitNoIncrease();
            });
        });
}

// Does nothing when no document is registered, so SetWorkspaceController and the destructor can
// both call it without asking first.
void WorkspaceWidget::UnregisterFromDocument()
{
    // The undo widget does not leave the document by itself: both go together.
    if (!m_registeredDocument)
        return;
    m_registeredDocument->UnregisterDrawerEventHandler(this);
    m_registeredDocument->UnregisterDrawerEventHandler(m_ui->undoWidget);
    m_registeredDocument.reset();
}

void WorkspaceWidget::SetWorkspaceWindow(IWorkspaceWindow* window)
{
    m_ui->undoWidget->SetWorkspaceWindow(window);
    m_ui->graphicsView->SetWorkspaceWindow(window);
}

// True shows the work page with its panels, false the start page with the preview, the demo strip
// and the rate-us strip. It does not open or close a document; that is for SetWorkspaceController.
void WorkspaceWidget::SetPanelsEnabled(bool enabled)
{
    for (QWidget* panel : std::initializer_list<QWidget*>{m_ui->bottomSubRightFrame, m_ui->bottomSubPanel,
                                                          m_ui->instrumentsDockWidget, m_ui->topSubPanel})
        panel->setEnabled(enabled);
    m_ui->stackedWidget->setCurrentWidget(enabled ? m_ui->workPage : m_ui->emptyPage);
    // Editions without demo mode have no demo strip at all.
    m_ui->demoFrame->setVisible(!enabled && StyleProvider::Option(StyleProvider::DemoModeIsActive).toBool());
    m_ui->socialFrame->setVisible(!enabled && IsAppStoreApplication());
    m_ui->navigationFrame->SetPanelsEnabled(enabled);
    if (enabled) {
        // While a document is open the button is always available; without one the launch type
        // decides, in UpdateOpenFileButton.
        m_ui->openFileButton->setEnabled(true);
    } else {
        UpdateOpenFileButton();
        UpdateLastOpenedPreview();
        m_ui->toolsWidget->DisableTabPanels();
        m_ui->infoButton->setText(QString());
    }
    // The loop above has just enabled the tool dock whatever the state. This call disables it
    // again if a comparison is running or no document is set.
    UpdateEditingEnabled();
}

void WorkspaceWidget::SetPreviewAction(void (WorkspaceWidget::*action)())
{
    // One click runs exactly one action: the latest choice replaces the earlier one.
    disconnect(m_previewAction);
    m_previewAction = connect(m_ui->previewLabel, &ClickableTextImageLabel::clicked, this, action);
}

// Sets up the demo photo first and replaces it only when the last session proves usable, so each
// early return leaves a complete preview with a working click.
void WorkspaceWidget::UpdateLastOpenedPreview()
{
    m_ui->previewLabel->setData(DEMO_PHOTO, PREVIEW_SIZE, QStringLiteral("Is this your first time?"),
                                QStringLiteral("Try our amazing demo photo!"));
    SetPreviewAction(&WorkspaceWidget::OpenDemoPhoto);
    if (!GetApplication().GetProductSettingsManager()->GetBool(RudidUtil::Settings::SHOW_LAST_SESSION, true))
        return;

    const std::shared_ptr<App::ISettingsManager> settings = GetApplication().GetSettingsManager();
    namespace Keys = DovizIded::Settings;
    const std::string sessionId =
        settings->GetString(RudidUtil::Settings::Name(Keys::SESSION, Keys::ID, std::string()), std::string());
    VLOG(30) << "Check last session id \"" << sessionId << "\"";
    const QString folder = UsableLastSessionFolder(sessionId);
    if (folder.isEmpty())
        return;

    // Serves only as the caption. Whether the session can be restored is judged from its folder,
    // so an empty name does not stop the offer.
    const std::string lastFile =
        settings->GetString(RudidUtil::Settings::Name(Keys::OPEN, Keys::FILE, std::string()), std::string());
    m_ui->previewLabel->setData(folder + IWorkspaceController::PREVIEW_NAME, PREVIEW_SIZE,
                                QStringLiteral("Last edited file:"), QString::fromStdString(lastFile));
    SetPreviewAction(&WorkspaceWidget::restoreLastSession);
    VLOG(30) << "Last session id \"" << sessionId << "\" ok";
}

// Only launch type 1 disables the button. If the application object is of another class, the cast
// gives null and the button stays enabled.
void WorkspaceWidget::UpdateOpenFileButton()
{
    auto* app = qobject_cast<App::Application*>(QCoreApplication::instance());
    m_ui->openFileButton->setEnabled(!(app && app->GetLaunchType() == 1));
}

// Returns the session's folder with a closing separator, or an empty string at the first check
// that fails; the reason goes to the log. The checks run from the id through the folder, lock,
// preview and settings file to the version. Although const, the method may delete a lock file on
// disk.
QString WorkspaceWidget::UsableLastSessionFolder(const std::string& sessionId) const
{
    // The id becomes part of a path: one that could leave the documents folder counts as none.
    if (!WorkspaceControllerProvider::Cache::IsUsableSessionId(sessionId)) {
        LOG(WARNING) << "Cannot find preview: last session id is empty";
        return QString();
    }
    const QString id = QString::fromStdString(sessionId);
    const QString lock = WorkspaceControllerProvider::Cache::GetLockFileName(id);
    if (lock.isEmpty()) {
        LOG(WARNING) << "Cannot find preview: no usable temporary documents folder";
        return QString();
    }
    // The folder is taken from the lock's own path: a lock at /tmp/s/lock gives /tmp/s/. The
    // separator is needed because file names are appended directly below.
    const QString folder = AddLastSeparator(QFileInfo(lock).path());
    if (!QFileInfo::exists(folder)) {
        LOG(WARNING) << "Last session folder not found: \"" << folder.toStdString() << "\"";
        return QString();
    }
    if (QFileInfo::exists(lock)) {
        if (WorkspaceWidgetDetail::SessionLockIsHeld(lock)) {
            LOG(WARNING) << "Last session storage locked";
            return QString();
        }
        // The owner is gone, so the lock is removed right away. It stays removed even if a later
        // check turns the session down.
        QFile::remove(lock);
    }
    const QString preview = folder + IWorkspaceController::PREVIEW_NAME;
    if (!QFileInfo::exists(preview)) {
        LOG(WARNING) << "Last session preview not found: \"" << preview.toStdString() << "\"";
        return QString();
    }
    const QString settingsPath =
        folder + id + QString::fromStdString(DovizIded::Settings::SAVE_PROPERTY_EXTENTION);
    if (!QFileInfo::exists(settingsPath)) {
        LOG(WARNING) << "Last session settings not found: \"" << settingsPath.toStdString() << "\"";
        return QString();
    }
    Core::Property tree;
    // A damaged settings file must not keep the start page from coming up, so the exception
    // becomes "no usable session".
    try {
        SP<Core::IDataInput> input = Core::DataInputFile::Create(ioPath(settingsPath.toStdString()));
        Core::PropertySerializer::Deserialize(*input, tree, true);
    } catch (const Exception& error) {
        // The description is optional in the exception, so the pointer may be null.
        const std::string* description = boost::get_error_info<TagDescription>(error);
        LOG(WARNING) << "Cannot read last session settings: "
                     << (description ? *description : std::string("Unknown exception"));
        return QString();
    }
    if (!tree.ChildExists(DovizIded::Settings::VERSION_NUMBER)) {
        LOG(WARNING) << "Cannot read last session version number";
        return QString();
    }
    const QString sessionVersion =
        QString::fromStdString(tree[DovizIded::Settings::VERSION_NUMBER].GetString());
    const QString appVersion = QCoreApplication::applicationVersion();
    // Only the part before the first dot has to agree: a session from 6.1.0 opens in 6.3.2, one
    // from 5.9 does not open in 6.0.
    if (sessionVersion.section(QLatin1Char('.'), 0, 0) != appVersion.section(QLatin1Char('.'), 0, 0)) {
        LOG(WARNING) << "Inconsistent last session and application version numbers: "
                     << sessionVersion.toStdString() << " vs " << appVersion.toStdString();
        return QString();
    }
    return folder;
}

void WorkspaceWidget::OpenDemoPhoto()
{
    QFile photo(DEMO_PHOTO);
    if (!photo.open(QIODevice::ReadOnly))
        return;
    // Emits the signal registered under OPEN_FILE_IMAGE_DROP, so the demo photo reaches the
    // program the way a dropped picture does, as pixels without a file name.
    emit openImage(RudidUtil::ImageUtils::LoadPixmap(photo.readAll()));
}

void WorkspaceWidget::OfferShowDemo()
{
    m_ui->demoFrame->hide();
    m_ui->socialFrame->hide();
    auto* offer = new OfferDemoWidget(m_ui->stackedWidget);
    // Read before the switch, since OnOfferClosed returns to this page. addWidget appends the
    // offer at the end, so the index still fits once the offer is taken out.
    m_pageBeforeOffer = m_ui->stackedWidget->currentIndex();
    m_ui->stackedWidget->setCurrentIndex(m_ui->stackedWidget->addWidget(offer));
    connect(offer, &OfferDemoWidget::closed, this, [this, offer](bool showDemo) {
        // removeWidget does not delete the page. The offer is still inside its own closed signal
        // at this point, so it is deleted later, from the event loop.
        m_ui->stackedWidget->removeWidget(offer);
        offer->deleteLater();
        OnOfferClosed(showDemo);
    });
}

// When the demo is accepted, the page and the strips are not restored here, as the demo mode takes
// over. When it is declined, the window goes back to what it showed before the offer.
void WorkspaceWidget::OnOfferClosed(bool showDemo)
{
    using Stat = DovizIded::IStatisticsEventHandler;
    if (showDemo) {
        emit activateDemoMode();
        emit trackEventString(Stat::NAME_TAKE_TUTORIAL_CLICK, {{Stat::KEY_FIRST_START, Stat::VAL_YES}});
        return;
    }
    m_ui->demoFrame->setVisible(StyleProvider::Option(StyleProvider::DemoModeIsActive).toBool());
    m_ui->socialFrame->setVisible(IsAppStoreApplication());
    m_ui->openFileButton->setEnabled(true);
    m_ui->stackedWidget->setCurrentIndex(m_pageBeforeOffer);
    emit trackEventString(Stat::NAME_TUTORIAL_SKIP, {});
}

void WorkspaceWidget::HandleUndoInternal(const DrawerEventUndo&)
{
    // An undo event can still be waiting when the document closes: there is nothing left to refresh.
    std::shared_ptr<IWorkspaceController> document = GetWorkspaceController(false);
    if (!document)
        return;
    SP<DovizIded::IDovizIdedDrawer> drawer = document->GetTirvaneDrawer();
    // Without a drawer the button is disabled just as it is when there is nothing to reset.
    m_ui->resetAllChangesButton->setEnabled(drawer && drawer->HasAnythingToReset());
}

void WorkspaceWidget::HandleFrameInternal(const DrawerEventFrame&)
{
    std::shared_ptr<IWorkspaceController> document = GetWorkspaceController(false);
    if (!document)
        return;
    const QFileInfo info(document->GetFileName());
    // A document with no name or a relative one, such as "photo.jpg", has no known place on disk,
    // so file information and deletion are off. "/home/photo.jpg" turns on the information;
    // deletion also needs the file to be writable.
    const bool absolute = !document->GetFileName().isEmpty() && !info.isRelative();
    const bool writable = info.isWritable();
    emit enableFileInfo(absolute);
    m_ui->infoButton->setEnabled(absolute);
    m_ui->fileWatcherWidget->SetDeleteEnabled(absolute && writable);
    if (QMainWindow* window = GetMainWindow()) {
        QEvent retitle(QEvent::WindowTitleChange);
        // Prompts the main window to handle a title change now. The event lives on the stack, so
        // it has to be sent and must not be posted.
        QApplication::sendEvent(window, &retitle);
    }
}

// Without a document or a drawer the id is left as it came, so the value the asker put in
// beforehand is the answer.
void WorkspaceWidget::OnGetToolId(int& id)
{
    std::shared_ptr<IWorkspaceController> document = GetWorkspaceController(false);
    if (!document)
        return;
    if (SP<DovizIded::IDovizIdedDrawer> drawer = document->GetTirvaneDrawer())
        id = drawer->GetCurrentToolID();
}

void WorkspaceWidget::OnCompareButtonsDisabled(bool value)
{
    // No count is kept: the last value received decides for both buttons, whichever id it came
    // under.
    m_ui->compareOverlayBtn->setDisabled(value);
    m_ui->compareSideBySideBtn->setDisabled(value);
}

// Only the side-by-side type changes the zoom and shows the captions; editing is blocked for both
// types while the comparison is active.
void WorkspaceWidget::CompareIsActivated(bool active, CompareType type)
{
    if (type == CompareType(1)) {
        if (active) {
            // Saved before the switch to Fit, so that the user's zoom can come back when the
            // comparison ends.
            m_ui->navigationFrame->SaveState();
            m_ui->navigationFrame->SetState(WorkspaceScaleWidget::Fit);
        } else {
            // Painting is held while the pending events settle the scene and the zoom is restored,
            // so the steps between are not drawn. The events go first, so that the old zoom is
            // applied to the settled scene.
            m_ui->graphicsView->setUpdatesEnabled(false);
            QCoreApplication::sendPostedEvents();
            m_ui->navigationFrame->RestoreState();
            m_ui->graphicsView->setUpdatesEnabled(true);
        }
        m_ui->sideBySideCompareFrame->setVisible(active);
    }
    // Set only now: while the pending events above are delivered at the end of a comparison, the
    // flag is still true, and FollowPictureSize does not take the scene's change for a new picture
    // size.
    m_compareActive = active;
    UpdateEditingEnabled();
}

// Works the state out afresh from the flag and the document, so callers may come in whatever order
// they like. The dock and the undo and reset frame always change together.
void WorkspaceWidget::UpdateEditingEnabled()
{
    const bool editable = !m_compareActive && GetWorkspaceController(false) != nullptr;
    m_ui->instrumentsDockWidget->setEnabled(editable);
    m_ui->resetAllFrame->setEnabled(editable);
}

void WorkspaceWidget::OnCoreDrawerLock(bool locked)
{
    m_coreBusy = locked;
}

// Resets the whole edit through the undo engine, with the drawer locked and the busy cursor shown.
// The click may be put off until a tool's work ends, or ignored while the drawer is locked.
void WorkspaceWidget::ResetAllChangesButtonClicked()
{
    // During a tool's work the reset waits for it, and the work stops: its step would be reset too.
    if (ActionsAfterWork* queue = ActionsAfterWork::Current()) {
        const QPointer<WorkspaceWidget> self(this);
        // When Keep returns true the queue has taken the reset and will call this method again, so
        // nothing more is done now. When it returns false the reset goes on at once. The guarded
        // pointer covers a window closed in the meantime.
        if (queue->Keep(
                ActionsAfterWork::Texts{tr("The current work stops; all changes are reset"),
                                        tr("All changes will be reset when the current work ends")},
                [self] {
                    if (self)
                        self->ResetAllChangesButtonClicked();
                },
                ActionsAfterWork::RESET_KEY))
            return;
    }
    if (m_coreBusy)
        return;
    emit setCoreDrawerLock(true);
    emit resetModeActivated(ResetModeAll, true);
    emit setWorkspaceFocus(true);
    QApplication::setOverrideCursor(Qt::BusyCursor);
    // Used on both ways out. Without it, a failed reset would leave the busy cursor on and the
    // drawer locked, and m_coreBusy would then turn away later resets.
    const auto finish = [this] {
        QApplication::restoreOverrideCursor();
        emit resetModeActivated(ResetModeAll, false);
        emit setCoreDrawerLock(false);
    };
    try {
        DovizIded::ToolsId current(-1);
        // The tool id is preserved on undo unless the panel's default tab is 27.
        current.SetPreserveToolIdOnUndo(m_ui->toolsWidget->GetDefaultTabPanelID() != 27);
        DovizIded::ToolsId tool(-1);
        tool.SetCurrentTool(current);
        const DovizIded::ResetPackageRequest request(-1, false, false, tool);
        GetWorkspaceController(true)->GetUndoEngine()->ResetEffectsPackage(request);
    } catch (...) {
        finish();
        // Passed on after the clean-up, so the caller still learns that the reset failed.
        throw;
    }
    finish();
}

void WorkspaceWidget::OnFileInfo()
{
    // The information read is that of the step the work makes.
    if (ActionsAfterWork* queue = ActionsAfterWork::Current()) {
        const QPointer<WorkspaceWidget> self(this);
        // Unlike the reset, this request asks the work to go on and only waits for it.
        if (queue->Keep(
                tr("The file information will show when the current work ends"),
                [self] {
                    if (self)
                        self->OnFileInfo();
                },
                ActionsAfterWork::Work::Wait, ActionsAfterWork::INFO_KEY))
            return;
    }
    std::shared_ptr<IWorkspaceController> document = GetWorkspaceController(true);
    auto dialog = std::make_unique<FileInfo>(std::move(document), this,
                                             Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                                 Qt::WindowMaximizeButtonHint | Qt::CustomizeWindowHint |
                                                 Qt::WindowCloseButtonHint);
    // Runs its own event loop until the dialog is closed; the dialog is then deleted at the end of
    // the method and does not wait for its parent.
    dialog->exec();
}

// The menu action goes through the button, so it obeys the button's state: animateClick does
// nothing when the button is disabled. The click then arrives at the handler set up in the
// constructor, which checks for a document.
void WorkspaceWidget::SetFileInfoUIAction(const QAction* action)
{
    if (action)
        connect(action, &QAction::triggered, m_ui->infoButton,
                [button = m_ui->infoButton] { button->animateClick(); });
}

// The saved file looks different now, so its cached preview is dropped and will be made anew. The
// path is passed as UTF-8.
void WorkspaceWidget::FileSaved(const QString& path)
{
    if (auto* manager = dynamic_cast<PreviewRequestManager*>(m_previewManager.get()))
        manager->CleanupCache({ioPath(path.toUtf8().toStdString())});
}

void WorkspaceWidget::OnShowBand(bool visible, BandPosition pos)
{
    if (visible) {
        // Assigning a new view deletes the one shown before, so there is never more than one band.
        // For a position other than the bottom the view is created and set up but not placed in a
        // layout here.
        m_bandView = std::make_unique<FileWatcherView>();
        if (pos == BandPositionBottom) {
            m_ui->bandLayout->addWidget(m_bandView.get());
            m_ui->bandContainerWidget->show();
        }
        m_bandView->Setup(FileWatcherView::Horizontal);
        return;
    }
    if (pos == BandPositionBottom)
        m_ui->bandContainerWidget->hide();
    // Deleting the view also takes it out of the band layout.
    m_bandView.reset();
}

void WorkspaceWidget::ScaleImageToFitNoIncrease()
{
    m_ui->navigationFrame->SetState(WorkspaceScaleWidget::FitNoIncrease);
}

bool WorkspaceWidget::CopyPasteEnabled() const
{
    return m_plugins && m_plugins->PluginIsLoaded(PluginNames::COPYPASTE);
}

// The check on m_ui covers events that arrive after the destructor has released it. retranslateUi
// empties this widget's title, and HandleFrameInternal then has the main window refresh its own in
// the new language.
void WorkspaceWidget::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange && m_ui) {
        m_ui->retranslateUi(this);
        HandleFrameInternal(DrawerEventFrame());
    }
}

void WorkspaceWidget::showEvent(QShowEvent* event)
{
    // Hiding and showing the window again does not start the timer a second time. If the window is
    // destroyed before the delay is over, the signal is not sent.
    if (!m_shownOnce) {
        m_shownOnce = true;
        QTimer::singleShot(MEDIA_DOWNLOAD_DELAY_MS, this, &WorkspaceWidget::readyForDownloadingMedia);
    }
    QWidget::showEvent(event);
}

}  // namespace Tirvane
}  // namespace Zelbor
