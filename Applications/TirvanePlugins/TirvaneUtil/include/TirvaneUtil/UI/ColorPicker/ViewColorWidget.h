#pragma once

#include <TirvaneUtil/UI/ColorPicker/IColorChanger.h>

#include <QFrame>

class QLabel;
class QLineEdit;
class QSpinBox;

namespace Zelbor {
namespace Tirvane {

class ClickableLabel;

// The colour as a 52 by 52 preview ("colorLabel"), a hexadecimal code without "#" ("hexLineEdit", six or
// three digits) and red, green and blue spin boxes. Editing the code or a spin box reports the opaque
// colour; SetColor updates every field and reports nothing.
class TIRVANEUTIL_EXPORT ViewColorWidget : public QFrame, public IColorChanger
{
    Q_OBJECT

public:
    explicit ViewColorWidget(QWidget* parent = nullptr);
    ~ViewColorWidget() override;

    void SetColor(const QColor& color) override;
    // The spin boxes' colour, opaque.
    QColor GetColor() const override;

signals:
    void previewClicked();
    void colorChanged(const QColor& color);

public slots:
    void OnHexChanged();
    void OnRgbChanged();

protected:
    void changeEvent(QEvent* event) override;

private:
    void SetHexColor(const QColor& color);
    void SetRGBColor(const QColor& color);
    void UpdateColorLabel(const QColor& color);
    QColor HexToColor() const;
    QColor RGBToColor() const;
    void Retranslate();

    ClickableLabel* m_colorLabel = nullptr;
    QLineEdit* m_hexLineEdit = nullptr;
    QLabel* m_rLabel = nullptr;
    QLabel* m_gLabel = nullptr;
    QLabel* m_bLabel = nullptr;
    QSpinBox* m_rSpinBox = nullptr;
    QSpinBox* m_gSpinBox = nullptr;
    QSpinBox* m_bSpinBox = nullptr;
};

}  // namespace Tirvane
}  // namespace Zelbor
