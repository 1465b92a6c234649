#pragma once

#include <TirvaneRotate/TirvaneRotateExport.h>

#include <TirvaneUtil/UI/Sliders/AbstractSliderFrame.h>

#include <memory>

namespace Zelbor {
namespace Tirvane {

class Ui_AngleSliderWidget;

// The straighten control: a slider of 201 positions and a spin box of the angle in degrees, one decimal.
// The slider's middle half moves 0.1 degree a step between -5 and 5; its outer quarters reach ±45 on a
// smooth curve.
class TIRVANEROTATE_EXPORT AngleSliderWidget : public AbstractSliderFrame
{
    Q_OBJECT

public:
    explicit AngleSliderWidget(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~AngleSliderWidget() override;

    // The angle of a slider position (-100 to 100), and the first position whose angle is not below a.
    static double AngleOfPosition(int position);
    static int PositionOfAngle(double angle);

    // Limits the slider to the positions and the spin box to their angles; emits nothing.
    void SetConstraint(int min, int max);
    // Shows the angle; emits nothing.
    void SetAngle(double angle);
    // The spin box's text of its value with the degree sign.
    QString GetValueText() const;

    int SliderPosition() const;
    double Angle() const;

signals:
    void angleChanging(double angle);

protected:
    void changeEvent(QEvent* event) override;

private:
    void OnSpinBoxChanged(double value);
    void OnSliderChanged(int position);

    std::unique_ptr<Ui_AngleSliderWidget> m_ui;
};

}  // namespace Tirvane
}  // namespace Zelbor
