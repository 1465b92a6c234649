/*
 * Provides a captioned slider with a spin box and translates between real values and the positions
 * both controls show. A change in either control is copied to the other, and the slider's change
 * is then published through valueChanging as a real value. m_range holds both scales, so it must
 * be set before any conversion; SetConstraint defines them together and SetVisibleConstraint then
 * narrows or stretches the shown one. Programmatic changes come in two kinds: SetValue is silent,
 * while ApplySliderValue and ChangeValue behave like a user edit with start and finish signals.
 */
#include <TirvaneUtil/UI/Sliders/AbstractSliderWidget.h>

#include <TirvaneUtil/UI/Controls/ClickableLabel.h>
#include <TirvaneUtil/UI/Sliders/ClickSlider.h>
#include <TirvaneUtil/UI/Sliders/FocusForwarder.h>
#include <TirvaneUtil/UI/Sliders/ValidationSpinBox.h>

#include <TirvanePluginsInt/IObjectsConnectorID.h>
#include <TirvanePluginsInt/PropertyConstants.h>

#include <QtBridge/Bus/ObjectsConnector.h>
#include <QtBridge/Widgets/WidgetHelpers.h>

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QSignalBlocker>

#include <cmath>

namespace Zelbor {
namespace Tirvane {

// Pairs the real scale min..max with the shown scale vmin..vmax. The slider and the spin box work
// in the shown scale; callers of GetValue and SetValue work in the real one.
struct AbstractSliderWidget::Range
{
    Range(int minimum, int maximum, int visibleMinimum, int visibleMaximum)
        : min(minimum), max(maximum), vmin(visibleMinimum), vmax(visibleMaximum)
    {
    }

    int min;
    int max;
    int vmin;
    int vmax;
};

AbstractSliderWidget::AbstractSliderWidget(QWidget* parent, Qt::WindowFlags flags)
    : AbstractSliderFrame(parent, flags)
{
    if (objectName().isEmpty())
        QObject::setObjectName(QStringLiteral("AbstractSliderWidget"));
    resize(145, 44);
    m_layout = new QGridLayout(this);
    m_layout->setObjectName(QStringLiteral("gridLayout"));
    m_layout->setHorizontalSpacing(4);
    m_layout->setVerticalSpacing(0);
    m_layout->setContentsMargins(0, 0, 0, 0);

    m_label = new ClickableLabel(this);
    m_label->setObjectName(QStringLiteral("label"));
    m_label->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_label->setLineWidth(0);
    m_label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_label->setIndent(0);
    m_layout->addWidget(m_label, 0, 0, 1, 2);

    m_frame = new QFrame(this);
    m_frame->setObjectName(QStringLiteral("frame"));
    m_frame->setFrameShape(QFrame::NoFrame);
    m_frame->setFrameShadow(QFrame::Plain);
    auto* frameLayout = new QGridLayout(m_frame);
    frameLayout->setObjectName(QStringLiteral("gridLayout_5"));
    frameLayout->setSpacing(0);
    frameLayout->setContentsMargins(0, 0, 0, 0);
    m_slider = new ClickSlider(m_frame);
    m_slider->setObjectName(QStringLiteral("slider"));
    m_slider->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Fixed);
    m_slider->setMinimum(0);
    m_slider->setMaximum(100);
    m_slider->setOrientation(Qt::Horizontal);
    m_slider->QObject::setProperty("interaction", true);
    frameLayout->addWidget(m_slider, 0, 0);
    m_layout->addWidget(m_frame, 1, 0);

    m_spinBox = new ValidationSpinBox(this);
    m_spinBox->setObjectName(QStringLiteral("spinBox"));
    m_spinBox->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_spinBox->setButtonSymbols(QAbstractSpinBox::NoButtons);
    m_spinBox->setMaximum(100);
    m_layout->addWidget(m_spinBox, 1, 1);

    // The two-way link does not loop, because setValue with an unchanged value emits nothing.
    connect(m_spinBox, SIGNAL(valueChanged(int)), m_slider, SLOT(setValue(int)));
    connect(m_slider, SIGNAL(valueChanged(int)), m_spinBox, SLOT(setValue(int)));

    // Connected after the spin box link, so the spin box already shows the new position when
    // valueChanging goes out.
    connect(m_slider, &QSlider::valueChanged, this,
            [this](int position) { emit valueChanging(ValueOf(position)); });
    // Renaming the widget gives its children matching names: "Opacity" yields "spinBoxOpacity" and
    // "sliderOpacity". The default name was set before this connection, so it does not reach them.
    connect(this, &QObject::objectNameChanged, this, [this](const QString& name) {
        m_spinBox->setObjectName(QStringLiteral("spinBox") + name);
        m_slider->setObjectName(QStringLiteral("slider") + name);
    });
    SetupUI(m_spinBox, m_slider);
    m_range = std::make_unique<Range>(m_slider->minimum(), m_slider->maximum(), m_slider->minimum(),
                                      m_slider->maximum());
    // Relays the frame's signals to the signals of the same name in this class. Code here emits
    // the AbstractSliderFrame ones, so that listeners at both levels are notified.
    connect(this, &AbstractSliderFrame::valueChangeFinished, this,
            &AbstractSliderWidget::valueChangeFinished);
    connect(this, &AbstractSliderFrame::valueChangeStarted, this, &AbstractSliderWidget::valueChangeStarted);
}

// Defaulted here, where Range is a complete type, as the unique pointer needs that to delete it.
AbstractSliderWidget::~AbstractSliderWidget() = default;

// A range with equal ends maps everything onto its start.
int AbstractSliderWidget::PositionOf(int value) const
{
    const Range& r = *m_range;
    if (r.max == r.min)
        return r.vmin;
    // With real 0..255 shown as 0..100, value 128 gives 50.2 and so position 50. Nothing is
    // clamped here: 300 gives 118, which the controls then limit to 100. The ends become doubles
    // before subtracting, so a wide range cannot overflow int.
    const double position = (static_cast<double>(value) - r.min) * (static_cast<double>(r.vmax) - r.vmin) /
                                (static_cast<double>(r.max) - r.min) +
                            r.vmin;
    return static_cast<int>(std::lround(position));
}

// Inverse of PositionOf up to rounding. With 0..255 shown as 0..100, position 50 gives 127.5,
// rounded to 128; value 127 also lands on position 50 and thus reads back as 128.
int AbstractSliderWidget::ValueOf(int position) const
{
    const Range& r = *m_range;
    if (r.vmax == r.vmin)
        return r.min;
    const double value = (static_cast<double>(position) - r.vmin) * (static_cast<double>(r.max) - r.min) /
                             (static_cast<double>(r.vmax) - r.vmin) +
                         r.min;
    return static_cast<int>(std::lround(value));
}

int AbstractSliderWidget::GetValue() const
{
    return ValueOf(m_slider->value());
}

// Changes both controls without emitting valueChanging. Blocking their signals also cuts the link
// between them, which is why each is set by hand.
AbstractSliderWidget* AbstractSliderWidget::SetValue(int value)
{
    const QSignalBlocker sliderBlocker(m_slider);
    const QSignalBlocker spinBlocker(m_spinBox);
    const int position = PositionOf(value);
    m_slider->setValue(position);
    m_spinBox->setValue(position);
    return this;
}

void AbstractSliderWidget::ApplySliderValue(int value)
{
    // Ends an edit still open in the spin box, so its finish signal comes before the new start.
    AbstractSliderFrame::clearFocus();
    emit AbstractSliderFrame::valueChangeStarted();
    // Signals stay enabled, so the spin box follows and valueChanging is emitted. If the position
    // does not change, only the start and finish go out.
    m_slider->setValue(PositionOf(value));
    emit AbstractSliderFrame::valueChangeFinished();
}

// Sets both scales to the same range, discarding an earlier visible one, so SetVisibleConstraint
// has to be called afterwards. The fill properties are read here and must be set beforehand to
// take effect in this call.
AbstractSliderWidget* AbstractSliderWidget::SetConstraint(int min, int max)
{
    const QString fillType = property(ClickSlider::SLIDER_FILL_TYPE_TAG).toString();
    if (!fillType.isEmpty())
        Util::ApplyWidgetStyle(m_slider, fillType, ClickSlider::SLIDER_FILL_TYPE_TAG);
    const QVariant fillColor = property(PropertyConstants::FILL_COLOR);
    if (fillColor.isValid())
        Util::ApplyWidgetStyle(m_slider, fillColor.toString(), PropertyConstants::FILL_COLOR);
    // New limits can clamp the current position, and the blockers keep that from being reported as
    // a change. The position is clamped, not rescaled, so set the value after the constraint.
    const QSignalBlocker sliderBlocker(m_slider);
    const QSignalBlocker spinBlocker(m_spinBox);
    m_range = std::make_unique<Range>(min, max, min, max);
    SetConstraintImpl();
    return this;
}

// Keeps the real scale and replaces the shown one. Signals are not blocked: with real 0..100 and
// position 80, showing 0..50 clamps the slider to 50 and emits valueChanging(100).
void AbstractSliderWidget::SetVisibleConstraint(int min, int max)
{
    m_range = std::make_unique<Range>(m_range->min, m_range->max, min, max);
    SetConstraintImpl();
}

// Expects m_range to be updated already, since a clamp during these calls may run ValueOf through
// the slider's signal.
void AbstractSliderWidget::SetConstraintImpl()
{
    m_slider->setMinimum(m_range->vmin);
    m_slider->setMaximum(m_range->vmax);
    m_spinBox->setMinimum(m_range->vmin);
    m_spinBox->setMaximum(m_range->vmax);
}

// The step counts shown positions, not real values.
AbstractSliderWidget* AbstractSliderWidget::SetPageStep(int step)
{
    m_slider->setPageStep(step);
    return this;
}

int AbstractSliderWidget::PageStep() const
{
    return m_slider->pageStep();
}

void AbstractSliderWidget::SetPercentMode(bool percent)
{
    if (percent)
        m_spinBox->setSuffix(QStringLiteral("%"));
}

void AbstractSliderWidget::SetIncreaseEventName(const QString& channel, bool subscribe)
{
    // The leading 1 is what Qt's SLOT macro puts before a slot signature. The text is matched at
    // run time, so renaming ChangeValue or changing its parameter requires changing both strings.
    if (subscribe)
        Util::ObjectsConnector::registerReceiver(channel, this, "1ChangeValue(bool)", false);
    else
        Util::ObjectsConnector::unregisterReceiver(channel, this, "1ChangeValue(bool)");
}

// Moves the slider by one single step as a complete edit. Hidden sliders ignore the call, so
// widgets sharing a channel react only while visible. The step is in positions: with 0..255 shown
// as 0..100, going from 50 to 51 changes the value from 128 to 130. The slider itself stops at its
// ends.
void AbstractSliderWidget::ChangeValue(bool increase)
{
    if (!m_slider->isVisible())
        return;
    const int step = m_slider->singleStep();
    const int position = m_slider->value() + (increase ? step : -step);
    AbstractSliderFrame::clearFocus();
    emit AbstractSliderFrame::valueChangeStarted();
    m_slider->setValue(position);
    emit AbstractSliderFrame::valueChangeFinished();
}

// Places a zero-sized but focusable forwarder, built for the previous spin box, just before this
// one in the tab chain. Each call creates another forwarder, so call it once per pair.
AbstractSliderWidget* AbstractSliderWidget::SetTabOrderPrev(AbstractSliderWidget* previous)
{
    if (!previous)
        return this;
    QAbstractSpinBox* target = previous->m_spinBox;
    auto* forwarder = new FocusForwarderSelect<QAbstractSpinBox>(target->parentWidget(), target);
    forwarder->setFocusPolicy(Qt::WheelFocus);
    forwarder->setFixedSize(0, 0);
    QWidget::setTabOrder(forwarder, m_spinBox);
    return this;
}

// Returns next and not this, so calls chain along a row of sliders. Null comes back as null, so it
// may only end a chain. Besides the tab order it sets m_nextSpinBox, which decides where Return
// moves the focus.
AbstractSliderWidget* AbstractSliderWidget::SetTabOrderNext(AbstractSliderWidget* next)
{
    if (!next)
        return next;
    m_nextSpinBox = next->m_spinBox;
    QWidget::setTabOrder(m_spinBox, next->m_spinBox);
    return next;
}

// Closes the tab chain from the last slider back to the first through a forwarder. m_nextSpinBox
// is left alone, so this adds no target for Return.
void AbstractSliderWidget::SetTabOrderLast(AbstractSliderWidget* first)
{
    if (!first)
        return;
    QAbstractSpinBox* target = first->m_spinBox;
    auto* forwarder = new FocusForwarderSelect<QAbstractSpinBox>(target->parentWidget(), target);
    forwarder->setFocusPolicy(Qt::WheelFocus);
    forwarder->setFixedSize(0, 0);
    QWidget::setTabOrder(m_spinBox, forwarder);
}

// Hides the non-virtual QObject::setProperty, so a call through a QObject or QWidget pointer
// bypasses these special cases. The horizontalLayout name switches the layout and is then stored
// as a property too; the interaction property goes to the slider instead of this widget.
bool AbstractSliderWidget::setProperty(const char* name, const QVariant& value)
{
    if (qstrcmp(name, "horizontalLayout") == 0 && value.toBool())
        ChangeLayoutToHorizontal();
    if (qstrcmp(name, PropertyConstants::UI_INTERACTION) == 0)
        return m_slider->setProperty(name, value);
    return QObject::setProperty(name, value);
}

void AbstractSliderWidget::setAccessibleName(const QString& name)
{
    QWidget::setAccessibleName(name);
    UpdateCaption();
}

void AbstractSliderWidget::SetAccessibleName(const QString& name)
{
    setAccessibleName(name);
}

QWidget* AbstractSliderWidget::GetWidget()
{
    return this;
}

const QWidget* AbstractSliderWidget::GetWidget() const
{
    return this;
}

void AbstractSliderWidget::ChangeLayoutToHorizontal()
{
    auto* horizontal = new QHBoxLayout();
    horizontal->setContentsMargins(0, 0, 0, 0);
    horizontal->setSpacing(4);
    // Children come in creation order, which places label, slider frame and spin box from left to
    // right. The new layout is not attached yet, so the child list does not change during the
    // loop.
    for (QObject* child : children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        if (!widget || widget->isWindow())
            continue;
        if (layout())
            layout()->removeWidget(widget);
        horizontal->addWidget(widget);
    }
    // Qt refuses a second layout on a widget, so the old one must go before setLayout. It is the
    // grid m_layout pointed to, hence the reset below.
    delete layout();
    m_layout = nullptr;
    setLayout(horizontal);
    m_label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

ClickSlider* AbstractSliderWidget::Slider() const
{
    return m_slider;
}

ValidationSpinBox* AbstractSliderWidget::SpinBox() const
{
    return m_spinBox;
}

ClickableLabel* AbstractSliderWidget::Label() const
{
    return m_label;
}

void AbstractSliderWidget::changeEvent(QEvent* event)
{
    AbstractSliderFrame::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        m_label->clear();
        UpdateCaption();
    }
}

// The accessible name doubles as the translation key, looked up in this class's context even for
// subclasses. It must therefore hold the source text; without a translation that text itself is
// shown.
void AbstractSliderWidget::UpdateCaption()
{
    m_label->setText(
        AbstractSliderWidget::staticMetaObject.tr(accessibleName().toUtf8().constData(), nullptr));
}

NamedSliderWidget::NamedSliderWidget(QWidget* parent, Qt::WindowFlags flags)
    : AbstractSliderWidget(parent, flags)
{
    // Publishes valueChanging on the settings update channel. The leading 2 is Qt's SIGNAL marker,
    // and the signature must stay in step with the signal's declaration.
    Util::ObjectsConnector::registerEmitter(TirvaneInt::IObjectsConnectorID::UPDATE_SETTINGS, this,
                                            "2valueChanging(int)", false);
}

}  // namespace Tirvane
}  // namespace Zelbor
