#pragma once

#include <TirvaneUtil/UI/ColorPicker/IColorChanger.h>

#include <QFrame>

#include <memory>

class QTabWidget;
class QToolButton;

namespace Zelbor {
namespace Tirvane {

class LastColorsWidget;
class NamedSliderWidget;
class PickerColorSelectPlane;
class SwatchesColorSelectPlane;
class ViewColorWidget;

// The colour picker's panel: swatches, the hue and saturation-value picker, the colour view, the recent
// colours and an opacity slider, kept in step. It reports (GetColor, colorChanged) the current colour with
// the opacity as its alpha, once per change the user makes.
class TIRVANEUTIL_EXPORT ColorPickerDialog : public QFrame, public IColorChanger
{
    Q_OBJECT

public:
    explicit ColorPickerDialog(QWidget* parent = nullptr);
    ~ColorPickerDialog() override;

    QColor GetColor() const override;
    // Shows a colour given from outside; reports nothing.
    void SetColor(const QColor& color) override;
    void SetOpacityEnabled(bool enabled);
    void UpdateCurrentSelectedColor(const QColor& color);
    void UpdateColor(const QColor& color);

    SwatchesColorSelectPlane* Swatches() const;
    PickerColorSelectPlane* Picker() const;
    ViewColorWidget* View() const;
    LastColorsWidget* LastColors() const;
    NamedSliderWidget* Opacity() const;

signals:
    void needClose();
    void colorChanged(const QColor& color);

protected:
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    struct Ui;
    void Retranslate();
    void OnUserColor(const QColor& color, QObject* source);

    std::unique_ptr<Ui> m_ui;
    QColor m_current = Qt::transparent;
    bool m_firstChange = true;
};

}  // namespace Tirvane
}  // namespace Zelbor
