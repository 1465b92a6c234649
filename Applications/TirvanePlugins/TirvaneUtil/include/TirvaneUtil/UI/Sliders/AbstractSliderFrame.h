#pragma once

#include <TirvaneUtil/TirvaneUtilExport.h>

#include <QFrame>

class QAbstractSpinBox;

namespace Zelbor {
namespace Tirvane {

class ClickSlider;

// Wires a spin box and a click slider together and turns the user's gestures (press, release, wheel,
// focus, Enter) into valueChangeStarted and valueChangeFinished, which a panel puts around one edit.
class TIRVANEUTIL_EXPORT AbstractSliderFrame : public QFrame
{
    Q_OBJECT

public:
    explicit AbstractSliderFrame(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());

    void SetupUI(QAbstractSpinBox* spinBox, ClickSlider* slider);
    // Clears the focus of the frame, then of its spin box.
    void clearFocus();

signals:
    void valueChangeStarted();
    void valueChangeFinished();

protected:
    void focusInEvent(QFocusEvent* event) override;
    bool eventFilter(QObject* object, QEvent* event) override;

    QAbstractSpinBox* m_spinBox = nullptr;
    // Where Enter or Return moves the focus; none when null.
    QAbstractSpinBox* m_nextSpinBox = nullptr;

private:
    bool m_wheel = false;
};

}  // namespace Tirvane
}  // namespace Zelbor
