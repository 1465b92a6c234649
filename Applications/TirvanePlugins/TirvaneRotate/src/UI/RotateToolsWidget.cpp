/*
 * Runs the rotate panel: the buttons turn or flip the picture at once, while the slider, outside
 * requests and automatic levelling straighten it through OnStraightenValueImpl. The first angle
 * opens a paint stroke on the document's drawer and sets m_strokeOpen, later angles are painted
 * within it, and OnStraightenSliderReleasedImpl closes it. Automatic levelling asks one detector
 * whether there is a horizon and a second for the tilt, then takes the same path as a request.
 * Without a document and its drawer these edits do nothing. Setting another document moves the
 * event registration to it and forgets the open stroke.
 */
#include <TirvaneRotate/IObjectsConnectorID.h>
#include <TirvaneRotate/UI/PaintModeGuard.h>
#include <TirvaneRotate/UI/RotateToolsWidget.h>

#include "Ui_RotateToolsWidget.h"

#include <TirvaneUtil/DrawingTools/IPaintTool.h>
#include <TirvaneUtil/DrawingTools/ToolActivator.h>
#include <TirvaneUtil/UI/DropDownTip.h>
#include <TirvaneUtil/Utils/LoggedCall.h>
#include <TirvaneUtil/Workspace/IWorkspaceController.h>

#include <TirvanePluginsInt/IObjectsConnectorID.h>
#include <TirvanePluginsInt/IScene.h>
#include <TirvanePluginsInt/PaintTools.h>

#include <EditCore/Drawer/IDovizIdedDrawer.h>
#include <EditCore/Effects/FlipSettings.h>
#include <EditCore/Effects/RotateSettings.h>
#include <EditCore/Effects/TransposeSettings.h>
#include <EditCore/Painters/SettingsPainterEffectsPackageOneInput.h>
#include <EditCore/Statistics/IStatisticsEventHandler.h>

#include <Neural/CreateNeural.h>
#include <Neural/DownloadableResourse.h>
#include <Neural/NeuralResult.h>

#include <QtBridge/Bus/ObjectsConnector.h>

#include <BaseRuntime/Exceptions/Exception.h>

#include <boost/exception/diagnostic_information.hpp>
#include <boost/exception/get_error_info.hpp>

#include <QApplication>
#include <QEvent>
#include <QGraphicsView>
#include <QLabel>
#include <QSignalBlocker>
#include <QTimer>

#include <glog/logging.h>

#include <cmath>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneRotate {

namespace {

// The QT_TRANSLATE_NOOP calls below spell this context out again, because Qt's lupdate reads
// literals from the source. Change them together, or the texts no longer match the context they
// are looked up in.
const char* const PANEL_CONTEXT = "Zelbor::Tirvane::TirvaneRotate::RotateToolsWidget";
// The widest value the angle tip shows, so that its text keeps its place while the value changes.
const QString SPINBOX_TEXT_STUB = QStringLiteral(" -45,0");
// A target closer than this to the current angle changes nothing.
constexpr double ANGLE_TOLERANCE = 0.1;
// The largest tilt a request may leave, equal to the angle box's range of -45 to 45 degrees.
constexpr double FOLD_LIMIT = 45.0;
constexpr int MESSAGE_DURATION_MS = 5000;
constexpr int ANGLE_TIP_TOP = 14;
const std::string ALIGN_ERROR_CODE = "NEUROALIGN_ERROR";

// Qt keeps override cursors on a stack, so nested instances work: AutoAlign runs under one while
// OnStraightenSliderReleasedImpl adds another. A copy would pop the stack twice for one push,
// hence the deleted copy operations.
class BusyCursor
{
public:
    BusyCursor() { QApplication::setOverrideCursor(Qt::BusyCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

// Returns null both for a document without a scene and for a scene without views, so callers test
// one pointer.
QGraphicsView* FirstView(const IWorkspaceController& document)
{
    IScene* scene = document.GetScene();
    return scene && !scene->views().isEmpty() ? scene->views().first() : nullptr;
}

// A detector's result as the caller's: freed on every way out.
std::unique_ptr<Proc::Neural::NeuralResult> RunDetector(Proc::Neural::NeuralType type,
                                                        SP<Proc::IDataVideo>& frame)
{
    const SP<Proc::Neural::NeuralBase> detector(Proc::Neural::CreateNeural(type));
    // Both failures here throw std::logic_error, which is not a Zelbor::Exception.
    // OnAutoAlignButtonClicked therefore logs them as "Unknown error" followed by the boost
    // diagnostics, which is where to look for these messages.
    if (!detector)
        throw std::logic_error("No detector of this type");
    std::unique_ptr<Proc::Neural::NeuralResult> result(detector->Process(frame));
    if (!result)
        throw std::logic_error("The detector gave no result");
    return result;
}

}  // namespace

RotateToolsWidget::AngleTip::AngleTip(IToolTipProvider* provider, QWidget* parent)
    : InfoTipWidgetBase(provider, parent)
{
    setObjectName(QStringLiteral("angleTip"));
    anchorSides = AnchorTop | AnchorRight;
    placement = Inside;
    // The tip appears while the user drags or types an angle, so showing it must not take
    // activation from the window being worked in.
    setAttribute(Qt::WA_ShowWithoutActivating);
    closeTimeoutMs = 3000;
}

// A hidden tip is shown, while a visible one only has its text renewed and its close timer started
// again, so a run of angle changes does not show it anew each time.
void RotateToolsWidget::AngleTip::ShowAngle()
{
    if (!isVisible()) {
        show(false);
        return;
    }
    UpdateText();
    StartCloseTimer();
}

RotateToolsWidget::RotateToolsWidget(const std::weak_ptr<IPaintTool>& paintTool, QWidget* parent,
                                     Qt::WindowFlags flags)
    : QWidget(parent, flags),
      ToolWidget(DovizIded::IToolsId::Rotate, paintTool),
      m_ui(std::make_unique<Ui_RotateToolsWidget>())
{
    // This has to come first: the form's pointers are null until setupUi runs, and the connections
    // below use them.
    m_ui->setupUi(this);
    // The two activators stand for the level and rotate modes in the paint tool's control group.
    // The visible level button is not in the group itself; it follows the level activator through
    // OnStraightenToolActivated.
    m_levelActivator = new ToolActivator(this);
    m_rotateActivator = new ToolActivator(this);
    GetPaintTool()->AddControlToGroup(QPointer<QAbstractButton>(m_levelActivator.data()),
                                      PaintTools::ALIGNMENT_HORIZON);
    GetPaintTool()->AddControlToGroup(QPointer<QAbstractButton>(m_rotateActivator.data()),
                                      PaintTools::ROTATE);

    connect(m_ui->rotateLeftButton, &QToolButton::clicked, this,
            [this] { OnButtonClicked(RotateAnticlockwise); });
    connect(m_ui->rotateRightButton, &QToolButton::clicked, this,
            [this] { OnButtonClicked(RotateClockwise); });
    connect(m_ui->horizontalFlipButton, &QToolButton::clicked, this,
            [this] { OnButtonClicked(HorizontalFlip); });
    connect(m_ui->verticalFlipButton, &QToolButton::clicked, this, [this] { OnButtonClicked(VerticalFlip); });
    connect(m_ui->straightenToolButton, &QToolButton::toggled, this,
            &RotateToolsWidget::OnStraightenToolToggled);
    connect(m_ui->angleSlider, &AngleSliderWidget::angleChanging, this,
            &RotateToolsWidget::OnStraightenSliderValueChanged);
    connect(m_ui->angleSlider, &AngleSliderWidget::valueChangeFinished, this,
            &RotateToolsWidget::OnStraightenSliderReleased);
    connect(m_ui->angleSlider, &AngleSliderWidget::valueChangeStarted, this,
            &RotateToolsWidget::OnStraightenSliderPressed);
    connect(m_levelActivator, &QToolButton::toggled, this, &RotateToolsWidget::OnStraightenToolActivated);

    using Util::ObjectsConnector;
    namespace Int = TirvaneInt::IObjectsConnectorID;
    ObjectsConnector::registerEmitter(IObjectsConnectorID::ROTATE_START, this, SIGNAL(rotateStarted(bool)));
    ObjectsConnector::registerEmitter(Int::SET_WORKSPACE_FOCUS, this, SIGNAL(setWorkspaceFocus(bool)));
    // The leading 2 is what Qt's SIGNAL macro puts before a signature. It is written by hand here,
    // so the text must match the signal's declaration exactly.
    ObjectsConnector::registerEmitter(Int::THROW, this,
                                      "2throwEvent(const DovizIded::ICoreEventHandler::ThrowEvent&)", false);
    ObjectsConnector::registerReceiver(Int::REQUEST_TOOL_CHANGE, this, SLOT(OnRequestToolChange()));
    ObjectsConnector::registerReceiver(IObjectsConnectorID::ROTATE_REQUEST, this,
                                       SLOT(OnRotateRequested(double)));
    ObjectsConnector::registerReceiver(Int::ACTIVATE_TOOL_WIDGET, this, SLOT(OnCurrentToolsChanged(int)));
    ObjectsConnector::registerReceiver(Int::HIDE_CUSTOM_TOOLTIPS, this, SLOT(OnPresetChange()));

    // These are slider positions, not degrees, and must agree with the range set on the slider in
    // Ui_AngleSliderWidget.
    m_ui->angleSlider->SetConstraint(-100, 100);

    connect(m_ui->autoAlignButton, &QToolButton::clicked, this, &RotateToolsWidget::OnAutoAlignButtonClicked);
    // A zero timer puts the button's set-up off until the event loop runs, after this constructor
    // has returned. Passing the button as context cancels the call if the button is destroyed
    // first.
    QTimer::singleShot(0, m_ui->autoAlignButton, [button = m_ui->autoAlignButton] {
        DownloadableResourceButton::Initializer initializer;
        for (const auto model :
             {Proc::DownloadableResourse::DeepHorizonDetector, Proc::DownloadableResourse::DeepAligner}) {
            initializer.items.push_back(
                DownloadableItem{QString::fromStdString(Proc::DownloadableResourse::GetResourceName(model)),
                                 QStringLiteral("dat.zip"), QStringLiteral("libraries")});
        }
        // The macro only marks the text for translation and yields it unchanged; the context goes
        // along separately in textContext.
        initializer.tooltip = QStringLiteral(
            QT_TRANSLATE_NOOP("Zelbor::Tirvane::TirvaneRotate::RotateToolsWidget", "Auto leveling tooltip"));
        initializer.moviePath =
            QStringLiteral(":/TirvaneRotate/Background/autoAlign/autoAlignGif/download.gif");
        initializer.enableOnError = true;
        initializer.textContext = PANEL_CONTEXT;
        initializer.text =
            QT_TRANSLATE_NOOP("Zelbor::Tirvane::TirvaneRotate::RotateToolsWidget", "Auto leveling");
        button->Initialize(std::move(initializer));
    });
}

RotateToolsWidget::~RotateToolsWidget()
{
    UnregisterFromDocument();
}

// Uses the panel's own weak pointer to the document it registered with, so it still reaches the
// old document after the base class has been given another. A document that has already gone needs
// no call. The destructor relies on this too, so that a living document is not left holding a
// pointer to a destroyed panel.
void RotateToolsWidget::UnregisterFromDocument()
{
    if (const std::shared_ptr<IWorkspaceController> document = m_listenedDocument.lock())
        document->UnregisterDrawerEventHandler(this);
    m_listenedDocument.reset();
}

// Turns and flips

void RotateToolsWidget::OnButtonClicked(ButtonType type)
{
    // A turn or flip is applied as one finished effect, without the stroke that straightening
    // uses.
    LoggedCall("Rotate panel: turn or flip", [this, type] {
        const std::shared_ptr<IWorkspaceController> document = GetWorkspaceController(false);
        const SP<DovizIded::IDovizIdedDrawer> drawer = document ? document->GetTirvaneDrawer() : nullptr;
        if (!drawer)
            return;
        HideAngleTip();
        const BusyCursor busy;
        // Declared after the cursor, so it is destroyed first: the rotate mode is back before the
        // normal cursor is, even if applying the effect throws.
        const PaintModeGuard guard(GetPaintTool(), PaintTools::EMPTY, PaintTools::ROTATE);
        using Stats = DovizIded::IStatisticsEventHandler;
        DovizIded::IEffectSettings::Ptr effect;
        std::string eventName;
        // Just one of the two flip flags is true here, because the type is either one or the
        // other.
        if (type == VerticalFlip || type == HorizontalFlip) {
            effect.reset(new DovizIded::FlipSettings(
                Proc::SettingsEffectFlip(type == HorizontalFlip, type == VerticalFlip)));
            eventName = Stats::NAME_EFFECT_FLIP;
        } else {
            // Starts from a default transpose and moves it a single quarter turn; the picture's
            // earlier turns are not read here.
            Proc::SettingsEffectTranspose transpose;
            if (type == RotateAnticlockwise)
                transpose.SubAngle90();
            else
                transpose.AddAngle90();
            effect.reset(new DovizIded::TransposeSettings(transpose));
            eventName = Stats::NAME_EFFECT_ROTATE;
        }
        DovizIded::EffectsSettings settings(effect);
        settings.SetStatisticSettings(DovizIded::StatisticSettings(
            eventName, {{Stats::KEY_LAUNCH_MODE, Stats::VAL_LAUNCH_MODE_ROTATE}}));
        drawer->ApplyEffectsSettings(settings, {});
    });
}

// Straightening

void RotateToolsWidget::OnStraightenSliderPressed()
{
    // Pressing opens no stroke yet. That waits for the first angle, so a press and release without
    // movement leaves nothing for PaintStop to close.
    LoggedCall("Rotate panel: straighten slider pressed", [this] {
        GetPaintTool()->ActivateMode(PaintTools::ROTATE);
        emit rotateStarted(true);
    });
}

void RotateToolsWidget::OnStraightenSliderValueChanged(double angle)
{
    LoggedCall("Rotate panel: straighten", [this, angle] { OnStraightenValueImpl(angle, false, false); });
}

void RotateToolsWidget::OnStraightenSliderReleased()
{
    LoggedCall("Rotate panel: straighten slider released", [this] { OnStraightenSliderReleasedImpl(); });
}

// The shared path for slider, request and automatic angles. It takes an absolute angle in degrees,
// not an increment, and may be called many times before the release. fromRequest and automatic
// mark angles that come as a single finished value rather than from a drag.
void RotateToolsWidget::OnStraightenValueImpl(double angle, bool fromRequest, bool automatic)
{
    const std::shared_ptr<IWorkspaceController> document = GetWorkspaceController(false);
    const SP<DovizIded::IDovizIdedDrawer> drawer = document ? document->GetTirvaneDrawer() : nullptr;
    if (!drawer)
        return;
    // SetAngle emits no angleChanging, as AngleSliderWidgetTest checks. Otherwise this call would
    // come straight back through OnStraightenSliderValueChanged.
    m_ui->angleSlider->SetAngle(angle);
    if (QGraphicsView* view = FirstView(*document)) {
        if (!m_angleTip)
            m_angleTip = new AngleTip(this, view);
        // Half the spare width centres the tip: a view 1000 pixels wide and a tip 200 wide give
        // 400. It is worked out for each angle, since the view may have been resized in between.
        const int x = static_cast<int>((view->geometry().width() - m_angleTip->geometry().width()) * 0.5);
        m_angleTip->offset = QPoint(x, -ANGLE_TIP_TOP);
        m_angleTip->ShowAngle();
    }
    using Stats = DovizIded::IStatisticsEventHandler;
    // Only the first angle of a stroke sets the painter and calls PaintStart. The painter's
    // package name is the one GetCurrentAngle searches for, so both must use the same constant.
    if (!m_strokeOpen) {
        const SP<DovizIded::SettingsPainterEffectsPackageOneInput> painter(
            new DovizIded::SettingsPainterEffectsPackageOneInput());
        painter->SetPackageName(DovizIded::DrawerConstants::VAL_EFFECT_SETTINGS_PACKAGE_NAME_ROTATE);
        // Automatic levelling is left out because AutoAlign sends its own statistics event.
        // Otherwise the record tells a requested angle (yes) from a dragged or typed one (no).
        if (!automatic) {
            painter->SetStatisticSettings(DovizIded::StatisticSettings(
                Stats::NAME_STRAIGHTEN,
                {{Stats::KEY_STRAIGHTEN_LEVEL_TOOL_APPLIED, fromRequest ? Stats::VAL_YES : Stats::VAL_NO}}));
        }
        drawer->SetSettingsPainter(painter, nullptr);
        drawer->PaintStart(DovizIded::PainterConstants::MAX_POS, DovizIded::PainterConstants::MAX_POS);
        m_strokeOpen = true;
    }
    Proc::SettingsEffectRotate rotate(angle);
    rotate.Method = 2;
    rotate.Border = 0;
    rotate.AutoCrop = true;
    rotate.FillColor = Proc::Color(0, 0, 0, 255);
    // The last argument is false for the slider's running values and true for a single requested
    // angle.
    drawer->PaintEffect(
        DovizIded::EffectsSettings(DovizIded::IEffectSettings::Ptr(new DovizIded::RotateSettings(rotate))),
        fromRequest || automatic);
}

void RotateToolsWidget::OnStraightenSliderReleasedImpl()
{
    emit rotateStarted(false);
    const BusyCursor busy;
    const std::shared_ptr<IWorkspaceController> document = GetWorkspaceController(false);
    const SP<DovizIded::IDovizIdedDrawer> drawer = document ? document->GetTirvaneDrawer() : nullptr;
    // The flag is cleared before PaintStop and even when there is no drawer, so a failure here
    // cannot leave the next angle painting into a stroke that was never reopened.
    const bool wasOpen = m_strokeOpen;
    m_strokeOpen = false;
    if (drawer && wasOpen)
        drawer->PaintStop(DovizIded::PainterConstants::MAX_POS, DovizIded::PainterConstants::MAX_POS, false);
}

// The value is an increment on the current angle. The sum is folded by quarter turns towards the
// slider's range, painted as a complete stroke and closed at once. Dropping quarter turns is
// harmless to levelling, because a level line stays horizontal or vertical under them.
void RotateToolsWidget::OnRotateRequested(double value, bool isAutoHorizonApplied)
{
    LoggedCall("Rotate panel: straighten request", [this, value, isAutoHorizonApplied] {
        const double current = GetCurrentAngle();
        double target = current + value;
        // Angles just below a full turn become small negative ones: 320 gives -40, and 315 itself
        // gives -45.
        if (target >= 315.0)
            target -= 360.0;
        // From a current angle of 30, a request of 40 makes 70, which folds to -20. Exactly 45 is
        // left alone. From below, -70 becomes 20 in the next loop.
        while (target > FOLD_LIMIT && target < 315.0)
            target -= 90.0;
        // Automatic levelling may ask for more than the slider shows: fold it back from below too.
        while (target < -FOLD_LIMIT)
            target += 90.0;
        // The comparison comes after the fold, so a request of 90 on an unrotated picture folds to
        // 0 and paints nothing. Only automatic levelling reports that no change was needed.
        if (std::abs(target - current) > ANGLE_TOLERANCE) {
            OnStraightenValueImpl(target, true, isAutoHorizonApplied);
            OnStraightenSliderReleasedImpl();
        } else if (isAutoHorizonApplied) {
            ShowMessage(
                QT_TRANSLATE_NOOP("Zelbor::Tirvane::TirvaneRotate::RotateToolsWidget", "Ideal horizon!"));
        }
        // Runs whether or not anything was painted, so a request always ends with the tool in
        // rotate mode.
        ActivateRotateMode();
    });
}

double RotateToolsWidget::GetCurrentAngle() const
{
    const std::shared_ptr<IWorkspaceController> document = GetWorkspaceController(false);
    const SP<DovizIded::IDovizIdedDrawer> drawer = document ? document->GetTirvaneDrawer() : nullptr;
    // No drawer or no rotate package means the picture has not been straightened, which counts as
    // an angle of zero.
    if (!drawer ||
        drawer->FindEffectsPackage(DovizIded::DrawerConstants::VAL_EFFECT_SETTINGS_PACKAGE_NAME_ROTATE) == -1)
        return 0.0;
    const DovizIded::IEffectSettings::Ptr settings =
        drawer->GetEffectSettings(Proc::SettingsEffectRotate::CLASS_ID);
    if (!settings) {
        LOG(WARNING) << "Effects exists but rotate settings not found.";
        return 0.0;
    }
    // The cast is to a reference, so settings of another type throw std::bad_cast instead of
    // giving a null pointer.
    return dynamic_cast<const Proc::SettingsEffectRotate&>(settings->GetEffectSettingsRef()).Angle;
}

// Level tool

void RotateToolsWidget::OnStraightenToolToggled(bool checked)
{
    LoggedCall("Rotate panel: level tool", [this, checked] {
        m_ui->straightenToolButton->setFocus(Qt::OtherFocusReason);
        // Switching on goes through the hidden activator, so the paint tool's group sees the
        // change; switching off asks the tool for the rotate mode directly.
        if (checked)
            m_levelActivator->click();
        else
            GetPaintTool()->ActivateMode(PaintTools::ROTATE);
    });
}

void RotateToolsWidget::OnStraightenToolActivated(bool on)
{
    // Without the blocker setChecked would emit toggled and run OnStraightenToolToggled again,
    // which would click the activator or change the mode a second time.
    const QSignalBlocker blocker(m_ui->straightenToolButton);
    m_ui->straightenToolButton->setChecked(on);
}

void RotateToolsWidget::ActivateRotateMode()
{
    if (const std::shared_ptr<IPaintTool> paintTool = GetPaintTool())
        paintTool->ActivateMode(PaintTools::ROTATE);
}

// Automatic levelling

void RotateToolsWidget::OnAutoAlignButtonClicked()
{
    LoggedCall("Rotate panel: automatic levelling", [this] {
        const BusyCursor busy;
        try {
            AutoAlign();
        } catch (...) {
            // The exception is captured before the nested try, so that the log and the emitted
            // event both carry the original error.
            const boost::exception_ptr error = boost::current_exception();
            const std::string* description = nullptr;
            try {
                // Rethrowing inside the handler lets the type be tested without losing the error.
                // The description points into the exception object, which stays alive until the
                // outer handler ends, so it may be used only there.
                throw;
            } catch (const Zelbor::Exception& exception) {
                description = boost::get_error_info<TagDescription>(exception);
            } catch (...) {
            }
            LOG(ERROR) << (description ? *description : std::string("Unknown error")) << " "
                       << boost::diagnostic_information(error);
            emit throwEvent(DovizIded::ICoreEventHandler::ThrowEvent(error, ALIGN_ERROR_CODE, {}));
        }
    });
}

void RotateToolsWidget::AutoAlign()
{
    const std::shared_ptr<IWorkspaceController> document = GetWorkspaceController(false);
    const SP<DovizIded::IDovizIdedDrawer> drawer = document ? document->GetTirvaneDrawer() : nullptr;
    if (!drawer)
        return;
    // Both detectors are given this same frame, so the tilt belongs to the picture in which the
    // horizon was found.
    SP<Proc::IDataVideo> frame = drawer->GetCurrentFrame();
    const bool found = std::get<bool>(RunDetector(Proc::Neural::HorizonDetector, frame)->payload);
    using Stats = DovizIded::IStatisticsEventHandler;
    // Sent before the early return below, so that attempts without a horizon are counted as well.
    if (Stats* statistics = document->GetStatisticsEventHandler())
        statistics->TrackEventString(
            Stats::NAME_AUTOSTRAIGHTEN + Stats::SUFFIX_APPLIED,
            {{Stats::KEY_HORIZON_LINE_DEFINED, found ? Stats::VAL_YES : Stats::VAL_NO}});
    if (!found) {
        ShowMessage(
            QT_TRANSLATE_NOOP("Zelbor::Tirvane::TirvaneRotate::RotateToolsWidget", "No horizon found!"));
        return;
    }
    const double tilt = std::get<double>(RunDetector(Proc::Neural::Aligner, frame)->payload);
    // The correction is the opposite of the tilt: a tilt of 3 degrees on a picture already at 10
    // asks for -3 and gives a target of 7.
    OnRotateRequested(-tilt, true);
}

void RotateToolsWidget::ShowMessage(const char* text)
{
    // The tip is made on first use and kept for later messages. OnRequestToolChange deletes it,
    // after which it has to be made again here.
    if (!m_messageTip) {
        const std::shared_ptr<IWorkspaceController> document = GetWorkspaceController(true);
        QGraphicsView* view = FirstView(*document);
        if (!view)
            return;
        m_messageTip = new DropDownTip(view);
    }
    m_messageTip->ShowHeaderTip(QString::fromLatin1(PANEL_CONTEXT), QString::fromUtf8(text),
                                DropDownTip::AddStretch, MESSAGE_DURATION_MS);
}

// Document, frames, tool changes

void RotateToolsWidget::SetWorkspaceController(const std::weak_ptr<IWorkspaceController>& controller)
{
    // The old document is released first, since registering with the new one overwrites
    // m_listenedDocument.
    UnregisterFromDocument();
    // The open stroke belonged to the previous drawer. Clearing the flag makes the next angle set
    // a painter and start a stroke on the new one.
    m_strokeOpen = false;
    IWorkspaceUser::SetWorkspaceController(controller);
    const std::shared_ptr<IWorkspaceController> document = GetWorkspaceController(false);
    if (!document)
        return;
    document->RegisterDrawerEventHandler(this);
    m_listenedDocument = document;
    // If there is no view yet the tip stays unmade, and OnStraightenValueImpl makes it when the
    // first angle arrives.
    if (m_angleTip) {
        HideAngleTip();
    } else if (QGraphicsView* view = FirstView(*document)) {
        m_angleTip = new AngleTip(this, view);
    }
}

void RotateToolsWidget::HandleFrameInternal(const DrawerEventFrame& event)
{
    LoggedCall("Rotate panel: frame event", [this, &event] {
        // A hidden panel may fall behind the document; OnCurrentToolsChanged reads the angle again
        // when the tool is chosen.
        if (!isVisible())
            return;
        emit setWorkspaceFocus(true);
        // The document is the source of the angle, so after an undo or reset the slider goes back
        // to the stored value. SetAngle sends no signal, so nothing is painted in reply.
        m_ui->angleSlider->SetAngle(GetCurrentAngle());
        using Kind = DovizIded::IDrawerEventHandler;
        if (event.kind == Kind::FrameUndo || event.kind == Kind::FrameRedo ||
            event.kind == Kind::FrameReset || event.kind == Kind::FrameRefresh)
            HideAngleTip();
    });
}

void RotateToolsWidget::OnCurrentToolsChanged(int index)
{
    LoggedCall("Rotate panel: tool activated", [this, index] {
        if (index != GetId())
            return;
        emit setWorkspaceFocus(true);
        m_ui->angleSlider->SetAngle(GetCurrentAngle());
        ActivateRotateMode();
    });
}

void RotateToolsWidget::OnRequestToolChange()
{
    if (!isVisible())
        return;
    // Deleting a null pointer does nothing, so this also holds when no message has been shown.
    delete m_messageTip.data();
    HideAngleTip();
}

void RotateToolsWidget::OnPresetChange()
{
    HideAngleTip();
}

void RotateToolsWidget::HideAngleTip()
{
    m_ui->angleSlider->clearFocus();
    if (m_angleTip)
        m_angleTip->hide();
}

// Returns the tip's rich text and, although const, also moves the label's left margin. The margin
// is measured with the widest value instead of the current one, so the text does not shift
// sideways as digits come and go.
QString RotateToolsWidget::GetDescription() const
{
    const QString base = tr("Alignment:");
    if (m_angleTip) {
        if (QLabel* label = m_angleTip->findChild<QLabel*>()) {
            const QRect tip = m_angleTip->geometry();
            const int textWidth = label->fontMetrics().horizontalAdvance(base + SPINBOX_TEXT_STUB);
            QMargins margins = label->contentsMargins();
            // QRect's right() is left plus width minus one, so the 1 restores the full width: a
            // 200 pixel tip and 120 pixels of text give (199 - 120 + 1) * 0.5 = 40.
            margins.setLeft(static_cast<int>(((tip.right() - tip.left()) - textWidth + 1) * 0.5));
            label->setContentsMargins(margins);
        }
    }
    return base + QStringLiteral(" <font color=\"#aedf71\">") + m_ui->angleSlider->GetValueText() +
           QStringLiteral("</font>");
}

std::string RotateToolsWidget::GetSettingsName() const
{
    return std::string();
}

void RotateToolsWidget::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // Texts already set on widgets do not follow a language switch by themselves, so the form sets
    // them again.
    if (event->type() == QEvent::LanguageChange)
        m_ui->retranslateUi(this);
}

}  // namespace TirvaneRotate
}  // namespace Tirvane
}  // namespace Zelbor
