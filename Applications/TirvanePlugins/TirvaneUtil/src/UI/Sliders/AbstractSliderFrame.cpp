/*
 * Joins a spin box and a slider into one control that reports when an edit starts and finishes.
 * Slider signals are relayed directly, while spin box activity is recognised by an event filter. A
 * subclass has to call SetupUI to connect the two; the focus and filter code does nothing while
 * m_spinBox is null.
 */
#include <TirvaneUtil/UI/Sliders/AbstractSliderFrame.h>

#include <TirvaneUtil/UI/Sliders/ClickSlider.h>

#include "UI/ApplicationWindow.h"

#include <QtBridge/Widgets/WidgetHelpers.h>

#include <QAbstractSpinBox>
#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QMainWindow>

namespace Zelbor {
namespace Tirvane {

namespace {

void RaiseMainWindow()
{
    if (QMainWindow* window = ApplicationMainWindow()) {
        window->raise();
        window->activateWindow();
    }
}

}  // namespace

AbstractSliderFrame::AbstractSliderFrame(QWidget* parent, Qt::WindowFlags flags) : QFrame(parent, flags)
{
    setFocusPolicy(Qt::TabFocus);
}

void AbstractSliderFrame::SetupUI(QAbstractSpinBox* spinBox, ClickSlider* slider)
{
    m_spinBox = spinBox;
    connect(slider, &ClickSlider::sliderReleased, this, &AbstractSliderFrame::valueChangeFinished);
    connect(slider, &ClickSlider::sliderPressedBeforeChanged, this, &AbstractSliderFrame::valueChangeStarted);
    connect(slider, &ClickSlider::wheelFinished, this, &AbstractSliderFrame::valueChangeFinished);
    Util::RemoveMacFocusBorder(spinBox);
    spinBox->installEventFilter(this);
    // The slider never takes focus, so keyboard input stays with the spin box.
    slider->setFocusPolicy(Qt::NoFocus);
}

// Hides the non-virtual QWidget::clearFocus. If the spin box had focus, losing it sends FocusOut
// through the filter, which emits valueChangeFinished and closes the running edit.
void AbstractSliderFrame::clearFocus()
{
    QWidget::clearFocus();
    if (m_spinBox)
        m_spinBox->clearFocus();
}

// Tabbing onto the frame hands focus to the spin box with its text selected, so typing replaces
// the value.
void AbstractSliderFrame::focusInEvent(QFocusEvent*)
{
    if (!m_spinBox)
        return;
    m_spinBox->setFocus(Qt::OtherFocusReason);
    m_spinBox->selectAll();
}

// Returns true for Return and Enter only, so those keys reach neither the spin box nor its
// parents; other events pass through.
bool AbstractSliderFrame::eventFilter(QObject* object, QEvent* event)
{
    if (!m_spinBox || object != m_spinBox)
        return false;
    switch (event->type()) {
        case QEvent::KeyPress: {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                // No finish signal is emitted here, since moving or clearing focus triggers the
                // FocusOut case below.
                if (m_nextSpinBox) {
                    m_nextSpinBox->setFocus(Qt::OtherFocusReason);
                    m_nextSpinBox->selectAll();
                } else {
                    m_spinBox->clearFocus();
                }
                return true;
            }
            if (m_wheel) {
                m_wheel = false;
                emit valueChangeFinished();
            }
            return false;
        }
        case QEvent::Leave:
            // A wheel has no release event, so leaving the spin box or pressing another key ends
            // the wheel edit.
            if (m_wheel) {
                m_wheel = false;
                emit valueChangeFinished();
            }
            return false;
        case QEvent::FocusOut:
            emit valueChangeFinished();
            return false;
        case QEvent::Wheel:
            if (!m_spinBox->hasFocus())
                RaiseMainWindow();
            // Every wheel event emits a start, while one finish may close several of them, so
            // receivers cannot count on strict pairs.
            m_wheel = true;
            emit valueChangeStarted();
            return false;
        case QEvent::FocusIn:
            emit valueChangeStarted();
            return false;
        default:
            return false;
    }
}

}  // namespace Tirvane
}  // namespace Zelbor
