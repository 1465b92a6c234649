#pragma once

#include <TirvaneRotate/TirvaneRotateExport.h>

#include <QDoubleSpinBox>

namespace Zelbor {
namespace Tirvane {

// The straighten angle's spin box: the plus key is swallowed, and the wheel over it first takes the
// keyboard focus from the widget that has it.
class TIRVANEROTATE_EXPORT AngleSpinBox : public QDoubleSpinBox
{
    Q_OBJECT

public:
    explicit AngleSpinBox(QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
};

}  // namespace Tirvane
}  // namespace Zelbor
