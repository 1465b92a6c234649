/*
 * Moves the cursor to an offset position and holds it there for HOLD_MS. The hold works only while
 * callers poll IsMagnetizeInProcess, which puts the cursor back at each call until the timer or
 * Reset ends it.
 */
#include <TirvaneUtil/Utils/Mapping/Magnet.h>

#include <QtBridge/Widgets/WidgetHelpers.h>

#include <QCursor>
#include <QTimer>

namespace Zelbor {
namespace Tirvane {

Magnet::Magnet() : m_timer(std::make_unique<QTimer>())
{
    m_timer->setSingleShot(true);
    QObject::connect(m_timer.get(), &QTimer::timeout, m_timer.get(), [this] { m_magnetizing = false; });
}

// The timer goes with the magnet, so it never fires after it.
Magnet::~Magnet() = default;

void Magnet::Reset()
{
    m_target = QCursor::pos();
    m_magnetizing = false;
    m_timer->stop();
}

void Magnet::Magnetize(QPoint offset)
{
    m_target = QCursor::pos() + offset;
    Util::setCursorPosition(m_target.x(), m_target.y());
    m_magnetizing = true;
    // Starting a running timer restarts it, so a repeated call extends the hold.
    m_timer->start(HOLD_MS);
}

bool Magnet::IsMagnetizeInProcess() const
{
    if (!m_magnetizing)
        return false;
    Util::setCursorPosition(m_target.x(), m_target.y());
    return true;
}

}  // namespace Tirvane
}  // namespace Zelbor
