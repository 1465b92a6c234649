/*
 * Runs the adjust panel: twelve sliders, selection tools, white balance, an automatic adjustment
 * and the HDR lighting strip, tied to the document the panel is bound to. Controls first choose an
 * effects package in Impl, and the painter configurators registered with the paint tool read that
 * name, with the reset flag, whenever they fill a painter. Frames of the document come back
 * through HandleFrameInternal and FollowFrame, which set the controls from the current settings
 * and may put the paint tool back in its default mode. Renders go through one DocumentWork shared
 * with the strip; frames that arrive while it is busy, or while the core lock is held, are
 * followed once that ends. SetWorkspaceController must have bound a document before SetupUI or
 * FollowFrame runs, since both use the controller without a null check.
 */
#include <TirvaneAdjust/UI/AdjustToolsWidget.h>

#include <TirvaneAdjust/IObjectsConnectorID.h>
#include <TirvaneAdjust/UI/AdjustDownloadRecipes.h>
#include <TirvaneAdjust/UI/AdjustEffectBinding.h>
#include <TirvaneAdjust/UI/AdjustPanelCall.h>
#include <TirvaneAdjust/UI/AdjustSelectorSetups.h>
#include <TirvaneAdjust/UI/AdjustTranslator.h>
#include <TirvaneAdjust/UI/AutoEnhanceWidget.h>
#include <TirvaneAdjust/UI/NeuralAutoAdjustment.h>
#include <TirvaneAdjust/UI/OneAdjustEffectSettingsWidget.h>
#include <TirvaneAdjust/UI/Ui_AdjustToolsWidget.h>
#include <TirvaneAdjust/UI/WhiteBalanceWidget.h>

#include <TirvaneUtil/DownloadingUtil/DownloadableResourceButton.h>
#include <TirvaneUtil/DrawingTools/BrushSettings.h>
#include <TirvaneUtil/DrawingTools/IPaintTool.h>
#include <TirvaneUtil/DrawingTools/ToolActivator.h>
#include <TirvaneUtil/UI/InfoTip/InfoTipWidget.h>
#include <TirvaneUtil/UI/SelectionToolsWidget.h>
#include <TirvaneUtil/UI/Sliders/AbstractSliderWidget.h>
#include <TirvaneUtil/UI/Sliders/FocusForwarder.h>
#include <TirvaneUtil/UI/StyleAlertBox.h>
#include <TirvaneUtil/Utils/DocumentWork.h>
#include <TirvaneUtil/Utils/LoggedCall.h>
#include <TirvaneUtil/Workspace/IWorkspaceController.h>

#include <TirvanePluginsInt/IObjectsConnectorID.h>
#include <TirvanePluginsInt/PaintTools.h>

#include <EditCore/Blender/IBlender.h>
#include <EditCore/Drawer/DrawerConstants.h>
#include <EditCore/Drawer/IDovizIdedDrawer.h>
#include <EditCore/Effects/EffectsPackageWithBrushSettings.h>
#include <EditCore/Effects/SettingsEffectMaskBlender.h>
#include <EditCore/History/IDovizIdedUndoBase.h>
#include <EditCore/Packages/EffectsSettings.h>
#include <EditCore/Packages/SettingsCore.h>
#include <EditCore/Painters/SettingsPainterOneInputEffectBrush.h>
#include <EditCore/Painters/SettingsPainterOneInputEffectEraser.h>
#include <EditCore/Painters/SettingsPainterOneInputEffectLasso.h>
#include <EditCore/Painters/SettingsPainterOneInputEffectPolygon.h>
#include <EditCore/Painters/SettingsPainterOneInputEffectRectangle.h>
#include <EditCore/Painters/SettingsPainterOneInputEffectStub.h>
#include <EditCore/Painters/SettingsPainterOneInputEffectWand.h>
#include <EditCore/Tools/ToolsId.h>

#include <PictureParams/SettingsEffectMorphology.h>

#include <PathHelper/ResourcePaths.h>

#include <BaseRuntime/Exceptions/Exception.h>

#include <QtBridge/Bus/ObjectsConnector.h>
#include <QtBridge/Dialogs/AlertBox.h>

#include <boost/exception/diagnostic_information.hpp>
#include <boost/exception_ptr.hpp>

#include <glog/logging.h>

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <exception>
#include <stdexcept>
#include <utility>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneAdjust {

namespace {

using DovizIded::DrawerConstants;

const Proc::Color RED_DEFAULT_COLOR(255, 0, 0, 120);
constexpr int SELECTION_MASK_TYPE = 1;
constexpr int SLIDER_TIP_CLOSE_MS = 5000;
constexpr int SLIDER_TIP_OFFSET = 24;

// What the settings painters of the paint modes read of the panel.
class IPainterSettingsProviderHelper
{
public:
    // Read each time a painter is filled, not when the modes are registered, so a later change of
    // package reaches the painters without registering them anew.
    virtual const std::string& GetPackageName() const = 0;
    // True only while Impl::SetPackageName announces a switch to a different package; a painter
    // filled at another moment gets false.
    virtual bool GetResetBasicFrameIndex() const = 0;
    virtual ~IPainterSettingsProviderHelper() = default;
};

// Fills a mode's settings painter: the panel's package, the drawing tool's name, the reset flag, a fresh
// mask-blender package (both switches on) and the red selection look.
template <class Painter>
void PainterSettingsProvider(const SP<DovizIded::ISettingsPainter>& painter, const std::string& toolName,
                             const IPainterSettingsProviderHelper& panel)
{
    // The cast is to a reference, so a painter of another class throws std::bad_cast here, before
    // a single setting has been written. The painter must not be null.
    Painter& filled = dynamic_cast<Painter&>(*painter);
    filled.SetRunFlag(true);
    filled.SetPackageName(panel.GetPackageName());
    filled.SetDrawingToolName(toolName);
    filled.SetResetBasicFrame(panel.GetResetBasicFrameIndex());
    DovizIded::SettingsEffectMaskBlender blender;
    blender.UseSelection = true;
    blender.WholeImageWithoutSelection = true;
    // Each call makes its own package object, so two painters never share one set of effect
    // settings.
    filled.SetEffectSettings(
        DovizIded::IEffectSettings::Ptr(new DovizIded::EffectsPackageWithBrushSettings(blender)));
    filled.SetBlenderInitializer(
        DovizIded::Blender::IBlender::Initializer(SELECTION_MASK_TYPE, RED_DEFAULT_COLOR, true));
}

// The brush of a selection mode from its sliders: size, smoothing, and opacity in percent as 0 to 255.
IBasePaintBrushSettings* SelectionBrush(const SelectionToolsWidget* selection,
                                        SelectionToolsWidget::SelectorType type, const QString& sizeName,
                                        const QString& smoothName, const QString& opacityName)
{
    // These defaults stand for a value whose slider is not found, for instance because the
    // selector's sliders have not been made yet: size and smoothing 0, opacity 255, which is the
    // same as 100 percent.
    int size = 0;
    int smoothing = 0;
    int opacity = 255;
    for (const AbstractSliderWidget* slider : selection->GetSliders(type)) {
        // Sliders are told apart by object name, so their order does not matter, but the names
        // passed by RegisterPaintModes must match exactly. Opacity uses integer division: 50
        // percent gives 12750 / 100 = 127, and 100 percent gives 255.
        if (slider->objectName() == sizeName)
            size = slider->GetValue();
        else if (slider->objectName() == smoothName)
            smoothing = slider->GetValue();
        else if (slider->objectName() == opacityName)
            opacity = slider->GetValue() * 255 / 100;
    }
    // A new object for each call; nothing here keeps the pointer, so it belongs to whoever called
    // the factory.
    return new BrushSettings(size, smoothing, -1, opacity);
}

// The wand's colour tolerance from its sensitivity (1 to 100): 100 at 1, 10 at 100.
int WandThreshold(int sensitivity)
{
    // Integer division drops the fraction towards zero, and as the quotient is zero or negative
    // the threshold is rounded up. Sensitivity 50 gives 100 - 4410 / 99 = 100 - 44 = 56, and 80
    // gives 100 - 7110 / 99 = 100 - 71 = 29.
    return 100 + (90 - 90 * sensitivity) / 99;
}

// An automatic adjustment as it runs on the work's thread, touching nothing of the panel: the estimate of
// the current picture painted as one step of the adjust package. What it leaves is read on the interface
// thread once the work has ended.
struct AutoAdjustRun
{
    // No exception leaves this call: a failure is stored as an exception_ptr, because the code
    // that reports it runs on another thread. The drawer and the model path come in as arguments,
    // so the panel's members are not needed here.
    void operator()(const SP<DovizIded::IDovizIdedDrawer>& drawer, const std::string& models)
    {
        using Painter = DovizIded::IDovizIdedDrawerPainter;
        try {
            NeuralAutoAdjustment::Values values;
            // Only a Zelbor::Exception from the estimate counts as an estimate failure, which is
            // reported under its own tag. An exception of another type passes on to the outer
            // handler and ends up in failure.
            try {
                values = NeuralAutoAdjustment::Estimate(drawer->GetCurrentFrame(), models);
            } catch (const Zelbor::Exception&) {
                estimateFailure = std::current_exception();
                // Leaves before PaintStart, so there is no open run to cancel.
                return;
            }
            const DovizIded::EffectsSettings settings = NeuralAutoAdjustment::Package(values);
            // Taken before painting, because success is judged by the step count and not by the
            // absence of an exception: 4 before and 5 after means a step was made, 4 and 4 means
            // none.
            const unsigned before = drawer->GetStepCount();
            // Stands outside the inner try, so Cancel below is reached only for a run whose
            // PaintStart returned.
            drawer->PaintStart(Painter::MAX_POS, Painter::MAX_POS);
            try {
                drawer->PaintEffect(settings, false);
                drawer->PaintStop(Painter::MAX_POS, Painter::MAX_POS, false);
            } catch (...) {
                // A run that was started must not stay open, so it is cancelled before the error
                // goes on. The bare throw below passes on the painting error itself, not one from
                // the cancelling.
                LoggedCall("Ending the automatic adjustment run", [&] { drawer->Cancel(true); });
                throw;
            }
            // A final render that failed reached the window as a throw event and left no step.
            stepMade = drawer->GetStepCount() > before;
        } catch (...) {
            failure = std::current_exception();
        }
    }

    // The estimate failed (the runtime or the models): the document was left alone.
    std::exception_ptr estimateFailure;
    // Any other failure.
    std::exception_ptr failure;
    // Stays false when the estimate or the painting failed, so a reader that finds no exception
    // must still look at this before counting the adjustment as applied.
    bool stepMade = false;
};

}  // namespace

// The panel's state that outlives a single event: the chosen package, the bound document, the
// shared work and what was put off until it ends. It is also the settings provider handed to the
// painter configurators, which hold a reference to it, so it must live as long as they may be
// called.
class AdjustToolsWidget::Impl : public IPainterSettingsProviderHelper
{
public:
    Impl(IToolTipProvider* provider, QWidget* parent) : sliderTip(new InfoTipWidgetOnceShow(provider, parent))
    {
        sliderTip->closeTimeoutMs = SLIDER_TIP_CLOSE_MS;
        sliderTip->offset = QPoint(SLIDER_TIP_OFFSET, SLIDER_TIP_OFFSET);
    }

    const std::string& GetPackageName() const override { return packageName; }
    bool GetResetBasicFrameIndex() const override { return resetBasicFrameIndex; }

    // A name that is not one of the four packages of the tool changes nothing.
    void SetPackageName(const std::string& name)
    {
        // The list limits what a document can impose: SetupUI passes on the package name of the
        // current step whatever it is, and a name from outside this list leaves the panel's own
        // package standing.
        static const std::vector<std::string> accepted = {
            DrawerConstants::VAL_EFFECT_SETTINGS_PACKAGE_NAME_ADJUST,
            DrawerConstants::VAL_EFFECT_SETTINGS_PACKAGE_NAME_AUTO_ENHANCE,
            DrawerConstants::VAL_EFFECT_SETTINGS_PACKAGE_NAME_DEEP_ENHANCE,
            DrawerConstants::VAL_EFFECT_SETTINGS_PACKAGE_NAME_WHITE_BALANCE};
        // Choosing the same package again still brings the painters up to date, but with the reset
        // flag as it is, normally false. A caller that needs the flag raised has to change
        // packageName beforehand, as the automatic adjustment does by emptying it.
        if (name == packageName) {
            OnSetPackageName();
            return;
        }
        if (std::find(accepted.begin(), accepted.end(), name) == accepted.end())
            return;
        // The name is stored before the hook runs, because the configurators read it through
        // GetPackageName while the painters are being updated.
        packageName = name;
        const bool previous = resetBasicFrameIndex;
        resetBasicFrameIndex = true;
        // Puts the flag back when the function is left, also when the hook throws. Without it one
        // failed update would leave the flag raised for every painter filled later.
        struct Restore
        {
            bool& flag;
            bool value;
            ~Restore() { flag = value; }
        } restore{resetBasicFrameIndex, previous};
        OnSetPackageName();
    }

    // Pointers to child widgets of the panel, gathered once by the constructor and not owned here.
    std::vector<OneAdjustEffectSettingsWidget*> sliders;
    // Does nothing until the constructor sets the real hook, so SetPackageName may be called at
    // any time without a test for an empty function.
    std::function<void()> OnSetPackageName = [] {};
    std::string packageName = DrawerConstants::VAL_EFFECT_SETTINGS_PACKAGE_NAME_ADJUST;
    InfoTipWidgetOnceShow* sliderTip;
    bool resetBasicFrameIndex = false;
    // The shared binding of the sliders, made when the first document arrives.
    std::unique_ptr<AdjustEffectSettings> binding;
    // The document whose drawer events the panel and its selection tools follow.
    std::weak_ptr<IWorkspaceController> listened;
    // The sliders were last initialised without a document (the panel is bound to none when it is built
    // and again when the window disables its panels).
    bool initializedWithoutDocument = false;
    // Where the automatic adjustment and the HDR lighting render, one at a time.
    DocumentWork work;
    // What follows the automatic adjustment rendering on the work, once the work has ended.
    std::function<void()> afterAutoAdjust;
    // Whether work holds the document (CORE_DRAWER_LOCK), and the kind of the last frame event left until
    // it ends (-1: none).
    bool coreLocked = false;
    // The kind alone is kept, so of several frames that arrive under the lock only the last is
    // followed. Zero is a real kind here, which is why -1 marks the empty state.
    int frameLeft = -1;
    // The document's position when a selection tool was last chosen; -1 once a frame of another step
    // came (or none was chosen). The frame events of the step the choice was made on leave the choice be:
    // the document reports from its own threads, so they may reach the panel after the click.
    int modeChosenAt = -1;
};

// The order of the steps matters. The translator is installed before setupUi sets the texts, Impl
// exists before a lambda can reach it, and setupUi has made the child widgets before they are
// looked up, connected or registered with the paint tool.
AdjustToolsWidget::AdjustToolsWidget(const std::weak_ptr<IPaintTool>& paintTool, QWidget* parent,
                                     Qt::WindowFlags flags)
    : QWidget(parent, flags),
      ToolWidget(DovizIded::IToolsId::Adjust, paintTool),
      m_ui(new Ui_AdjustToolsWidget()),
      m_impl(nullptr)
{
    AdjustTranslator::Install();
    m_impl = new Impl(this, this);
    m_ui->setupUi(this);

    // A hidden panel still changes its package name but leaves the paint tool alone, since that
    // tool may then be serving another panel. A missing tool is passed over.
    m_impl->OnSetPackageName = [this] {
        if (!isVisible())
            return;
        if (const std::shared_ptr<IPaintTool> tool = PaintTool())
            tool->UpdatePainterSettings();
    };

    // Has to come before the loop below and before RegisterPaintModes, as both ask this widget for
    // its selector buttons.
    m_ui->selectionToolsWidget->Setup(AdjustSelectorSetups::Create(), metaObject()->className());
    for (const SelectionToolsWidget::SelectorType type :
         {SelectionToolsWidget::Rect, SelectionToolsWidget::Wand, SelectionToolsWidget::Brush,
          SelectionToolsWidget::Eraser, SelectionToolsWidget::Lasso, SelectionToolsWidget::Polygon}) {
        if (QAbstractButton* selector = m_ui->selectionToolsWidget->GetSelectorButton(type, true))
            connect(selector, &QAbstractButton::clicked, this, [this] {
                // Asked with false, the controller may come back null, so a click without a
                // document records -1, meaning no choice. The wand's and the rectangle's sliders
                // emit clicked as well, so moving them renews the recorded position.
                const std::shared_ptr<IWorkspaceController> document = GetWorkspaceController(false);
                m_impl->modeChosenAt = document ? document->GetTirvaneDrawer()->GetCurrentPosition() : -1;
            });
    }
    TooltipInfo info;
    info.objectName = QStringLiteral("selectionToolsInfoTip");
    // QT_TRANSLATE_NOOP only marks a text for translation and returns it unchanged. The lookup
    // happens later with this context, so it must stay equal to the context in the two macros
    // below.
    info.context = "Zelbor::Tirvane::TirvaneAdjust::AdjustToolsWidget";
    info.caption = QT_TRANSLATE_NOOP("Zelbor::Tirvane::TirvaneAdjust::AdjustToolsWidget", "Selection tools");
    info.description = QT_TRANSLATE_NOOP(
        "Zelbor::Tirvane::TirvaneAdjust::AdjustToolsWidget",
        "<html><head/><body>\t\t<style> Caption { font: bold 12px; } </style>\t\t<style> Text { font: 12px; "
        "} "
        "</style>\t\t<Caption>Selection tools<br/><br/></Caption>\t\t<Text>Description of selection "
        "tools.</Text>\t</body></html>");
    info.offset = QPoint(24, 15);
    info.toolName = DovizIded::IToolsId::GetToolName(DovizIded::IToolsId::Adjust);
    info.hintName = DovizIded::IStatisticsEventHandler::VAL_HINT_NAME_SELECTION_TOOLS_ADJUST;
    info.addToHelpMenu = true;
    m_ui->selectionToolsWidget->SetupTooltip(std::move(info));

    connect(m_ui->resetButton, &QToolButton::clicked, this, &AdjustToolsWidget::OnResetClicked);
    // The end of the work takes up what it made: the sliders and the strip show the step the document ends
    // with (the frame events that came meanwhile were left to this).
    connect(&m_impl->work, &DocumentWork::jobEnded, this, [this] {
        // With the work busy again, this is left to the jobEnded of the later job, so the document
        // is not read in the middle of a render.
        if (m_impl->work.IsBusy())
            return;
        if (m_impl->afterAutoAdjust) {
            // Taken out of the member and cleared before it is called, so it runs once even if it
            // fails, and a new automatic adjustment may store its own follow-up meanwhile. The
            // local copy also keeps the captured document and run alive until the call returns.
            const std::function<void()> after = std::move(m_impl->afterAutoAdjust);
            m_impl->afterAutoAdjust = nullptr;
            after();
        }
        // A made-up frame event goes the same way as a real one. If the core lock is still held at
        // this point, HandleFrameInternal stores the kind and OnCoreDrawerLock follows it later.
        DrawerEventFrame event;
        event.line = -1;
        event.kind = 0;
        HandleFrameInternal(event);
    });
    SetupNeuralFeatures();
    RegisterPaintModes();

    using Util::ObjectsConnector;
    namespace Int = TirvaneInt::IObjectsConnectorID;
    // The leading 2 and 1 are the codes Qt's SIGNAL and SLOT macros put before a signature. These
    // are plain strings, so the compiler does not check them: renaming a signal or slot, or
    // changing its parameters, means changing the string here as well.
    ObjectsConnector::registerEmitter(Int::THROW, this,
                                      "2throwEvent(const DovizIded::ICoreEventHandler::ThrowEvent&)", false);
    ObjectsConnector::registerEmitter(Int::SET_WORKSPACE_FOCUS, this, "2setWorkspaceFocus(bool)", false);
    ObjectsConnector::registerEmitter(IObjectsConnectorID::ADJUST_RECT_RADIUS_CHANGED, this,
                                      "2rectRadiusChanged(int)", false);
    ObjectsConnector::registerReceiver(Int::WORKSPACECONTROLLER_EMPTY, this, "1OnResetToDisabled()", false);
    ObjectsConnector::registerReceiver(Int::CORE_DRAWER_LOCK, this, "1OnCoreDrawerLock(bool)", false);
    ObjectsConnector::registerReceiver(Int::ACTIVATE_TOOL_WIDGET, this, "1OnCurrentToolsChanged(int)", false);
    ObjectsConnector::registerReceiver(Int::REQUEST_TOOL_CHANGE, this,
                                       "1OnRequestToolChange(RequestResponse&)", false);

    // Needs the sliders made by setupUi. One added to the form later is picked up here by itself,
    // but InitializeEffectWidgets, SlidersAsInitializedWithoutDocument and the tab order list
    // theirs by hand.
    for (OneAdjustEffectSettingsWidget* slider : findChildren<OneAdjustEffectSettingsWidget*>()) {
        m_impl->sliders.push_back(slider);
        // The direct connection runs this inside the slider's own emission, so mode and package
        // are set before the slider's code goes on from its signal.
        connect(
            slider, &AbstractSliderWidget::valueChangeStarted, this,
            [this] {
                LoggedCall("Choosing the adjust package", [this] {
                    // The mode comes first: SetPackageName then updates the painter settings of a
                    // tool that is already in one of the adjust modes. In the other order the
                    // update would reach whatever mode was active before.
                    EnsureAdjustMode();
                    m_impl->SetPackageName(DrawerConstants::VAL_EFFECT_SETTINGS_PACKAGE_NAME_ADJUST);
                });
            },
            Qt::DirectConnection);
        connect(slider, &AbstractSliderWidget::valueChangeStarted, this,
                &AdjustToolsWidget::OnShowSliderInfoTipWidget);
    }

    // Direct for the same reason as the sliders: the white-balance package has to be in place
    // before the widget goes on after its signal. The paint mode is not touched here.
    connect(
        m_ui->whiteBalanceWidget, &WhiteBalanceWidget::whiteBalanceClicked, this,
        [this] {
            LoggedCall("Choosing the white-balance package", [this] {
                m_impl->SetPackageName(DrawerConstants::VAL_EFFECT_SETTINGS_PACKAGE_NAME_WHITE_BALANCE);
            });
        },
        Qt::DirectConnection);

    // Tab goes from the HDR strip to this forwarder, which stands for the brightness slider at the
    // entrance of the slider group.
    auto* forwarder = new FocusForwarderSimple<OneAdjustEffectSettingsWidget>(
        m_ui->brightnessWidget->parentWidget(), m_ui->brightnessWidget);
    setTabOrder(m_ui->HDRLightingWidget, forwarder);
    // Closes the twelve sliders into a ring: brightness names hue as its predecessor, and the
    // chain ends by leading hue back to brightness. A slider put in or taken out must keep both
    // ends joined. This order differs from the one used to initialise the sliders.
    m_ui->brightnessWidget->SetTabOrderPrev(m_ui->hueWidget)
        ->SetTabOrderNext(m_ui->contrastWidget)
        ->SetTabOrderNext(m_ui->saturationWidget)
        ->SetTabOrderNext(m_ui->exposureWidget)
        ->SetTabOrderNext(m_ui->highlightsWidget)
        ->SetTabOrderNext(m_ui->shadowsWidget)
        ->SetTabOrderNext(m_ui->sharpenWidget)
        ->SetTabOrderNext(m_ui->detailsWidget)
        ->SetTabOrderNext(m_ui->blurWidget)
        ->SetTabOrderNext(m_ui->temperatureWidget)
        ->SetTabOrderNext(m_ui->tintWidget)
        ->SetTabOrderNext(m_ui->hueWidget)
        ->SetTabOrderLast(m_ui->brightnessWidget);
}

// The handlers are unregistered first, while the panel and its child widget still exist, so the
// document cannot report to an object that is going away. If the document has already gone, the
// weak pointer yields null and there is nothing to unregister.
AdjustToolsWidget::~AdjustToolsWidget()
{
    if (const std::shared_ptr<IWorkspaceController> document = m_impl->listened.lock()) {
        document->UnregisterDrawerEventHandler(this);
        document->UnregisterDrawerEventHandler(m_ui->selectionToolsWidget);
    }
    delete m_impl;
    delete m_ui;
}

void AdjustToolsWidget::SetupNeuralFeatures()
{
    // On the next turn of the event loop, once the panel is built: the buttons start fetching their
    // models at once.
    QTimer::singleShot(0, this, [this] {
        // The timer has the panel as its context object, so the call is dropped if the panel is
        // destroyed before the event loop turns.
        LoggedCall("Setting up the model downloads", [this] {
            m_ui->AutoAdjustButton->Initialize(
                AdjustDownloadRecipes::Create(AdjustDownloadRecipes::AUTO_ADJUST));
            m_ui->HDRLightingWidget->Initialize(
                AdjustDownloadRecipes::Create(AdjustDownloadRecipes::HDR_LIGHTING));
        });
    });
    AutoEnhanceWidget* strip = m_ui->HDRLightingWidget;
    // The strip renders on the same work as the automatic adjustment, so one IsBusy test covers
    // both and the two never render the document at once.
    strip->SetWork(&m_impl->work);
    // The name is asked of the strip at the moment of the click and not stored here, so the
    // package follows whatever the strip is set to then.
    strip->SetBeforeMagicEnhanceClicked([this, strip] { m_impl->SetPackageName(strip->GetPackageName()); });
    strip->SetBeforeIntensityChanged([this, strip] { m_impl->SetPackageName(strip->GetPackageName()); });
    // This name is not among the four SetPackageName accepts, so the panel keeps the package it
    // has when the strip applies its result.
    strip->SetBeforeApplyClicked(
        [this] { m_impl->SetPackageName(DrawerConstants::VAL_EFFECT_SETTINGS_PACKAGE_NAME_NONE); });
    connect(strip, &AutoEnhanceWidget::throwEvent, this, &AdjustToolsWidget::throwEvent);
    // Emptying the name first makes it count as changed: the painters always get the reset flag before
    // an automatic adjustment.
    connect(
        m_ui->AutoAdjustButton, &QAbstractButton::clicked, this,
        [this] {
            // While the work runs a click starts nothing, and leaves the painters as they are.
            if (m_impl->work.IsBusy())
                return;
            // The package is set before the render is asked for. OnAutoAdjustButtonClicked tests
            // the work once more, so it can also be called on its own.
            Guarded("Adjusting automatically", [this] {
                m_impl->packageName.clear();
                m_impl->SetPackageName(DrawerConstants::VAL_EFFECT_SETTINGS_PACKAGE_NAME_ADJUST);
                OnAutoAdjustButtonClicked();
            });
        },
        Qt::DirectConnection);
}

// Ties each selector button to a mode name, a factory for its brush and a function that fills its
// painter. The lambdas run later, whenever the tool needs them, and read the sliders and the
// package at that time. They hold plain pointers and references to the selection widget and Impl,
// so they must not be called after the panel is gone.
void AdjustToolsWidget::RegisterPaintModes()
{
    const std::shared_ptr<IPaintTool> tool = PaintTool();
    if (!tool) {
        LOG(WARNING) << "The adjust panel has no paint tool: its paint modes are not registered";
        return;
    }
    SelectionToolsWidget* selection = m_ui->selectionToolsWidget;
    const Impl& panel = *m_impl;
    const QString& none = AdjustSelectorSetups::EMPTY_STRING;
    const auto brushOf = [selection](SelectionToolsWidget::SelectorType type, QString size, QString smooth,
                                     QString opacity) -> IPaintTool::BrushSettingsFactory {
        // Copies the type and the slider names into the factory, because the parameters are gone
        // by the time it is called; the values themselves are read afresh on each call.
        return [=] { return SelectionBrush(selection, type, size, smooth, opacity); };
    };
    const auto button = [selection](SelectionToolsWidget::SelectorType type) {
        // A QPointer turns null by itself when the button is deleted, so the tool is not left with
        // a dangling pointer.
        return QPointer<QAbstractButton>(selection->GetSelectorButton(type, true));
    };
    const auto painterOf = [&panel](auto fill, const std::string& name) -> IPaintTool::PainterConfigurator {
        // The fill function and the mode name are copied, while the panel is held by reference:
        // the copies must outlast this function, and the reference has to show the current package
        // and reset flag.
        return [&panel, fill, name](const SP<DovizIded::ISettingsPainter>& painter) {
            fill(painter, name, panel);
        };
    };
    using namespace DovizIded;

    tool->AddControlWithPainterSettingsToGroup(
        button(SelectionToolsWidget::Brush), PaintTools::ADJUST_SELECT_BRUSH,
        brushOf(SelectionToolsWidget::Brush, QStringLiteral("sliderBrushSize"),
                QStringLiteral("sliderBrushSmooth"), QStringLiteral("sliderBrushOpacity")),
        painterOf(&PainterSettingsProvider<SettingsPainterOneInputEffectBrush>,
                  PaintTools::ADJUST_SELECT_BRUSH));
    tool->AddControlWithPainterSettingsToGroup(
        button(SelectionToolsWidget::Eraser), PaintTools::ADJUST_SELECT_ERASE,
        brushOf(SelectionToolsWidget::Eraser, QStringLiteral("sliderEraserSize"),
                QStringLiteral("sliderEraserSmooth"), QStringLiteral("sliderEraserOpacity")),
        painterOf(&PainterSettingsProvider<SettingsPainterOneInputEffectEraser>,
                  PaintTools::ADJUST_SELECT_ERASE));
    tool->AddControlWithPainterSettingsToGroup(
        button(SelectionToolsWidget::Lasso), PaintTools::ADJUST_SELECT_LASSO,
        brushOf(SelectionToolsWidget::Lasso, none, QStringLiteral("sliderLassoSmooth"),
                QStringLiteral("sliderLassoOpacity")),
        painterOf(&PainterSettingsProvider<SettingsPainterOneInputEffectLasso>,
                  PaintTools::ADJUST_SELECT_LASSO));
    // The polygon's painter carries the lasso's name.
    tool->AddControlWithPainterSettingsToGroup(
        button(SelectionToolsWidget::Polygon), PaintTools::ADJUST_SELECT_POLYGON,
        brushOf(SelectionToolsWidget::Polygon, none, QStringLiteral("sliderPolygonSmooth"),
                QStringLiteral("sliderPolygonOpacity")),
        painterOf(&PainterSettingsProvider<SettingsPainterOneInputEffectPolygon>,
                  PaintTools::ADJUST_SELECT_LASSO));

    // The wand's and the rectangle's own sliders click their selector again when moved; the sliders are
    // made when their selector is first checked.
    const auto clickAgainOnMove = [selection](SelectionToolsWidget::SelectorType type, const QString& name) {
        // Without such a button there is nothing to click again, so no connection is made.
        QAbstractButton* selector = selection->GetSelectorButton(type, true);
        if (!selector)
            return;
        selection->WhenSliderMade(type, name, [selector](AbstractSliderWidget* slider) {
            // Emits the signal without pressing the button, so its checked state stays as it is
            // while everything connected to clicked runs again. The button is the context object,
            // so the connection ends with it.
            connect(slider, &AbstractSliderWidget::valueChanging, selector,
                    [selector] { selector->clicked(false); });
        });
    };
    const QString senseName = QStringLiteral("sliderWandSense");
    clickAgainOnMove(SelectionToolsWidget::Wand, senseName);
    tool->AddControlWithPainterSettingsToGroup(
        button(SelectionToolsWidget::Wand), PaintTools::ADJUST_SELECT_WAND,
        brushOf(SelectionToolsWidget::Wand, QStringLiteral("sliderWandSize"),
                QStringLiteral("sliderWandSmooth"), QStringLiteral("sliderWandOpacity")),
        [selection, senseName, &panel](const SP<ISettingsPainter>& painter) {
            // Looked up on every call, because the slider is missing until the wand is first
            // checked.
            const AbstractSliderWidget* sense = selection->GetSlider(SelectionToolsWidget::Wand, senseName);
            auto& wand = dynamic_cast<SettingsPainterSelWand&>(*painter);
            // Without the slider a sensitivity of 80 is assumed, which gives a tolerance of 29.
            wand.SetTolerance(WandThreshold(sense ? sense->GetValue() : 80));
            wand.SetCleanupMorphology(Proc::SettingsEffectMorphology(
                static_cast<Proc::SettingsEffectMorphology::OperationType>(2), 2,
                static_cast<Proc::SettingsEffectMorphology::KernelType>(0), 2));
            // The settings common to the modes come after the wand's own. The painter has to pass
            // both casts, to SettingsPainterSelWand above and to the one-input wand class here.
            PainterSettingsProvider<SettingsPainterOneInputEffectWand>(painter,
                                                                       PaintTools::ADJUST_SELECT_WAND, panel);
        });

    const QString roundName = QStringLiteral("sliderRectRound");
    clickAgainOnMove(SelectionToolsWidget::Rect, roundName);
    tool->AddControlWithPainterSettingsToGroup(
        button(SelectionToolsWidget::Rect), PaintTools::ADJUST_SELECT_RECT,
        brushOf(SelectionToolsWidget::Rect, none, QStringLiteral("sliderRectSmooth"),
                QStringLiteral("sliderRectOpacity")),
        [this, selection, roundName, &panel](const SP<ISettingsPainter>& painter) {
            const AbstractSliderWidget* round = selection->GetSlider(SelectionToolsWidget::Rect, roundName);
            auto& rectangle = dynamic_cast<SettingsPainterOneInputEffectRectangle&>(*painter);
            // A rectangle whose slider has not been made yet gets square corners, radius 0.
            rectangle.SetRadius(round ? round->GetValue() : 0);
            PainterSettingsProvider<SettingsPainterOneInputEffectRectangle>(
                painter, PaintTools::ADJUST_SELECT_RECT, panel);
            // Sent each time a rectangle painter is filled, with the same value the painter got,
            // so receivers of ADJUST_RECT_RADIUS_CHANGED stay in step with it.
            emit rectRadiusChanged(round ? round->GetValue() : 0);
        });

    // The default mode has no selector button of its own, so a ToolActivator owned by the panel
    // takes the button's place in the group.
    tool->AddControlWithPainterSettingsToGroup(
        QPointer<QAbstractButton>(new ToolActivator(this)), PaintTools::ADJUST_DEFAULT,
        [] { return new BrushSettings(-1, -1, -1); },
        painterOf(&PainterSettingsProvider<SettingsPainterOneInputEffectStub>, PaintTools::ADJUST_DEFAULT));
}

// Turns the std::logic_error that GetPaintTool may throw into a null pointer, so callers test the
// result instead of catching. Exceptions of other types still pass through.
std::shared_ptr<IPaintTool> AdjustToolsWidget::PaintTool() const
{
    try {
        return GetPaintTool();
    } catch (const std::logic_error&) {
        return nullptr;
    }
}

// Brings the paint tool into the panel's default mode only when its active mode is none of the
// seven listed. A user who has the brush chosen and moves a slider therefore keeps the brush. A
// hidden panel does not take over the tool.
void AdjustToolsWidget::EnsureAdjustMode()
{
    static const std::vector<std::string> modes = {
        PaintTools::ADJUST_DEFAULT,      PaintTools::ADJUST_SELECT_BRUSH,   PaintTools::ADJUST_SELECT_ERASE,
        PaintTools::ADJUST_SELECT_LASSO, PaintTools::ADJUST_SELECT_POLYGON, PaintTools::ADJUST_SELECT_RECT,
        PaintTools::ADJUST_SELECT_WAND};
    if (!isVisible())
        return;
    const std::shared_ptr<IPaintTool> tool = PaintTool();
    if (tool && std::find(modes.begin(), modes.end(), tool->GetActiveMode()) == modes.end())
        tool->ActivateMode(PaintTools::ADJUST_DEFAULT);
}

// Runs a call through AdjustPanelCall and hands it a handler that sends errors out as throwEvent
// with no tag of their own. The template is defined in this source file, so it can be used only
// from here.
template <class Call>
void AdjustToolsWidget::Guarded(const char* during, Call&& call)
{
    AdjustPanelCall(during, std::forward<Call>(call), [this](const boost::exception_ptr& error) {
        emit throwEvent(DovizIded::ICoreEventHandler::ThrowEvent(error, std::string(), {}));
    });
}

const std::string& AdjustToolsWidget::GetPackageName() const
{
    return m_impl->GetPackageName();
}

QString AdjustToolsWidget::GetDescription() const
{
    return tr("Need double click");
}

std::string AdjustToolsWidget::GetSettingsName() const
{
    return "doubleClickInfoTip";
}

// Gives the sliders their range and one common binding. The binding is made once and never
// replaced, because each slider is handed a reference to that same object.
void AdjustToolsWidget::InitializeEffectWidgets(const std::weak_ptr<IWorkspaceController>& controller)
{
    if (!m_impl->binding) {
        // The binding finds a slider by its object name at the time it asks. A name with no such
        // child gives a null pointer.
        m_impl->binding = std::make_unique<AdjustEffectSettings>(
            AdjustEffectBinding::Create([this](const QString& name) -> const AbstractSliderWidget* {
                return findChild<OneAdjustEffectSettingsWidget*>(name);
            }));
    }
    OneAdjustEffectSettingsWidget* order[] = {
        m_ui->brightnessWidget, m_ui->contrastWidget,   m_ui->hueWidget,         m_ui->saturationWidget,
        m_ui->exposureWidget,   m_ui->highlightsWidget, m_ui->shadowsWidget,     m_ui->detailsWidget,
        m_ui->sharpenWidget,    m_ui->blurWidget,       m_ui->temperatureWidget, m_ui->tintWidget};
    for (OneAdjustEffectSettingsWidget* slider : order) {
        // The result is used without a test for the end, so each slider listed above must have an
        // entry in AdjustEffectBinding::Sliders() with exactly its object name. Renaming a widget
        // in the form means renaming it there too.
        const auto row =
            std::find_if(AdjustEffectBinding::Sliders().begin(), AdjustEffectBinding::Sliders().end(),
                         [slider](const AdjustEffectBinding::Slider& entry) {
                             return entry.objectName == slider->objectName();
                         });
        slider->Initialize(row->minimum, row->maximum, 0, controller, *m_impl->binding,
                           &AdjustEffectBinding::BlurHook);
    }
}

// Tells SetWorkspaceController whether initialising without a document can be skipped. It is true
// only if the last initialisation was also without one and no slider has moved since.
bool AdjustToolsWidget::SlidersAsInitializedWithoutDocument() const
{
    if (!m_impl->initializedWithoutDocument)
        return false;
    const OneAdjustEffectSettingsWidget* const sliders[] = {
        m_ui->brightnessWidget, m_ui->contrastWidget,   m_ui->hueWidget,         m_ui->saturationWidget,
        m_ui->exposureWidget,   m_ui->highlightsWidget, m_ui->shadowsWidget,     m_ui->detailsWidget,
        m_ui->sharpenWidget,    m_ui->blurWidget,       m_ui->temperatureWidget, m_ui->tintWidget};
    return std::all_of(std::begin(sliders), std::end(sliders),
                       [](const OneAdjustEffectSettingsWidget* slider) {
                           // Zero is the default value InitializeEffectWidgets passes to
                           // Initialize. One slider at 5, or one with a change still under way, is
                           // enough to have them initialised again.
                           return !slider->IsStarted() && slider->GetValue() == 0;
                       });
}

// Makes the controls show the document's current settings: first the package, then the sliders,
// the reset button and the strip. Setting the package runs the hook, so a visible panel also
// updates its painters here.
void AdjustToolsWidget::SetupUI()
{
    const std::shared_ptr<IWorkspaceController> document = GetWorkspaceController(true);
    const DovizIded::SettingsCore current = document->GetTirvaneDrawer()->GetSettingsCore(-1);
    m_impl->SetPackageName(current.GetEffectsSettings().GetPackage().GetName());
    bool changed = false;
    // SetValue stands to the left of the || on purpose. The other way round, the first slider to
    // report a change would stop the rest from being set at all.
    for (OneAdjustEffectSettingsWidget* slider : m_impl->sliders)
        changed = slider->SetValue(current) || changed;
    m_ui->resetButton->setEnabled(changed);
    m_ui->HDRLightingWidget->SetSetings(current);
}

// The gate before FollowFrame. A frame that comes while the panel's own work is busy is dropped,
// because the jobEnded handler makes one up afterwards; one that comes under another tool's lock
// is remembered by its kind.
void AdjustToolsWidget::HandleFrameInternal(const DrawerEventFrame& event)
{
    // While the work renders, the document answers only after it: the end of the work reads the frame.
    if (m_impl->work.IsBusy())
        return;
    // So it does while another tool's work renders: the frame is followed once that work has ended.
    if (m_impl->coreLocked) {
        // Overwrites a kind already waiting: after an undo and then an ordinary frame under the
        // lock, only the ordinary one is followed.
        m_impl->frameLeft = event.kind;
        return;
    }
    Guarded("Following the document's frame", [&] { FollowFrame(event); });
}

// Follows the waiting frame when the lock is released. If none came while it was held, the release
// does nothing more.
void AdjustToolsWidget::OnCoreDrawerLock(bool locked)
{
    m_impl->coreLocked = locked;
    if (locked || m_impl->frameLeft < 0)
        return;
    DrawerEventFrame event;
    event.line = -1;
    event.kind = m_impl->frameLeft;
    // Cleared before the frame is handled, because HandleFrameInternal may be held up once more
    // and store a kind, which clearing afterwards would lose.
    m_impl->frameLeft = -1;
    HandleFrameInternal(event);
}

// Sets the controls from the document, then decides whether the paint tool goes back to the
// default mode. Each early return below is a case in which the mode is left as it is.
void AdjustToolsWidget::FollowFrame(const DrawerEventFrame& event)
{
    SetupUI();
    // A hidden panel keeps its controls up to date but does not touch the mode.
    if (!isVisible())
        return;
    const std::shared_ptr<IWorkspaceController> document = GetWorkspaceController(true);
    const SP<DovizIded::IDovizIdedDrawer> drawer = document->GetTirvaneDrawer();
    // A selection tool chosen on the current step stays chosen over that step's frames.
    if (m_impl->modeChosenAt != drawer->GetCurrentPosition())
        m_impl->modeChosenAt = -1;
    // Example: a tool chosen at position 7 is kept over further frames at 7. The first frame at
    // position 8 sets the record to -1, and from then on the choice protects nothing, even if the
    // document returns to 7.
    const bool chosenOnThisStep = m_impl->modeChosenAt != -1;
    // While there is a selection the mode stays, so the user can go on working on it.
    if (drawer->HasMarks(std::vector<int>()))
        return;
    // Stepping through the history does not change the tool in hand.
    if (event.kind == DovizIded::IDrawerEventHandler::FrameUndo ||
        event.kind == DovizIded::IDrawerEventHandler::FrameRedo)
        return;
    // A step made by another tool is no reason to change the mode either.
    if (drawer->GetCurrentToolID() != GetId() || chosenOnThisStep)
        return;
    const DovizIded::SettingsCore current = drawer->GetSettingsCore(-1);
    const DovizIded::IEffectSettings::List& effects = current.GetEffectsSettings().GetEffects();
    const DovizIded::PaintRecord record = drawer->GetPaintRecord(-1);
    // The mode survives a step whose first effect is the mask blender, that is one painted by a
    // selection mode, unless it was painted with the eraser. The emptiness test has to come first,
    // since front() on an empty list is undefined. A step without a painter counts as not kept.
    const bool keepMode =
        !effects.empty() && effects.front()->GetClassId() == DovizIded::SettingsEffectMaskBlender::CLASS_ID &&
        record.painter && record.painter->GetDrawingToolName() != PaintTools::ADJUST_SELECT_ERASE;
    if (keepMode)
        return;
    if (const std::shared_ptr<IPaintTool> tool = PaintTool())
        tool->ActivateMode(PaintTools::ADJUST_DEFAULT);
}

void AdjustToolsWidget::HandleFrameTemporaryInternal(const DrawerEventFrameTemporary&)
{
    // Temporary frames concern only the deep-enhance package, whose strip uses them to check
    // whether its painting has stopped.
    if (m_impl->packageName == DrawerConstants::VAL_EFFECT_SETTINGS_PACKAGE_NAME_DEEP_ENHANCE)
        m_ui->HDRLightingWidget->CheckForPaintStop(true);
}

// Moves the panel from one document to another or to none. Everything is first detached from the
// old document, then the base class and the child widgets are bound, and the handlers are
// registered last, so the first events find the panel complete.
void AdjustToolsWidget::SetWorkspaceController(const std::weak_ptr<IWorkspaceController>& controller)
{
    // The work asked for on the old document ends before it goes.
    m_impl->work.Finish();
    Guarded("Binding the adjust panel to the document", [&] {
        // The old document is taken from listened and not from the current controller, since
        // listened names the one the handlers were registered with.
        if (const std::shared_ptr<IWorkspaceController> previous = m_impl->listened.lock()) {
            previous->UnregisterDrawerEventHandler(this);
            previous->UnregisterDrawerEventHandler(m_ui->selectionToolsWidget);
        }
        m_impl->listened.reset();
        // A position belongs to one document; kept, it could match a step of the next one by
        // chance and hold the wrong mode.
        m_impl->modeChosenAt = -1;
        // Comes before the GetWorkspaceController call below, which has to return the new
        // document.
        IWorkspaceUser::SetWorkspaceController(controller);
        m_ui->selectionToolsWidget->SetWorkspaceController(controller);
        m_ui->HDRLightingWidget->SetWorkspaceController(controller);
        const std::shared_ptr<IWorkspaceController> document = GetWorkspaceController(false);
        // Without a document, sliders still as the last initialisation without one left them need it not
        // again.
        if (document || !SlidersAsInitializedWithoutDocument())
            InitializeEffectWidgets(document);
        // Recorded for the next call, where it lets a second binding to no document skip the
        // sliders.
        m_impl->initializedWithoutDocument = !document;
        if (!document)
            return;
        // Reached only with a document, so the white-balance widget, unlike the strip and the
        // selection tools, is not told when the panel loses its document.
        m_ui->whiteBalanceWidget->SetWorkspaceController(controller);
        document->RegisterDrawerEventHandler(this);
        document->RegisterDrawerEventHandler(m_ui->selectionToolsWidget);
        m_impl->listened = document;
        RegisterEventHandler(document->GetStatisticsEventHandler());
        DrawerEventFrame event;
        event.line = -1;
        event.kind = 0;
        // Called directly and not through HandleFrameInternal: the work has just been finished,
        // and a held core lock does not put this first reading off.
        FollowFrame(event);
        // The paint tool takes the document too, which clears its mode: once every part has it.
        QTimer::singleShot(
            0, this, [this] { LoggedCall("Choosing the adjust mode", [this] { EnsureAdjustMode(); }); });
    });
}

// Removes the adjust package from the document through its undo engine and then reports the reset
// to the statistics handlers. The controls are not set here.
void AdjustToolsWidget::OnResetClicked()
{
    m_ui->resetButton->setFocus(Qt::OtherFocusReason);
    Guarded("Resetting the adjustments", [this] {
        const std::shared_ptr<IWorkspaceController> document = GetWorkspaceController(true);
        const SP<DovizIded::IDovizIdedDrawer> drawer = document->GetTirvaneDrawer();
        const DovizIded::EffectsSettingsPackage package =
            drawer->GetSettingsCore(-1).GetEffectsSettings().GetPackage();
        const int index = package.GetIndex();
        // Goes on only for an adjust package that points to an existing frame. With 3 frames,
        // index 2 is reset and index 3 is not; -1 is tested before the cast because it would turn
        // into a huge unsigned number.
        if (index == -1 || static_cast<unsigned>(index) >= drawer->GetFrameCount() ||
            package.GetName() != DrawerConstants::VAL_EFFECT_SETTINGS_PACKAGE_NAME_ADJUST)
            return;
        document->GetUndoEngine()->ResetEffectsPackage(
            DovizIded::ResetPackageRequest(index, false, true, DovizIded::ToolsId(-1)));
        // Reached only when the reset did not throw, so a failed reset is not counted.
        const std::string name = DovizIded::IStatisticsEventHandler::NAME_EFFECT_ADJUST +
                                 DovizIded::IStatisticsEventHandler::SUFFIX_RESETED;
        PerformForEachEventHandler([&name](DovizIded::IStatisticsEventHandler* handler) {
            handler->TrackEventString(name, DovizIded::ParamListString());
        });
    });
}

// Starts the automatic adjustment in two halves: AutoAdjustRun does the estimate and the painting
// on the work's thread, and afterAutoAdjust reads the result on the interface thread. The sliders
// are set after that, by the frame the jobEnded handler makes up.
void AdjustToolsWidget::OnAutoAdjustButtonClicked()
{
    // One render at a time: a click while the work runs starts nothing.
    if (m_impl->work.IsBusy())
        return;
    Guarded("Adjusting automatically", [this] {
        const std::shared_ptr<IWorkspaceController> document = GetWorkspaceController(true);
        const SP<DovizIded::IDovizIdedDrawer> drawer = document->GetTirvaneDrawer();
        // Found here and copied into the job, so the job needs nothing from the panel.
        const std::string models = RudidUtil::GetDownloadableResourcesPath(RudidUtil::Libraries);
        // Shared by the job, which writes it, and the follow-up, which reads it. The follow-up
        // runs only after the job has ended, so the fields need no lock.
        const auto run = std::make_shared<AutoAdjustRun>();
        // The failures and the step of the run are taken up here once the work has ended.
        m_impl->afterAutoAdjust = [this, document, run] {
            using namespace DovizIded;
            // Needs a guard of its own: it runs from the jobEnded handler, long after the
            // surrounding Guarded call has returned.
            Guarded("Adjusting automatically", [&] {
                if (run->estimateFailure) {
                    // Thrown again so that the handler gets the typed exception and
                    // boost::current_exception has one to capture for the event.
                    try {
                        std::rethrow_exception(run->estimateFailure);
                    } catch (const Zelbor::Exception& error) {
                        // The description is optional; get_error_info gives a null pointer when
                        // the exception carries none.
                        const std::string* description = boost::get_error_info<TagDescription>(error);
                        LOG(ERROR) << (description ? *description : std::string("Unknown error")) << "\n"
                                   << boost::diagnostic_information(error);
                        emit throwEvent(ICoreEventHandler::ThrowEvent(boost::current_exception(),
                                                                      "NEUROADJUST_ERROR", {}));
                    }
                    return;
                }
                // Goes to the Guarded call around it, which reports it without the tag used for
                // estimate failures.
                if (run->failure)
                    std::rethrow_exception(run->failure);
                // No exception and still no step: the render's failure has already been reported,
                // so nothing is counted as applied.
                if (!run->stepMade)
                    return;
                if (IStatisticsEventHandler* statistics = document->GetStatisticsEventHandler())
                    statistics->TrackEventString(IStatisticsEventHandler::NAME_AI_MAGIC_ENHANCE +
                                                     IStatisticsEventHandler::SUFFIX_APPLIED,
                                                 ParamListString());
            });
        };
        // Started only after the follow-up is stored, so the end of the job cannot come before it.
        // The lambda's copy of the drawer pointer keeps the drawer alive while the job runs.
        m_impl->work.Run([drawer, models, run] { (*run)(drawer, models); });
    });
}

DocumentWork& AdjustToolsWidget::GetWork() const
{
    return m_impl->work;
}

// Answers WORKSPACECONTROLLER_EMPTY by putting each slider back to its default value.
void AdjustToolsWidget::OnResetToDisabled()
{
    for (OneAdjustEffectSettingsWidget* slider : m_impl->sliders)
        slider->ResetToDefault();
}

// Unlike EnsureAdjustMode, this activates the default mode whatever was active, so coming back to
// the tool also ends a selection mode left from before.
void AdjustToolsWidget::OnCurrentToolsChanged(int index)
{
    if (index != GetId())
        return;
    Guarded("Activating the adjust tool", [this] {
        if (const std::shared_ptr<IPaintTool> tool = PaintTool())
            tool->ActivateMode(PaintTools::ADJUST_DEFAULT);
    });
    emit setWorkspaceFocus(true);
}

// Asks the user before a tool change loses a selection. The response is touched only on refusal,
// so in every other case, including a failure on the way, it keeps the value the sender gave it.
void AdjustToolsWidget::OnRequestToolChange(RequestResponse& response)
{
    Guarded("Asking before the selection is lost", [&] {
        const std::shared_ptr<IWorkspaceController> document = GetWorkspaceController(false);
        if (!isVisible() || !document)
            return;
        const SP<DovizIded::IDovizIdedDrawer> drawer = document->GetTirvaneDrawer();
        if (!drawer->HasMarks(std::vector<int>()))
            return;
        const DovizIded::PaintRecord record = drawer->GetPaintRecord(-1);
        // The selection matters here only if this tool painted it. The cast gives null for a
        // painter that carries no tool id, and such a painter is let through without a question.
        const auto* painted =
            record.painter ? dynamic_cast<const DovizIded::IToolsId*>(record.painter.get()) : nullptr;
        if (!painted || painted->GetCurrentToolID() != GetId())
            return;
        const QString text = response.reason == 2 ? tr("Pasting the image leads to loss of selection.")
                                                  : tr("Leaving the tab leads to loss of selection.");
        Util::AlertBox box(Util::AlertBox::Information, tr("Attention"), text,
                           QMessageBox::Ok | QMessageBox::Cancel, this,
                           Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
        // The box is styled first and shown only when run is called below, which leaves room to
        // change the button's text in between.
        const auto run = StyleAlertBox(box, {}, QMessageBox::NoButton);
        if (QAbstractButton* ok = box.button(QMessageBox::Ok))
            ok->setText(tr("Continue"));
        // Closing the box in another way counts as a refusal too, since only Ok goes on.
        if (run() != QMessageBox::Ok) {
            response.accepted = false;
            return;
        }
        // Clicks the real button, so the selection is cleared the same way as by the user; the
        // controls are then read again from the changed document.
        m_ui->selectionToolsWidget->GetClearSelectionButton()->click();
        SetupUI();
    });
}

void AdjustToolsWidget::OnShowSliderInfoTipWidget()
{
    // The slider is found through sender(), which is valid only in a slot called by a signal.
    // Called directly, this would anchor the tip to a null widget.
    m_impl->sliderTip->SetAncorWidget(qobject_cast<QWidget*>(sender()));
    m_impl->sliderTip->show(true);
}

void AdjustToolsWidget::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // The texts set by setupUi do not change by themselves when the language does, so they are set
    // again here.
    if (event->type() == QEvent::LanguageChange)
        m_ui->retranslateUi(this);
}

}  // namespace TirvaneAdjust
}  // namespace Tirvane
}  // namespace Zelbor
