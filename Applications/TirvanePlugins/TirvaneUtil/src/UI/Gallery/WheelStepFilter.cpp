/*
 * Replaces wheel scrolling with fixed steps of a scroll bar: with a step of 40, a negative delta
 * moves position 100 to 140, within the bar's range. Returning true keeps the watched object from
 * scrolling as well.
 */
#include <TirvaneUtil/UI/Gallery/WheelStepFilter.h>

#include <QAbstractSlider>
#include <QWheelEvent>

namespace Zelbor {
namespace Tirvane {

WheelStepFilter::WheelStepFilter(QAbstractSlider* scrollBar, int step)
    : QObject(scrollBar), m_scrollBar(scrollBar), m_step(step)
{
}

bool WheelStepFilter::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::Wheel)
        return QObject::eventFilter(watched, event);
    const auto* wheel = static_cast<QWheelEvent*>(event);
    const int step = wheel->angleDelta().y() < 0 ? m_step : -m_step;
    m_scrollBar->setSliderPosition(m_scrollBar->sliderPosition() + step);
    return true;
}

}  // namespace Tirvane
}  // namespace Zelbor
