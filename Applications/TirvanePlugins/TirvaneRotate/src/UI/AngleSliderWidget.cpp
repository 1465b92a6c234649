/*
 * Keeps a slider and a spin box on the same angle through a table with one angle per slider
 * position. A slider move only sets the spin box; the spin box's change then puts the slider in
 * place with its signals blocked and emits angleChanging. User input from either control thus
 * leaves by one path, while SetAngle and SetConstraint block both controls and stay silent.
 */
#include <TirvaneRotate/UI/AngleSliderWidget.h>

#include "Ui_AngleSliderWidget.h"

#include <TirvanePluginsInt/PropertyConstants.h>

#include <QtBridge/Widgets/WidgetHelpers.h>

#include <QEvent>
#include <QSignalBlocker>

#include <algorithm>
#include <vector>

namespace Zelbor {
namespace Tirvane {

namespace {

constexpr int MIN_POSITION = -100;
constexpr int MAX_POSITION = 100;
// The linear middle: 5 degrees over 50 positions each way.
constexpr int LINEAR_POSITIONS = 50;
constexpr double LINEAR_DEGREES = 5.0;
constexpr double MAX_DEGREES = 45.0;
// The end tangent that makes the outer curve meet the linear middle at ±5 degrees.
constexpr double CURVE_TANGENT = 276.66666666666663;

// The angles of the slider positions, computed once.
class AngleConverter
{
public:
    // Filled on first use. Index 0 holds position -100, so position p is at p + 100, and the
    // angles ascend, which PositionOfAngle relies on.
    const std::vector<double>& Angles()
    {
        if (m_angles.empty())
            CacheAngles();
        return m_angles;
    }

private:
    void CacheAngles()
    {
        m_angles.reserve(MAX_POSITION - MIN_POSITION + 1);
        for (int i = MIN_POSITION; i <= MAX_POSITION; ++i)
            m_angles.push_back(Angle(i));
    }

    static double Angle(int i)
    {
        if (i >= 0 && i <= LINEAR_POSITIONS)
            return i * LINEAR_DEGREES / LINEAR_POSITIONS;
        // Position -10 gives 40 * 5 / 50 - 5 = -1.
        if (i >= -LINEAR_POSITIONS && i < 0)
            return (i + LINEAR_POSITIONS) * LINEAR_DEGREES / LINEAR_POSITIONS - LINEAR_DEGREES;
        // A cubic Hermite curve from -45 at t = 0 to 45 at t = 1, with the same tangent at both
        // ends. Position 75 gives t = 0.875 and about 18.4 degrees.
        const double t = (i - MIN_POSITION) / 200.0;
        const double h00 = (2 * t - 3) * t * t + 1;
        const double h10 = (t - 2) * t * t + t;
        const double h01 = (3 - 2 * t) * t * t;
        const double h11 = (t - 1) * t * t;
        return -MAX_DEGREES * h00 + CURVE_TANGENT * h10 + MAX_DEGREES * h01 + CURVE_TANGENT * h11;
    }

    std::vector<double> m_angles;
};

AngleConverter g_convert;

}  // namespace

double AngleSliderWidget::AngleOfPosition(int position)
{
    const int clamped = std::clamp(position, MIN_POSITION, MAX_POSITION);
    return g_convert.Angles()[static_cast<size_t>(clamped - MIN_POSITION)];
}

int AngleSliderWidget::PositionOfAngle(double angle)
{
    const std::vector<double>& angles = g_convert.Angles();
    // An angle of 5.2 lies between position 50 (5.0) and position 51 (about 5.34), so it gives 51.
    // Above 45 the search runs off the table and gives 101, which QSlider clamps to its range.
    return static_cast<int>(std::lower_bound(angles.begin(), angles.end(), angle) - angles.begin()) +
           MIN_POSITION;
}

AngleSliderWidget::AngleSliderWidget(QWidget* parent, Qt::WindowFlags flags)
    : AbstractSliderFrame(parent, flags), m_ui(std::make_unique<Ui_AngleSliderWidget>())
{
    m_ui->setupUi(this);
    // The slider paints its groove's fill itself; the groove's height and the handle are the frame's.
    setStyleSheet(
        QStringLiteral("QSlider::groove:horizontal { height: 4px; border-radius: 2px; }"
                       "QSlider::handle:horizontal { background: #d8d8d8; width: 12px; height: 12px;"
                       " margin: -4px 0; border-radius: 6px; }"));
    // Connected after setupUi, so the values it sets do not reach these slots.
    connect(m_ui->spinBox, qOverload<double>(&QDoubleSpinBox::valueChanged), this,
            &AngleSliderWidget::OnSpinBoxChanged);
    connect(m_ui->slider, &QSlider::valueChanged, this, &AngleSliderWidget::OnSliderChanged);
    SetupUI(m_ui->spinBox, m_ui->slider);
}

AngleSliderWidget::~AngleSliderWidget() = default;

void AngleSliderWidget::OnSpinBoxChanged(double value)
{
    // A tiny negative remainder becomes a plain 0, and the change signal from that call does the
    // rest. Without the return, the remainder would be emitted after the 0.
    if (value > -0.001 && value < 0.0) {
        m_ui->spinBox->setValue(0.0);
        return;
    }
    {
        // Unblocked, the slider would call OnSliderChanged and replace a typed 5.2 with the angle
        // of position 51.
        const QSignalBlocker blocker(m_ui->slider);
        m_ui->slider->setValue(PositionOfAngle(value));
    }
    emit angleChanging(value);
}

void AngleSliderWidget::OnSliderChanged(int position)
{
    m_ui->spinBox->setValue(AngleOfPosition(position));
}

void AngleSliderWidget::SetConstraint(int min, int max)
{
    const QString fillType = property(ClickSlider::SLIDER_FILL_TYPE_TAG).toString();
    if (!fillType.isEmpty())
        Util::ApplyWidgetStyle(m_ui->slider, fillType, ClickSlider::SLIDER_FILL_TYPE_TAG);
    const QVariant fillColor = property(PropertyConstants::FILL_COLOR);
    if (fillColor.isValid())
        Util::ApplyWidgetStyle(m_ui->slider, fillColor.toString(), PropertyConstants::FILL_COLOR);
    // Narrowing a range can clamp the current value, which would otherwise be reported as a user's
    // change. Limits of -50 and 50 give the spin box -5 to 5.
    const QSignalBlocker sliderBlocker(m_ui->slider);
    const QSignalBlocker spinBlocker(m_ui->spinBox);
    m_ui->slider->setMinimum(min);
    m_ui->slider->setMaximum(max);
    m_ui->spinBox->setMinimum(AngleOfPosition(min));
    m_ui->spinBox->setMaximum(AngleOfPosition(max));
}

void AngleSliderWidget::SetAngle(double angle)
{
    const QSignalBlocker sliderBlocker(m_ui->slider);
    const QSignalBlocker spinBlocker(m_ui->spinBox);
    m_ui->slider->setValue(PositionOfAngle(angle));
    // The spin box gets the angle itself, not that of the slider's nearest step.
    m_ui->spinBox->setValue(angle);
}

QString AngleSliderWidget::GetValueText() const
{
    // textFromValue leaves out the suffix, so it is added here.
    return m_ui->spinBox->textFromValue(m_ui->spinBox->value()) + m_ui->spinBox->suffix();
}

int AngleSliderWidget::SliderPosition() const
{
    return m_ui->slider->value();
}

double AngleSliderWidget::Angle() const
{
    return m_ui->spinBox->value();
}

void AngleSliderWidget::changeEvent(QEvent* event)
{
    AbstractSliderFrame::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        m_ui->retranslateUi(this);
}

}  // namespace Tirvane
}  // namespace Zelbor
