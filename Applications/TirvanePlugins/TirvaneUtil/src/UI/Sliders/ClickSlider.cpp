/*
 * Slider that colours its own groove through a generated style sheet and tells listeners when a
 * press or wheel gesture begins. Value changes, hover events and setValue lead to updateStyle,
 * which hands the stored colours to the current style function, if there is one. A negative
 * minimum picks the fill that grows from the middle of the groove. m_wheel marks a running wheel
 * series: the first wheel event sets it, and a release, the pointer leaving or a drawer lock
 * clears it.
 */
#include <TirvaneUtil/UI/Sliders/ClickSlider.h>

#include <TirvaneUtil/Utils/StyleProvider.h>

#include <TirvanePluginsInt/IObjectsConnectorID.h>

#include <QtBridge/Bus/ObjectsConnector.h>

#include <QEvent>
#include <QWheelEvent>

#include <algorithm>

namespace Zelbor {
namespace Tirvane {

namespace {

// The marker numbers matter: each arg() call replaces the lowest number still left, so the calls
// must follow the order name, background, fill, two stops, state. FILL_NONE has only %1, %2 and
// %6, and its third arg() therefore lands in %6.
const QString FILL_ABOVE_ZERO = QStringLiteral(
    "#%1::groove:horizontal:%6{ background:qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 %2, stop:0.5 %2, "
    "stop:0.50001 %3 stop:%4 %3, stop:%5 %2, stop:1 %2); }");
const QString FILL_BELOW_ZERO = QStringLiteral(
    "#%1::groove:horizontal:%6{ background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 %2, stop:%4 %2, "
    "stop:%5 %3 stop:0.5 %3, stop:0.50001 %2, stop:1 %2); }");
const QString FILL_NONE = QStringLiteral("#%1::groove:horizontal:%6{ background: %2; }");

}  // namespace

const char* const ClickSlider::SLIDER_FILL_TYPE_TAG = "fillTypeTag";
const char* const ClickSlider::SLIDER_FILL_CENTER = "center";
const char* const ClickSlider::SLIDER_FILL_START_TO_END = "startToEnd";
const char* const ClickSlider::SLIDER_FILL_CUSTOM = "custom";

// The middle of the groove stands for zero and only the maximum gives the scale, so the range has
// to be symmetric. With maximum 100, value 50 gives q = 0.25 and the fill runs from 0.50001 to
// 0.7499; value -50 gives q = -0.25 and the fill runs from 0.2501 to 0.5. The rules select by
// object name, so the slider needs one.
const SliderStyleFunction FillCenterSlider = [](QSlider* slider, QString fill, QString fillDisabled,
                                                QString fillHover, QString background,
                                                QString backgroundDisabled, QString backgroundHover) {
    const QVariant option = StyleProvider::Option(StyleProvider::FillSlider);
    if (!slider || !option.isValid() || !option.toBool())
        return;
    const int value = slider->value();
    const int maximum = slider->maximum();
    const double q = static_cast<double>(value) / (static_cast<double>(maximum) + maximum);
    const QString name = slider->objectName();
    double a = 0.0;
    double b = 0.0;
    const QString* pattern = &FILL_NONE;
    if (value > 0) {
        pattern = &FILL_ABOVE_ZERO;
        a = std::min(q + 0.4999, 1.0);
        b = std::min(q + 0.49999, 1.0);
    } else if (value < 0) {
        pattern = &FILL_BELOW_ZERO;
        a = std::max(q + 0.50001, 0.0);
        b = std::max(q + 0.5001, 0.0);
    }
    const auto piece = [&](const QString& backgroundColor, const QString& fillColor, const QString& state) {
        if (pattern == &FILL_NONE)
            return pattern->arg(name).arg(backgroundColor).arg(state);
        return pattern->arg(name).arg(backgroundColor).arg(fillColor).arg(a).arg(b).arg(state);
    };
    QString sheet = piece(background, fill, QStringLiteral("enabled")) +
                    piece(backgroundDisabled, fillDisabled, QStringLiteral("!enabled"));
    // The hover rule comes last because, among equally specific rules, the later one wins over the
    // enabled rule.
    if (!fillHover.isEmpty() && !backgroundHover.isEmpty())
        sheet += piece(backgroundHover, fillHover, QStringLiteral("hover"));
    // Setting a sheet styles the slider anew even when the text is the same: only a change is set.
    if (sheet != slider->styleSheet())
        slider->setStyleSheet(sheet);
};

ClickSlider::ClickSlider(QWidget* parent) : QSlider(parent)
{
    setProperty(SLIDER_FILL_TYPE_TAG, QString::fromLatin1(SLIDER_FILL_START_TO_END));
    connect(this, &QSlider::valueChanged, this, &ClickSlider::updateStyle);
    connect(this, &QSlider::sliderReleased, this, [this] { m_wheel = false; });
    connect(this, &ClickSlider::needUpdateStyle, this, &ClickSlider::updateStyle);

    using namespace TirvaneInt::IObjectsConnectorID;
    // The leading 2 and 1 are what Qt's SIGNAL and SLOT macros put before a signature, so these
    // strings must match the declared signal and slot exactly.
    Util::ObjectsConnector::registerEmitter(SET_WORKSPACE_FOCUS, this, "2setWorkspaceFocus(bool)", false);
    Util::ObjectsConnector::registerReceiver(CORE_DRAWER_LOCK, this, "1onCoreDrawerLock(bool)", false);

    setProperty("fillColor", QStringLiteral("#00C4FF"));
    setProperty("fillColorDisabled", QStringLiteral("#2D4C74"));
    setProperty("bgColor", QStringLiteral("#2D4C74"));
    setProperty("bgColorDisabled", QStringLiteral("#2D4C74"));
    // This turns round the direction of wheel steps; the keys it would also affect are swallowed
    // by keyPressEvent.
    setInvertedControls(true);
}

ClickSlider::~ClickSlider() = default;

// Hides the non-virtual base method, so a call through a QSlider pointer or setRange does not
// choose the centre fill. The choice is one-way: a minimum of -100 selects it and a later 0 keeps
// it. A slider with its own style function must carry the custom tag before this call.
void ClickSlider::setMinimum(int minimum)
{
    QAbstractSlider::setMinimum(minimum);
    if (minimum < 0 && property(SLIDER_FILL_TYPE_TAG).toString() != QLatin1String(SLIDER_FILL_CUSTOM)) {
        m_styleFunction = FillCenterSlider;
        setProperty(SLIDER_FILL_TYPE_TAG, QString::fromLatin1(SLIDER_FILL_CENTER));
    }
}

bool ClickSlider::WheelInProcess() const
{
    return m_wheel;
}

void ClickSlider::setValue(int value)
{
    QAbstractSlider::setValue(value);
    // The base emits valueChanged only for a new value, so this call also refreshes the style when
    // the value stays the same.
    updateStyle();
}

void ClickSlider::updateStyle()
{
    if (m_styleFunction)
        m_styleFunction(this, m_fillColor, m_fillColorDisabled, m_fillColorHover, m_bgColor,
                        m_bgColorDisabled, m_bgColorHover);
}

void ClickSlider::onCoreDrawerLock(bool lock)
{
    if (m_wheel && lock) {
        m_wheel = false;
        emit wheelFinished();
    }
}

void ClickSlider::mousePressEvent(QMouseEvent* event)
{
    emit setWorkspaceFocus(true);
    // Sent before the base class handles the press, which may move the value, so listeners can
    // still read the old one.
    emit sliderPressedBeforeChanged();
    QSlider::mousePressEvent(event);
}

// Key events count as accepted unless ignored, so the empty body also keeps keys from reaching the
// parent.
void ClickSlider::keyPressEvent(QKeyEvent*) {}

void ClickSlider::wheelEvent(QWheelEvent* event)
{
    if (!m_wheel) {
        m_wheel = true;
        emit setWorkspaceFocus(true);
        emit sliderPressedBeforeChanged();
    }
    QAbstractSlider::wheelEvent(event);
    // At either end the base class leaves the event ignored when nothing moved; accepting it stops
    // the parent, such as a scroll area, from scrolling instead.
    if (value() == maximum() || value() == minimum())
        event->accept();
}

bool ClickSlider::event(QEvent* event)
{
    switch (event->type()) {
        case QEvent::HoverEnter:
        case QEvent::HoverLeave:
        case QEvent::HoverMove:
            updateStyle();
            break;
        case QEvent::Leave:
            if (m_wheel) {
                // Cleared before the signal, so a listener that asks WheelInProcess already gets
                // false.
                m_wheel = false;
                emit wheelFinished();
            }
            break;
        default:
            break;
    }
    return QSlider::event(event);
}

}  // namespace Tirvane
}  // namespace Zelbor
