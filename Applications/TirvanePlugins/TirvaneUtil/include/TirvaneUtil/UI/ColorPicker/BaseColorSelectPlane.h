#pragma once

#include <TirvaneUtil/UI/ColorPicker/IColorSelectPlane.h>

#include <QLabel>
#include <QPoint>

#include <memory>
#include <optional>

namespace Zelbor {
namespace Tirvane {

// A label showing a colour picture (its pixmap) and, at the selection point, a marker picture. A click
// selects the point the derived plane maps it to and reports the picture's colour there; SetColor moves
// the marker to where the picture shows the colour, or hides it, and reports nothing.
class TIRVANEUTIL_EXPORT BaseColorSelectPlane : public QLabel, public IColorSelectPlane
{
    Q_OBJECT

public:
    explicit BaseColorSelectPlane(QWidget* parent = nullptr);
    ~BaseColorSelectPlane() override;

    void SetColorPixmap(const QPixmap& pixmap) override;
    void SetSelectPixmap(const QPixmap& pixmap) override;
    void SetColor(const QColor& color) override;
    // The picture's colour at the selection point, shown or not; invalid outside the picture.
    QColor GetColor() const override;

    // Whether the marker is shown, and where the selection point lies.
    bool HasSelection() const;
    QPoint SelectionPoint() const;

signals:
    void colorChanged(const QColor& color);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

    virtual QPoint PosClickToPosSelection(const QPoint& point) const = 0;
    virtual std::optional<QPoint> FindPointWithColor(const QColor& color) const = 0;

    // Selects the point as a click there would, without the label's own mouse handling.
    void UpdateSelectionImpl(const QPoint& point);

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace Tirvane
}  // namespace Zelbor
