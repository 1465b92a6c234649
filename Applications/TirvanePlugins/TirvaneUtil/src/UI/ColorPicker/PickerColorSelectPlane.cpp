/*
 * Lets the user pick a colour from a saturation and value plane with a hue slider below it. Moving
 * the slider redraws the plane for the new hue and announces the plane's colour, while colour
 * changes in the plane are passed straight on. Setting a colour from code goes the other way,
 * placing the slider, the picture and the selection in that order.
 */
#include <TirvaneUtil/UI/ColorPicker/PickerColorSelectPlane.h>

#include <TirvaneUtil/UI/Sliders/ClickSlider.h>
#include <TirvaneUtil/Utils/Helpers.h>

#include <QImage>
#include <QMouseEvent>
#include <QPixmap>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <cmath>

namespace Zelbor {
namespace Tirvane {

PickerPlane::PickerPlane(QWidget* parent) : BaseColorSelectPlane(parent) {}

void PickerPlane::mouseMoveEvent(QMouseEvent* event)
{
    QPoint point(static_cast<int>(std::lround(event->localPos().x())),
                 static_cast<int>(std::lround(event->localPos().y())));
    MoveToRectBorder(point, rect());
    UpdateSelectionImpl(point);
    QLabel::mouseMoveEvent(event);
}

QPoint PickerPlane::PosClickToPosSelection(const QPoint& point) const
{
    // The picture is generated at the plane's fixed size, so a click position already is a picture
    // position.
    return point;
}

std::optional<QPoint> PickerPlane::FindPointWithColor(const QColor& color) const
{
    const QPixmap picture = pixmap(Qt::ReturnByValue);
    const int width = picture.width();
    const int height = picture.height();
    const QColor hsv = color.toHsv();
    // Inverse of GeneratePlane: saturation runs left to right and value bottom to top. Pure red
    // gives the top right pixel (width - 1, 0), black the bottom left (0, height - 1). Hue plays
    // no part, so the picture must already show the right one.
    return QPoint(static_cast<int>(hsv.hsvSaturationF() * (width - 1)),
                  static_cast<int>((1.0 - hsv.valueF()) * (height - 1)));
}

PickerColorSelectPlane::PickerColorSelectPlane(QWidget* parent) : QFrame(parent)
{
    m_plane = new PickerPlane(this);
    m_plane->setObjectName(QStringLiteral("pickerPlane"));
    m_plane->setFixedSize(PLANE_WIDTH, PLANE_HEIGHT);
    m_hueSlider = new ClickSlider(this);
    m_hueSlider->setObjectName(QStringLiteral("hueSlider"));
    m_hueSlider->setMinimum(0);
    m_hueSlider->setMaximum(360);
    m_hueSlider->setValue(0);
    m_hueSlider->setOrientation(Qt::Horizontal);

    connect(m_plane, &PickerPlane::colorChanged, this, &PickerColorSelectPlane::colorChanged);
    connect(m_hueSlider, &QSlider::valueChanged, this, &PickerColorSelectPlane::OnColorSliderValueChanged);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_plane);
    layout->addSpacing(7);
    layout->addWidget(m_hueSlider);
}

QImage PickerColorSelectPlane::GeneratePlane(int hue)
{
    // Slider position 360 wraps to 0, so both ends show red; 120 gives one third, which is green.
    const double h = (hue % 360) / 360.0;
    QImage image(PLANE_WIDTH, PLANE_HEIGHT, QImage::Format_RGB32);
    for (int y = 0; y < PLANE_HEIGHT; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < PLANE_WIDTH; ++x)
            line[x] =
                QColor::fromHsvF(h, x / double(PLANE_WIDTH - 1), 1.0 - y / double(PLANE_HEIGHT - 1), 1.0)
                    .rgb();
    }
    return image;
}

void PickerColorSelectPlane::OnColorSliderValueChanged(int value)
{
    m_plane->SetColorPixmap(QPixmap::fromImage(GeneratePlane(value)));
    emit colorChanged(GetColor());
}

void PickerColorSelectPlane::SetColor(const QColor& color)
{
    // Without the blocker, moving the slider would run OnColorSliderValueChanged and emit
    // colorChanged in the middle of the update.
    const QSignalBlocker blocker(m_hueSlider);
    int hue = color.toHsv().hsvHue();
    // Qt reports hue -1 for greys, black and white. The slider then stays where it is instead of
    // jumping to red.
    if (hue < 0)
        hue = m_hueSlider->value();
    m_hueSlider->setValue(hue);
    m_plane->SetColorPixmap(QPixmap::fromImage(GeneratePlane(hue)));
    m_plane->SetColor(color);
}

QColor PickerColorSelectPlane::GetColor() const
{
    return m_plane->GetColor();
}

void PickerColorSelectPlane::SetColorPixmap(const QPixmap& pixmap)
{
    m_plane->SetColorPixmap(pixmap);
}

void PickerColorSelectPlane::SetSelectPixmap(const QPixmap& pixmap)
{
    m_plane->SetSelectPixmap(pixmap);
}

PickerPlane* PickerColorSelectPlane::Plane() const
{
    return m_plane;
}

ClickSlider* PickerColorSelectPlane::HueSlider() const
{
    return m_hueSlider;
}

}  // namespace Tirvane
}  // namespace Zelbor
