/*
 * Builds the background-removal panel and ties its parts together: user clicks, bus messages and
 * drawer events arrive here and are handed to the page parts, the step machine or the guide. The
 * parts hold references to the panel, its form and one shared Impl, so they see the same chosen
 * buttons, background and flags. The constructor's order matters: form, parts, connections, slider
 * ranges, stored settings, then tips and bus. SetWorkspaceController moves the panel from one
 * document to the next, and work that may throw while following a document goes through Guarded.
 */
#include <TirvaneBackgroundRemove/IObjectsConnectorID.h>
#include <TirvaneBackgroundRemove/UI/EraseBackgroundToolsWidget.h>

#include "Ui_EraseBackgroundToolsWidget.h"

#include <TirvaneBackgroundRemove/UI/BackgroundRemoveTipProviders.h>
#include <TirvaneBackgroundRemove/UI/BackgroundRemoveTranslator.h>
#include <TirvaneBackgroundRemove/UI/SelectStepSettings.h>
#include <TirvaneBackgroundRemove/UI/TooltipController.h>

#include "UI/BackgroundChoice.h"
#include "UI/EdgeStep.h"
#include "UI/EraseBackgroundToolsWidgetImpl.h"
#include "UI/PanelGuide.h"
#include "UI/PanelPaintModes.h"
#include "UI/PanelPreferences.h"
#include "UI/RemovalStatistics.h"
#include "UI/RemovalStepReader.h"
#include "UI/RemoveStep.h"
#include "UI/SelectStep.h"
#include "UI/StepMachine.h"
#include "UI/StepTips.h"

#include <TirvaneUtil/UI/InfoTip/InfoTipStatisticButton.h>
#include <TirvaneUtil/UI/InfoTip/InfoTipWidget.h>

#include <TirvaneUtil/DrawingTools/IPaintTool.h>
#include <TirvaneUtil/DrawingTools/ToolActivator.h>
#include <TirvaneUtil/Utils/Channels/IObjectsConnectorID.h>
#include <TirvaneUtil/Workspace/IWorkspaceController.h>

#include <TirvanePluginsInt/IObjectsConnectorID.h>
#include <TirvanePluginsInt/PropertyConstants.h>

#include <EditCore/Drawer/IDovizIdedDrawer.h>
#include <EditCore/Shapes/IMaskContours.h>

#include <AppFrame/Application/Application.h>

#include <MediaCore/Settings/Color.h>

#include <PathHelper/ResourcePaths.h>
#include <PathHelper/URLKeys.h>

#include <QtBridge/Bus/ObjectsConnector.h>

#include <QAction>
#include <QCoreApplication>
#include <QEvent>

#include <glog/logging.h>

#include <boost/exception/all.hpp>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneBackgroundRemove {

namespace {

const QString AUTOSEGMENTATION_GIF_PATH =
    QStringLiteral(":/TirvaneBackgroundRemove/Background/autoSegmentation/autoSegmentationGif/download.gif");
const std::vector<DownloadableItem> g_AutoSegmentatioinModels = {
    {QStringLiteral("DeepSegmentor512"), QStringLiteral("dat.zip"), QStringLiteral("libraries")}};
constexpr int MENU_ACTION_PRIORITY = 2147483646;

// Where the panel's made-up frame event says it comes from.
const char* const MADE_UP_FRAME_SOURCE = "EraseBackgroundToolsWidget::SetWorkspaceController";

}  // namespace

// The help action is a child of the panel, which deletes it; the QPointer in Impl only watches it.
EraseBackgroundToolsWidget::Impl::Impl(QWidget* panel)
    : dragImageActivator(new ToolActivator(panel)),
      lassoActivator(new ToolActivator(panel)),
      helpAction(new QAction(panel))
{
}

// Defined here rather than in the header because the unique_ptr members need the complete types of
// the page parts, which the header only declares.
EraseBackgroundToolsWidget::Impl::~Impl() = default;

EraseBackgroundToolsWidget::EraseBackgroundToolsWidget(const std::weak_ptr<IPaintTool>& paintTool,
                                                       QWidget* parent, Qt::WindowFlags flags)
    : QWidget(parent, flags),
      ToolWidget(DovizIded::IToolsId::BackgroundRemove, paintTool),
      m_ui(std::make_unique<Ui_EraseBackgroundToolsWidget>()),
      m_impl(std::make_unique<Impl>(this))
{
    // Registered by name so that the type can travel as a signal argument through queued
    // connections.
    qRegisterMetaType<ImageLibraryWidget::ImageSource>("ImageLibraryWidget::ImageSource");
    // Installed before setupUi, which looks up the form's texts as it runs.
    BackgroundRemoveTranslator::Install();
    m_ui->setupUi(this);
    // The parts take references to the form and the shared state, so they are made after setupUi
    // has created the widgets and before a signal is connected that could reach them.
    m_impl->select = std::make_unique<SelectStep>(*this, *m_ui, *m_impl);
    m_impl->edge = std::make_unique<EdgeStep>(*this, *m_ui, *m_impl);
    m_impl->remove = std::make_unique<RemoveStep>(*this, *m_ui, *m_impl);
    m_impl->steps = std::make_unique<StepMachine>(*this, *m_ui, *m_impl);
    m_impl->guide = std::make_unique<PanelGuide>(*this, *m_ui, *m_impl);
    connect(m_ui->brushForegroundButton, &QAbstractButton::clicked, this,
            &EraseBackgroundToolsWidget::OnBrushButtonClicked);
    connect(m_ui->eraseBrushButton, &QAbstractButton::clicked, this,
            &EraseBackgroundToolsWidget::OnBrushButtonClicked);
    connect(m_ui->brushBackgroundButton, &QAbstractButton::clicked, this,
            &EraseBackgroundToolsWidget::OnBrushButtonClicked);
    connect(m_ui->lassoPlusButton, &QAbstractButton::clicked, this,
            &EraseBackgroundToolsWidget::OnBrushButtonClicked);
    connect(m_ui->lassoMinusButton, &QAbstractButton::clicked, this,
            &EraseBackgroundToolsWidget::OnBrushButtonClicked);
    // Connected before EdgeStep::Connect adds its own receivers to these buttons. Qt calls
    // receivers in the order they were connected, so the chosen brush is recorded before the tool
    // is announced as ready.
    for (QAbstractButton* button : {static_cast<QAbstractButton*>(m_ui->maskForegroundButton),
                                    static_cast<QAbstractButton*>(m_ui->maskBackgroundButton),
                                    static_cast<QAbstractButton*>(m_ui->refineEdgeButton)})
        connect(button, &QAbstractButton::clicked, this,
                &EraseBackgroundToolsWidget::OnAdjustEdgeButtonClicked);

    m_impl->helpAction->setProperty(PropertyConstants::DYNAMIC_MENU_ACTION_PRIORITY, MENU_ACTION_PRIORITY);
    BuildPaintModes();

    DownloadableResourceButton::Initializer models;
    models.items = g_AutoSegmentatioinModels;
    models.tooltip = QStringLiteral("AutoSegmentationTooltip");
    models.moviePath = AUTOSEGMENTATION_GIF_PATH;
    models.enableOnError = true;
    models.textContext = "Zelbor::Tirvane::DownloadableResourceButton";
    models.text = "AutoSegmentation";
    m_ui->autoSegmentationButton->Initialize(std::move(models));
    connect(m_ui->autoSegmentationButton, &QAbstractButton::clicked, this,
            &EraseBackgroundToolsWidget::OnAutoSegmentationClicked);
    // While the segmentation runs its button is off and the progress below it moves: a second click is
    // refused where the user sees it. The controls that would change the selection meanwhile (the contour
    // smoothing, the other selection tab) are off too; the brushes and their size act at once.
    connect(&m_impl->work, &DocumentWork::busyChanged, this, [this](bool busy) {
        m_ui->autoSegmentationProgress->setVisible(busy);
        m_ui->autoSegmentationButton->SetHeld(busy);
        m_ui->smoothContourSlider->setEnabled(!busy);
        // While busy only the current tab stays enabled. With tab 0 shown, tab 0 passes the second
        // test and tab 1 fails both; once busy is false the first test enables them again.
        for (int tab = 0; tab < m_ui->selectionTabWidget->count(); ++tab)
            m_ui->selectionTabWidget->setTabEnabled(tab,
                                                    !busy || tab == m_ui->selectionTabWidget->currentIndex());
    });
    connect(m_ui->stackedWidget, &QStackedWidget::currentChanged, this,
            [this](int index) { m_ui->autoSegmentationFrame->setVisible(index == Select); });

    m_ui->brushWidget->SetIncreaseEventName(TirvaneInt::IObjectsConnectorID::BRUSH_SIZE_CHANGED, true);
    m_ui->brushWidget->SetConstraint(10, 100);
    m_ui->smoothContourSlider->SetConstraint(0, 10);
    UpdateInstrumentsNames();

    // The parts connect themselves after the panel's own click slots above and before
    // LoadSettings, so their slider ranges are in place when stored values arrive.
    m_impl->select->Connect();
    m_impl->edge->Connect();
    m_impl->remove->Connect();
    m_impl->remove->ConnectReplacement();
    // The stored values go in once the sliders have their ranges.
    LoadSettings();

    // The tips of page 0 are set up, and the automatic-segmentation row shown, by the first page report.
    BuildTips();
    // The stack already stands on its first page and would not report it by itself. OnStepChanged
    // is connected further down, so this report does not reach the step machine through that slot.
    emit m_ui->stackedWidget->currentChanged(0);

    connect(
        m_impl->helpAction, &QAction::triggered, this, [this] { ShowGuideWidget(true); },
        Qt::DirectConnection);

    RegisterBus();
    connect(m_ui->stackedWidget, &QStackedWidget::currentChanged, this,
            &EraseBackgroundToolsWidget::OnStepChanged);
    // From page 2 this leads to 1, and from 1 to 0. UpdateState hides the button when it finds the
    // selection page shown, where there is nothing to go back to.
    connect(m_ui->backButton, &QAbstractButton::clicked, this,
            [this] { m_ui->stackedWidget->setCurrentIndex(m_ui->stackedWidget->currentIndex() - 1); });

    // Starting tools, so that the shared state names a button before the first click. The edge
    // button matches EdgeStep::Connect, which gave the size keys to the mask brushes' slider;
    // starting with the refine brush here would make the first Choose misjudge whether the keys
    // have to move.
    m_impl->selectionButton = m_ui->brushForegroundButton;
    m_impl->edgeButton = m_ui->maskForegroundButton;
    UpdateState();
}

EraseBackgroundToolsWidget::~EraseBackgroundToolsWidget()
{
    // The sliders still hold their values here, so this is the last moment to store them.
    SaveSettings();
    // The document was given a plain pointer to this panel and must drop it before the panel is
    // gone.
    UnregisterFromDocument();
    // The base class closes the widgets after the panel's state is gone: a slider that loses its focus
    // then, or a page taken away, must not reach the panel's slots any more.
    for (QObject* child : findChildren<QObject*>())
        child->blockSignals(true);
}

// Runs from the constructor once the parts exist. The paint tool is dereferenced, so the one given
// to the constructor must still be alive.
void EraseBackgroundToolsWidget::BuildPaintModes()
{
    PanelPaintModes::Register(*GetPaintTool(), *m_ui, *m_impl);
}

// Signals and slots are named as strings here, so the compiler does not check them: renaming one
// or changing its parameters in the header needs the same change in this list. Emitters are what
// the panel sends out, receivers what it answers.
void EraseBackgroundToolsWidget::RegisterBus()
{
    using Util::ObjectsConnector;
    namespace Int = TirvaneInt::IObjectsConnectorID;
    namespace Own = IObjectsConnectorID;
    ObjectsConnector::registerEmitter(Int::EDIT_MENU_ACTION_COPY_ENABLE, this,
                                      SIGNAL(copyEnabled(MenuActionType)));
    ObjectsConnector::registerEmitter(Int::THROW, this,
                                      SIGNAL(throwEvent(const DovizIded::ICoreEventHandler::ThrowEvent&)));
    ObjectsConnector::registerEmitter(Int::COPY_FRAME_TO_CLIPBOARD, this,
                                      SIGNAL(copyFrameToClipboard(const SP<const Proc::IDataVideo>&)));
    ObjectsConnector::registerEmitter(Int::SET_WORKSPACE_FOCUS, this, SIGNAL(setWorkspaceFocus(bool)));
    ObjectsConnector::registerEmitter(Int::ADD_HELP_ACTION, this, SIGNAL(addAction(QAction*)));
    ObjectsConnector::registerEmitter(Int::REMOVE_HELP_ACTION, this, SIGNAL(removeAction(QAction*)));
    ObjectsConnector::registerEmitter(Own::REMOVE_BACKGROUND_SET_PAD_COLOR, this,
                                      SIGNAL(setPadColor(QColor)));
    ObjectsConnector::registerEmitter(Own::REMOVE_BACKGROUND_UPDATE_CONTOUR, this, SIGNAL(updateContours()));
    ObjectsConnector::registerEmitter(Own::REMOVE_BACKGROUND_READY_FOR_SETUP, this,
                                      SIGNAL(drawingToolReady()), true);
    ObjectsConnector::registerEmitter(Own::REMOVE_BACKGROUND_SET_SMOOTH_CONTOURS, this,
                                      SIGNAL(setSmoothContours(int)));
    ObjectsConnector::registerEmitter(Own::REMOVE_BACKGROUND_SET_SMOOTH_CONTOURS_FINISHED, this,
                                      SIGNAL(setSmoothContoursFinished()));
    ObjectsConnector::registerReceiver(Int::REQUEST_TOOL_CHANGE, this,
                                       SLOT(OnRequestToolChange(RequestResponse&)));
    ObjectsConnector::registerReceiver(Int::ACTIVATE_TOOL_WIDGET, this, SLOT(OnCurrentToolsChanged(int)));
    ObjectsConnector::registerReceiver(Int::SAVE_FILE_BEFORE, this, SLOT(OnSaveFileBefore()));
    ObjectsConnector::registerReceiver(Int::EDIT_MENU_ACTION_TRIGGERED, this,
                                       SLOT(OnEditMenuActionTriggered(MenuActionType)));
    ObjectsConnector::registerReceiver(Workspace::IObjectsConnectorID::PUSH_WORKSPACECONTROLLER, this,
                                       SLOT(OnPushWorkspaceController()));
}

// Runs the work at once, on the caller's thread, which is why callers may capture locals by
// reference. A std::exception is logged with the given text and sent on as throwEvent; exceptions
// of other types pass through. Nothing done before the throw is undone, and the caller goes on
// after the call, so code placed behind Guarded runs even when the work failed.
void EraseBackgroundToolsWidget::Guarded(const char* during, const std::function<void()>& work)
{
    try {
        work();
    } catch (const std::exception&) {
        // Taken inside the handler, because the current exception can only be captured while it is
        // being handled.
        const boost::exception_ptr error = boost::current_exception();
        LOG(ERROR) << during << ": " << boost::diagnostic_information(error);
        emit throwEvent(DovizIded::ICoreEventHandler::ThrowEvent(error, std::string(), {}));
    }
}

QAbstractButton* EraseBackgroundToolsWidget::GetTipButton(const std::string& tip) const
{
    return StepTips::Button(*m_ui, tip);
}

// The help button is the default: a tip for which StepTips names it has no button of its own.
bool EraseBackgroundToolsWidget::UseDefaultTipButton(const std::string& tip) const
{
    return GetTipButton(tip) == m_ui->helpButton;
}

QAction* EraseBackgroundToolsWidget::HelpAction() const
{
    return m_impl->helpAction;
}

bool EraseBackgroundToolsWidget::IsAutoSegmentationPending() const
{
    return m_impl->autoSegmentationPending;
}

void EraseBackgroundToolsWidget::SetAutoSegmentationPending(bool pending)
{
    m_impl->autoSegmentationPending = pending;
}

// Set from code because the name depends on the eraser's state. A language change has to call it
// again, as changeEvent does.
void EraseBackgroundToolsWidget::UpdateInstrumentsNames()
{
    m_ui->brushWidget->setAccessibleName(m_ui->eraseBrushButton->isChecked() ? tr("Erase Size:")
                                                                             : tr("Brush Size:"));
    m_impl->helpAction->setText(tr("Show background remove guide"));
}

void EraseBackgroundToolsWidget::UpdateState()
{
    // The captions are only marked for translation here and looked up at each call, so the static
    // array stays right after the language changes.
    static const char* const CAPTIONS[] = {QT_TR_NOOP("1. Select the object"), QT_TR_NOOP("2. Adjust edges"),
                                           QT_TR_NOOP("3. Remove background")};
    // The stack gives -1 when it has no page; the range test then leaves the caption as it was and
    // keeps the array from being read outside its three entries.
    const int step = m_ui->stackedWidget->currentIndex();
    m_ui->backButton->setVisible(step != Select);
    if (step >= 0 && step <= RemoveBackground)
        m_ui->captionLabel->setText(tr(CAPTIONS[step]));
}

void EraseBackgroundToolsWidget::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() != QEvent::LanguageChange)
        return;
    // The form's texts go first, since retranslateUi writes the texts known to the form. The calls
    // after it then set those that depend on the panel's state, which would be overwritten in the
    // other order.
    m_ui->retranslateUi(this);
    m_impl->remove->UpdateCustomColorButton();
    UpdateInstrumentsNames();
    UpdateState();
}

const std::string EraseBackgroundToolsWidget::CLASS_ID = "EraseBackgroundToolsWidget";

// The step tips ask the panel about the page and tab shown when they open.
QString EraseBackgroundToolsWidget::GetAnimationPath() const
{
    return StepTips::AnimationPath(GetTooltipIndex());
}

QString EraseBackgroundToolsWidget::GetDescription() const
{
    return StepTips::Description(GetTooltipIndex());
}

// The tip index is part of the name, so a setting stored under it belongs to one index rather than
// to the panel as a whole.
std::string EraseBackgroundToolsWidget::GetSettingsName() const
{
    return className(this) + GetTooltipIndex();
}

// The address is empty when the running application object is not an App::Application; the link's
// caption is returned either way.
std::pair<QString, QString> EraseBackgroundToolsWidget::GetLearnMoreUrl() const
{
    const auto* application = qobject_cast<App::Application*>(QCoreApplication::instance());
    const QString url =
        application ? application->GetUrl(int(BACKGROUND_REMOVAL_MORE_URL_tooltip)) : QString();
    return {url, tr("Detailed instructions")};
}

const std::string& EraseBackgroundToolsWidget::GetClassId() const
{
    return CLASS_ID;
}

// The state is stored in a child node named after the widget's object name, and Deserialize looks
// for the same name. Renaming the widget would leave the state in existing projects unfound.
// Without a serializer nothing is written.
void EraseBackgroundToolsWidget::Serialize(const SP<RudidUtil::ISerializer>& serializer) const
{
    if (!serializer)
        return;
    const SP<RudidUtil::ISerializer> node = serializer->CreateChild(objectName().toStdString());
    m_impl->background.Write(*node);
    SelectStepSettings::Serialize(m_selectStepSettings.get(), node);
}

void EraseBackgroundToolsWidget::Deserialize(const SP<const RudidUtil::ISerializer>& serializer)
{
    const SP<const RudidUtil::ISerializer> node =
        serializer ? serializer->GetChild(objectName().toStdString()) : nullptr;
    // No stored node means nothing is read. On a document change SetWorkspaceController has
    // already cleared the background, so the previous document's choice does not show through.
    if (!node)
        return;
    m_impl->background.Read(*node);
    m_selectStepSettings = SelectStepSettings::Deserialize(node);
    // The button gets a picture only if a background file was stored, while the colour button is
    // brought in line in both cases, so it has to come after Read.
    if (!m_impl->background.file.isEmpty())
        m_impl->remove->SetBackgroundImageOnButton();
    m_impl->remove->CheckColorButton();
}

// True comes from the Help menu's entry and asks for the guide outright; false comes from
// activating the tool and leaves it to the guide part whether to show.
void EraseBackgroundToolsWidget::ShowGuideWidget(bool force)
{
    m_impl->guide->Show(force);
}

std::string EraseBackgroundToolsWidget::PreferenceKey(const QObject* widget) const
{
    return PanelPreferences::Key(widget);
}

// Without a settings manager the sliders keep the values they have. The ranges must be set before,
// or a stored value could be cut to a slider's old range.
void EraseBackgroundToolsWidget::LoadSettings()
{
    if (m_settingsManager)
        PanelPreferences::Load(*m_settingsManager, *m_ui);
}

void EraseBackgroundToolsWidget::SaveSettings() const
{
    if (m_settingsManager)
        PanelPreferences::Save(*m_settingsManager, *m_ui);
}

// The step read back from the document; the step machine is its own part's.

const EraseBackgroundToolsWidget::SelectStepSettings* EraseBackgroundToolsWidget::GetSelectStepSettings()
    const
{
    return m_selectStepSettings.get();
}

// Takes ownership and destroys the previous settings, so a pointer got earlier from
// GetSelectStepSettings is no longer valid. Null clears them.
void EraseBackgroundToolsWidget::SetSelectStepSettings(std::unique_ptr<SelectStepSettings> settings)
{
    m_selectStepSettings = std::move(settings);
}

// The step the document has reached, which can differ from the page shown; Step gives the latter.
// The furthest step is tested first: a document with its background removed counts as
// RemoveBackground whether or not its edges were adjusted.
EraseBackgroundToolsWidget::StepMode EraseBackgroundToolsWidget::GetCurrentStepMode() const
{
    if (IsBackgroundRemoved())
        return RemoveBackground;
    return IsEdgeAdjusted() ? AdjustEdges : Select;
}

bool EraseBackgroundToolsWidget::IsBackgroundRemoved() const
{
    const std::shared_ptr<IWorkspaceController> document = GetWorkspaceController(false);
    // The raw drawer pointer is good for the length of this call, as a temporary owner lives until
    // the full expression ends. Without a document the reader gets null.
    return RemovalStepReader::IsBackgroundRemoved(document ? document->GetTirvaneDrawer().get() : nullptr);
}

bool EraseBackgroundToolsWidget::IsEdgeAdjusted() const
{
    const std::shared_ptr<IWorkspaceController> document = GetWorkspaceController(false);
    // Unlike the removal test this one also passes the tool's id.
    return RemovalStepReader::IsEdgeAdjusted(document ? document->GetTirvaneDrawer().get() : nullptr,
                                             GetId());
}

int EraseBackgroundToolsWidget::Step() const
{
    return m_ui->stackedWidget->currentIndex();
}

int EraseBackgroundToolsWidget::SelectionType() const
{
    // While a segmentation is pending the answer is -2 whatever tab is open. The tab widget itself
    // gives -1 for no tab and 0 upwards otherwise, so -2 cannot be mistaken for a tab.
    return m_impl->autoSegmentationPending ? -2 : m_ui->selectionTabWidget->currentIndex();
}

void EraseBackgroundToolsWidget::OnStepChanged(int step)
{
    m_impl->steps->OnStepChanged(step);
}

void EraseBackgroundToolsWidget::ActivateStep(StepMode mode)
{
    m_impl->steps->ActivateStep(mode);
}

// Remembers which selection tool was clicked last. It depends on sender, which is null when the
// slot is called directly; the remembered button then stays.
void EraseBackgroundToolsWidget::OnBrushButtonClicked()
{
    if (auto* button = qobject_cast<QAbstractButton*>(sender()))
        m_impl->selectionButton = button;
}

// Asking for the edge page is what completes the selection, so the event carries the first step's
// name and the parameters of Select rather than those of the page being opened.
void EraseBackgroundToolsWidget::OnAdjustEdgesRequested()
{
    TrackOnce(DovizIded::IStatisticsEventHandler::NAME_BACKGROUND_RM_STEP1 +
                  DovizIded::IStatisticsEventHandler::SUFFIX_APPLIED,
              GetParamStatisticForApply(Select));
}

// As above, one page on: asking for the removal reports the second step as applied, with the
// parameters of AdjustEdges.
void EraseBackgroundToolsWidget::OnRemoveBackgroundRequested()
{
    TrackOnce(DovizIded::IStatisticsEventHandler::NAME_BACKGROUND_RM_STEP2 +
                  DovizIded::IStatisticsEventHandler::SUFFIX_APPLIED,
              GetParamStatisticForApply(AdjustEdges));
}

void EraseBackgroundToolsWidget::TrackOnce(const std::string& name,
                                           const DovizIded::ParamListString& parameters) const
{
    RemovalStatistics::TrackOnce(GetWorkspaceController(false).get(), name, parameters);
}

// A hidden panel does not follow its document. It catches up when the tool is activated, through
// OnCurrentToolsChanged.
void EraseBackgroundToolsWidget::HandleFrameInternal(const DrawerEventFrame& event)
{
    if (isVisible())
        Guarded("The panel could not follow the document",
                [this, &event] { m_impl->steps->FollowFrame(event); });
}

void EraseBackgroundToolsWidget::HandleChangeShapeItemInternal(const DrawerEventShapeItem& event)
{
    const DovizIded::ShapeInfo& shape = event.shapeInfo;
    // Events without a shape and shapes that belong to another tool are passed over, so the step
    // machine sees only this tool's shapes.
    if (!isVisible() || !shape || shape->GetCurrentToolID() != GetId())
        return;
    Guarded("The panel could not follow a shape", [this, &event] { m_impl->steps->FollowShape(event); });
}

// May be called at any time and repeatedly. A document that has already gone makes the lock fail,
// and only the pointer is reset.
void EraseBackgroundToolsWidget::UnregisterFromDocument()
{
    if (const std::shared_ptr<IWorkspaceController> previous = m_impl->registeredDocument.lock())
        previous->UnregisterDrawerEventHandler(this);
    m_impl->registeredDocument.reset();
}

void EraseBackgroundToolsWidget::SetWorkspaceController(const std::weak_ptr<IWorkspaceController>& controller)
{
    // A segmentation running on the old document ends before it goes.
    m_impl->work.Finish();
    // Done before the base class takes the new controller, so events of the old document cannot
    // arrive while the state below is being cleared.
    UnregisterFromDocument();
    IWorkspaceUser::SetWorkspaceController(controller);
    m_impl->background.Clear();
    m_impl->effectEditing = false;
    // A segmentation belongs to the document it was started on.
    m_impl->autoSegmentationPending = false;
    m_ui->toolButtonImage->hide();
    const std::shared_ptr<IWorkspaceController> document = GetWorkspaceController(false);
    // With no document the panel is left cleared and unregistered.
    if (!document)
        return;
    Guarded("The panel could not take the document", [this, &document] {
        // The stored state is read before the panel listens for drawer events. If reading throws,
        // the panel is not registered and registeredDocument stays empty, so there is nothing to
        // unregister later.
        AttachDocumentState(document);
        document->RegisterDrawerEventHandler(this);
        m_impl->registeredDocument = document;
        // A visible panel will get no new activation message for this document, so it plays the
        // part of one itself.
        if (isVisible())
            OnCurrentToolsChanged(GetId());
        // The document sends no event for the state it is already in. The made-up one runs the
        // usual frame handling once, and IsMadeUpFrameEvent lets a receiver tell it apart.
        HandleFrame(MadeUpFrameEvent());
    });
}

void EraseBackgroundToolsWidget::OnCurrentToolsChanged(int index)
{
    // The guide's entry is in the Help menu exactly while this tool is shown.
    if (index != GetId()) {
        emit removeAction(m_impl->helpAction);
        return;
    }
    emit addAction(m_impl->helpAction);
    Guarded("The tool could not be activated", [this] { m_impl->steps->Activate(); });
    // Stands outside Guarded, so the guide gets its chance even if the activation failed.
    ShowGuideWidget(false);
}

void EraseBackgroundToolsWidget::OnPushWorkspaceController()
{
    // setCurrentIndex reports the new page before it returns, so the flag is false exactly while
    // the step machine hears of this move and true again for the moves that follow.
    m_impl->stepChangeHandled = false;
    m_ui->stackedWidget->setCurrentIndex(Select);
    m_impl->stepChangeHandled = true;
}

void EraseBackgroundToolsWidget::OnSaveFileBefore()
{
    Guarded("The removed background could not be applied before saving", [this] {
        const std::shared_ptr<IWorkspaceController> document = GetWorkspaceController(false);
        const SP<DovizIded::IDovizIdedDrawer> drawer = document ? document->GetTirvaneDrawer() : nullptr;
        // Only a document that holds a removal is applied before the save; without a document, a
        // drawer or a removal the file is saved as it stands.
        if (drawer && RemovalStepReader::HoldsRemoval(drawer->GetSettingsCore(-1)))
            OnApply();
    });
}

void EraseBackgroundToolsWidget::OnEditMenuActionTriggered(MenuActionType action)
{
    // Only action 2 is answered, and only while the panel is visible, so that a hidden panel does
    // not put its selection on the clipboard.
    if (action != 2 || !isVisible())
        return;
    Guarded("The selection could not be copied", [this] {
        const SP<DovizIded::IDovizIdedDrawer> drawer = GetWorkspaceController(true)->GetTirvaneDrawer();
        // The mask joins what the user marked as foreground with what was found from it, so the
        // copied picture covers both.
        const SP<DovizIded::IMaskContours> area =
            drawer->GetMask({DovizIded::IDovizIdedBrush::INDEX_SELECT_FOREGROUND,
                             DovizIded::IDovizIdedBrush::INDEX_SELECT_FOUND});
        // A missing mask, an empty one or one without an image gives null, and nothing is sent:
        // the clipboard keeps its content.
        const SP<const Proc::IDataVideo> frame = area && area->HasArea() ? area->GetAreaImage() : nullptr;
        if (frame)
            emit copyFrameToClipboard(frame);
    });
}

void EraseBackgroundToolsWidget::OnRequestToolChange(RequestResponse& response)
{
    const std::shared_ptr<IWorkspaceController> document = GetWorkspaceController(false);
    // Without a document there is nothing to lose.
    if (!document || !isVisible())
        return;
    // The response is passed on by reference for the step machine to fill in. In the early return
    // above it stays as the sender made it.
    Guarded("The tool change could not be prepared",
            [this, &response] { m_impl->steps->RequestToolChange(response); });
}

// The selection page's and the edge page's work is their own parts'.

void EraseBackgroundToolsWidget::OnBeforeSelectionTabIndexChanged(int index,
                                                                  RejectableTabWidget::ChangeEvent& event)
{
    m_impl->select->OnBeforeSelectionTabIndexChanged(index, event);
}

void EraseBackgroundToolsWidget::OnResetSelectionButtonClicked()
{
    m_impl->select->OnResetSelectionButtonClicked();
}

void EraseBackgroundToolsWidget::OnAutoSegmentationClicked()
{
    m_impl->select->OnAutoSegmentationClicked();
}

void EraseBackgroundToolsWidget::OnAdjustEdgeButtonClicked()
{
    // A sender that is not a button becomes null here, and Choose ignores null.
    m_impl->edge->Choose(qobject_cast<QAbstractButton*>(sender()));
}

// The removal page's work is its own part's.

void EraseBackgroundToolsWidget::ReplaceBackgroundImageImpl(const QString& path,
                                                            ImageLibraryWidget::ImageSource source)
{
    m_impl->remove->ReplaceBackgroundImageImpl(path, source);
}

void EraseBackgroundToolsWidget::OnReplaceBackgroundImage()
{
    m_impl->remove->OnReplaceBackgroundImage();
}

void EraseBackgroundToolsWidget::OnBackgroundFileChanged(QString fileName,
                                                         ImageLibraryWidget::ImageSource type)
{
    m_impl->remove->OnBackgroundFileChanged(std::move(fileName), type);
}

void EraseBackgroundToolsWidget::OnPipetteClicked()
{
    m_impl->remove->OnPipetteClicked();
}

void EraseBackgroundToolsWidget::OnEffectProcess(int value)
{
    m_impl->remove->OnEffectProcess(value);
}

void EraseBackgroundToolsWidget::OnEffectStop()
{
    m_impl->remove->OnEffectStop();
}

// Also called by OnSaveFileBefore, so it must work without a click having led to it.
void EraseBackgroundToolsWidget::OnApply()
{
    m_impl->remove->OnApply();
}

void EraseBackgroundToolsWidget::OnReset()
{
    m_impl->remove->OnReset();
}

// Automatic segmentation, project state, statistics and tips.

EraseBackgroundToolsWidget::TooltipController& EraseBackgroundToolsWidget::Tips() const
{
    // Valid only after BuildTips has set the controller, which the constructor does before it
    // reports the first page.
    return *m_tooltipController;
}

EraseBackgroundToolsWidget::DrawerEventFrame EraseBackgroundToolsWidget::MadeUpFrameEvent()
{
    DrawerEventFrame event;
    // The file field is the event's mark: IsMadeUpFrameEvent compares it with the same constant,
    // so the two must change together.
    event.file = MADE_UP_FRAME_SOURCE;
    event.function = "SetWorkspaceController";
    event.line = __LINE__;
    // Given the kind of a new step, so it is handled like a step the document has just taken.
    event.kind = DovizIded::IDrawerEventHandler::FrameNewStep;
    return event;
}

bool EraseBackgroundToolsWidget::IsMadeUpFrameEvent(const DrawerEventFrame& event)
{
    return event.file == MADE_UP_FRAME_SOURCE;
}

void EraseBackgroundToolsWidget::AttachDocumentState(const std::shared_ptr<IWorkspaceController>& document)
{
    Deserialize(document->GetSerializeEngine());
    // Registering keeps a handler once, however many documents bring it.
    RegisterEventHandler(document->GetStatisticsEventHandler());
}

void EraseBackgroundToolsWidget::SendResetStatistics()
{
    // Describes the page shown at the moment of the call. A caller that changes the page first has
    // to collect the parameters beforehand and use the other overload.
    SendResetStatistics(GetParamStatisticForStep());
}

void EraseBackgroundToolsWidget::SendResetStatistics(const DovizIded::ParamListString& parameters)
{
    // The name and the parameters are bound once and copied into the call object, so each
    // registered handler is given the same values.
    PerformForEachEventHandler(std::bind(&DovizIded::IStatisticsEventHandler::TrackEventString,
                                         std::placeholders::_1,
                                         DovizIded::IStatisticsEventHandler::NAME_BACKGROUND_RM +
                                             DovizIded::IStatisticsEventHandler::SUFFIX_RESETED,
                                         parameters));
}

DovizIded::ParamListString EraseBackgroundToolsWidget::GetParamStatisticForStep() const
{
    return RemovalStatistics::ForStep(m_ui->stackedWidget->currentIndex());
}

DovizIded::ParamListString EraseBackgroundToolsWidget::GetParamStatisticForApply(StepMode step) const
{
    // The four sliders are read whichever step is asked for, including those of pages not shown;
    // ForApply is told the step along with them.
    RemovalStatistics::Choices choices;
    choices.contourSmoothing = m_ui->smoothContourSlider->GetValue();
    choices.edgeBlur = m_ui->smoothSlider->GetValue();
    choices.edgeShift = m_ui->morphSlider->GetValue();
    choices.adaptation = m_ui->adaptSlider->GetValue();
    return RemovalStatistics::ForApply(step, choices, m_impl->background);
}

std::string EraseBackgroundToolsWidget::GetTooltipIndex() const
{
    // Made from the page and the selection tab together, so the result can change when either
    // does. The tips' animation, description and settings name are all looked up by it.
    return StepTips::Index(m_ui->stackedWidget->currentIndex(), m_ui->selectionTabWidget->currentIndex());
}

std::string EraseBackgroundToolsWidget::GetStatisticID(const std::string& tip)
{
    return RemovalStatistics::HintName(tip);
}

void EraseBackgroundToolsWidget::BuildTips()
{
    // Needs the form's widgets as anchors, and has to run before the constructor reports the first
    // page, which sets up that page's tips.
    m_tooltipController = StepTips::Build(*this, m_impl->anchorDisabledByGuide);
    // A guide that opens by itself stands for the tip of the page it covers: closing it silences that
    // tip's anchor until the tip's button is used.
    for (const auto& [name, tip] : m_tooltipController->GetTooltips())
        m_impl->guideAnchors[name] = tip.anchor;
}

}  // namespace TirvaneBackgroundRemove
}  // namespace Tirvane
}  // namespace Zelbor
