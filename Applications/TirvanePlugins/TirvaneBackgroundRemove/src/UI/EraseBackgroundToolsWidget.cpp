#include <TirvaneBackgroundRemove/IObjectsConnectorID.h>
#include <TirvaneBackgroundRemove/UI/EraseBackgroundToolsWidget.h>

#include "Ui_EraseBackgroundToolsWidget.h"

#include <TirvaneBackgroundRemove/UI/BackgroundRemoveTipProviders.h>
#include <TirvaneBackgroundRemove/UI/BackgroundRemoveTranslator.h>
#include <TirvaneBackgroundRemove/UI/GuideWidget.h>
#include <TirvaneBackgroundRemove/UI/ProjectBackgroundFile.h>
#include <TirvaneBackgroundRemove/UI/SelectStepSettings.h>
#include <TirvaneBackgroundRemove/UI/TooltipController.h>

#include "UI/BackgroundChoice.h"
#include "UI/BusyCursor.h"
#include "UI/EdgeStep.h"
#include "UI/EraseBackgroundToolsWidgetImpl.h"
#include "UI/PanelPreferences.h"
#include "UI/RemovalStatistics.h"
#include "UI/RemovalStepReader.h"
#include "UI/RemoveStep.h"
#include "UI/SelectStep.h"
#include "UI/StepTips.h"

#include <TirvaneUtil/UI/InfoTip/InfoTipStatisticButton.h>
#include <TirvaneUtil/UI/InfoTip/InfoTipWidget.h>

#include <TirvaneUtil/DrawingTools/BrushSettings.h>
#include <TirvaneUtil/DrawingTools/IPaintTool.h>
#include <TirvaneUtil/DrawingTools/ToolActivator.h>
#include <TirvaneUtil/UI/ExceptionBackgroundFileOpen.h>
#include <TirvaneUtil/UI/Sliders/FocusForwarder.h>
#include <TirvaneUtil/UI/StyleAlertBox.h>
#include <TirvaneUtil/Utils/Channels/IObjectsConnectorID.h>
#include <TirvaneUtil/Utils/SettingsName.h>
#include <TirvaneUtil/Utils/StyleFix.h>
#include <TirvaneUtil/Workspace/IWorkspaceController.h>

#include <TirvanePluginsInt/IObjectsConnectorID.h>
#include <TirvanePluginsInt/IScene.h>
#include <TirvanePluginsInt/PaintTools.h>
#include <TirvanePluginsInt/PropertyConstants.h>

#include <EditCore/Document/IDovizIdedTrackerEngine.h>
#include <EditCore/Drawer/DrawerConstants.h>
#include <EditCore/Drawer/IDovizIdedDrawer.h>
#include <EditCore/Effects/RemoveBackgroundSettings.h>
#include <EditCore/Effects/SegmentationSettings.h>
#include <EditCore/History/IDovizIdedUndoBase.h>
#include <EditCore/History/ResetPackageRequest.h>
#include <EditCore/Packages/BackgroundSettings.h>
#include <EditCore/Painters/SettingsPainterEffectsPackageTwoInput.h>
#include <EditCore/Painters/SettingsPainterSelBrushForegroundRemoveBackground.h>
#include <EditCore/Painters/SettingsPainterSelBrushRefineRemoveBackground.h>
#include <EditCore/Painters/SettingsPainterSelCommonRemoveBackground.h>
#include <EditCore/Painters/SettingsPainterSelSmooth.h>
#include <EditCore/Settings/SettingsKeys.h>
#include <EditCore/Shapes/ForegroundInfo.h>
#include <EditCore/Shapes/IMaskContours.h>
#include <EditCore/Shapes/LassoInfo.h>
#include <EditCore/Shapes/ShapeType.h>

#include <AppFrame/Application/Application.h>
#include <AppFrame/Settings/ISettingsManager.h>

#include <ImageQt/Images/ImageUtils.h>

#include <MediaCore/Settings/Color.h>

#include <PictureParams/SettingsEffectRemoveBackground.h>
#include <PictureParams/SettingsEffectSegmentation.h>

#include <PathHelper/ResourcePaths.h>
#include <PathHelper/URLKeys.h>

#include <QtBridge/Bus/ObjectsConnector.h>
#include <QtBridge/Dialogs/AlertBox.h>

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCoreApplication>
#include <QCursor>
#include <QEvent>
#include <QFileInfo>
#include <QGraphicsView>
#include <QPointer>
#include <QSignalBlocker>
#include <QTimer>

#include <glog/logging.h>

#include <boost/exception/all.hpp>

#include <algorithm>
#include <cmath>
#include <map>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneBackgroundRemove {

namespace {

const QString AUTOSEGMENTATION_GIF_PATH =
    QStringLiteral(":/TirvaneBackgroundRemove/Background/autoSegmentation/autoSegmentationGif/download.gif");
const std::vector<DownloadableItem> g_AutoSegmentatioinModels = {
    {QStringLiteral("DeepSegmentor512"), QStringLiteral("dat.zip"), QStringLiteral("libraries")}};
const Proc::Color NO_COLOR = BackgroundChoice::None();
// The colour of the edge painters' mask: white, fully transparent.
const Proc::Color TRANSPARENT_WHITE = BackgroundChoice::TransparentWhite();
constexpr int MENU_ACTION_PRIORITY = 2147483646;
const std::string SERIALIZE_GUIDE_DONT_SHOW = "bgGuideDontShowAnymore";
const std::string SERIALIZE_GUIDE_WIDGET = "bgGuideWidget";

// Where the panel's made-up frame event says it comes from.
const char* const MADE_UP_FRAME_SOURCE = "EraseBackgroundToolsWidget::SetWorkspaceController";

std::shared_ptr<App::ISettingsManager> Preferences()
{
    const auto* application = qobject_cast<App::Application*>(QCoreApplication::instance());
    return application ? application->GetSettingsManager() : nullptr;
}

std::string GuideDontShowKey()
{
    return RudidUtil::Settings::Name(SERIALIZE_GUIDE_WIDGET, DovizIded::Settings::VALUE,
                                     SERIALIZE_GUIDE_DONT_SHOW);
}

}  // namespace

EraseBackgroundToolsWidget::Impl::Impl(QWidget* panel)
    : dragImageActivator(new ToolActivator(panel)),
      lassoActivator(new ToolActivator(panel)),
      helpAction(new QAction(panel))
{
}

EraseBackgroundToolsWidget::Impl::~Impl() = default;

EraseBackgroundToolsWidget::EraseBackgroundToolsWidget(const std::weak_ptr<IPaintTool>& paintTool,
                                                       QWidget* parent, Qt::WindowFlags flags)
    : QWidget(parent, flags),
      ToolWidget(DovizIded::IToolsId::BackgroundRemove, paintTool),
      m_ui(std::make_unique<Ui_EraseBackgroundToolsWidget>()),
      m_impl(std::make_unique<Impl>(this))
{
    qRegisterMetaType<ImageLibraryWidget::ImageSource>("ImageLibraryWidget::ImageSource");
    BackgroundRemoveTranslator::Install();
    m_ui->setupUi(this);
    m_impl->select = std::make_unique<SelectStep>(*this, *m_ui, *m_impl);
    m_impl->edge = std::make_unique<EdgeStep>(*this, *m_ui, *m_impl);
    m_impl->remove = std::make_unique<RemoveStep>(*this, *m_ui, *m_impl);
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
    connect(m_ui->stackedWidget, &QStackedWidget::currentChanged, this,
            [this](int index) { m_ui->autoSegmentationFrame->setVisible(index == Select); });

    m_ui->brushWidget->SetIncreaseEventName(TirvaneInt::IObjectsConnectorID::BRUSH_SIZE_CHANGED, true);
    m_ui->brushWidget->SetConstraint(10, 100);
    m_ui->smoothContourSlider->SetConstraint(0, 10);
    UpdateInstrumentsNames();

    m_impl->select->Connect();
    m_impl->edge->Connect();
    m_impl->remove->Connect();
    m_impl->remove->ConnectReplacement();
    // The stored values go in once the sliders have their ranges.
    LoadSettings();

    // The tips of page 0 are set up, and the automatic-segmentation row shown, by the first page report.
    BuildTips();
    emit m_ui->stackedWidget->currentChanged(0);

    connect(
        m_impl->helpAction, &QAction::triggered, this, [this] { ShowGuideWidget(true); },
        Qt::DirectConnection);

    RegisterBus();
    connect(m_ui->stackedWidget, &QStackedWidget::currentChanged, this,
            &EraseBackgroundToolsWidget::OnStepChanged);
    connect(m_ui->backButton, &QAbstractButton::clicked, this,
            [this] { m_ui->stackedWidget->setCurrentIndex(m_ui->stackedWidget->currentIndex() - 1); });

    m_impl->selectionButton = m_ui->brushForegroundButton;
    m_impl->edgeButton = m_ui->maskForegroundButton;
    UpdateState();
}

EraseBackgroundToolsWidget::~EraseBackgroundToolsWidget()
{
    SaveSettings();
    UnregisterFromDocument();
    // The base class closes the widgets after the panel's state is gone: a slider that loses its focus
    // then, or a page taken away, must not reach the panel's slots any more.
    for (QObject* child : findChildren<QObject*>())
        child->blockSignals(true);
}

void EraseBackgroundToolsWidget::BuildPaintModes()
{
    Ui_EraseBackgroundToolsWidget* ui = m_ui.get();
    using Configurator = IPaintTool::PainterConfigurator;
    // A: the selection brushes carry the contour-smoothing level of the moment.
    const Configurator selection = [ui](const SP<DovizIded::ISettingsPainter>& painter) {
        dynamic_cast<DovizIded::SettingsPainterSelCommonRemoveBackground&>(*painter).SetSmoothingLevel(
            ui->smoothContourSlider->GetValue());
    };
    // B: the mask brushes paint a transparent white mask that adds (erase false) or removes.
    const auto mask = [](bool erase) -> Configurator {
        return [erase](const SP<DovizIded::ISettingsPainter>& painter) {
            auto& smooth = dynamic_cast<DovizIded::SettingsPainterSelSmooth&>(*painter);
            smooth.SetSmoothLevel(int(
                qRgba(TRANSPARENT_WHITE.r, TRANSPARENT_WHITE.g, TRANSPARENT_WHITE.b, TRANSPARENT_WHITE.a)));
            smooth.SetErase(erase);
            DovizIded::Blender::IBlender::Initializer initializer(1, TRANSPARENT_WHITE, false);
            initializer.SetOpacity(166);
            initializer.SetRangeMin(255);
            initializer.SetRangeMax(0);
            smooth.SetBlenderInitializer(initializer);
        };
    };
    const auto brush = [ui](int index) -> IPaintTool::BrushSettingsFactory {
        return [ui, index] { return new BrushSettings(ui->brushWidget->GetValue(), 0, index); };
    };
    const IPaintTool::BrushSettingsFactory edge = [ui] {
        return new BrushSettings(ui->brushSizeAdjustEdgeWidget->GetValue(),
                                 ui->brushSmoothAdjustEdgeWidget->GetValue(), 255);
    };
    const IPaintTool::BrushSettingsFactory refine = [ui] {
        return new BrushSettings(ui->brushSizeRefineEdgeWidget->GetValue(), 0,
                                 DovizIded::IDovizIdedBrush::INDEX_SELECT_REFINE_EDGE);
    };
    using Button = QPointer<QAbstractButton>;
    GetPaintTool()->AddControlToGroup(Button(m_impl->dragImageActivator.data()), PaintTools::DRAG_IMAGE);
    GetPaintTool()->AddControlToGroup(Button(m_impl->lassoActivator.data()), PaintTools::MAGNETIC_LASSO);
    GetPaintTool()->AddControlWithPainterSettingsToGroup(
        Button(ui->brushForegroundButton), PaintTools::BRUSH_FOREGROUND,
        brush(DovizIded::IDovizIdedBrush::INDEX_SELECT_FOREGROUND), selection);
    GetPaintTool()->AddControlWithPainterSettingsToGroup(
        Button(ui->brushBackgroundButton), PaintTools::BRUSH_BACKGROUND,
        brush(DovizIded::IDovizIdedBrush::INDEX_SELECT_BACKGROUND), selection);
    GetPaintTool()->AddControlWithPainterSettingsToGroup(
        Button(ui->eraseBrushButton), PaintTools::ERASE_BACKGROUND,
        brush(DovizIded::IDovizIdedBrush::INDEX_SELECT_FOUND), selection);
    GetPaintTool()->AddControlWithPainterSettingsToGroup(
        Button(ui->maskForegroundButton), PaintTools::MASK_BRUSH_FOREGROUND, edge, mask(false));
    GetPaintTool()->AddControlWithPainterSettingsToGroup(Button(ui->maskBackgroundButton),
                                                         PaintTools::MASK_BRUSH_BACKGROUND, edge, mask(true));
    GetPaintTool()->AddControlWithSettingsToGroup(Button(ui->refineEdgeButton), PaintTools::BRUSH_REFINE_EDGE,
                                                  refine);
}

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

void EraseBackgroundToolsWidget::Guarded(const char* during, const std::function<void()>& work)
{
    try {
        work();
    } catch (const std::exception&) {
        const boost::exception_ptr error = boost::current_exception();
        LOG(ERROR) << during << ": " << boost::diagnostic_information(error);
        emit throwEvent(DovizIded::ICoreEventHandler::ThrowEvent(error, std::string(), {}));
    }
}

QAbstractButton* EraseBackgroundToolsWidget::GetTipButton(const std::string& tip) const
{
    return StepTips::Button(*m_ui, tip);
}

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

void EraseBackgroundToolsWidget::UpdateInstrumentsNames()
{
    m_ui->brushWidget->setAccessibleName(m_ui->eraseBrushButton->isChecked() ? tr("Erase Size:")
                                                                             : tr("Brush Size:"));
    m_impl->helpAction->setText(tr("Show background remove guide"));
}

void EraseBackgroundToolsWidget::UpdateState()
{
    static const char* const CAPTIONS[] = {QT_TR_NOOP("1. Select the object"), QT_TR_NOOP("2. Adjust edges"),
                                           QT_TR_NOOP("3. Remove background")};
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

std::string EraseBackgroundToolsWidget::GetSettingsName() const
{
    return className(this) + GetTooltipIndex();
}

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
    if (!node)
        return;
    m_impl->background.Read(*node);
    m_selectStepSettings = SelectStepSettings::Deserialize(node);
    if (!m_impl->background.file.isEmpty())
        m_impl->remove->SetBackgroundImageOnButton();
    m_impl->remove->CheckColorButton();
}

std::string EraseBackgroundToolsWidget::CurrentTipIndex() const
{
    return GetTooltipIndex();
}

void EraseBackgroundToolsWidget::ShowGuideWidget(bool force)
{
    const std::shared_ptr<App::ISettingsManager> preferences = Preferences();
    if (!force && preferences && preferences->GetBool(GuideDontShowKey(), false))
        return;
    const std::shared_ptr<IWorkspaceController> document = GetWorkspaceController(false);
    IScene* scene = document ? document->GetScene() : nullptr;
    if (!scene || scene->views().isEmpty())
        return;
    QGraphicsView* view = scene->views().first();
    auto* guide = new GuideWidget(view);
    connect(guide, &GuideWidget::closed, this, [this, force] {
        m_ui->ancorsWidget->setEnabled(true);
        m_impl->helpAction->setEnabled(true);
        // A guide that opened by itself stands for the page's tip: that tip stays quiet for now.
        if (!force) {
            const auto anchor = m_impl->guideAnchors.find(CurrentTipIndex());
            if (anchor != m_impl->guideAnchors.end() && anchor->second) {
                anchor->second->setEnabled(false);
                m_impl->anchorDisabledByGuide = true;
            }
        }
        setEnabled(true);
    });
    m_impl->helpAction->setEnabled(false);
    m_ui->ancorsWidget->setEnabled(false);
    guide->show(m_ui->stackedWidget->currentIndex(), force);
    view->update();
    setEnabled(false);
    if (preferences)
        preferences->SetBool(GuideDontShowKey(), true);
    if (force)
        TrackOnce(DovizIded::IStatisticsEventHandler::NAME_HINT_CLICK,
                  {{DovizIded::IStatisticsEventHandler::KEY_HINT_NAME,
                    DovizIded::IStatisticsEventHandler::VAL_HINT_NAME_BACKGROUND_RM_GUIDE}});
}

std::string EraseBackgroundToolsWidget::PreferenceKey(const QObject* widget) const
{
    return PanelPreferences::Key(widget);
}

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

// The step machine

namespace {

}  // namespace

const EraseBackgroundToolsWidget::SelectStepSettings* EraseBackgroundToolsWidget::GetSelectStepSettings()
    const
{
    return m_selectStepSettings.get();
}

void EraseBackgroundToolsWidget::SetSelectStepSettings(std::unique_ptr<SelectStepSettings> settings)
{
    m_selectStepSettings = std::move(settings);
}

EraseBackgroundToolsWidget::StepMode EraseBackgroundToolsWidget::GetCurrentStepMode() const
{
    if (IsBackgroundRemoved())
        return RemoveBackground;
    return IsEdgeAdjusted() ? AdjustEdges : Select;
}

bool EraseBackgroundToolsWidget::IsBackgroundRemoved() const
{
    const std::shared_ptr<IWorkspaceController> document = GetWorkspaceController(false);
    return RemovalStepReader::IsBackgroundRemoved(document ? document->GetTirvaneDrawer().get() : nullptr);
}

bool EraseBackgroundToolsWidget::IsEdgeAdjusted() const
{
    const std::shared_ptr<IWorkspaceController> document = GetWorkspaceController(false);
    return RemovalStepReader::IsEdgeAdjusted(document ? document->GetTirvaneDrawer().get() : nullptr,
                                             GetId());
}

int EraseBackgroundToolsWidget::Step() const
{
    return m_ui->stackedWidget->currentIndex();
}

int EraseBackgroundToolsWidget::SelectionType() const
{
    return m_impl->autoSegmentationPending ? -2 : m_ui->selectionTabWidget->currentIndex();
}

void EraseBackgroundToolsWidget::OnStepChanged(int step)
{
    UpdateState();
    Guarded("The step could not be changed", [this, step] {
        if (step == RemoveBackground) {
            m_impl->dragImageActivator->click();
            if (m_impl->stepChangeHandled)
                m_impl->remove->ReplaceBackgroundImpl(
                    m_impl->background.isImageMode,
                    m_impl->background.color == NO_COLOR ? TRANSPARENT_WHITE : m_impl->background.color,
                    m_impl->background.file);
        } else if (step == AdjustEdges) {
            if (m_impl->previousStep == Select && m_impl->stepChangeHandled) {
                if (const std::shared_ptr<IWorkspaceController> document = GetWorkspaceController(false))
                    m_selectStepSettings = SelectStepSettings::Take(*document);
            }
            if (m_impl->edgeButton)
                m_impl->edgeButton->click();
            if (IsBackgroundRemoved()) {
                BusyCursor busy;
                ResetWithSaveMask(true);
            }
        } else if (step == Select) {
            if (m_impl->selectionButton)
                m_impl->selectionButton->click();
            if (IsEdgeAdjusted())
                RestoreSelection();
            m_impl->autoSegmentationPending = false;
        }
    });
    m_impl->stepChangeHandled = true;
    m_impl->previousStep = step;
}

void EraseBackgroundToolsWidget::RestoreSelection()
{
    if (!m_selectStepSettings) {
        // A project stored without the step-1 selection: the selection stays as it is, as a step-1
        // selection again (else the next frame event would show the edges again).
        LOG(WARNING) << "No step-1 selection to return to; the selection is kept";
        const SP<DovizIded::IDovizIdedDrawer> drawer = GetWorkspaceController(true)->GetTirvaneDrawer();
        const SP<Proc::IDataVideo> mask = drawer->GetSelectionMask(-1);
        if (!mask)
            return;
        DovizIded::MaskInfo::MaskInfoEx record = drawer->GetMaskInfo(-1);
        SP<DovizIded::ISettingsPainter> painter =
            DovizIded::SettingsPainterSelBrushForegroundRemoveBackground::Create();
        painter->SetCurrentTool(GetId());
        record.SetSettingsPainter(painter);
        DovizIded::Blender::IBlender::Initializer initializer = record.GetBlenderInitializer();
        initializer.SetMaskType(0);
        record.SetBlenderInitializer(initializer);
        drawer->SetSelectionMask(mask, record);
        return;
    }
    m_selectStepSettings->RestoreSelectSettings(GetWorkspaceController(true));
}

void EraseBackgroundToolsWidget::ActivateStep(StepMode mode)
{
    if (m_ui->stackedWidget->currentIndex() != mode) {
        m_impl->stepChangeHandled = false;
        m_ui->stackedWidget->setCurrentIndex(mode);
    }
    const std::shared_ptr<IWorkspaceController> document = GetWorkspaceController(false);
    if (!document)
        return;
    const SP<DovizIded::IDovizIdedDrawer> drawer = document->GetTirvaneDrawer();
    if (mode == RemoveBackground && drawer) {
        emit setWorkspaceFocus(true);
        const DovizIded::SettingsCore settings = drawer->GetSettingsCore(-1);
        const std::vector<DovizIded::ShapeInfo> objects =
            drawer->GetAllShapes(DovizIded::ShapeTypeForeground);
        if (objects.empty()) {
            LOG(WARNING) << "The removal has no cut-out object; the edge sliders keep their values";
        } else if (const DovizIded::ForegroundInfo* object =
                       RemovalStepReader::AsForeground(objects.back())) {
            const auto& rendering = object->RenderingSettings();
            for (const auto& [slider, value] : {std::make_pair(m_ui->smoothSlider, rendering.edgeBlur),
                                                std::make_pair(m_ui->morphSlider, rendering.edgeShift),
                                                std::make_pair(m_ui->adaptSlider, rendering.adaptation)}) {
                const QSignalBlocker blocker(slider);
                slider->SetValue(value);
            }
        }
        const SP<DovizIded::BackgroundSettings>& background = settings.GetBackgroundSettings();
        const QString path = background ? QString::fromStdString(background->GetImagePath()) : QString();
        m_impl->background.isImageMode = !path.isEmpty();
        m_ui->adaptSlider->setEnabled(m_impl->background.isImageMode);
        if (m_impl->background.isImageMode) {
            m_impl->background.file = path;
            m_impl->remove->SetBackgroundImageOnButton();
            emit setPadColor(Qt::transparent);
        } else {
            m_impl->background.color = background ? background->GetColor() : NO_COLOR;
            const Proc::Color& c = m_impl->background.color;
            emit setPadColor(QColor(c.r, c.g, c.b, c.a));
        }
        m_impl->remove->CheckColorButton();
    } else if (mode == Select) {
        m_impl->select->UpdateResetSelectionState();
        const bool copy = m_ui->adjustEdgesBtn->isEnabled() && !m_impl->autoSegmentationPending &&
                          m_ui->selectionTabWidget->currentIndex() == 0;
        emit copyEnabled(MenuActionType(copy ? 2 : 0));
        emit updateContours();
    }
    Serialize(document->GetSerializeEngine());
}

void EraseBackgroundToolsWidget::ResetWithSaveMask(bool keepMask)
{
    const std::shared_ptr<IWorkspaceController> document = GetWorkspaceController(true);
    const int basic =
        document->GetTirvaneDrawer()->GetSettingsCore(-1).GetEffectsSettings().GetPackage().GetIndex();
    document->GetUndoEngine()->ResetEffectsPackage(
        DovizIded::ResetPackageRequest(basic, keepMask, false, DovizIded::ToolsId(-1)));
}

void EraseBackgroundToolsWidget::CleanUpInUseItem()
{
    const SP<DovizIded::IDovizIdedDrawer> drawer = GetWorkspaceController(true)->GetTirvaneDrawer();
    const std::vector<DovizIded::ShapeInfo> objects = drawer->GetAllShapes(DovizIded::ShapeTypeForeground);
    if (objects.empty() || !RemovalStepReader::AsForeground(objects.back()))
        return;
    DovizIded::ShapeInfo clone = objects.back().Clone();
    auto& rendering = clone->ToForegroundInfo().RenderingSettings();
    if (!rendering.renderByDrawer)
        return;
    rendering.renderByDrawer = false;
    drawer->ChangeShape(clone, nullptr);
}

void EraseBackgroundToolsWidget::OnBrushButtonClicked()
{
    if (auto* button = qobject_cast<QAbstractButton*>(sender()))
        m_impl->selectionButton = button;
}

void EraseBackgroundToolsWidget::OnAdjustEdgesRequested()
{
    TrackOnce(DovizIded::IStatisticsEventHandler::NAME_BACKGROUND_RM_STEP1 +
                  DovizIded::IStatisticsEventHandler::SUFFIX_APPLIED,
              GetParamStatisticForApply(Select));
}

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

void EraseBackgroundToolsWidget::HandleFrameInternal(const DrawerEventFrame& event)
{
    if (!isVisible())
        return;
    Guarded("The panel could not follow the document", [this, &event] {
        const StepMode step = GetCurrentStepMode();
        const QPointer<QAbstractButton> previous = m_impl->selectionButton;
        if (step == Select) {
            const SP<DovizIded::IDovizIdedDrawer> drawer = GetWorkspaceController(true)->GetTirvaneDrawer();
            const bool lassos = !drawer->GetShapes(DovizIded::ShapeTypeLasso).empty();
            if (!lassos && drawer->GetSelectionMask(-1)) {
                if (m_impl->selectionButton != m_ui->brushBackgroundButton &&
                    m_impl->selectionButton != m_ui->eraseBrushButton)
                    m_impl->selectionButton = m_ui->brushForegroundButton;
            } else if (lassos && m_impl->selectionButton != m_ui->lassoMinusButton) {
                m_impl->selectionButton = m_ui->lassoPlusButton;
            }
            m_impl->select->HandleAutoSegmentationResult(event);
        }
        ActivateStep(step);
        if (m_ui->stackedWidget->currentIndex() != Select)
            return;
        if (event.kind == DovizIded::IDrawerEventHandler::FrameRefresh)
            m_impl->selectionButton =
                !m_impl->autoSegmentationPending && m_ui->selectionTabWidget->currentIndex() == 1
                    ? static_cast<QAbstractButton*>(m_ui->lassoPlusButton)
                    : static_cast<QAbstractButton*>(m_ui->brushForegroundButton);
        if (m_impl->selectionButton && m_impl->selectionButton != previous)
            m_impl->selectionButton->click();
    });
}

void EraseBackgroundToolsWidget::HandleChangeShapeItemInternal(const DrawerEventShapeItem& event)
{
    const DovizIded::ShapeInfo& shape = event.shapeInfo;
    if (!isVisible() || !shape || shape->GetCurrentToolID() != GetId())
        return;
    Guarded("The panel could not follow a shape", [this, &event, &shape] {
        if (shape->GetShapeType() == DovizIded::ShapeTypeForeground) {
            const auto& rendering = shape->ToForegroundInfo().RenderingSettings();
            for (const auto& [slider, value] : {std::make_pair(m_ui->smoothSlider, rendering.edgeBlur),
                                                std::make_pair(m_ui->morphSlider, rendering.edgeShift),
                                                std::make_pair(m_ui->adaptSlider, rendering.adaptation)}) {
                const QSignalBlocker blocker(slider);
                slider->SetValue(value);
            }
            return;
        }
        if (shape->GetShapeType() != DovizIded::ShapeTypeLasso || m_impl->autoSegmentationPending)
            return;
        using Handler = DovizIded::IDrawerEventHandler;
        if (event.changeKind == Handler::ShapeAdded || event.changeKind == Handler::ShapeChanged ||
            event.changeKind == Handler::ShapeRemoved) {
            ActivateStep(Select);
            return;
        }
        const SP<DovizIded::IDovizIdedDrawer> drawer = GetWorkspaceController(true)->GetTirvaneDrawer();
        if (!shape->IsSaved() && drawer->GetSelectionMask(-1))
            return;
        const int count = drawer->GetShapeRevisionCount(shape->imageId);
        const DovizIded::ShapeInfo revision = drawer->GetShapeRevision(
            shape->imageId, event.changeKind == Handler::ShapeUndo ? count + 1 : count);
        if (revision && revision->GetShapeType() == DovizIded::ShapeTypeLasso) {
            const auto& lasso = revision->ToLassoInfo().RenderingSettings();
            if (lasso.lassos.empty()) {
                m_impl->selectionButton = m_impl->lassoButton;
            } else {
                const int current = lasso.currentLasso >= 0 && lasso.currentLasso < int(lasso.lassos.size())
                                        ? lasso.currentLasso
                                        : int(lasso.lassos.size()) - 1;
                m_impl->selectionButton = lasso.lassos[std::size_t(current)].minus
                                              ? static_cast<QAbstractButton*>(m_ui->lassoMinusButton)
                                              : static_cast<QAbstractButton*>(m_ui->lassoPlusButton);
            }
        }
        ActivateStep(Select);
        if (m_impl->selectionButton)
            m_impl->selectionButton->click();
    });
}

void EraseBackgroundToolsWidget::UnregisterFromDocument()
{
    if (const std::shared_ptr<IWorkspaceController> previous = m_impl->registeredDocument.lock())
        previous->UnregisterDrawerEventHandler(this);
    m_impl->registeredDocument.reset();
}

void EraseBackgroundToolsWidget::SetWorkspaceController(const std::weak_ptr<IWorkspaceController>& controller)
{
    UnregisterFromDocument();
    IWorkspaceUser::SetWorkspaceController(controller);
    m_impl->background.Clear();
    m_impl->effectEditing = false;
    // A segmentation belongs to the document it was started on.
    m_impl->autoSegmentationPending = false;
    m_ui->toolButtonImage->hide();
    const std::shared_ptr<IWorkspaceController> document = GetWorkspaceController(false);
    if (!document)
        return;
    Guarded("The panel could not take the document", [this, &document] {
        AttachDocumentState(document);
        document->RegisterDrawerEventHandler(this);
        m_impl->registeredDocument = document;
        if (isVisible())
            OnCurrentToolsChanged(GetId());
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
    Guarded("The tool could not be activated", [this] {
        const StepMode step = GetCurrentStepMode();
        ActivateStep(step);
        m_impl->selectionButton =
            !m_impl->autoSegmentationPending && m_ui->selectionTabWidget->currentIndex() == 1
                ? static_cast<QAbstractButton*>(m_ui->lassoPlusButton)
                : static_cast<QAbstractButton*>(m_ui->brushForegroundButton);
        if (step == AdjustEdges && m_impl->edgeButton)
            m_impl->edgeButton->click();
        else if (step == Select)
            m_impl->selectionButton->click();
    });
    ShowGuideWidget(false);
}

void EraseBackgroundToolsWidget::OnPushWorkspaceController()
{
    m_impl->stepChangeHandled = false;
    m_ui->stackedWidget->setCurrentIndex(Select);
    m_impl->stepChangeHandled = true;
}

void EraseBackgroundToolsWidget::OnSaveFileBefore()
{
    Guarded("The removed background could not be applied before saving", [this] {
        const std::shared_ptr<IWorkspaceController> document = GetWorkspaceController(false);
        const SP<DovizIded::IDovizIdedDrawer> drawer = document ? document->GetTirvaneDrawer() : nullptr;
        if (drawer && RemovalStepReader::HoldsRemoval(drawer->GetSettingsCore(-1)))
            OnApply();
    });
}

void EraseBackgroundToolsWidget::OnEditMenuActionTriggered(MenuActionType action)
{
    if (action != 2 || !isVisible())
        return;
    Guarded("The selection could not be copied", [this] {
        const SP<DovizIded::IDovizIdedDrawer> drawer = GetWorkspaceController(true)->GetTirvaneDrawer();
        const SP<DovizIded::IMaskContours> area =
            drawer->GetMask({DovizIded::IDovizIdedBrush::INDEX_SELECT_FOREGROUND,
                             DovizIded::IDovizIdedBrush::INDEX_SELECT_FOUND});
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
    Guarded("The tool change could not be prepared", [this, &response, &document] {
        const SP<DovizIded::IDovizIdedDrawer> drawer = document->GetTirvaneDrawer();
        const int step = m_ui->stackedWidget->currentIndex();
        bool loses = true;
        if (step == Select) {
            const bool marks = drawer->HasMarks({DovizIded::IDovizIdedBrush::INDEX_SELECT_FOREGROUND,
                                                 DovizIded::IDovizIdedBrush::INDEX_SELECT_BACKGROUND}) &&
                               drawer->GetPaintRecord(-1).toolsId.GetCurrentToolID() == GetId();
            loses = marks || !drawer->GetShapes(DovizIded::ShapeTypeLasso).empty();
        }
        if (!loses) {
            CleanUpInUseItem();
            if (response.accepted)
                emit removeAction(m_impl->helpAction);
            return;
        }
        const bool paste = response.reason == 2;
        const QString text = step == RemoveBackground
                                 ? (paste ? tr("Pasting the image will discard all changes.")
                                          : tr("Leaving the tab will discard all changes."))
                                 : (paste ? tr("Pasting the image leads to loss of selection.")
                                          : tr("Leaving the tab leads to loss of selection."));
        Util::AlertBox box(Util::AlertBox::Information, tr("Attention"), text,
                           QMessageBox::Ok | QMessageBox::Cancel, this,
                           Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
        const auto run = StyleAlertBox(box, {}, QMessageBox::NoButton);
        if (QAbstractButton* ok = box.button(QMessageBox::Ok))
            ok->setText(tr("Continue"));
        if (run() == QMessageBox::Cancel) {
            response.accepted = false;
            return;
        }
        SendResetStatistics();
        if (step == RemoveBackground) {
            ResetWithSaveMask(false);
            ActivateStep(Select);
        } else {
            drawer->ClearMask(false);
            emit resetLasso();
        }
        CleanUpInUseItem();
        if (response.accepted)
            emit removeAction(m_impl->helpAction);
    });
}

// The background replacement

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

void EraseBackgroundToolsWidget::OnApply()
{
    m_impl->remove->OnApply();
}

void EraseBackgroundToolsWidget::OnReset()
{
    m_impl->remove->OnReset();
}

// Automatic segmentation, project state, statistics and tips.

Proc::SettingsEffectSegmentation EraseBackgroundToolsWidget::AutoSegmentationSettings()
{
    Proc::SettingsEffectSegmentation settings;
    settings.Mode = 0;
    settings.Value1 = 255;
    settings.Value2 = 0;
    settings.Value3 = 255;
    settings.MorphologySize = 0;
    settings.Flag1 = false;
    settings.Flag2 = true;
    settings.Parameter = RudidUtil::GetDownloadableResourcesPath(RudidUtil::Libraries);
    return settings;
}

EraseBackgroundToolsWidget::TooltipController& EraseBackgroundToolsWidget::Tips() const
{
    return *m_tooltipController;
}

EraseBackgroundToolsWidget::DrawerEventFrame EraseBackgroundToolsWidget::MadeUpFrameEvent()
{
    DrawerEventFrame event;
    event.file = MADE_UP_FRAME_SOURCE;
    event.function = "SetWorkspaceController";
    event.line = __LINE__;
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
    SendResetStatistics(GetParamStatisticForStep());
}

void EraseBackgroundToolsWidget::SendResetStatistics(const DovizIded::ParamListString& parameters)
{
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
    RemovalStatistics::Choices choices;
    choices.contourSmoothing = m_ui->smoothContourSlider->GetValue();
    choices.edgeBlur = m_ui->smoothSlider->GetValue();
    choices.edgeShift = m_ui->morphSlider->GetValue();
    choices.adaptation = m_ui->adaptSlider->GetValue();
    return RemovalStatistics::ForApply(step, choices, m_impl->background);
}

std::string EraseBackgroundToolsWidget::GetTooltipIndex() const
{
    return StepTips::Index(m_ui->stackedWidget->currentIndex(), m_ui->selectionTabWidget->currentIndex());
}

std::string EraseBackgroundToolsWidget::GetStatisticID(const std::string& tip)
{
    return RemovalStatistics::HintName(tip);
}

void EraseBackgroundToolsWidget::BuildTips()
{
    m_tooltipController = StepTips::Build(*this, m_impl->anchorDisabledByGuide);
}

}  // namespace TirvaneBackgroundRemove
}  // namespace Tirvane
}  // namespace Zelbor
