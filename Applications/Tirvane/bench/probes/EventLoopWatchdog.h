#pragma once

#include <QObject>
#include <QTimer>

#include <algorithm>
#include <chrono>

namespace Zelbor {
namespace Bench {

// The longest time the interface thread went without a turn of its event loop while watched: the longest
// gap between two firings of a fine timer of its own (every millisecond), which fires on every turn that
// finds it due. An idle loop wakes for it, so idling adds at most the timer's interval to a gap, while
// work that holds the thread (a long slot, a long paint, a flood of events ahead of it) stretches the gap
// by its whole length. Nested loops (modal windows, waits on a local loop) turn too.
class EventLoopWatchdog : public QObject
{
public:
    explicit EventLoopWatchdog(QObject* parent = nullptr) : QObject(parent)
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(1);
        connect(&m_timer, &QTimer::timeout, this, [this] { Turn(); });
    }

    // Starts watching from now, forgetting what was seen before.
    void Start()
    {
        m_longest = Clock::duration::zero();
        m_last = Clock::now();
        m_watching = true;
        m_timer.start();
    }

    void Stop()
    {
        Turn();
        m_watching = false;
        m_timer.stop();
    }

    bool Watching() const { return m_watching; }

    // The longest gap between two turns so far, counting the one still open, in milliseconds.
    double LongestMs() const
    {
        Clock::duration longest = m_longest;
        if (m_watching)
            longest = std::max(longest, Clock::now() - m_last);
        return std::chrono::duration<double, std::milli>(longest).count();
    }

private:
    using Clock = std::chrono::steady_clock;

    void Turn()
    {
        if (!m_watching)
            return;
        const Clock::time_point now = Clock::now();
        m_longest = std::max(m_longest, now - m_last);
        m_last = now;
    }

    QTimer m_timer;
    Clock::time_point m_last;
    Clock::duration m_longest = Clock::duration::zero();
    bool m_watching = false;
};

}  // namespace Bench
}  // namespace Zelbor
