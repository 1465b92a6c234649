/*
 * A compact row of pipette, colour button and dialog button that edit one colour, Impl::current.
 * The dialog is built only when its button is first clicked; until then the colour lives in
 * current and in the button's style. Changes from the dialog are shown at once but reported
 * through a timer, while a pipette pick is reported immediately. SetColor is the common path that
 * brings dialog, button and current into line, and does not emit colorChanged itself.
 * ColorPickerWidgetLabeled puts a translated label above such a row.
 */
#include <TirvaneUtil/UI/ColorPicker/ColorPickerWidget.h>

#include "UI/ApplicationWindow.h"

#include <TirvaneUtil/UI/ColorPicker/ColorPickerDialog.h>
#include <TirvaneUtil/UI/Controls/ClickableLabel.h>
#include <TirvaneUtil/UI/Pipette/PipetteButton.h>
#include <TirvaneUtil/Utils/Helpers.h>
#include <TirvaneUtil/Utils/StyleFix.h>

#include <TirvanePluginsInt/IObjectsConnectorID.h>

#include <EditCore/Statistics/IStatisticsEventHandler.h>
#include <QtBridge/Bus/ObjectsConnector.h>

#include <QButtonGroup>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QMainWindow>
#include <QMouseEvent>
#include <QScreen>
#include <QSignalBlocker>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace Zelbor {
namespace Tirvane {

namespace {

const QString COLOR_DIALOG_NAME = QStringLiteral("colorDialog");

}  // namespace

struct ColorPickerWidget::Impl
{
    PipetteButton* pipette = nullptr;
    QFrame* colorButtonBackground = nullptr;
    QToolButton* colorButton = nullptr;
    ButtonWithPopup<QPushButton>* dialogButton = nullptr;

    Policy policy = OpenDialog;
    // Null until InitColorDialog has found a popup to build it in, so it is tested before use; the
    // popup owns it.
    ColorPickerDialog* dialog = nullptr;
    // Single-shot delay between a change in the dialog and colorChanged.
    QTimer debounce;
    QColor current = Qt::transparent;
    bool opacityEnabled = false;
};

ColorPickerWidget::ColorPickerWidget(QWidget* parent) : QWidget(parent), m_impl(std::make_unique<Impl>())
{
    Impl& impl = *m_impl;
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("ColorPickerWidget"));
    resize(222, 22);
    setMinimumSize(222, 22);
    setMaximumSize(222, 22);
    auto* layout = new QHBoxLayout(this);
    layout->setObjectName(QStringLiteral("horizontalLayout"));
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    impl.pipette = new PipetteButton(this);
    impl.pipette->setObjectName(QStringLiteral("pipetButton"));
    impl.pipette->setMinimumSize(32, 22);
    impl.pipette->setMaximumSize(32, 22);
    layout->addWidget(impl.pipette);
    impl.colorButtonBackground = new QFrame(this);
    impl.colorButtonBackground->setObjectName(QStringLiteral("colorButtonBackground"));
    auto* grid = new QGridLayout(impl.colorButtonBackground);
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setSpacing(0);
    grid->setContentsMargins(0, 0, 0, 0);
    impl.colorButton = new QToolButton(impl.colorButtonBackground);
    impl.colorButton->setObjectName(QStringLiteral("colorButton"));
    impl.colorButton->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    impl.colorButton->setFocusPolicy(Qt::ClickFocus);
    grid->addWidget(impl.colorButton, 0, 0);
    layout->addWidget(impl.colorButtonBackground);
    impl.dialogButton = new ButtonWithPopup<QPushButton>(this);
    impl.dialogButton->setObjectName(QStringLiteral("dialogButton"));
    impl.dialogButton->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    impl.dialogButton->setFlat(true);
    layout->addWidget(impl.dialogButton);

    impl.debounce.setInterval(DEBOUNCE_MS);
    impl.debounce.setSingleShot(true);

    impl.colorButton->setCheckable(true);
    PipetteWidgetInitializer initializer;
    initializer.type = 0;
    impl.pipette->Initialize(std::move(initializer));
    SetPolicy(OpenDialog);

    using namespace TirvaneInt::IObjectsConnectorID;
    // The leading "1" and "2" are what Qt's SLOT and SIGNAL macros put before a signature. The
    // strings are matched at run time, so renaming the slot or the signal, or changing its
    // parameters, needs the same change here.
    Util::ObjectsConnector::registerReceiver(DRAWING_TOOL_CHANGED, this, "1OnDrawingToolChanged()", false);
    Util::ObjectsConnector::registerEmitter(
        TRACK_ONCE_EVENT_STRING, this,
        "2trackOnceEventString(const std::string&, const DovizIded::ParamListString&)", false);

    // The dialog is created at the first click, while the statistics event goes out at each one.
    connect(impl.dialogButton, &QPushButton::clicked, this, [this] {
        InitColorDialog();
        emit trackOnceEventString(DovizIded::IStatisticsEventHandler::NAME_COLORPICKER_BUTTON_CLICK, {});
    });
    connect(impl.pipette, &PipetteButton::colorPicked, this, &ColorPickerWidget::OnSetPipetteColor);
    connect(impl.pipette, &PipetteButton::clicked, this, &ColorPickerWidget::pipetteClicked);
    connect(impl.colorButton, &QToolButton::toggled, this, &ColorPickerWidget::toggledColorButton);
    // Under OpenDialog the colour button stands in for the dialog button; under other policies its
    // click does nothing here.
    connect(impl.colorButton, &QToolButton::clicked, this, [this] {
        if (m_impl->policy == OpenDialog)
            m_impl->dialogButton->click();
    });
    connect(&impl.debounce, &QTimer::timeout, this, &ColorPickerWidget::SetColorInternal);

    StyleFix* fix = StyleFix::Instance();
    fix->TrackHover(impl.dialogButton, QString());
    fix->TrackOpacity(impl.dialogButton, 0.5);
    fix->TrackHover(impl.colorButton, QString());
    fix->TrackOpacity(impl.colorButtonBackground, 0.5);
    fix->TrackHover(impl.pipette, QString());
    fix->TrackOpacity(impl.pipette, 0.5);

    // The filter sees a press before the button does, so the popup's side is settled before the
    // button reacts.
    impl.dialogButton->installEventFilter(this);
    UpdateColorButton(impl.current);
}

ColorPickerWidget::~ColorPickerWidget() = default;

// Only CheckableButton lets the button hold a checked state. Under the other policies the
// setChecked(true) calls after a colour change have no effect, and so no toggledColorButton
// follows from them.
void ColorPickerWidget::SetPolicy(Policy policy)
{
    m_impl->policy = policy;
    m_impl->colorButton->setCheckable(policy == CheckableButton);
}

ColorPickerWidget::Policy ColorPickerWidget::GetPolicy() const
{
    return m_impl->policy;
}

void ColorPickerWidget::SetColor(const QColor& color)
{
    // The dialog comes first and current last: should the dialog report a colour while it is being
    // set, the colour passed in here still wins.
    if (m_impl->dialog)
        m_impl->dialog->SetColor(color);
    UpdateColorButton(color);
    m_impl->current = color;
}

QColor ColorPickerWidget::GetColor() const
{
    return m_impl->current;
}

// Spares the restyling when nothing changes. Alpha counts: the same red with another alpha is a
// different colour and is set.
void ColorPickerWidget::TrySetColor(const QColor& color)
{
    if (color != GetColor())
        SetColor(color);
}

// No separate default is kept; this replaces the current colour like SetColor.
void ColorPickerWidget::SetDefaultColor(const QColor& color)
{
    SetColor(color);
}

void ColorPickerWidget::AddColorButtonToGroup(QButtonGroup* group, int id)
{
    if (group)
        group->addButton(m_impl->colorButton, id);
}

bool ColorPickerWidget::IsColorButtonChecked() const
{
    return m_impl->colorButton->isChecked();
}

void ColorPickerWidget::SetCheckedColorButton(bool checked)
{
    // A blocker given null blocks nothing. Checking is therefore silent, while unchecking a
    // checked button still emits toggledColorButton.
    const QSignalBlocker blocker(checked ? m_impl->colorButton : nullptr);
    m_impl->colorButton->setChecked(checked);
}

// Only remembered here and read when InitColorDialog builds the dialog, so it has to be set before
// the first opening.
void ColorPickerWidget::SetOpacityEnabled(bool enabled)
{
    m_impl->opacityEnabled = enabled;
}

bool ColorPickerWidget::IsOpacityEnabled() const
{
    return m_impl->opacityEnabled;
}

// The widget's own tip is emptied because Qt passes a tip request from a child without one up to
// its parent: otherwise the text would show over the pipette too.
void ColorPickerWidget::setToolTip(const QString& text)
{
    QWidget::setToolTip(QString());
    m_impl->dialogButton->setToolTip(text);
    m_impl->colorButton->setToolTip(text);
}

// Called by name through the string registered in the constructor.
void ColorPickerWidget::OnDrawingToolChanged()
{
    m_impl->pipette->Discard();
}

PipetteButton* ColorPickerWidget::Pipette() const
{
    return m_impl->pipette;
}

QToolButton* ColorPickerWidget::ColorButton() const
{
    return m_impl->colorButton;
}

ButtonWithPopup<QPushButton>* ColorPickerWidget::DialogButton() const
{
    return m_impl->dialogButton;
}

ColorPickerDialog* ColorPickerWidget::Dialog() const
{
    return m_impl->dialog;
}

void ColorPickerWidget::UpdateColorButton(const QColor& color)
{
    // Opaque red gives "255, 0, 0, 255". The rule below finds the button by its object name
    // "colorButton", so that name must stay the same in both places.
    const QString components = QStringLiteral("%1, %2, %3, %4")
                                   .arg(color.red())
                                   .arg(color.green())
                                   .arg(color.blue())
                                   .arg(color.alpha());
    m_impl->colorButton->setStyleSheet(
        QStringLiteral("#colorButton { background-color: rgba(%1); }").arg(components));
}

void ColorPickerWidget::OnSetPipetteColor(const QColor& color)
{
    QColor picked = color;
    // A pick keeps the opacity in use: with red at alpha 64 current, a picked green becomes green
    // at alpha 64. Transparent is the exception, since its alpha of 0 would make the picked colour
    // invisible.
    if (m_impl->current != QColor(Qt::transparent))
        picked.setAlphaF(m_impl->current.alphaF());
    SetColor(picked);
    emit colorChanged(m_impl->current);
    m_impl->colorButton->setChecked(true);
    // The zero timer repaints once control is back in the event loop, and is dropped if the widget
    // is destroyed before then.
    if (ApplicationMainWindowIsFullScreen())
        QTimer::singleShot(0, this, [this] { update(); });
}

// The colour is taken over at once, but each change restarts the timer: three changes closer
// together than DEBOUNCE_MS give one colorChanged, with the third colour. SetColor also passes the
// colour back to the dialog, whose equality test stops the round trip for an opaque colour.
void ColorPickerWidget::OnSetColorInternal(const QColor& color)
{
    SetColor(color);
    m_impl->debounce.start();
}

void ColorPickerWidget::SetColorInternal()
{
    // Reads current when the timer fires, so a SetColor made during the wait decides what is
    // reported.
    emit colorChanged(m_impl->current);
    m_impl->colorButton->setChecked(true);
}

// Builds the dialog once. Without a popup it leaves dialog null, so the next click tries again.
void ColorPickerWidget::InitColorDialog()
{
    Impl& impl = *m_impl;
    if (impl.dialog)
        return;
    QWidget* popup = impl.dialogButton->popup();
    if (!popup)
        return;
    auto* layout = new QVBoxLayout(popup);
    impl.dialog = new ColorPickerDialog(popup);
    impl.dialog->setObjectName(COLOR_DIALOG_NAME);
    // Colour and opacity are set before the connections below, so this setup is not taken for a
    // change by the user and does not start the timer.
    impl.dialog->SetColor(impl.current);
    impl.dialog->SetOpacityEnabled(impl.opacityEnabled);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    popup->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Maximum);
    layout->addWidget(impl.dialog);
    connect(impl.dialog, &ColorPickerDialog::colorChanged, this, &ColorPickerWidget::OnSetColorInternal);
    // Closing the popup also hides the dialog, whose hideEvent then records the colour among the
    // last ones.
    connect(impl.dialog, &ColorPickerDialog::needClose, popup, &QWidget::close);
    // The popup was sized before the dialog existed.
    if (popup->isVisible())
        impl.dialogButton->ShowPopup(true);
}

// Chooses the side on which the popup opens at each left press of the dialog button. The event is
// not consumed here, so the button still handles the press.
bool ColorPickerWidget::eventFilter(QObject* watched, QEvent* event)
{
    Impl& impl = *m_impl;
    if (watched == impl.dialogButton && event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        // The button's lower left corner in global coordinates, the same system as the screen
        // geometry it is compared with.
        const QPoint anchor = mapToGlobal(impl.dialogButton->pos() + QPoint(0, impl.dialogButton->height()));
        const QScreen* screen = GetCurrentScreen(nullptr);
        const int popupHeight = impl.dialogButton->popup() ? impl.dialogButton->popup()->height() : 0;
        const int offset = impl.dialogButton->GetPopupOffset().y();
        // With a screen bottom of 1079, an offset of -12 and a popup 400 high, an anchor at 900
        // gives 1288 and the popup goes above; an anchor at 500 gives 888 and it goes below.
        // Without a screen it goes below.
        if (screen && anchor.y() + offset + popupHeight > screen->geometry().bottom()) {
            impl.dialogButton->SetPosition(ButtonWithPopup<QPushButton>::Above);
            impl.dialogButton->SetPopupOffset(QPoint(0, 12));
        } else {
            impl.dialogButton->SetPosition(ButtonWithPopup<QPushButton>::Below);
            impl.dialogButton->SetPopupOffset(QPoint(0, -12));
        }
    }
    return QWidget::eventFilter(watched, event);
}

ColorPickerWidgetLabeled::ColorPickerWidgetLabeled(QWidget* parent, Qt::WindowFlags flags)
    : QFrame(parent, flags)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("ColorPickerWidgetLabeled"));
    resize(459, 137);
    auto* layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    layout->setSpacing(4);
    layout->setContentsMargins(0, 0, 0, 0);
    m_label = new ClickableLabel(this);
    m_label->setObjectName(QStringLiteral("label"));
    m_label->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_label->setLineWidth(0);
    m_label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_label->setIndent(0);
    layout->addWidget(m_label);
    m_picker = new ColorPickerWidget(this);
    m_picker->setObjectName(QStringLiteral("colorPicker"));
    layout->addWidget(m_picker);
}

ColorPickerWidgetLabeled::~ColorPickerWidgetLabeled() = default;

ColorPickerWidget* ColorPickerWidgetLabeled::GetColorPicker()
{
    return m_picker;
}

const ColorPickerWidget* ColorPickerWidgetLabeled::GetColorPicker() const
{
    return m_picker;
}

// Also refreshes the label, which shows this name. QWidget's function is not virtual, so a call
// through a QWidget pointer would set the name and leave the label unchanged.
void ColorPickerWidgetLabeled::setAccessibleName(const QString& name)
{
    QFrame::setAccessibleName(name);
    UpdateName();
}

void ColorPickerWidgetLabeled::SetAccessibleName(const QString& name)
{
    setAccessibleName(name);
}

QWidget* ColorPickerWidgetLabeled::GetWidget()
{
    return this;
}

const QWidget* ColorPickerWidgetLabeled::GetWidget() const
{
    return this;
}

void ColorPickerWidgetLabeled::UpdateName()
{
    // The accessible name serves as the untranslated key: tr looks it up at each call, and a name
    // without a translation is shown as it is.
    m_label->setText(tr(accessibleName().toUtf8().constData()));
}

void ColorPickerWidgetLabeled::changeEvent(QEvent* event)
{
    QFrame::changeEvent(event);
    // The stored name is still the untranslated key, so looking it up again is enough to switch
    // the label to the new language.
    if (event->type() == QEvent::LanguageChange) {
        m_label->clear();
        UpdateName();
    }
}

}  // namespace Tirvane
}  // namespace Zelbor
