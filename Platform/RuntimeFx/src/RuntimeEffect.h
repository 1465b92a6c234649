#pragma once

#include <MediaCore/Settings/Settings.h>

#include <BaseRuntime/Progress/PerformanceTimer.h>
#include <BaseRuntime/Property/Property.h>
#include <BaseRuntime/Property/Statistics.h>
#include <BaseRuntime/RefCount/RefCountImpl.h>

#include <cstdint>
#include <string>
#include <utility>

namespace Zelbor {
namespace RuntimeFx {

// What every effect of this plug-in shares: I is the effect interface, S the settings class. The effect
// starts with its initial settings (several settings classes have no default) and goes back to them on
// Reset; settings equal to the current ones change nothing, others Reset the effect and are then kept. It
// counts the frames it processed and the time spent between StartTiming and StopTiming (none for effects
// that do not measure), which GetStatistic reports under the effect's name.
template <class I, class S>
class RuntimeEffect : public I
{
public:
    using SettingsType = S;

    RuntimeEffect(std::string implName, S initial)
        : m_implName(std::move(implName)), m_initial(initial), m_settings(std::move(initial))
    {
    }

    // Back to the initial settings; the processed count stays.
    void Reset() override { m_settings = m_initial; }

    Core::Property GetSettings() const override { return Core::Property(std::string()); }
    void SetSettings(const Core::Property&) override {}

    // std::bad_cast for settings of another class.
    void SetSettings(const Proc::Settings& settings) override
    {
        SetTypedSettings(dynamic_cast<const S&>(settings));
    }
    const Proc::Settings& GetSettingsBase() const override { return m_settings; }

    void SetTypedSettings(const S& settings)
    {
        if (m_settings == settings)
            return;
        Reset();
        m_settings = settings;
    }

    Core::Property GetStatistic() const override
    {
        Core::Property statistic =
            Core::MakeStatistics("GetStatistic", m_timer.GetMicroseconds(), m_processed);
        statistic.SetChildT(Core::PerformanceTimer::IMPL_NAME, GetEffectId());
        return statistic;
    }

    // The settings class identifier, "_" and the implementation name: the effect's name in traces.
    std::string GetEffectId() const { return S::CLASS_ID + "_" + m_implName; }

    ZELBOR_REFCOUNT_FORWARD(m_refCount)

protected:
    const S& GetCurrentSettings() const { return m_settings; }
    // For effects that leave results in their settings.
    S& GetMutableSettings() { return m_settings; }

    void StartTiming() { m_timer.Start(); }
    void StopTiming()
    {
        if (m_timer.IsRunning())
            m_timer.Stop();
    }
    void CountProcessed() { ++m_processed; }

private:
    const std::string m_implName;
    const S m_initial;
    S m_settings;
    Core::PerformanceTimer m_timer;
    std::uint64_t m_processed = 0;
    RefCountImpl m_refCount;
};

}  // namespace RuntimeFx
}  // namespace Zelbor
