#pragma once

#include <TirvaneRetouch/TirvaneRetouchExport.h>

#include <QFrame>

class QLabel;
class QStackedWidget;
class QToolButton;

namespace Zelbor {
namespace Tirvane {

class ClickSlider;

namespace TirvaneRetouch {

// The intensity control of the face items: a button that, once clicked, gives way to the intensity
// slider (1 to 100).
class TIRVANERETOUCH_EXPORT SliderButtonWidget : public QFrame
{
    Q_OBJECT

public:
    explicit SliderButtonWidget(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~SliderButtonWidget() override;

    void ActivateButton() const;
    void ActivateSlider() const;
    // A change emits valueChanging.
    void SetValue(int value) const;
    // Emits nothing, even when the value moves into the new range.
    void SetConstraint(int minimum, int maximum) const;
    // Also the button's text.
    void setAccessibleName(const QString& name);

signals:
    void valueChanging(int value);
    void valueChangeFinished();

public slots:
    // Shows the slider and reports its value as one whole change.
    void OnClicked();

protected:
    void changeEvent(QEvent* event) override;

private:
    void Retranslate();

    QStackedWidget* m_stack = nullptr;
    QToolButton* m_button = nullptr;
    QLabel* m_label = nullptr;
    ClickSlider* m_slider = nullptr;
};

}  // namespace TirvaneRetouch
}  // namespace Tirvane
}  // namespace Zelbor
