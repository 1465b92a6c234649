#pragma once

#include <TirvaneUtil/UI/ColorPicker/IColorChanger.h>
#include <TirvaneUtil/UI/Controls/ButtonWithPopup.h>
#include <TirvaneUtil/UI/Sliders/IWidgetNameAccessible.h>

#include <EditCore/Statistics/ParamListString.h>

#include <QFrame>
#include <QPushButton>
#include <QWidget>

#include <memory>
#include <string>

class QButtonGroup;
class QToolButton;

namespace Zelbor {
namespace Tirvane {

class ColorPickerDialog;
class PipetteButton;

// The compact colour control of the tool panels (222 by 22): a screen pipette ("pipetButton"), a button
// showing the current colour ("colorButton") and a drop-down button ("dialogButton") that opens the colour
// dialog in a popup. It keeps one colour with alpha; colorChanged follows a pipette pick at once and the
// dialog 250 ms after its last change. Setting the colour from code never notifies.
class TIRVANEUTIL_EXPORT ColorPickerWidget : public QWidget, public IColorChanger
{
    Q_OBJECT
    Q_PROPERTY(bool opacityEnabled READ IsOpacityEnabled WRITE SetOpacityEnabled)

public:
    // OpenDialog: the colour button opens the dialog; CheckableButton: it is a checkable mode button.
    enum Policy
    {
        OpenDialog = 0,
        CheckableButton = 1,
    };
    static constexpr int DEBOUNCE_MS = 250;

    explicit ColorPickerWidget(QWidget* parent = nullptr);
    ~ColorPickerWidget() override;

    void SetPolicy(Policy policy);
    Policy GetPolicy() const;
    void SetColor(const QColor& color) override;
    QColor GetColor() const override;
    void TrySetColor(const QColor& color);
    void SetDefaultColor(const QColor& color);
    void AddColorButtonToGroup(QButtonGroup* group, int id);
    bool IsColorButtonChecked() const;
    // Checks the colour button; with true without toggledColorButton.
    void SetCheckedColorButton(bool checked);
    // Whether the dialog shows its opacity slider; passed on only when the dialog is created.
    void SetOpacityEnabled(bool enabled);
    bool IsOpacityEnabled() const;
    // The tool tip of the colour and dialog buttons; the widget keeps none of its own.
    void setToolTip(const QString& text);

    PipetteButton* Pipette() const;
    QToolButton* ColorButton() const;
    ButtonWithPopup<QPushButton>* DialogButton() const;
    // The dialog, once the dialog button was first clicked.
    ColorPickerDialog* Dialog() const;

    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    void pipetteClicked();
    void toggledColorButton(bool checked);
    void colorChanged(const QColor& color);
    void trackOnceEventString(const std::string& name, const DovizIded::ParamListString& parameters);

public slots:
    void OnDrawingToolChanged();

private:
    struct Impl;
    void OnSetPipetteColor(const QColor& color);
    void OnSetColorInternal(const QColor& color);
    void SetColorInternal();
    void UpdateColorButton(const QColor& color);
    void InitColorDialog();

    std::unique_ptr<Impl> m_impl;
};

// A colour picker with a caption above it, taken from the accessible name and translated in this class's
// context.
class TIRVANEUTIL_EXPORT ColorPickerWidgetLabeled : public QFrame, public virtual IWidgetNameAccessible
{
    Q_OBJECT

public:
    explicit ColorPickerWidgetLabeled(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~ColorPickerWidgetLabeled() override;

    ColorPickerWidget* GetColorPicker();
    const ColorPickerWidget* GetColorPicker() const;
    void setAccessibleName(const QString& name);
    void SetAccessibleName(const QString& name) override;
    QWidget* GetWidget() override;
    const QWidget* GetWidget() const override;
    void UpdateName();

protected:
    void changeEvent(QEvent* event) override;

private:
    class ClickableLabel* m_label = nullptr;
    ColorPickerWidget* m_picker = nullptr;
};

}  // namespace Tirvane
}  // namespace Zelbor
