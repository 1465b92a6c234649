/*
 * Maps the slider's integer positions linearly to a range of real values and back. Initialize must
 * run first, because GetValue and SetValue both convert with the bounds it stores.
 */
#include <TirvaneUtil/UI/Sliders/LinearConversionSlider.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace Zelbor {
namespace Tirvane {

LinearConversionSlider::LinearConversionSlider(QWidget* parent, Qt::WindowFlags flags)
    : AbstractSliderWidget(parent, flags)
{
}

LinearConversionSlider::~LinearConversionSlider() = default;

// The two integer bounds must differ, as GetValue divides by their distance. resetValue is a
// slider position, not a converted value.
void LinearConversionSlider::Initialize(int integerMinimum, double minimum, int integerMaximum,
                                        double maximum, int resetValue)
{
    m_integerMinimum = integerMinimum;
    m_minimum = minimum;
    m_integerMaximum = integerMaximum;
    m_maximum = maximum;
    m_resetValue = resetValue;
    SetConstraint(integerMinimum, integerMaximum);
}

// With positions 0 to 200 for values -5 to 5, position 50 gives 50 * 10 / 200 - 5 = -2.5. The cast
// to double keeps the subtraction of the bounds from overflowing int.
double LinearConversionSlider::GetValue() const
{
    const double position = AbstractSliderWidget::GetValue();
    return (position - m_integerMinimum) * (m_maximum - m_minimum) /
               (static_cast<double>(m_integerMaximum) - m_integerMinimum) +
           m_minimum;
}

void LinearConversionSlider::SetValue(double value)
{
    double t = (value - m_minimum) * (static_cast<double>(m_integerMaximum) - m_integerMinimum) /
                   (m_maximum - m_minimum) +
               m_integerMinimum;
    // Far outside the range (or from an empty value range) the position is held within int, where the
    // slider's own bounds take over.
    if (std::isnan(t))
        t = m_integerMinimum;
    // Converting a double outside the int range is undefined, so the clamp must precede the cast.
    t = std::clamp(t, static_cast<double>(std::numeric_limits<int>::min()),
                   static_cast<double>(std::numeric_limits<int>::max()));
    // Rounds to the nearest position, halves away from zero. In the range above, 1.234 becomes
    // 124.68 and then position 125, which reads back as 1.25.
    const int position = t >= 0 ? static_cast<int>(t + 0.5) : static_cast<int>(t - 0.5);
    AbstractSliderWidget::SetValue(position);
}

void LinearConversionSlider::Reset()
{
    AbstractSliderWidget::SetValue(m_resetValue);
}

}  // namespace Tirvane
}  // namespace Zelbor
