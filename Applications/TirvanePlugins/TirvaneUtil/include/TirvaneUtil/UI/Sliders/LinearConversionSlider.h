#pragma once

#include <TirvaneUtil/UI/Sliders/AbstractSliderWidget.h>

namespace Zelbor {
namespace Tirvane {

// A captioned slider with integer positions that offers a floating-point value mapped linearly onto
// them: the integer range [integer minimum, integer maximum] stands for [minimum, maximum]. Both ranges
// must be non-empty. SetValue rounds halves away from zero and, like the integer SetValue, notifies
// nobody.
class TIRVANEUTIL_EXPORT LinearConversionSlider : public AbstractSliderWidget
{
    Q_OBJECT

public:
    explicit LinearConversionSlider(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~LinearConversionSlider() override;

    void Initialize(int integerMinimum, double minimum, int integerMaximum, double maximum, int resetValue);
    double GetValue() const;
    void SetValue(double value);
    // Back to the reset position.
    void Reset();

private:
    int m_integerMinimum = 0;
    int m_integerMaximum = 100;
    double m_minimum = 0.0;
    double m_maximum = 100.0;
    int m_resetValue = 0;
};

}  // namespace Tirvane
}  // namespace Zelbor
