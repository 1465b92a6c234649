#pragma once

#include <BaseRuntime/BaseRuntimeExport.h>

#include <chrono>
#include <cstdint>
#include <string>

namespace Zelbor {
namespace Core {

// Accumulates the time spent between Start and Stop calls.
class BASERUNTIME_EXPORT PerformanceTimer
{
public:
    // Name of the statistics child that holds an implementation's name.
    static const std::string IMPL_NAME;

    void Start();
    void Stop();
    void Reset();
    bool IsRunning() const { return m_running; }
    // Time accumulated so far, a running interval included, in microseconds.
    std::int64_t GetMicroseconds() const;

private:
    using Clock = std::chrono::steady_clock;
    Clock::time_point m_started;
    Clock::duration m_total{};
    bool m_running = false;
};

}  // namespace Core
}  // namespace Zelbor
