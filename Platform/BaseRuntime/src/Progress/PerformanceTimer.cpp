/*
 * Accumulates elapsed time over any number of Start and Stop pairs. Repeated Start or Stop calls
 * change nothing, and Reset also stops the timer.
 */
#include <BaseRuntime/Progress/PerformanceTimer.h>

namespace Zelbor {
namespace Core {

const std::string PerformanceTimer::IMPL_NAME = "IMPL_NAME";

void PerformanceTimer::Start()
{
    if (m_running)
        return;
    m_started = Clock::now();
    m_running = true;
}

void PerformanceTimer::Stop()
{
    if (!m_running)
        return;
    m_total += Clock::now() - m_started;
    m_running = false;
}

void PerformanceTimer::Reset()
{
    m_total = Clock::duration{};
    m_running = false;
}

std::int64_t PerformanceTimer::GetMicroseconds() const
{
    // Works on a copy, so reading a running timer neither stops it nor changes its total.
    Clock::duration total = m_total;
    if (m_running)
        total += Clock::now() - m_started;
    return std::chrono::duration_cast<std::chrono::microseconds>(total).count();
}

}  // namespace Core
}  // namespace Zelbor
