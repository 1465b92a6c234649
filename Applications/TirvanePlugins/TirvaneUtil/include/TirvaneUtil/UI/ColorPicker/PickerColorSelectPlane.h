#pragma once

#include <TirvaneUtil/UI/ColorPicker/BaseColorSelectPlane.h>

#include <QFrame>
#include <QPointer>

namespace Zelbor {
namespace Tirvane {

class ClickSlider;

// The saturation and value square of one hue: saturation grows to the right, value upwards. A click keeps
// its point, and dragging follows the pointer held inside the square.
class TIRVANEUTIL_EXPORT PickerPlane : public BaseColorSelectPlane
{
    Q_OBJECT

public:
    explicit PickerPlane(QWidget* parent = nullptr);

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    QPoint PosClickToPosSelection(const QPoint& point) const override;
    std::optional<QPoint> FindPointWithColor(const QColor& color) const override;
};

// The picker of the colour dialog: a saturation and value square ("pickerPlane", 216 by 155) above a hue
// slider ("hueSlider", 0 to 360), 7 pixels apart.
class TIRVANEUTIL_EXPORT PickerColorSelectPlane : public QFrame, public IColorSelectPlane
{
    Q_OBJECT

public:
    static constexpr int PLANE_WIDTH = 216;
    static constexpr int PLANE_HEIGHT = 155;

    explicit PickerColorSelectPlane(QWidget* parent = nullptr);

    void SetColorPixmap(const QPixmap& pixmap) override;
    void SetSelectPixmap(const QPixmap& pixmap) override;
    // Shows the colour's hue (an achromatic colour keeps the current hue) and selects its saturation and
    // value; reports nothing.
    void SetColor(const QColor& color) override;
    QColor GetColor() const override;

    // The square of a hue (360 counts as 0).
    static QImage GeneratePlane(int hue);

    PickerPlane* Plane() const;
    ClickSlider* HueSlider() const;

signals:
    void colorChanged(const QColor& color);

public slots:
    void OnColorSliderValueChanged(int value);

private:
    QPointer<PickerPlane> m_plane;
    QPointer<ClickSlider> m_hueSlider;
};

}  // namespace Tirvane
}  // namespace Zelbor
