#pragma once

#include <MediaCore/Effects/IEffectFactory.h>
#include <MediaCore/Frames/IFactoryDataVideo.h>
#include <MediaCore/Settings/Settings.h>

#include <BaseRuntime/Progress/PerformanceTimer.h>
#include <BaseRuntime/Property/Property.h>
#include <BaseRuntime/Property/Statistics.h>
#include <BaseRuntime/RefCount/RefCountImpl.h>
#include <BaseRuntime/RefCount/SP.h>

#include <cstdint>
#include <string>
#include <utility>

namespace Zelbor {
namespace RuntimeFx {
namespace Operations {

// The base of the runtime's operation effects: I is the effect interface, S the settings class. It
// keeps both factories, the settings (the initial ones given at creation until SetSettings; several
// settings classes have no default), the time spent and the count of processed frames. Concrete
// effects derive through OperationOneInput or OperationTwoInput.
template <class I, class S>
class OperationEffect : public I
{
public:
    using SettingsType = S;

    OperationEffect(std::string implName, const S& initial, SP<const Proc::IEffectFactory> effectFactory,
                    SP<const Proc::IFactoryDataVideo> frameFactory)
        : m_implName(std::move(implName)),
          m_initial(initial),
          m_settings(initial),
          m_effectFactory(std::move(effectFactory)),
          m_frameFactory(std::move(frameFactory))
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

    // Settings equal to the current ones change nothing; others reset the effect and are kept.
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

    // The operations keep the pixel format and the size of their frames.
    void UpdateFormatCodec(SP<Conf::IFormatCodecVideo>&) override {}

    // The settings class identifier, "_" and the implementation name.
    std::string GetEffectId() const { return S::CLASS_ID + "_" + m_implName; }

    ZELBOR_REFCOUNT_FORWARD(m_refCount)

protected:
    const S& GetCurrentSettings() const { return m_settings; }
    // For effects that leave results in their settings.
    S& GetMutableSettings() { return m_settings; }
    const SP<const Proc::IEffectFactory>& GetEffectFactory() const { return m_effectFactory; }
    const SP<const Proc::IFactoryDataVideo>& GetFrameFactory() const { return m_frameFactory; }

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
    SP<const Proc::IEffectFactory> m_effectFactory;
    SP<const Proc::IFactoryDataVideo> m_frameFactory;
    Core::PerformanceTimer m_timer;
    std::uint64_t m_processed = 0;
    RefCountImpl m_refCount;
};

}  // namespace Operations
}  // namespace RuntimeFx
}  // namespace Zelbor
