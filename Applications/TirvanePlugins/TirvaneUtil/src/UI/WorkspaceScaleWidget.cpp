/*
 * Provides the zoom, full screen, slide show and drag mode controls for a scalable view, and keeps
 * them in step with it. User actions go from the buttons and the slider to the view, and the
 * view's emitter reports the resulting scale back to the slider and the label. Programmatic zoom
 * changes go through button clicks, so they take the same path as the user's. The widget also
 * listens to the current document and picks a zoom mode when the frame changes. SetView has to
 * supply a view before the zoom controls are used.
 */
#include <TirvaneUtil/UI/WorkspaceScaleWidget.h>

#include <TirvaneUtil/UI/Controls/CustomComboBox.h>
#include <TirvaneUtil/Utils/ApplicationFrame.h>
#include <TirvaneUtil/Workspace/IWorkspaceController.h>

#include <TirvanePluginsInt/IObjectsConnectorID.h>
#include <TirvanePluginsInt/IScalableView.h>
#include <TirvanePluginsInt/PropertyConstants.h>
#include <TirvanePluginsInt/ScalableViewEmitter.h>

#include <EditCore/Drawer/IDovizIdedDrawer.h>
#include <EditCore/Packages/SettingsCore.h>
#include <EditCore/Statistics/IStatisticsEventHandler.h>

#include <MediaCore/Frames/FrameInfo.h>
#include <MediaCore/Settings/SettingsEffectTranspose.h>

#include <AppFrame/Actions/HotkeyContext.h>
#include <AppFrame/Application/Application.h>
#include <AppFrame/Settings/ISettingsManager.h>

#include <QtBridge/Bus/ObjectsConnector.h>

#include <boost/exception/diagnostic_information.hpp>

#include <glog/logging.h>

#include <QButtonGroup>
#include <QEvent>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPointer>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpacerItem>
#include <QToolButton>

namespace Zelbor {
namespace Tirvane {

namespace ScaleWidgetDetail {

const char* const HOTKEY_ZOOM_IN = "zoomIn";
const char* const HOTKEY_ZOOM_OUT = "zoomOut";
const char* const HOTKEY_FULL_SCREEN = "fullScreen";
const char* const KEY_SLIDE_SHOW_DELAY = "SlideShowDelay";

// The button has no text yet: retranslateUi sets the texts, so that a language change can replace
// them. Without a hotkeyTag the property is not set at all.
QToolButton* MakeButton(QWidget* parent, const char* name, bool checkable, const char* hotkeyTag = nullptr)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setCheckable(checkable);
    if (hotkeyTag)
        button->setProperty("hotkeyTag", QString::fromLatin1(hotkeyTag));
    button->setProperty(PropertyConstants::UI_INTERACTION, true);
    return button;
}

// The destructor writes under this key and SetSlideShowDelay reads it. It contains the class name
// with its namespace, so renaming or moving CustomComboBox would lose the stored delay.
std::string DelayKey()
{
    return std::string(CustomComboBox::staticMetaObject.className()) + KEY_SLIDE_SHOW_DELAY;
}

}  // namespace ScaleWidgetDetail

void Ui_WorkspaceScaleWidget::setupUi(QFrame* frame)
{
    using ScaleWidgetDetail::MakeButton;
    if (frame->objectName().isEmpty())
        frame->setObjectName(QStringLiteral("WorkspaceScaleWidget"));
    frame->resize(469, 72);
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Raised);
    horizontalLayout_2 = new QHBoxLayout(frame);
    horizontalLayout_2->setObjectName(QStringLiteral("horizontalLayout_2"));
    horizontalLayout_2->setSpacing(8);
    horizontalLayout_2->setContentsMargins(0, 0, 0, 0);

    slideShowFrame = new QFrame(frame);
    slideShowFrame->setObjectName(QStringLiteral("slideShowFrame"));
    slideShowFrame->setFrameShape(QFrame::NoFrame);
    slideShowFrame->setFrameShadow(QFrame::Raised);
    horizontalLayout_3 = new QHBoxLayout(slideShowFrame);
    horizontalLayout_3->setObjectName(QStringLiteral("horizontalLayout_3"));
    horizontalLayout_3->setSpacing(14);
    horizontalLayout_3->setContentsMargins(0, 0, 0, 0);
    timeComboBox = new CustomComboBox(slideShowFrame);
    timeComboBox->setObjectName(QStringLiteral("timeComboBox"));
    timeComboBox->setFlat(true);
    timeComboBox->setProperty(PropertyConstants::UI_INTERACTION, true);
    horizontalLayout_3->addWidget(timeComboBox);
    slideShowButton = new QToolButton(slideShowFrame);
    slideShowButton->setObjectName(QStringLiteral("slideShowButton"));
    horizontalLayout_3->addWidget(slideShowButton);
    horizontalLayout_2->addWidget(slideShowFrame);

    fullScreenButton = MakeButton(frame, "fullScreenButton", true, "fullScreen");
    horizontalLayout_2->addWidget(fullScreenButton);

    scaleFrame = new QFrame(frame);
    scaleFrame->setObjectName(QStringLiteral("scaleFrame"));
    scaleFrame->setFrameShape(QFrame::NoFrame);
    scaleFrame->setFrameShadow(QFrame::Plain);
    horizontalLayout_4 = new QHBoxLayout(scaleFrame);
    horizontalLayout_4->setObjectName(QStringLiteral("horizontalLayout_4"));
    horizontalLayout_4->setSpacing(8);
    horizontalLayout_4->setContentsMargins(0, 0, 0, 0);
    fitSizeButton = MakeButton(scaleFrame, "fitSizeButton", true, "fitToScreen");
    fitSizeButton->setChecked(false);
    horizontalLayout_4->addWidget(fitSizeButton);
    originalSizeButton = MakeButton(scaleFrame, "originalSizeButton", true);
    horizontalLayout_4->addWidget(originalSizeButton);
    invisibleScaleBtn = MakeButton(scaleFrame, "invisibleScaleBtn", true);
    // The hidden button starts as the checked one, so neither "fit" nor "1:1" looks chosen before
    // a zoom mode is set.
    invisibleScaleBtn->setChecked(true);
    horizontalLayout_4->addWidget(invisibleScaleBtn);
    horizontalLayout = new QHBoxLayout();
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    horizontalLayout->setSpacing(8);
    horizontalLayout->setSizeConstraint(QLayout::SetMaximumSize);
    zoomOutButton = MakeButton(scaleFrame, "zoomOutButton", false, "zoomOut");
    horizontalLayout->addWidget(zoomOutButton);
    scaleSlider = new QSlider(Qt::Horizontal, scaleFrame);
    scaleSlider->setObjectName(QStringLiteral("scaleSlider"));
    scaleSlider->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Beside a wide tool panel the bottom bar is short of room: the slider keeps a length to drag along.
    scaleSlider->setMinimumWidth(64);
    scaleSlider->setProperty(PropertyConstants::UI_INTERACTION, true);
    horizontalLayout->addWidget(scaleSlider);
    horizontalLayout->addItem(new QSpacerItem(1, 10, QSizePolicy::Fixed, QSizePolicy::Minimum));
    zoomInButton = MakeButton(scaleFrame, "zoomInButton", false, "zoomIn");
    horizontalLayout->addWidget(zoomInButton);
    zoomLabel = new QLabel(scaleFrame);
    zoomLabel->setObjectName(QStringLiteral("zoomLabel"));
    zoomLabel->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    zoomLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    zoomLabel->setIndent(0);
    horizontalLayout->addWidget(zoomLabel);
    horizontalLayout_4->addLayout(horizontalLayout);
    horizontalLayout_2->addWidget(scaleFrame);

    activateDragModeButton = MakeButton(frame, "activateDragModeButton", true);
    activateDragModeButton->setIcon(QIcon(QStringLiteral(":/TirvaneUtil/images/hand.svg")));
    activateDragModeButton->setEnabled(false);
    activateDragModeButton->setChecked(false);
    horizontalLayout_2->addWidget(activateDragModeButton);
    // Comes last because it sets texts on buttons created above.
    retranslateUi(frame);
}

void Ui_WorkspaceScaleWidget::retranslateUi(QFrame* frame)
{
    const auto tr = [](const char* text) {
        return QCoreApplication::translate("WorkspaceScaleWidget", text);
    };
    frame->setWindowTitle(tr("Frame"));
    slideShowButton->setText(tr("S"));
    slideShowButton->setToolTip(tr("Start slideshow"));
    fullScreenButton->setText(tr("F"));
    fullScreenButton->setToolTip(tr("Fullscreen"));
    fitSizeButton->setText(tr("fit"));
    fitSizeButton->setToolTip(tr("Fit to screen"));
    originalSizeButton->setText(tr("1:1"));
    originalSizeButton->setToolTip(tr("Actual size"));
    zoomOutButton->setText(tr("-"));
    zoomOutButton->setToolTip(tr("Zoom out"));
    zoomInButton->setText(tr("+"));
    zoomInButton->setToolTip(tr("Zoom in"));
    activateDragModeButton->setToolTip(tr("Move image"));
}

struct WorkspaceScaleWidget::Private
{
    IScalableView* view = nullptr;
    // A QPointer turns null when the button is destroyed, and RestoreState then does nothing.
    QPointer<QAbstractButton> savedButton;
    // Zero means that no scale was saved; RestoreState applies only a positive value.
    double savedScale = 0;
    // Tests true while the full screen button drives the slide show frame, which keeps
    // SetAvailabilityFullScreen from linking the two twice.
    QMetaObject::Connection slideShowLink;
    // Set by OnHotkeyApplied and cleared by the next toggle of the full screen button.
    bool fullScreenByHotkey = false;
    // Set by OnHotkeyApplied and used up by the next TrackScaleStatParam.
    bool zoomByHotkey = false;
    QPointer<QAbstractButton> infoButton;
    // The actual size was chosen because the photo fitted the view: until another zoom is chosen, a view
    // that shrinks under the photo (the window still being laid out) fits the photo instead.
    bool fitOnceTooSmall = false;
    // The frame that HandleFrameInternal compares with, to tell a changed image from a mere event.
    Conf::FrameInfo lastFrame;
    QButtonGroup* group = nullptr;
    // The document this widget is registered with. It is weak so that the widget does not keep a
    // closed document alive, and separate from the current controller because unregistering must
    // reach the old one.
    std::weak_ptr<IWorkspaceController> listened;
};

WorkspaceScaleWidget::WorkspaceScaleWidget(QWidget* parent)
    : QFrame(parent), m_ui(std::make_unique<Ui_WorkspaceScaleWidget>()), m_state(std::make_unique<Private>())
{
    m_ui->setupUi(this);
    m_state->group = new QButtonGroup(this);
    m_state->group->setExclusive(true);
    m_state->group->addButton(m_ui->fitSizeButton);
    m_state->group->addButton(m_ui->originalSizeButton);
    // An exclusive group always keeps one button checked once there is one. This hidden third
    // member takes the check when the scale is neither "fit" nor "1:1", which releases the two
    // visible buttons.
    m_state->group->addButton(m_ui->invisibleScaleBtn);
    m_ui->invisibleScaleBtn->hide();
    SetAvailabilityFullScreen(false);

    using Util::ObjectsConnector;
    namespace ID = TirvaneInt::IObjectsConnectorID;
    // The leading 2 marks a signal and the leading 1 a slot, as Qt's SIGNAL and SLOT macros write
    // them. The signatures are matched as text at run time, so a renamed signal or changed
    // parameter must be changed here too.
    ObjectsConnector::registerEmitter(ID::DRAG_MODE_ACTIVATED, this, "2dragModeActivated(bool)", false);
    ObjectsConnector::registerEmitter(
        ID::TRACK_ONCE_EVENT_STRING, this,
        "2trackOnceEventString(const std::string&, const DovizIded::ParamListString&)", false);
    ObjectsConnector::registerReceiver(App::HotkeyContext::HOTKEY_APPLIED_EVENT, this,
                                       "1OnHotkeyApplied(QString)", false);
}

WorkspaceScaleWidget::~WorkspaceScaleWidget()
{
    // An index below zero means that no delay is selected, and the stored value is then left as it
    // is.
    if (m_ui->timeComboBox->GetCurrentIndex() >= 0) {
        GetApplication().GetSettingsManager()->SetInt(ScaleWidgetDetail::DelayKey(),
                                                      m_ui->timeComboBox->GetCurrentItem().data.toInt());
    }
    // The document holds this object as an event handler and would otherwise call it after its
    // destruction.
    UnregisterFromDocument();
}

// Sets the limits of the view, 5 to 1000 percent, and wires it to the controls. Slots on one
// signal run in the order of connection: the fitting flag is cleared first, then the view zooms,
// then the hidden button is checked and the statistics are sent. A null view is stored and nothing
// is connected.
void WorkspaceScaleWidget::SetView(IScalableView* view)
{
    using Stat = DovizIded::IStatisticsEventHandler;
    m_state->view = view;
    if (!view)
        return;
    view->SetRestrictionForScale(IScalableView::ScaleMaximum, 1000.0);
    view->SetRestrictionForScale(IScalableView::ScaleMinimum, 5.0);
    view->SetScaleStep(10.0);
    m_ui->scaleSlider->setRange(5, 1000);
    Ui_WorkspaceScaleWidget& ui = *m_ui;
    ScalableViewEmitter* emitter = view->GetEmitter();

    // A zoom the user chooses ends the fitting of a photo that fitted; told first, before the zoom acts.
    const auto chosen = [this] { m_state->fitOnceTooSmall = false; };
    for (QAbstractButton* button :
         {ui.zoomInButton, ui.zoomOutButton, ui.fitSizeButton, ui.originalSizeButton})
        connect(button, &QAbstractButton::clicked, this, chosen);
    // OnScaleChanged moves the slider with its signals blocked, so this signal stands for a move
    // made through the slider itself, not for the echo of another zoom.
    connect(ui.scaleSlider, &QSlider::valueChanged, this, chosen);
    connect(emitter, &ScalableViewEmitter::scaledByWheel, this, chosen);
    connect(emitter, &ScalableViewEmitter::scaledByGesture, this, chosen);
    connect(ui.scaleSlider, &QSlider::valueChanged, this,
            [this](int value) { m_state->view->ScaleToPercent(value); });
    connect(ui.fitSizeButton, &QToolButton::clicked, this, [this] { m_state->view->ScaleToFit(true); });
    connect(ui.originalSizeButton, &QToolButton::clicked, this,
            [this] { m_state->view->ScaleToPercent(100.0); });
    connect(ui.activateDragModeButton, &QToolButton::toggled, this, [this](bool on) {
        m_state->view->SetDragMode(on);
        emit dragModeActivated(on);
    });
    connect(ui.fullScreenButton, &QToolButton::toggled, this, [this](bool on) {
        emit fullscreenModeActivated(on);
        if (on)
            TrackFullScreenParam(m_state->fullScreenByHotkey ? Stat::VAL_LAUNCH_MODE_SHORTCUT
                                                             : Stat::VAL_LAUNCH_MODE_SCALE_PANEL_BUTTON);
        // Cleared on leaving as well: a hotkey that ends full screen sets the flag too, and the
        // next launch by the button would be counted as a shortcut.
        m_state->fullScreenByHotkey = false;
    });
    // The queued connection runs this in a later turn of the event loop, after the button has
    // finished handling its click, so the receivers do not change the interface in the middle of
    // it.
    connect(
        ui.slideShowButton, &QToolButton::clicked, this,
        [this] {
            const int delay = m_ui->timeComboBox->GetCurrentIndex() >= 0
                                  ? m_ui->timeComboBox->GetCurrentItem().data.toInt()
                                  : 0;
            emit slideshowModeActivated(true, delay);
            emit trackOnceEventString(Stat::NAME_SLIDESHOW_CLICK, DovizIded::ParamListString());
        },
        Qt::QueuedConnection);
    // Steps are added in percent points, not multiplied: with a step of 10, zooming in from 95
    // asks for 105 and zooming out asks for 85.
    const auto step = [this](int sign) {
        m_state->view->ScaleToPercent(m_state->view->GetCurrentScalePercent() +
                                      sign * m_state->view->GetScaleStep());
    };
    connect(ui.zoomInButton, &QToolButton::clicked, this, [step] { step(1); });
    connect(ui.zoomOutButton, &QToolButton::clicked, this, [step] { step(-1); });
    // Uses setChecked instead of click because the view has already been told its scale; only the
    // marks on "fit" and "1:1" have to go.
    const auto custom = [this] { m_ui->invisibleScaleBtn->setChecked(true); };
    connect(ui.zoomInButton, &QToolButton::clicked, this, custom);
    connect(ui.zoomOutButton, &QToolButton::clicked, this, custom);
    connect(ui.scaleSlider, &QSlider::valueChanged, this, custom);
    connect(emitter, &ScalableViewEmitter::scaledByWheel, this, custom);
    connect(emitter, &ScalableViewEmitter::scaledByGesture, this, custom);
    connect(ui.zoomInButton, &QToolButton::clicked, this,
            [this] { TrackScaleStatParam(Stat::VAL_SCALE_BUTTONS); });
    connect(ui.zoomOutButton, &QToolButton::clicked, this,
            [this] { TrackScaleStatParam(Stat::VAL_SCALE_BUTTONS); });
    connect(emitter, &ScalableViewEmitter::scaledByWheel, this,
            [this] { TrackScaleStatParam(Stat::VAL_SCALE_WHEEL); });
    connect(emitter, &ScalableViewEmitter::scaledByGesture, this,
            [this] { TrackScaleStatParam(Stat::VAL_SCALE_TOUCHPAD); });
    connect(ui.scaleSlider, &QSlider::valueChanged, this,
            [this] { TrackScaleStatParam(Stat::VAL_SCALE_SLIDER); });
    // The button is unchecked before it is disabled. Unchecking fires toggled, which ends drag
    // mode in the view and reports it, so no drag mode stays on behind a disabled button.
    connect(emitter, &ScalableViewEmitter::enableDragMode, this, [this](bool possible) {
        if (!possible)
            m_ui->activateDragModeButton->setChecked(false);
        m_ui->activateDragModeButton->setEnabled(possible);
    });
    // Checking the button fires toggled, so a request from the emitter reaches SetDragMode by the
    // same path as a click.
    connect(emitter, &ScalableViewEmitter::activateDragMode, m_ui->activateDragModeButton,
            &QToolButton::setChecked);
    connect(emitter, &ScalableViewEmitter::scaleChanged, this, &WorkspaceScaleWidget::OnScaleChanged);
    // Follows up on FitNoIncrease: a photo shown at actual size is fitted when the view becomes
    // smaller than it. SetState clears the flag, so this happens once, and later resizes leave the
    // zoom to the user.
    connect(emitter, &ScalableViewEmitter::viewResized, this, [this] {
        if (m_state->fitOnceTooSmall && !ImageFitsView())
            SetState(Fit);
    });
}

// Compares the scene size, one unit per pixel at 100 percent, with the view size; the current zoom
// plays no part. Equal sizes fit: an 800x600 image fits an 800x600 view, an 801 wide one does not.
// A view must be set.
bool WorkspaceScaleWidget::ImageFitsView() const
{
    const QRectF image = m_state->view->GetSceneRect();
    const QRect viewport = m_state->view->GetViewRect();
    // QRect::right() is left + width - 1, hence the added 1: a view from 0 to 799 is 800 wide.
    const double width = viewport.right() - viewport.left() + 1;
    const double height = viewport.bottom() - viewport.top() + 1;
    return image.width() <= width && image.height() <= height;
}

void WorkspaceScaleWidget::OnScaleChanged(double percent)
{
    {
        // Without the blocker valueChanged would send the truncated number back to the view: a
        // fitted scale of 33.7 would become 33, "fit" would lose its check and a slider zoom would
        // be counted.
        const QSignalBlocker blocker(m_ui->scaleSlider);
        m_ui->scaleSlider->setValue(static_cast<int>(percent));
    }
    if (!m_state->view)
        return;
    // The label rounds where the slider truncates: at 66.6 percent the slider stands at 66 and the
    // label reads 67%.
    m_ui->zoomLabel->setText(
        QStringLiteral("%1%").arg(static_cast<int>(m_state->view->GetCurrentScalePercent() + 0.5)));
    // Bit 1 allows zooming in and bit 2 zooming out, so 3 enables both buttons and 0 neither.
    const int flags = m_state->view->CanScale();
    m_ui->zoomInButton->setEnabled((flags & 1) != 0);
    m_ui->zoomOutButton->setEnabled((flags & 2) != 0);
}

// Works by clicking the matching button, so the handlers connected in SetView do the zooming. A
// click on a button that is already checked still emits clicked, which lets Current and Fit apply
// the mode again.
void WorkspaceScaleWidget::SetState(State state)
{
    m_state->fitOnceTooSmall = false;
    switch (state) {
        case Custom:
            // No zoom handler is connected to this button: the click only moves the check to it,
            // and the scale stays as it is.
            m_ui->invisibleScaleBtn->click();
            break;
        case Current:
            if (QAbstractButton* checked = m_state->group->checkedButton())
                checked->click();
            break;
        case Fit:
            m_ui->fitSizeButton->click();
            break;
        case ActualSize:
            m_ui->originalSizeButton->click();
            break;
        // Shows a small photo at its real size and shrinks a large one: 400x300 in an 800x600 view
        // gets 100 percent, 4000x3000 is fitted.
        case FitNoIncrease: {
            if (!m_state->view)
                return;
            m_state->view->EnableDragTip(false);
            // The destructor switches the tip on again when this block is left, also when a
            // handler throws during the zoom.
            struct TipRestore
            {
                IScalableView* view;
                ~TipRestore() { view->EnableDragTip(true); }
            } restore{m_state->view};
            const bool fits = ImageFitsView();
            SetState(fits ? ActualSize : Fit);
            // Must follow the nested call, which clears the flag on entry.
            m_state->fitOnceTooSmall = fits;
            break;
        }
    }
}

// Without a view the saved scale keeps its former value, while the checked button is saved in any
// case.
void WorkspaceScaleWidget::SaveState()
{
    if (m_state->view)
        m_state->savedScale = m_state->view->GetCurrentScalePercent();
    m_state->savedButton = m_state->group->checkedButton();
}

void WorkspaceScaleWidget::RestoreState()
{
    QAbstractButton* button = m_state->savedButton.data();
    if (!button)
        return;
    // Clicking the hidden button does not zoom, so a custom scale has to be applied here. "Fit"
    // and "1:1" need no number, because their clicks compute the scale for the present view.
    if (button == m_ui->invisibleScaleBtn && m_state->savedScale > 0 && m_state->view)
        m_state->view->ScaleToPercent(m_state->savedScale);
    button->click();
}

// Disabling only empties the zoom label, and enabling changes nothing: the text returns with the
// next scaleChanged.
void WorkspaceScaleWidget::SetPanelsEnabled(bool enabled)
{
    if (!enabled)
        m_ui->zoomLabel->clear();
}

void WorkspaceScaleWidget::SetInfoButton(QAbstractButton* button)
{
    m_state->infoButton = button;
}

// The slide show frame is hidden in both cases and appears only with full screen, through the link
// to the button. The link is made once however often true is passed, and false removes it.
void WorkspaceScaleWidget::SetAvailabilityFullScreen(bool available)
{
    m_ui->fullScreenButton->setVisible(available);
    m_ui->slideShowFrame->hide();
    if (available && !m_state->slideShowLink) {
        m_state->slideShowLink = connect(m_ui->fullScreenButton, &QToolButton::toggled, m_ui->slideShowFrame,
                                         &QWidget::setVisible);
    } else if (!available && m_state->slideShowLink) {
        disconnect(m_state->slideShowLink);
        m_state->slideShowLink = QMetaObject::Connection();
    }
}

// Brings the button in line with a mode that was changed elsewhere. Blocked signals mean no
// fullscreenModeActivated and no statistics, but they also silence the slide show link, so the
// frame is shown or hidden by hand.
void WorkspaceScaleWidget::SetCheckedFullScreenButton(bool checked)
{
    {
        const QSignalBlocker blocker(m_ui->fullScreenButton);
        m_ui->fullScreenButton->setChecked(checked);
    }
    m_ui->slideShowFrame->setVisible(checked);
}

void WorkspaceScaleWidget::SetSlideShowDelay(const std::vector<int>& delays)
{
    if (delays.empty())
        return;
    std::vector<CustomComboBox::Item> items;
    // The text is the delay divided by 1000 while the data keeps the full number: 3000 reads "3"
    // and is stored and emitted as 3000.
    for (const int delay : delays)
        items.push_back(CustomComboBox::Item{QString::number(delay / 1000), delay});
    const int stored =
        GetApplication().GetSettingsManager()->GetInt(ScaleWidgetDetail::DelayKey(), delays.front());
    // A stored delay that is no longer on offer matches nothing, and the first entry is selected.
    int index = 0;
    for (size_t i = 0; i < delays.size(); ++i) {
        if (delays[i] == stored) {
            index = static_cast<int>(i);
            break;
        }
    }
    m_ui->timeComboBox->Setup(items);
    m_ui->timeComboBox->SetCurrentIndex(index);
    m_ui->timeComboBox->SetPosition(CustomComboBox::Above);
    m_ui->timeComboBox->SetPopupOffset(QPoint(1, 10));
    m_ui->timeComboBox->SetCloseAfterSelectItem(true);
}

// Only notes that a hotkey was used, so that the statistics can name it as the source. This works
// when the notice arrives before the zoom or toggle it belongs to.
void WorkspaceScaleWidget::OnHotkeyApplied(const QString& name)
{
    if (name == ScaleWidgetDetail::HOTKEY_ZOOM_IN || name == ScaleWidgetDetail::HOTKEY_ZOOM_OUT)
        m_state->zoomByHotkey = true;
    else if (name == ScaleWidgetDetail::HOTKEY_FULL_SCREEN)
        m_state->fullScreenByHotkey = true;
}

// A pending hotkey overrides the given source, since a shortcut may act through a button. The flag
// is taken back at once, so it counts for one change only.
void WorkspaceScaleWidget::TrackScaleStatParam(const std::string& source)
{
    using Stat = DovizIded::IStatisticsEventHandler;
    const std::string value = m_state->zoomByHotkey ? Stat::VAL_LAUNCH_MODE_SHORTCUT : source;
    m_state->zoomByHotkey = false;
    emit trackOnceEventString(Stat::NAME_SCALE_CHANGED,
                              DovizIded::ParamListString{{Stat::KEY_SOURCE, value}});
}

void WorkspaceScaleWidget::TrackFullScreenParam(const std::string& launchMode)
{
    using Stat = DovizIded::IStatisticsEventHandler;
    emit trackOnceEventString(Stat::NAME_FULLSCREEN_CLICK,
                              DovizIded::ParamListString{{Stat::KEY_LAUNCH_MODE, launchMode}});
}

// If the document is already gone, lock() gives null and there is nothing to unregister from.
// Resetting makes a second call harmless.
void WorkspaceScaleWidget::UnregisterFromDocument()
{
    if (const std::shared_ptr<IWorkspaceController> document = m_state->listened.lock())
        document->UnregisterDrawerEventHandler(this);
    m_state->listened.reset();
}

void WorkspaceScaleWidget::SetWorkspaceController(const std::weak_ptr<IWorkspaceController>& controller)
{
    IWorkspaceUser::SetWorkspaceController(controller);
    // Leaves the old document even when the new one is missing, so events of a document no longer
    // shown do not reach this widget.
    UnregisterFromDocument();
    const std::shared_ptr<IWorkspaceController> document = GetWorkspaceController(false);
    if (!document)
        return;
    document->RegisterDrawerEventHandler(this);
    m_state->listened = document;
    // Taken before the event below, so that a handler comparing frames finds no change: the zoom
    // is kept, and only the size text is refreshed.
    m_state->lastFrame = document->GetTirvaneDrawer()->GetFrameInfo(-1);
    DrawerEventFrame event;
    event.kind = 0;
    HandleFrame(event);
}

// Reacts to a new frame of the document: chooses the zoom mode if the frame differs from the last
// one, then writes its size on the info button.
void WorkspaceScaleWidget::HandleFrameInternal(const DrawerEventFrame& event)
{
    const std::shared_ptr<IWorkspaceController> document = GetWorkspaceController(false);
    if (!document)
        return;
    const SP<DovizIded::IDovizIdedDrawer> drawer = document->GetTirvaneDrawer();
    const Conf::FrameInfo current = drawer->GetFrameInfo(-1);
    // An image without an area is ignored and not remembered, so the next real frame is compared
    // with the last real one.
    if (current.width == 0 || current.height == 0)
        return;
    if (!(current == m_state->lastFrame)) {
        int position = drawer->GetCurrentPosition();
        // After an undo the position already stands before the step that was taken back. When step
        // 5 is undone the position is 4, and the effects to look at are those of step 5.
        if (event.kind == DovizIded::IDrawerEventHandler::FrameUndo)
            ++position;
        bool transposed = false;
        // A late event may name a step the history no longer holds: no transpose then.
        if (position >= 0 && static_cast<unsigned>(position) <= drawer->GetStepCount()) {
            // A step that cannot be read is logged and treated as one without a transpose; the new
            // frame is still taken over below.
            try {
                const DovizIded::SettingsCore settings = drawer->GetSettingsCore(position);
                transposed = static_cast<bool>(DovizIded::IEffectSettings::Find(
                    settings.GetEffectsSettings().GetEffects(), Proc::SettingsEffectTranspose::CLASS_ID));
            } catch (...) {
                LOG(WARNING) << "The step of a new frame cannot be read: "
                             << boost::current_exception_diagnostic_information();
            }
        }
        // After a transpose the checked mode is clicked again, so "fit" is computed for the new
        // dimensions. Other changes of the frame keep the present scale and mark it as custom.
        SetState(transposed ? Current : Custom);
        m_state->lastFrame = current;
    }
    if (m_state->infoButton)
        m_state->infoButton->setText(QStringLiteral("%1\u00D7%2").arg(current.width).arg(current.height));
}

void WorkspaceScaleWidget::changeEvent(QEvent* event)
{
    QFrame::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        m_ui->retranslateUi(this);
}

}  // namespace Tirvane
}  // namespace Zelbor
