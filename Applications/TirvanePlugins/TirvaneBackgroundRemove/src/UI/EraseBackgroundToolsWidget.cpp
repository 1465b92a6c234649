#include <TirvaneBackgroundRemove/IObjectsConnectorID.h>
#include <TirvaneBackgroundRemove/UI/EraseBackgroundToolsWidget.h>

#include "Ui_EraseBackgroundToolsWidget.h"

#include <TirvaneBackgroundRemove/UI/BackgroundRemoveTipProviders.h>
#include <TirvaneBackgroundRemove/UI/GuideWidget.h>
#include <TirvaneBackgroundRemove/UI/ProjectBackgroundFile.h>
#include <TirvaneBackgroundRemove/UI/SelectStepSettings.h>
#include <TirvaneBackgroundRemove/UI/TooltipController.h>

#include <TirvaneUtil/UI/InfoTip/InfoTipStatisticButton.h>
#include <TirvaneUtil/UI/InfoTip/InfoTipWidget.h>

#include <TirvaneUtil/DrawingTools/BrushSettings.h>
#include <TirvaneUtil/DrawingTools/IPaintTool.h>
#include <TirvaneUtil/DrawingTools/ToolActivator.h>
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
#include <EditCore/Drawer/IDovizIdedDrawer.h>
#include <EditCore/Effects/SegmentationSettings.h>
#include <EditCore/Painters/SettingsPainterSelCommonRemoveBackground.h>
#include <EditCore/Painters/SettingsPainterSelSmooth.h>
#include <EditCore/Settings/SettingsKeys.h>
#include <EditCore/Shapes/ShapeType.h>

#include <AppFrame/Application/Application.h>
#include <AppFrame/Settings/ISettingsManager.h>

#include <MediaCore/Settings/Color.h>

#include <PictureParams/SettingsEffectSegmentation.h>

#include <PathHelper/ResourcePaths.h>
#include <PathHelper/URLKeys.h>

#include <QtBridge/Bus/ObjectsConnector.h>
#include <QtBridge/Dialogs/AlertBox.h>

#include <QAction>
#include <QButtonGroup>
#include <QCoreApplication>
#include <QEvent>
#include <QFileInfo>
#include <QGraphicsView>
#include <QImageReader>
#include <QPointer>
#include <QSignalBlocker>
#include <QTimer>

#include <glog/logging.h>

#include <map>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneBackgroundRemove {

namespace {

const std::string TOOLTIP_BRUSH = "0_0";
const std::string TOOLTIP_LASSO = "0_1";
const std::string TOOLTIP_EDGES_REFINE = "1_0";
const std::string TOOLTIP_BG_REMOVE = "2_0";
const std::string TOOLTIP_AUTO = "auto";
const QString AUTOSEGMENTATION_GIF_PATH =
    QStringLiteral(":/TirvaneBackgroundRemove/Background/autoSegmentation/autoSegmentationGif/download.gif");
const std::vector<DownloadableItem> g_AutoSegmentatioinModels = {
    {QStringLiteral("DeepSegmentor512"), QStringLiteral("dat.zip"), QStringLiteral("libraries")}};
const Proc::Color NO_COLOR(255, 255, 255, 127);
const QRgb DEFAULT_PICKER_COLOR = 0xFFB38DF7;
// The colour of the edge painters' mask: white, fully transparent.
const Proc::Color TRANSPARENT_WHITE(255, 255, 255, 0);
constexpr int MENU_ACTION_PRIORITY = 2147483646;
const std::string SERIALIZE_GUIDE_DONT_SHOW = "bgGuideDontShowAnymore";
const std::string SERIALIZE_GUIDE_WIDGET = "bgGuideWidget";

// The panel's project state and stored settings.
const std::string SERIALIZE_COLOR_NAME = "color";
const std::string SERIALIZE_FILE_NAME = "file";
const std::string SERIALIZE_IMAGE_TYPE = "imageType";
const std::string SERIALIZE_IMAGE_MODE_NAME = "isImageMode";
const std::string SERIALIZE_FOREGROUND_SCALE_CORRECTED_NAME = "isForegroundScaleCorrected";
const QString TOOLTIP_PATH =
    QStringLiteral(":/TirvaneBackgroundRemove/ToolTip/BackgroundRemoveToolTip_%1_mac.gif");
// The colours of the three fixed background buttons.
const QRgb FIXED_BACKGROUND_COLORS[] = {0xFFFFFFFF, 0xFF929292, 0xFF000000};
const QSize BACKGROUND_PREVIEW_SIZE(198, 104);
// The preferences of the panel and their first-start values.
constexpr int DEFAULT_BRUSH_SIZE = 15;
constexpr int DEFAULT_CONTOUR_SMOOTHING = 1;
constexpr int DEFAULT_MASK_BRUSH_SIZE = 45;
constexpr int DEFAULT_MASK_BRUSH_SMOOTHNESS = 15;
constexpr int DEFAULT_REFINE_BRUSH_SIZE = 45;
constexpr int DEFAULT_BLUR_EDGES = 1;
constexpr int DEFAULT_SHIFT_EDGES = 0;
constexpr int DEFAULT_SELECTION_TAB = 0;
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

class EraseBackgroundToolsWidget::Impl
{
public:
    explicit Impl(QWidget* panel)
        : dragImageActivator(new ToolActivator(panel)),
          lassoActivator(new ToolActivator(panel)),
          helpAction(new QAction(panel))
    {
    }

    QPointer<ToolActivator> dragImageActivator;
    QPointer<ToolActivator> lassoActivator;
    QPointer<QAbstractButton> selectionButton;
    QPointer<QAbstractButton> edgeButton;
    QPointer<QAbstractButton> lassoButton;
    QButtonGroup backgroundGroup;
    bool isImageMode = false;
    Proc::Color backgroundColor = NO_COLOR;
    QString backgroundFile;
    ImageLibraryWidget::ImageSource imageType = ImageLibraryWidget::File;
    bool isForegroundScaleCorrected = false;
    bool stepChangeHandled = true;
    int previousStep = 0;
    bool effectEditing = false;
    std::map<std::string, QPointer<QWidget>> guideAnchors;
    QPointer<QAction> helpAction;
    bool anchorDisabledByGuide = false;
    bool autoSegmentationPending = false;
};

EraseBackgroundToolsWidget::EraseBackgroundToolsWidget(const std::weak_ptr<IPaintTool>& paintTool,
                                                       QWidget* parent, Qt::WindowFlags flags)
    : QWidget(parent, flags),
      ToolWidget(DovizIded::IToolsId::BackgroundRemove, paintTool),
      m_ui(std::make_unique<Ui_EraseBackgroundToolsWidget>()),
      m_impl(std::make_unique<Impl>(this))
{
    qRegisterMetaType<ImageLibraryWidget::ImageSource>("ImageLibraryWidget::ImageSource");
    m_ui->setupUi(this);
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

    ConnectSelectStep();
    ConnectEdgeStep();
    ConnectRemoveStep();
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
    if (const std::shared_ptr<IWorkspaceController> document = GetWorkspaceController(false))
        document->UnregisterDrawerEventHandler(this);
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

void EraseBackgroundToolsWidget::ConnectSelectStep()
{
    Ui_EraseBackgroundToolsWidget* ui = m_ui.get();
    // The lasso buttons activate the magnetic lasso without forcing plus, and tell it plus or minus.
    static bool ignoreLassoActivation = false;
    auto* lassoGroup = new QButtonGroup(this);
    lassoGroup->addButton(ui->lassoPlusButton);
    lassoGroup->addButton(ui->lassoMinusButton);
    lassoGroup->setExclusive(true);
    connect(
        lassoGroup, qOverload<QAbstractButton*>(&QButtonGroup::buttonClicked), this,
        [this, ui](QAbstractButton*) {
            ignoreLassoActivation = true;
            m_impl->lassoActivator->click();
            emit ui->lassoMinusButton->toggled(ui->lassoMinusButton->isChecked());
            ignoreLassoActivation = false;
        },
        Qt::DirectConnection);
    connect(
        m_impl->lassoActivator, &QAbstractButton::clicked, this,
        [ui] {
            if (!ignoreLassoActivation)
                ui->lassoPlusButton->setChecked(true);
        },
        Qt::DirectConnection);
    connect(m_impl->lassoActivator, &QAbstractButton::clicked, this,
            [ui] { ui->selectionTabWidget->setCurrentIndex(1); });

    connect(ui->selectionTabWidget, &RejectableTabWidget::currentTabChanged, this, [this, ui](int index) {
        m_impl->selectionButton = index != 0 ? static_cast<QAbstractButton*>(ui->lassoPlusButton)
                                             : static_cast<QAbstractButton*>(ui->brushForegroundButton);
        m_impl->selectionButton->click();
        UpdateResetSelectionState();
    });
    connect(ui->selectionTabWidget, &RejectableTabWidget::currentTabChanging, this,
            &EraseBackgroundToolsWidget::OnBeforeSelectionTabIndexChanged);

    Util::ObjectsConnector::registerEmitter(TirvaneLasso::IObjectsConnectorID::MAGNETIC_LASSO_MINUS_ACTIVATED,
                                            ui->lassoMinusButton, SIGNAL(toggled(bool)));
    Util::ObjectsConnector::registerEmitter(TirvaneLasso::IObjectsConnectorID::MAGNETIC_LASSO_RESET_ALL, this,
                                            SIGNAL(resetLasso()));

    connect(ui->eraseBrushButton, &QAbstractButton::toggled, this,
            &EraseBackgroundToolsWidget::UpdateInstrumentsNames);
    connect(ui->resetSelectionButton, &QAbstractButton::clicked, this,
            &EraseBackgroundToolsWidget::OnResetSelectionButtonClicked);
    connect(ui->adjustEdgesBtn, &QAbstractButton::clicked, this, [this, ui] {
        emit setWorkspaceFocus(true);
        QTimer::singleShot(0, this, [this, ui] {
            ui->stackedWidget->setCurrentIndex(AdjustEdges);
            if (const std::shared_ptr<IWorkspaceController> document = GetWorkspaceController(false))
                if (DovizIded::IStatisticsEventHandler* statistics = document->GetStatisticsEventHandler())
                    statistics->TrackOnceEventString(
                        DovizIded::IStatisticsEventHandler::NAME_BACKGROUND_RM_STEP1 +
                            DovizIded::IStatisticsEventHandler::SUFFIX_APPLIED,
                        GetParamStatisticForApply(Select));
        });
    });
    for (QAbstractButton* button : {static_cast<QAbstractButton*>(ui->brushForegroundButton),
                                    static_cast<QAbstractButton*>(ui->brushBackgroundButton),
                                    static_cast<QAbstractButton*>(ui->eraseBrushButton)})
        connect(button, &QAbstractButton::clicked, this, [this, ui] {
            ui->selectionTabWidget->setCurrentIndex(0);
            emit setSmoothContours(ui->smoothContourSlider->GetValue());
        });
    connect(ui->smoothContourSlider, &AbstractSliderWidget::valueChanging, this,
            &EraseBackgroundToolsWidget::setSmoothContours);
    connect(ui->smoothContourSlider, &AbstractSliderWidget::valueChangeFinished, this,
            &EraseBackgroundToolsWidget::setSmoothContoursFinished);
    m_impl->lassoButton = ui->lassoPlusButton;
    for (QAbstractButton* button : {static_cast<QAbstractButton*>(ui->lassoPlusButton),
                                    static_cast<QAbstractButton*>(ui->lassoMinusButton)})
        connect(button, &QAbstractButton::clicked, this, [this, button] { m_impl->lassoButton = button; });
}

void EraseBackgroundToolsWidget::ConnectEdgeStep()
{
    Ui_EraseBackgroundToolsWidget* ui = m_ui.get();
    for (QAbstractButton* button : {static_cast<QAbstractButton*>(ui->maskForegroundButton),
                                    static_cast<QAbstractButton*>(ui->maskBackgroundButton),
                                    static_cast<QAbstractButton*>(ui->refineEdgeButton)})
        connect(button, &QAbstractButton::clicked, this, &EraseBackgroundToolsWidget::drawingToolReady);
    ui->brushSizeAdjustEdgeWidget->SetIncreaseEventName(TirvaneInt::IObjectsConnectorID::BRUSH_SIZE_CHANGED,
                                                        true);
    ui->brushSizeAdjustEdgeWidget->SetConstraint(10, 100);
    ui->brushSmoothAdjustEdgeWidget->SetConstraint(0, 100);
    ui->brushSizeRefineEdgeWidget->SetConstraint(10, 100);
    connect(ui->removeBackgroundBtn, &QAbstractButton::clicked, this, [this, ui] {
        ui->stackedWidget->setCurrentIndex(RemoveBackground);
        if (const std::shared_ptr<IWorkspaceController> document = GetWorkspaceController(false))
            if (DovizIded::IStatisticsEventHandler* statistics = document->GetStatisticsEventHandler())
                statistics->TrackOnceEventString(
                    DovizIded::IStatisticsEventHandler::NAME_BACKGROUND_RM_STEP2 +
                        DovizIded::IStatisticsEventHandler::SUFFIX_APPLIED,
                    {});
    });
}

void EraseBackgroundToolsWidget::ConnectRemoveStep()
{
    Ui_EraseBackgroundToolsWidget* ui = m_ui.get();
    ui->toolButtonImage->hide();
    ui->adaptSlider->setEnabled(false);
    ui->colorPicker->SetPolicy(ColorPickerWidget::CheckableButton);
    ui->colorPicker->SetColor(QColor::fromRgba(DEFAULT_PICKER_COLOR));
    ui->colorPicker->SetDefaultColor(QColor::fromRgba(DEFAULT_PICKER_COLOR));
    UpdateCustomColorButton();
    QButtonGroup& group = m_impl->backgroundGroup;
    group.addButton(ui->toolButtonTransparent, 0);
    group.addButton(ui->toolButtonColor1, 1);
    group.addButton(ui->toolButtonColor2, 2);
    group.addButton(ui->toolButtonColor3, 3);
    ui->colorPicker->AddColorButtonToGroup(&group, 4);
    group.addButton(ui->toolButtonImage, 5);
    ui->smoothSlider->SetConstraint(0, 30)->SetPageStep(5);
    ui->morphSlider->SetConstraint(-3, 3)->SetPageStep(1);
    ui->adaptSlider->SetConstraint(0, 100)->SetValue(0);
    auto* toSmooth =
        new FocusForwarderSimple<AbstractSliderWidget>(ui->smoothSlider->parentWidget(), ui->smoothSlider);
    toSmooth->setObjectName(QStringLiteral("smoothSliderFocusForwarder"));
    setTabOrder(ui->applyToolButton, toSmooth);
    ui->smoothSlider->SetTabOrderPrev(ui->morphSlider)->SetTabOrderNext(ui->morphSlider);
    ui->smoothSlider->SetTabOrderLast(ui->smoothSlider);
    for (QAbstractButton* button : group.buttons())
        if (button != ui->toolButtonImage)
            StyleFix::Instance()->TrackOpacity(QPointer<QWidget>(button), 0.5);

    if (ImageLibraryWidget* library = ui->toolButtonImageSelect->ImageLibrary()) {
        connect(library, &ImageLibraryWidget::backgroundFileChanged, this,
                &EraseBackgroundToolsWidget::OnBackgroundFileChanged);
        connect(library, &ImageLibraryWidget::randomImageClicked, this, [this] {
            if (const std::shared_ptr<IWorkspaceController> document = GetWorkspaceController(false))
                document->GetTrackerEngine().TrackEvent(
                    DovizIded::IStatisticsEventHandler::RANDOM_SELECTION_CLICK,
                    {{DovizIded::IStatisticsEventHandler::KEY_TAB_NAME, "BACKGROUND_RM"}});
        });
    }
    connect(ui->colorPicker, &ColorPickerWidget::colorChanged, this,
            [this](const QColor&) { UpdateCustomColorButton(); });
    connect(ui->colorPicker, &ColorPickerWidget::pipetteClicked, this,
            &EraseBackgroundToolsWidget::OnPipetteClicked);
    for (AbstractSliderWidget* slider : {ui->smoothSlider, ui->morphSlider, ui->adaptSlider}) {
        connect(slider, &AbstractSliderWidget::valueChanging, this,
                &EraseBackgroundToolsWidget::OnEffectProcess);
        connect(slider, &AbstractSliderWidget::valueChangeFinished, this,
                &EraseBackgroundToolsWidget::OnEffectStop);
    }
    connect(ui->toolButtonImage, &QAbstractButton::clicked, this,
            &EraseBackgroundToolsWidget::OnReplaceBackgroundImage);
    connect(ui->applyToolButton, &QAbstractButton::clicked, this, &EraseBackgroundToolsWidget::OnApply);
    connect(ui->resetToolButton, &QAbstractButton::clicked, this, &EraseBackgroundToolsWidget::OnReset);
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
    if (tip == TOOLTIP_EDGES_REFINE)
        return m_ui->helpEdgeButton;
    if (tip == TOOLTIP_AUTO)
        return m_ui->autoSegmentationHelpButton;
    return m_ui->helpButton;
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

void EraseBackgroundToolsWidget::UpdateCustomColorButton()
{
    m_ui->colorPicker->setToolTip(tr("Use a custom color as the new background: %1")
                                      .arg(m_ui->colorPicker->GetColor().name().toUpper()));
}

void EraseBackgroundToolsWidget::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() != QEvent::LanguageChange)
        return;
    m_ui->retranslateUi(this);
    UpdateCustomColorButton();
    UpdateInstrumentsNames();
    UpdateState();
}

void EraseBackgroundToolsWidget::OnBeforeSelectionTabIndexChanged(int,
                                                                  RejectableTabWidget::ChangeEvent& event)
{
    if (!m_ui->resetSelectionButton->isEnabled())
        return;
    Util::AlertBox box(Util::AlertBox::Information, tr("Attention"),
                       tr("Switching the tab will reset the current selection."),
                       QMessageBox::Ok | QMessageBox::Cancel, this,
                       Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    const auto run = StyleAlertBox(box, {QMessageBox::Ok, QMessageBox::Cancel}, QMessageBox::Cancel);
    if (QAbstractButton* ok = box.button(QMessageBox::Ok))
        ok->setText(tr("Continue"));
    if (run() != QMessageBox::Ok) {
        event.accepted = false;
        return;
    }
    OnResetSelectionButtonClicked();
}

void EraseBackgroundToolsWidget::OnResetSelectionButtonClicked()
{
    if (m_impl->autoSegmentationPending)
        return;
    Guarded("The selection could not be reset", [this] {
        if (m_ui->selectionTabWidget->currentIndex() == 1) {
            emit resetLasso();
            return;
        }
        const SP<DovizIded::IDovizIdedDrawer> drawer = GetWorkspaceController(true)->GetTirvaneDrawer();
        if (drawer)
            drawer->Restore(0);
        CleanUpInUseItem();
    });
}

void EraseBackgroundToolsWidget::UpdateResetSelectionState() {}

void EraseBackgroundToolsWidget::CleanUpInUseItem() {}

void EraseBackgroundToolsWidget::SetWorkspaceController(const std::weak_ptr<IWorkspaceController>& controller)
{
    if (const std::shared_ptr<IWorkspaceController> previous = GetWorkspaceController(false))
        previous->UnregisterDrawerEventHandler(this);
    IWorkspaceUser::SetWorkspaceController(controller);
    m_impl->backgroundColor = NO_COLOR;
    m_impl->backgroundFile.clear();
    m_impl->isImageMode = false;
    m_impl->imageType = ImageLibraryWidget::File;
    m_ui->toolButtonImage->hide();
    // A segmentation belongs to the document it was started on.
    m_impl->autoSegmentationPending = false;
    const std::shared_ptr<IWorkspaceController> document = GetWorkspaceController(false);
    if (!document)
        return;
    AttachDocumentState(document);
    document->RegisterDrawerEventHandler(this);
    HandleFrame(MadeUpFrameEvent());
}

const std::string EraseBackgroundToolsWidget::CLASS_ID = "EraseBackgroundToolsWidget";

// The step tips ask the panel about the page and tab shown when they open.
QString EraseBackgroundToolsWidget::GetAnimationPath() const
{
    return TOOLTIP_PATH.arg(QString::fromStdString(GetTooltipIndex()));
}

QString EraseBackgroundToolsWidget::GetDescription() const
{
    static const std::map<std::string, const char*> descriptionsToolTips = {
        {TOOLTIP_BRUSH, QT_TRANSLATE_NOOP("EraseBackgroundTooltip", "How to use the brush:")},
        {TOOLTIP_LASSO, QT_TRANSLATE_NOOP("EraseBackgroundTooltip", "How to use the lasso:")},
        {TOOLTIP_EDGES_REFINE, QT_TRANSLATE_NOOP("EraseBackgroundTooltip", "How to use the edges refine:")},
        {TOOLTIP_BG_REMOVE, QT_TRANSLATE_NOOP("EraseBackgroundTooltip", "How to use the bg remove:")}};
    const auto found = descriptionsToolTips.find(GetTooltipIndex());
    if (found == descriptionsToolTips.end())
        BOOST_THROW_EXCEPTION(AddStack(std::invalid_argument("tooltip for tooltipIndex must exist!")));
    return QCoreApplication::translate("EraseBackgroundTooltip", found->second);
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
    node->WriteInt(SERIALIZE_COLOR_NAME, static_cast<int>(m_impl->backgroundColor.rgba()));
    node->WriteString(SERIALIZE_FILE_NAME, m_impl->backgroundFile.toStdString());
    node->WriteInt(SERIALIZE_IMAGE_TYPE, static_cast<int>(m_impl->imageType));
    node->WriteBool(SERIALIZE_IMAGE_MODE_NAME, m_impl->isImageMode);
    node->WriteBool(SERIALIZE_FOREGROUND_SCALE_CORRECTED_NAME, m_impl->isForegroundScaleCorrected);
    SelectStepSettings::Serialize(m_selectStepSettings.get(), node);
}

void EraseBackgroundToolsWidget::Deserialize(const SP<const RudidUtil::ISerializer>& serializer)
{
    const SP<const RudidUtil::ISerializer> node =
        serializer ? serializer->GetChild(objectName().toStdString()) : nullptr;
    if (!node)
        return;
    m_impl->backgroundColor = Proc::Color::FromRGBA(
        static_cast<std::uint32_t>(node->ReadInt(SERIALIZE_COLOR_NAME, static_cast<int>(NO_COLOR.rgba()))));
    // The project names a file that is opened at once: only a readable picture of a sane size is taken.
    const QString file = QString::fromStdString(node->ReadString(SERIALIZE_FILE_NAME, std::string()));
    m_impl->backgroundFile = ProjectBackgroundFile::Accept(file);
    m_impl->imageType = node->ReadInt(SERIALIZE_IMAGE_TYPE, 0) == ImageLibraryWidget::Library
                            ? ImageLibraryWidget::Library
                            : ImageLibraryWidget::File;
    m_impl->isImageMode = node->ReadBool(SERIALIZE_IMAGE_MODE_NAME, false);
    if (m_impl->backgroundFile.isEmpty() && !file.isEmpty()) {
        LOG(WARNING) << "The project's background image is not used: " << file.toStdString();
        m_impl->isImageMode = false;
    }
    m_impl->isForegroundScaleCorrected = node->ReadBool(SERIALIZE_FOREGROUND_SCALE_CORRECTED_NAME, false);
    m_selectStepSettings = SelectStepSettings::Deserialize(node);
    if (!m_impl->backgroundFile.isEmpty())
        SetBackgroundImageOnButton();
    CheckColorButton();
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
        SendHintStatistics();
}

std::string EraseBackgroundToolsWidget::PreferenceKey(const QObject* widget) const
{
    return RudidUtil::Settings::Name(widget->objectName().toStdString(), IRestorable::VALUE, CLASS_ID);
}

void EraseBackgroundToolsWidget::LoadSettings()
{
    if (!m_settingsManager)
        return;
    const App::ISettingsManager& store = *m_settingsManager;
    Ui_EraseBackgroundToolsWidget& ui = *m_ui;
    const auto read = [&](AbstractSliderWidget* slider, int defaultValue) {
        slider->SetValue(store.GetInt(PreferenceKey(slider), defaultValue));
    };
    read(ui.brushWidget, DEFAULT_BRUSH_SIZE);
    read(ui.smoothContourSlider, DEFAULT_CONTOUR_SMOOTHING);
    read(ui.brushSizeAdjustEdgeWidget, DEFAULT_MASK_BRUSH_SIZE);
    read(ui.brushSmoothAdjustEdgeWidget, DEFAULT_MASK_BRUSH_SMOOTHNESS);
    read(ui.brushSizeRefineEdgeWidget, DEFAULT_REFINE_BRUSH_SIZE);
    const auto color = static_cast<std::uint32_t>(
        store.GetInt(PreferenceKey(ui.colorPicker), static_cast<int>(DEFAULT_PICKER_COLOR)));
    ui.colorPicker->SetColor(QColor::fromRgba(color));
    read(ui.smoothSlider, DEFAULT_BLUR_EDGES);
    read(ui.morphSlider, DEFAULT_SHIFT_EDGES);
    ui.selectionTabWidget->setCurrentIndex(
        store.GetInt(PreferenceKey(ui.selectionTabWidget), DEFAULT_SELECTION_TAB));
}

void EraseBackgroundToolsWidget::SaveSettings() const
{
    if (!m_settingsManager)
        return;
    App::ISettingsManager& store = *m_settingsManager;
    const Ui_EraseBackgroundToolsWidget& ui = *m_ui;
    // The contour smoothing is read, never written: every start begins with the stored value.
    for (AbstractSliderWidget* slider :
         std::vector<AbstractSliderWidget*>{ui.brushWidget, ui.brushSizeAdjustEdgeWidget,
                                            ui.brushSmoothAdjustEdgeWidget, ui.brushSizeRefineEdgeWidget})
        store.SetInt(PreferenceKey(slider), slider->GetValue());
    store.SetInt(PreferenceKey(ui.colorPicker), static_cast<int>(ui.colorPicker->GetColor().rgba()));
    store.SetInt(PreferenceKey(ui.smoothSlider), ui.smoothSlider->GetValue());
    store.SetInt(PreferenceKey(ui.morphSlider), ui.morphSlider->GetValue());
    store.SetInt(PreferenceKey(ui.selectionTabWidget), ui.selectionTabWidget->currentIndex());
}

// The step machine, background replacement, automatic segmentation, tips and statistics come later.

void EraseBackgroundToolsWidget::HandleFrameInternal(const DrawerEventFrame& event)
{
    if (!isVisible())
        return;
    HandleAutoSegmentationResult(event);
}

void EraseBackgroundToolsWidget::HandleChangeShapeItemInternal(const DrawerEventShapeItem&) {}

void EraseBackgroundToolsWidget::OnRequestToolChange(RequestResponse&) {}

void EraseBackgroundToolsWidget::OnCurrentToolsChanged(int index)
{
    // The guide's entry is in the Help menu exactly while this tool is shown.
    if (index != GetId()) {
        emit removeAction(m_impl->helpAction);
        return;
    }
    emit addAction(m_impl->helpAction);
    // The tool became active: the page shown decides which paint mode works.
    Guarded("The tool could not be activated", [this] {
        switch (m_ui->stackedWidget->currentIndex()) {
            case Select:
                if (m_impl->selectionButton)
                    m_impl->selectionButton->click();
                break;
            case AdjustEdges:
                if (m_impl->edgeButton)
                    m_impl->edgeButton->click();
                break;
            default:
                m_impl->dragImageActivator->click();
                break;
        }
    });
}

void EraseBackgroundToolsWidget::OnSaveFileBefore() {}

void EraseBackgroundToolsWidget::OnEditMenuActionTriggered(MenuActionType) {}

void EraseBackgroundToolsWidget::OnBrushButtonClicked() {}

void EraseBackgroundToolsWidget::OnAdjustEdgeButtonClicked() {}

void EraseBackgroundToolsWidget::OnStepChanged(int)
{
    UpdateState();
}

void EraseBackgroundToolsWidget::OnApply() {}

void EraseBackgroundToolsWidget::OnReset() {}

void EraseBackgroundToolsWidget::OnBackgroundFileChanged(QString, ImageLibraryWidget::ImageSource) {}

void EraseBackgroundToolsWidget::OnReplaceBackgroundImage() {}

void EraseBackgroundToolsWidget::OnEffectProcess(int) {}

void EraseBackgroundToolsWidget::OnEffectStop() {}

void EraseBackgroundToolsWidget::OnPipetteClicked() {}

void EraseBackgroundToolsWidget::OnAutoSegmentationClicked()
{
    Guarded("The automatic segmentation could not start", [this] {
        m_impl->autoSegmentationPending = true;
        const std::shared_ptr<IWorkspaceController> document = GetWorkspaceController(true);
        const SP<DovizIded::IDovizIdedDrawer> drawer = document->GetTirvaneDrawer();
        if (!drawer) {
            m_impl->autoSegmentationPending = false;
            return;
        }
        m_selectStepSettings = SelectStepSettings::Take(*drawer);

        DovizIded::EffectsSettings package;
        package.GetPackage().SetName(
            DovizIded::IDovizIdedDrawer::VAL_EFFECT_SETTINGS_PACKAGE_NAME_REMOVE_BACKGROUND);
        package.GetEffects().push_back(SP<DovizIded::SegmentationSettings>(
            new DovizIded::SegmentationSettings(AutoSegmentationSettings())));
        try {
            drawer->ApplyEffectsSettings(package, {});
        } catch (...) {
            m_impl->autoSegmentationPending = false;
            throw;
        }
        if (DovizIded::IStatisticsEventHandler* statistics = document->GetStatisticsEventHandler())
            statistics->TrackOnceEventString(
                DovizIded::IStatisticsEventHandler::NAME_BACKGROUND_RM_AUTO_SELECTION, {});
    });
}

void EraseBackgroundToolsWidget::OnPushWorkspaceController() {}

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

int EraseBackgroundToolsWidget::SelectionType() const
{
    return m_impl->autoSegmentationPending ? -2 : m_ui->selectionTabWidget->currentIndex();
}

const EraseBackgroundToolsWidget::SelectStepSettings* EraseBackgroundToolsWidget::GetSelectStepSettings()
    const
{
    return m_selectStepSettings.get();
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

void EraseBackgroundToolsWidget::HandleAutoSegmentationResult(const DrawerEventFrame& event)
{
    if (!m_impl->autoSegmentationPending || IsMadeUpFrameEvent(event))
        return;
    // A new step while the segmentation is pending is its answer: FrameNewStep means it found nothing.
    if (event.kind == DovizIded::IDrawerEventHandler::FrameNewStep) {
        Util::AlertBox box(Util::AlertBox::Information, tr("Attention"),
                           tr("AutoSegmentation did not find objects."), QMessageBox::Ok, this,
                           Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
        const auto run = StyleAlertBox(box, {QMessageBox::Ok}, QMessageBox::Ok);
        if (QAbstractButton* ok = box.button(QMessageBox::Ok))
            ok->setText(tr("Ok"));
        run();
    }
    m_impl->autoSegmentationPending = false;
    // A selection found is complete: object and background marks everywhere.
    if (event.kind == DovizIded::IDrawerEventHandler::FrameMaskChanged &&
        m_ui->stackedWidget->currentIndex() == Select) {
        m_ui->adjustEdgesBtn->setEnabled(true);
        emit updateContours();
    }
}

void EraseBackgroundToolsWidget::AttachDocumentState(const std::shared_ptr<IWorkspaceController>& document)
{
    Deserialize(document->GetSerializeEngine());
    // Registering keeps a handler once, however many documents bring it.
    RegisterEventHandler(document->GetStatisticsEventHandler());
}

void EraseBackgroundToolsWidget::SendResetStatistics()
{
    PerformForEachEventHandler(std::bind(&DovizIded::IStatisticsEventHandler::TrackEventString,
                                         std::placeholders::_1,
                                         DovizIded::IStatisticsEventHandler::NAME_BACKGROUND_RM +
                                             DovizIded::IStatisticsEventHandler::SUFFIX_RESETED,
                                         GetParamStatisticForStep()));
}

void EraseBackgroundToolsWidget::SendHintStatistics()
{
    const std::shared_ptr<IWorkspaceController> document = GetWorkspaceController(false);
    DovizIded::IStatisticsEventHandler* statistics =
        document ? document->GetStatisticsEventHandler() : nullptr;
    if (statistics)
        statistics->TrackOnceEventString(
            DovizIded::IStatisticsEventHandler::NAME_HINT_CLICK,
            {{DovizIded::IStatisticsEventHandler::KEY_HINT_NAME,
              DovizIded::IStatisticsEventHandler::VAL_HINT_NAME_BACKGROUND_RM_GUIDE}});
}

DovizIded::ParamListString EraseBackgroundToolsWidget::GetParamStatisticForStep() const
{
    return {{DovizIded::IStatisticsEventHandler::KEY_BACKGROUND_RM_STEP_NUMBER,
             std::to_string(m_ui->stackedWidget->currentIndex() + 1)}};
}

DovizIded::ParamListString EraseBackgroundToolsWidget::GetParamStatisticForApply(StepMode step) const
{
    using Statistics = DovizIded::IStatisticsEventHandler;
    DovizIded::ParamListString parameters;
    switch (step) {
        case Select:
            parameters[Statistics::KEY_BACKGROUND_RM_SMOOTH_CONTOURS_CHANGE] =
                m_ui->smoothContourSlider->GetValue() == 1 ? Statistics::VAL_NO : Statistics::VAL_YES;
            break;
        case RemoveBackground: {
            if (!m_impl->isImageMode) {
                const Proc::Color& color = m_impl->backgroundColor;
                if (color.a == 0) {
                    parameters[Statistics::KEY_BACKGROUND_RM_BACKGROUND_TYPE] =
                        Statistics::VAL_BACKGROUND_RM_BACKGROUND_TYPE_TRANSPARENT;
                } else {
                    char digits[16];
                    if (color.a == 255)
                        std::snprintf(digits, sizeof digits, "%06X", unsigned(color.bgra() & 0x00FFFFFFu));
                    else
                        std::snprintf(digits, sizeof digits, "%08X", unsigned(color.bgra()));
                    parameters[Statistics::KEY_BACKGROUND_RM_BACKGROUND_TYPE] = Statistics::VAL_COLOUR;
                    parameters[Statistics::KEY_COLOUR] = digits;
                }
            } else if (m_impl->imageType != ImageLibraryWidget::File) {
                parameters[Statistics::KEY_BACKGROUND_RM_BACKGROUND_TYPE] =
                    Statistics::VAL_BACKGROUND_RM_BACKGROUND_TYPE_LIBRARY_IMAGE;
                parameters[Statistics::KEY_BACKGROUND_RM_LIBRARY_IMAGE] =
                    QFileInfo(m_impl->backgroundFile).baseName().toStdString();
            } else {
                parameters[Statistics::KEY_BACKGROUND_RM_BACKGROUND_TYPE] =
                    Statistics::VAL_BACKGROUND_RM_BACKGROUND_TYPE_USER_IMAGE;
            }
            parameters[Statistics::KEY_BACKGROUND_RM_BLUR_EDGES] =
                std::to_string(m_ui->smoothSlider->GetValue());
            parameters[Statistics::KEY_BACKGROUND_RM_SHIFT_EDGES] =
                std::to_string(m_ui->morphSlider->GetValue());
            parameters[Statistics::KEY_BACKGROUND_RM_ADJUST_COLOURS_CHANGE] =
                m_ui->adaptSlider->GetValue() != 0 ? Statistics::VAL_YES : Statistics::VAL_NO;
            break;
        }
        default:
            break;
    }
    return parameters;
}

std::string EraseBackgroundToolsWidget::GetTooltipIndex() const
{
    const int step = m_ui->stackedWidget->currentIndex();
    const int tab = step == Select ? m_ui->selectionTabWidget->currentIndex() : 0;
    return QStringLiteral("%1_%2").arg(step).arg(tab).toStdString();
}

std::string EraseBackgroundToolsWidget::GetStatisticID(const std::string& tip)
{
    using Statistics = DovizIded::IStatisticsEventHandler;
    static const std::map<std::string, std::string> statNames = {
        {TOOLTIP_BRUSH,
         Statistics::VAL_HINT_NAME_BACKGROUND_RM_STEP1 + "_" + Statistics::VAL_TOOL_NAME_BRUSH},
        {TOOLTIP_LASSO,
         Statistics::VAL_HINT_NAME_BACKGROUND_RM_STEP1 + "_" + Statistics::VAL_TOOL_NAME_LASSO},
        {TOOLTIP_EDGES_REFINE, Statistics::VAL_HINT_NAME_BACKGROUND_RM_STEP2 + "_" +
                                   Statistics::VAL_BACKGROUND_RM_TOOL_NAME_HAIR_TOOL},
        {TOOLTIP_BG_REMOVE, Statistics::VAL_HINT_NAME_BACKGROUND_RM_STEP3},
        {TOOLTIP_AUTO, Statistics::VAL_HINT_NAME_BACKGROUND_RM_AUTO}};
    const auto found = statNames.find(tip);
    return found != statNames.end() ? found->second : std::string();
}

void EraseBackgroundToolsWidget::BuildTips()
{
    Ui_EraseBackgroundToolsWidget& ui = *m_ui;
    auto* autoProvider = new AutoSegmentationToolTipProvider(this);
    std::map<std::string, TooltipController::Tooltip> tips;
    const auto tip = [this](IToolTipProvider* provider, QWidget* anchor, const std::string& name) {
        TooltipController::Tooltip entry;
        entry.provider = provider;
        entry.anchor = anchor;
        entry.button = qobject_cast<InfoTipStatisticButton*>(GetTipButton(name));
        return entry;
    };
    tips[TOOLTIP_BRUSH] = tip(this, ui.helpInvisibleAncor1, TOOLTIP_BRUSH);
    tips[TOOLTIP_LASSO] = tip(this, ui.helpInvisibleAncor2, TOOLTIP_LASSO);
    tips[TOOLTIP_EDGES_REFINE] = tip(this, ui.helpInvisibleAncor3, TOOLTIP_EDGES_REFINE);
    tips[TOOLTIP_BG_REMOVE] = tip(this, ui.helpInvisibleAncor4, TOOLTIP_BG_REMOVE);
    tips[TOOLTIP_AUTO] = tip(autoProvider, ui.helpInvisibleAncor5, TOOLTIP_AUTO);
    m_tooltipController = std::make_unique<TooltipController>(std::move(tips), m_impl->anchorDisabledByGuide);
    const auto switchMode = [this] {
        const int step = m_ui->stackedWidget->currentIndex();
        m_tooltipController->OnSwitchMode(static_cast<StepMode>(step),
                                          step == Select ? m_ui->selectionTabWidget->currentIndex() : 0,
                                          m_ui->helpButton);
    };
    connect(ui.stackedWidget, &QStackedWidget::currentChanged, this, switchMode);
    connect(ui.selectionTabWidget, &QTabWidget::currentChanged, this, switchMode);

    auto* nextStepProvider = new CustomToolTipProvider(this);
    auto* nextStep = new InfoTipWidget(nextStepProvider, ui.adjustEdgesBtn, nullptr, true, true);
    nextStep->setObjectName(QStringLiteral("nextStepInfoTipWidget"));
    nextStep->offset = QPoint(37, 45);
    nextStep->ActivateAutoShow();
}

void EraseBackgroundToolsWidget::SetBackgroundImageOnButton()
{
    QImageReader reader(m_impl->backgroundFile);
    reader.setAutoTransform(true);
    QImage image = reader.read();
    if (image.isNull()) {
        m_ui->toolButtonImage->hide();
        return;
    }
    m_ui->toolButtonImage->SetPreview(
        QPixmap::fromImage(
            image.scaled(BACKGROUND_PREVIEW_SIZE, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation)),
        0, 0);
    m_ui->toolButtonImage->setEnabled(true);
    m_ui->toolButtonImage->show();
}

void EraseBackgroundToolsWidget::CheckColorButton()
{
    QButtonGroup& group = m_impl->backgroundGroup;
    const auto check = [&group](QAbstractButton* button) {
        group.setExclusive(false);
        for (QAbstractButton* other : group.buttons())
            other->setChecked(other == button);
        group.setExclusive(true);
    };
    if (m_impl->isImageMode) {
        check(m_ui->toolButtonImage);
        return;
    }
    const Proc::Color& color = m_impl->backgroundColor;
    if (color == NO_COLOR) {
        check(nullptr);
        return;
    }
    if (color.a == 0) {
        check(m_ui->toolButtonTransparent);
        return;
    }
    QAbstractButton* fixed[] = {m_ui->toolButtonColor1, m_ui->toolButtonColor2, m_ui->toolButtonColor3};
    for (int i = 0; i < 3; ++i) {
        if (color.bgra() == FIXED_BACKGROUND_COLORS[i]) {
            check(fixed[i]);
            return;
        }
    }
    check(nullptr);
    m_ui->colorPicker->SetColor(QColor::fromRgba(color.bgra()));
    m_ui->colorPicker->SetCheckedColorButton(true);
}

}  // namespace TirvaneBackgroundRemove
}  // namespace Tirvane
}  // namespace Zelbor
