#include <TirvaneBackgroundRemove/IObjectsConnectorID.h>
#include <TirvaneBackgroundRemove/UI/EraseBackgroundToolsWidget.h>

#include "Ui_EraseBackgroundToolsWidget.h"

#include <TirvaneBackgroundRemove/UI/BackgroundRemoveTipProviders.h>
#include <TirvaneBackgroundRemove/UI/BackgroundRemoveTranslator.h>
#include <TirvaneBackgroundRemove/UI/GuideWidget.h>
#include <TirvaneBackgroundRemove/UI/ProjectBackgroundFile.h>
#include <TirvaneBackgroundRemove/UI/SelectStepSettings.h>
#include <TirvaneBackgroundRemove/UI/TooltipController.h>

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

    // The document the panel listens to for drawer events.
    std::weak_ptr<IWorkspaceController> registeredDocument;
};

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
    ConnectReplacement();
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
        QTimer::singleShot(0, this, [ui] { ui->stackedWidget->setCurrentIndex(AdjustEdges); });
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
    connect(ui->removeBackgroundBtn, &QAbstractButton::clicked, this,
            [ui] { ui->stackedWidget->setCurrentIndex(RemoveBackground); });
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
    const auto run = StyleAlertBox(box, {}, QMessageBox::NoButton);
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
        TrackOnce(DovizIded::IStatisticsEventHandler::NAME_HINT_CLICK,
                  {{DovizIded::IStatisticsEventHandler::KEY_HINT_NAME,
                    DovizIded::IStatisticsEventHandler::VAL_HINT_NAME_BACKGROUND_RM_GUIDE}});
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

// The step machine

namespace {

// The removal in the document's latest settings (not anywhere in the live chain: after Apply the removal
// lies in the image and the document is no longer in step 3).
bool HoldsRemoval(const DovizIded::SettingsCore& settings)
{
    for (const DovizIded::IEffectSettings::Ptr& effect : settings.GetEffectsSettings().GetEffects())
        if (effect && effect->GetClassId() == Proc::SettingsEffectRemoveBackground::CLASS_ID)
            return true;
    return false;
}

// The record as a cut-out object record, or null (with a warning) for a record of another kind.
const DovizIded::ForegroundInfo* AsForeground(const DovizIded::ShapeInfo& shape)
{
    if (!shape || shape->GetShapeType() != DovizIded::ShapeTypeForeground) {
        LOG(WARNING) << "A record of kind " << (shape ? int(shape->GetShapeType()) : 0)
                     << " where the cut-out object was expected";
        return nullptr;
    }
    return &shape->ToForegroundInfo();
}

// The box of what the selection covers as object (every value but none and background).
QRect ObjectBox(const Proc::IDataVideo& mask)
{
    const Proc::ConstPlane plane = mask.GetPlane(0);
    int left = -1, right = -1, top = -1, bottom = -1;
    for (std::uint32_t y = 0; y < plane.rows; ++y) {
        const std::uint8_t* row = plane.GetOffsetPtr(0, y);
        for (std::uint32_t x = 0; x < plane.widthBytes; ++x) {
            if (row[x] == 0 || row[x] == DovizIded::IDovizIdedBrush::INDEX_SELECT_BACKGROUND)
                continue;
            left = left < 0 ? int(x) : std::min(left, int(x));
            right = std::max(right, int(x) + 1);
            top = top < 0 ? int(y) : top;
            bottom = int(y) + 1;
        }
    }
    return left < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

// The description of an error for the user.
std::string DescriptionOf(const std::exception& error)
{
    if (const auto* own = dynamic_cast<const Exception*>(&error)) {
        if (const std::string* description = boost::get_error_info<TagDescription>(*own))
            return *description;
    }
    return error.what();
}

struct BusyCursor
{
    BusyCursor() { QApplication::setOverrideCursor(QCursor(Qt::BusyCursor)); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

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
    const SP<DovizIded::IDovizIdedDrawer> drawer = document ? document->GetTirvaneDrawer() : nullptr;
    return drawer && HoldsRemoval(drawer->GetSettingsCore(-1));
}

bool EraseBackgroundToolsWidget::IsEdgeAdjusted() const
{
    const std::shared_ptr<IWorkspaceController> document = GetWorkspaceController(false);
    const SP<DovizIded::IDovizIdedDrawer> drawer = document ? document->GetTirvaneDrawer() : nullptr;
    if (!drawer || !drawer->GetSelectionMask(-1))
        return false;
    // The latest step is a selection step (painted, or a return that kept the selection), not the
    // step that applied a removal, which keeps the selection too.
    const bool keptByReturn = drawer->GetSettingsCore(-1).GetEffectsSettings().GetPackage().GetName() ==
                              DovizIded::DrawerConstants::VAL_EFFECT_SETTINGS_PACKAGE_NAME_RESET;
    if (!drawer->GetPaintRecord(-1).painter && !keptByReturn)
        return false;
    // Its selection is this tool's edge selection: prepared for the edge brushes, or painted by one of
    // them.
    const DovizIded::MaskInfo::MaskInfoEx record = drawer->GetMaskInfo(-1);
    const SP<DovizIded::ISettingsPainter>& painter = record.GetSettingsPainter();
    if (!painter || painter->GetCurrentToolID() != GetId())
        return false;
    return record.GetBlenderInitializer().GetMaskType() == 1 ||
           dynamic_cast<const DovizIded::SettingsPainterSelSmooth*>(painter.get()) != nullptr ||
           dynamic_cast<const DovizIded::SettingsPainterSelBrushRefineRemoveBackground*>(painter.get()) !=
               nullptr;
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
                ReplaceBackgroundImpl(
                    m_impl->isImageMode,
                    m_impl->backgroundColor == NO_COLOR ? TRANSPARENT_WHITE : m_impl->backgroundColor,
                    m_impl->backgroundFile);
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
        } else if (const DovizIded::ForegroundInfo* object = AsForeground(objects.back())) {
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
        m_impl->isImageMode = !path.isEmpty();
        m_ui->adaptSlider->setEnabled(m_impl->isImageMode);
        if (m_impl->isImageMode) {
            m_impl->backgroundFile = path;
            SetBackgroundImageOnButton();
            emit setPadColor(Qt::transparent);
        } else {
            m_impl->backgroundColor = background ? background->GetColor() : NO_COLOR;
            const Proc::Color& c = m_impl->backgroundColor;
            emit setPadColor(QColor(c.r, c.g, c.b, c.a));
        }
        CheckColorButton();
    } else if (mode == Select) {
        UpdateResetSelectionState();
        const bool copy = m_ui->adjustEdgesBtn->isEnabled() && !m_impl->autoSegmentationPending &&
                          m_ui->selectionTabWidget->currentIndex() == 0;
        emit copyEnabled(MenuActionType(copy ? 2 : 0));
        emit updateContours();
    }
    Serialize(document->GetSerializeEngine());
}

void EraseBackgroundToolsWidget::UpdateResetSelectionState()
{
    const std::shared_ptr<IWorkspaceController> document = GetWorkspaceController(false);
    const SP<DovizIded::IDovizIdedDrawer> drawer = document ? document->GetTirvaneDrawer() : nullptr;
    if (!drawer || m_ui->stackedWidget->currentIndex() != Select)
        return;
    QAbstractButton* next = m_ui->adjustEdgesBtn;
    QAbstractButton* reset = m_ui->resetSelectionButton;
    if (m_impl->autoSegmentationPending) {
        next->setEnabled(false);
        reset->setEnabled(false);
        return;
    }
    switch (m_ui->selectionTabWidget->currentIndex()) {
        case 0: {
            const bool background = drawer->HasMarks({DovizIded::IDovizIdedBrush::INDEX_SELECT_BACKGROUND});
            const bool foreground = drawer->HasMarks({DovizIded::IDovizIdedBrush::INDEX_SELECT_FOREGROUND});
            if (!background && !foreground) {
                next->setEnabled(false);
                reset->setEnabled(false);
                return;
            }
            const DovizIded::PaintRecord record = drawer->GetPaintRecord(-1);
            if (record.toolsId.GetCurrentToolID() != GetId())
                return;
            if (const auto* painter =
                    dynamic_cast<const DovizIded::SettingsPainterSelCommonRemoveBackground*>(
                        record.painter.get())) {
                const int smoothing = painter->GetSmoothingLevel();
                m_ui->smoothContourSlider->SetValue(smoothing);
                emit setSmoothContours(smoothing);
            } else if (record.painter) {
                LOG(WARNING) << "The latest selection of the tool was painted by "
                             << record.painter->GetClassId();
            }
            next->setEnabled(background && foreground);
            reset->setEnabled(true);
            return;
        }
        case 1: {
            bool visible = false;
            for (const DovizIded::ShapeInfo& shape : drawer->GetShapes(DovizIded::ShapeTypeLasso))
                visible = visible || (shape && shape->IsSaved());
            reset->setEnabled(visible);
            next->setEnabled(drawer->HasMarks({}));
            return;
        }
        default:
            next->setEnabled(false);
            reset->setEnabled(false);
    }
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
    if (objects.empty() || !AsForeground(objects.back()))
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

void EraseBackgroundToolsWidget::OnAdjustEdgeButtonClicked()
{
    auto* button = qobject_cast<QAbstractButton*>(sender());
    if (!button)
        return;
    const bool wasRefine = m_impl->edgeButton == m_ui->refineEdgeButton;
    m_impl->edgeButton = button;
    const bool refine = button == m_ui->refineEdgeButton;
    m_ui->brushSizeAdjustEdgeWidget->setEnabled(!refine);
    m_ui->brushSmoothAdjustEdgeWidget->setEnabled(!refine);
    m_ui->brushSizeRefineEdgeWidget->setEnabled(refine);
    if (refine != wasRefine) {
        m_ui->brushSizeRefineEdgeWidget->SetIncreaseEventName(
            TirvaneInt::IObjectsConnectorID::BRUSH_SIZE_CHANGED, refine);
        m_ui->brushSizeAdjustEdgeWidget->SetIncreaseEventName(
            TirvaneInt::IObjectsConnectorID::BRUSH_SIZE_CHANGED, !refine);
    }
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
    const std::shared_ptr<IWorkspaceController> document = GetWorkspaceController(false);
    if (DovizIded::IStatisticsEventHandler* statistics =
            document ? document->GetStatisticsEventHandler() : nullptr)
        statistics->TrackOnceEventString(name, parameters);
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
            HandleAutoSegmentationResult(event);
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
    m_impl->backgroundColor = NO_COLOR;
    m_impl->backgroundFile.clear();
    m_impl->isImageMode = false;
    m_impl->imageType = ImageLibraryWidget::File;
    m_impl->isForegroundScaleCorrected = false;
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
        if (drawer && HoldsRemoval(drawer->GetSettingsCore(-1)))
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

void EraseBackgroundToolsWidget::ConnectReplacement()
{
    Ui_EraseBackgroundToolsWidget* ui = m_ui.get();
    static const Proc::Color COLORS[] = {TRANSPARENT_WHITE, Proc::Color(255, 255, 255, 255),
                                         Proc::Color(146, 146, 146, 255), Proc::Color(0, 0, 0, 255)};
    const std::vector<QAbstractButton*> plain = {ui->toolButtonTransparent, ui->toolButtonColor1,
                                                 ui->toolButtonColor2, ui->toolButtonColor3};
    for (std::size_t id = 0; id < plain.size(); ++id)
        connect(plain[id], &QAbstractButton::toggled, this, [this, id](bool checked) {
            if (checked)
                Guarded("The background could not be replaced",
                        [this, id] { ReplaceBackground(COLORS[id]); });
        });
    connect(ui->colorPicker, &ColorPickerWidget::colorChanged, this, [this, ui](const QColor& color) {
        if (ui->colorPicker->IsColorButtonChecked())
            Guarded("The background could not be replaced",
                    [this, color] { ReplaceBackground(Proc::Color::FromBGRA(color.rgba())); });
    });
    connect(ui->colorPicker, &ColorPickerWidget::toggledColorButton, this, [this, ui](bool checked) {
        if (checked)
            Guarded("The background could not be replaced", [this, ui] {
                ReplaceBackground(Proc::Color::FromBGRA(ui->colorPicker->GetColor().rgba()));
            });
    });
    connect(ui->adjustEdgesBtn, &QAbstractButton::clicked, this,
            &EraseBackgroundToolsWidget::OnAdjustEdgesRequested);
    connect(ui->removeBackgroundBtn, &QAbstractButton::clicked, this,
            &EraseBackgroundToolsWidget::OnRemoveBackgroundRequested);
}

void EraseBackgroundToolsWidget::ReplaceBackground(const Proc::Color& color)
{
    if (!m_impl->isImageMode && color == m_impl->backgroundColor)
        return;
    ReplaceBackgroundImpl(false, color, QString());
}

void EraseBackgroundToolsWidget::ReplaceBackgroundImpl(bool imageMode, const Proc::Color& color,
                                                       const QString& path)
{
    BusyCursor busy;
    const std::shared_ptr<IWorkspaceController> document = GetWorkspaceController(true);
    const SP<DovizIded::IDovizIdedDrawer> drawer = document->GetTirvaneDrawer();
    GetPaintTool()->ActivateMode(PaintTools::DRAG_IMAGE);

    std::int32_t width = 0, height = 0;
    drawer->GetImageSize(-1, width, height);
    Proc::SettingsEffectRemoveBackground values;
    values.Value1 = m_ui->smoothSlider->GetValue();
    values.Value2 = m_ui->morphSlider->GetValue();
    values.Value3 = m_ui->adaptSlider->GetValue();
    const std::vector<DovizIded::ShapeInfo> objects = drawer->GetShapes(DovizIded::ShapeTypeForeground);
    if (!objects.empty() && objects.front()) {
        values.PositionX = objects.front()->position.x;
        values.PositionY = objects.front()->position.y;
        values.ScaleX = objects.front()->scale.X;
        values.ScaleY = objects.front()->scale.Y;
    } else if (width > 0 && height > 0) {
        // The object stays where it is in the picture: the centre of the box the selection covers.
        const SP<Proc::IDataVideo> mask = drawer->GetSelectionMask(-1);
        QRect box = mask ? ObjectBox(*mask) : QRect();
        if (box.isEmpty()) {
            const Proc::CropInfo& rect = drawer->GetPaintRecord(-1).rect;
            box = QRect(QPoint(int(rect.left), int(rect.top)),
                        QPoint(int(rect.right) - 1, int(rect.bottom) - 1));
        }
        const double left = box.left(), right = box.right() + 1.0, top = box.top(),
                     bottom = box.bottom() + 1.0;
        values.PositionX = (left + (right - left) * 0.5) / width;
        values.PositionY = (top + (bottom - top) * 0.5) / height;
    }

    DovizIded::SettingsCore settings;
    settings.GetEffectsSettings().GetEffects().push_back(
        DovizIded::IEffectSettings::Ptr(new DovizIded::RemoveBackgroundSettings(values)));
    const DovizIded::SettingsCore latest = drawer->GetSettingsCore(-1);
    const std::string& removal =
        DovizIded::IDovizIdedDrawer::VAL_EFFECT_SETTINGS_PACKAGE_NAME_REMOVE_BACKGROUND;
    if (latest.GetEffectsSettings().GetPackage().GetName() == removal)
        settings.GetEffectsSettings().GetPackage() = latest.GetEffectsSettings().GetPackage();
    else
        settings.GetEffectsSettings().GetPackage().SetName(removal);

    SP<DovizIded::BackgroundSettings> background(new DovizIded::BackgroundSettings());
    background->SetColor(color);
    if (imageMode) {
        IScene* scene = document->GetScene();
        QGraphicsView* view = scene && !scene->views().isEmpty() ? scene->views().first() : nullptr;
        const double scale = view ? view->transform().m11() : 0.0;
        const int w = view && scale > 0.0 ? int(std::floor(view->viewport()->width() / scale + 0.5)) : 0;
        const int h = view && scale > 0.0 ? int(std::floor(view->viewport()->height() / scale + 0.5)) : 0;
        background->SetSizeValid(w != 0 && h != 0);
        background->SetWidth(w);
        background->SetHeight(h);
        background->SetImagePath(path.toUtf8().toStdString());
    }
    settings.SetBackgroundSettings(background);
    drawer->ApplySettingsCore(settings, {});
    // The document holds this background from now on, though its frame comes later: a choice made before
    // that frame is compared with this one, not with the one before it (else it would be taken for no
    // change and lost).
    m_impl->isImageMode = imageMode;
    m_impl->backgroundColor = color;
    if (imageMode)
        m_impl->backgroundFile = path;
    emit setWorkspaceFocus(true);
}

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

void EraseBackgroundToolsWidget::ReplaceBackgroundImageImpl(const QString& path,
                                                            ImageLibraryWidget::ImageSource source)
{
    if (m_impl->isImageMode && path == m_impl->backgroundFile && !path.isEmpty())
        return;
    m_impl->imageType = source;
    ReplaceBackgroundImpl(true, m_impl->backgroundColor, path);
}

void EraseBackgroundToolsWidget::OnReplaceBackgroundImage()
{
    if (m_impl->isImageMode && !m_impl->backgroundFile.isEmpty())
        return;
    Guarded("The background could not be replaced",
            [this] { ReplaceBackgroundImpl(true, m_impl->backgroundColor, m_impl->backgroundFile); });
}

void EraseBackgroundToolsWidget::OnBackgroundFileChanged(QString fileName,
                                                         ImageLibraryWidget::ImageSource type)
{
    // A pick without a file changes nothing.
    if (fileName.isEmpty())
        return;
    m_impl->backgroundFile.clear();
    m_impl->isForegroundScaleCorrected = false;
    m_impl->imageType = type;
    std::string description;
    try {
        ReplaceBackgroundImpl(true, m_impl->backgroundColor, fileName);
        return;
    } catch (const std::exception& error) {
        description = DescriptionOf(error);
    }
    LOG(WARNING) << "The background image " << fileName.toStdString()
                 << " could not be opened: " << description;
    const boost::exception_ptr error =
        boost::copy_exception(ExceptionBackgroundFileOpen() << TagDescription(description));
    emit throwEvent(DovizIded::ICoreEventHandler::ThrowEvent(
        error, DovizIded::IStatisticsEventHandler::NAME_FILE_OPEN_ERROR,
        {{DovizIded::IStatisticsEventHandler::KEY_FILE_NAME, fileName.toUtf8().toStdString()}}));
}

bool EraseBackgroundToolsWidget::SetBackgroundImageOnButton()
{
    QAbstractButton* button = m_ui->toolButtonImage;
    bool shown = false;
    if (!m_impl->backgroundFile.isEmpty()) {
        try {
            const std::shared_ptr<IWorkspaceController> document = GetWorkspaceController(true);
            const SP<DovizIded::IDovizIdedDrawer> drawer = document->GetTirvaneDrawer();
            const SP<Proc::IDataVideo> image =
                drawer->LoadImage(ioPath(m_impl->backgroundFile.toUtf8().toStdString()));
            Conf::FrameInfo request;
            request.width = 198;
            request.height = 104;
            request.aspectNum = 1;
            request.aspectDen = 1;
            const SP<Proc::IDataVideo> scaled = image ? drawer->ScaleFrame(image, request) : nullptr;
            const QPixmap preview = scaled ? Util::ImageUtils::FrameToPixmap(scaled) : QPixmap();
            if (!preview.isNull()) {
                m_ui->toolButtonImage->SetPreview(preview, 0, 0);
                shown = true;
            }
        } catch (const std::exception& error) {
            LOG(WARNING) << "The background preview could not be made: " << DescriptionOf(error);
        } catch (...) {
            LOG(WARNING) << "The background preview could not be made: Unknown error";
        }
    }
    button->setVisible(shown);
    button->setEnabled(shown);
    return shown;
}

void EraseBackgroundToolsWidget::CheckColorButton()
{
    if (m_impl->isImageMode) {
        const QSignalBlocker blocker(m_ui->toolButtonImage);
        m_ui->toolButtonImage->setChecked(true);
        return;
    }
    const Proc::Color& color = m_impl->backgroundColor;
    if (color == NO_COLOR) {
        // No background chosen yet: no button is checked.
        QButtonGroup& group = m_impl->backgroundGroup;
        group.setExclusive(false);
        for (QAbstractButton* button : group.buttons()) {
            const QSignalBlocker blocker(button);
            button->setChecked(false);
        }
        group.setExclusive(true);
        return;
    }
    static const Proc::Color COLORS[] = {TRANSPARENT_WHITE, Proc::Color(255, 255, 255, 255),
                                         Proc::Color(146, 146, 146, 255), Proc::Color(0, 0, 0, 255)};
    for (int id = 0; id < 4; ++id) {
        if (COLORS[id] == color) {
            QAbstractButton* button = m_impl->backgroundGroup.button(id);
            const QSignalBlocker blocker(button);
            button->setChecked(true);
            return;
        }
    }
    m_ui->colorPicker->SetColor(QColor(color.r, color.g, color.b, color.a));
    UpdateCustomColorButton();
    m_ui->colorPicker->SetCheckedColorButton(true);
}

void EraseBackgroundToolsWidget::OnPipetteClicked()
{
    Guarded("The pipette could not be reported", [this] {
        GetWorkspaceController(true)->GetTrackerEngine().TrackEvent(
            DovizIded::IStatisticsEventHandler::NAME_PIPETTE_TOOL_APPLIED,
            {{DovizIded::IStatisticsEventHandler::KEY_TAB_NAME, DovizIded::IToolsId::GetToolName(GetId())}});
    });
}

void EraseBackgroundToolsWidget::OnEffectProcess(int)
{
    Guarded("The edges could not be previewed", [this] {
        const SP<DovizIded::IDovizIdedDrawer> drawer = GetWorkspaceController(true)->GetTirvaneDrawer();
        const DovizIded::SettingsCore latest = drawer->GetSettingsCore(-1);
        const auto& effects = latest.GetEffectsSettings().GetEffects();
        const auto* removal =
            effects.empty() ? nullptr
                            : dynamic_cast<const DovizIded::RemoveBackgroundSettings*>(effects.front().get());
        const std::vector<DovizIded::ShapeInfo> objects = drawer->GetShapes(DovizIded::ShapeTypeForeground);
        if (!removal || objects.empty() || !AsForeground(objects.front())) {
            LOG(WARNING) << "No removal to preview the edges of";
            return;
        }
        if (!m_impl->effectEditing) {
            m_impl->effectEditing = true;
            SP<DovizIded::SettingsPainterEffectsPackageTwoInput> painter =
                DovizIded::SettingsPainterEffectsPackageTwoInput::Create();
            painter->SetPackageName(
                DovizIded::IDovizIdedDrawer::VAL_EFFECT_SETTINGS_PACKAGE_NAME_REMOVE_BACKGROUND);
            drawer->SetSettingsPainter(painter, nullptr);
            drawer->PaintStart(DovizIded::PainterConstants::MAX_POS, DovizIded::PainterConstants::MAX_POS);
        }
        const DovizIded::ShapeInfo& object = objects.front();
        Proc::SettingsEffectRemoveBackground values = removal->GetSettings();
        values.Value1 = m_ui->smoothSlider->GetValue();
        values.Value2 = m_ui->morphSlider->GetValue();
        values.Value3 = m_ui->adaptSlider->GetValue();
        values.PositionX = object->position.x;
        values.PositionY = object->position.y;
        values.ScaleX = object->scale.X;
        values.ScaleY = object->scale.Y;
        DovizIded::EffectsSettings preview;
        preview.GetEffects().push_back(
            DovizIded::IEffectSettings::Ptr(new DovizIded::RemoveBackgroundSettings(values)));
        drawer->PaintEffect(preview, false);
    });
}

void EraseBackgroundToolsWidget::OnEffectStop()
{
    if (!m_impl->effectEditing)
        return;
    m_impl->effectEditing = false;
    Guarded("The edges could not be changed", [this] {
        GetWorkspaceController(true)->GetTirvaneDrawer()->PaintStop(
            DovizIded::PainterConstants::MAX_POS, DovizIded::PainterConstants::MAX_POS, false);
    });
}

void EraseBackgroundToolsWidget::OnApply()
{
    BusyCursor busy;
    emit setWorkspaceFocus(true);
    m_impl->autoSegmentationPending = false;
    try {
        const std::shared_ptr<IWorkspaceController> document = GetWorkspaceController(true);
        const SP<DovizIded::IDovizIdedDrawer> drawer = document->GetTirvaneDrawer();
        // Where the removal began: its previews and choices of background, the apply and the selection's
        // clearing are one change for the user, which one undo takes back to the picture as it was.
        const DovizIded::SettingsCore latest = drawer->GetSettingsCore(-1);
        const int basic = HoldsRemoval(latest) ? latest.GetEffectsSettings().GetPackage().GetIndex() : -1;
        const int before = drawer->GetCurrentPosition();
        drawer->ApplyEffectsSettings();
        // An apply that failed was reported by the document and left it as it was.
        if (drawer->GetCurrentPosition() == before + 1) {
            // The result shows clean and the tool is ready for the next object: the old marks go with the
            // apply.
            drawer->ClearMask(true);
            if (basic >= 0)
                document->GetUndoEngine()->JoinSteps(basic);
        }
        TrackOnce(DovizIded::IStatisticsEventHandler::NAME_BACKGROUND_RM_STEP3 +
                      DovizIded::IStatisticsEventHandler::SUFFIX_APPLIED,
                  GetParamStatisticForApply(RemoveBackground));
        // A new object begins with its own marks: the object brush (or the adding lasso) is chosen.
        m_impl->selectionButton = m_ui->selectionTabWidget->currentIndex() == 1
                                      ? static_cast<QAbstractButton*>(m_ui->lassoPlusButton)
                                      : static_cast<QAbstractButton*>(m_ui->brushForegroundButton);
        m_impl->selectionButton->click();
    } catch (...) {
        LOG(ERROR) << "The removal could not be applied: "
                   << boost::current_exception_diagnostic_information();
        emit throwEvent(
            DovizIded::ICoreEventHandler::ThrowEvent(boost::current_exception(), "BACKGROUND_RM_STEP3", {}));
    }
}

void EraseBackgroundToolsWidget::OnReset()
{
    BusyCursor busy;
    emit setWorkspaceFocus(true);
    Guarded("The removal could not be reset", [this] {
        // The event names the step the user reset from.
        const DovizIded::ParamListString parameters = GetParamStatisticForStep();
        ResetWithSaveMask(false);
        m_impl->autoSegmentationPending = false;
        SendResetStatistics(parameters);
        if (m_impl->selectionButton)
            m_impl->selectionButton->click();
    });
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

}  // namespace TirvaneBackgroundRemove
}  // namespace Tirvane
}  // namespace Zelbor
