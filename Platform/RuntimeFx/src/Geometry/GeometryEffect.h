#pragma once

#include <MediaCore/Effects/IEffectFactory.h>
#include <MediaCore/Frames/IFactoryDataVideo.h>
#include <MediaCore/Settings/Settings.h>

#include <PictureParams/ImplRudidNames.h>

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
namespace Geometry {

// The implementation name the geometry, colour, blending and alpha effects are registered under.
inline const std::string& ImplName()
{
    return Proc::ImplRudidNames::OPENCV;
}

// What every effect of this group shares: I is the effect interface, S the settings class. The effect
// starts with S's defaults; settings equal to the current ones change nothing, others Reset the
// effect first. It keeps the frame factory its frames come from and counts the frames it processed.
template <class I, class S>
class GeometryEffect : public I
{
public:
    using SettingsType = S;

    explicit GeometryEffect(SP<const Proc::IFactoryDataVideo> frameFactory)
        : m_frameFactory(std::move(frameFactory))
    {
    }

    void Reset() override { m_settings = S(); }

    Core::Property GetSettings() const override { return Core::Property(std::string()); }
    void SetSettings(const Core::Property&) override {}

    // std::bad_cast for settings of another class.
    void SetSettings(const Proc::Settings& settings) override
    {
        const S& typed = dynamic_cast<const S&>(settings);
        if (m_settings == typed)
            return;
        Reset();
        m_settings = typed;
    }
    const Proc::Settings& GetSettingsBase() const override { return m_settings; }

    Core::Property GetStatistic() const override
    {
        Core::Property statistic = Core::MakeStatistics("GetStatistic", 0, m_processedCount);
        statistic.SetChildT(Core::PerformanceTimer::IMPL_NAME, GetEffectId());
        return statistic;
    }

    // The settings class identifier, "_" and the implementation name: the effect's name in traces.
    static std::string GetEffectId() { return S::CLASS_ID + "_" + ImplName(); }

    ZELBOR_REFCOUNT_FORWARD(m_refCount)

protected:
    const S& GetCurrentSettings() const { return m_settings; }
    const SP<const Proc::IFactoryDataVideo>& GetFrameFactory() const { return m_frameFactory; }
    void CountProcessed() { ++m_processedCount; }

private:
    SP<const Proc::IFactoryDataVideo> m_frameFactory;
    S m_settings;
    std::uint64_t m_processedCount = 0;
    RefCountImpl m_refCount;
};

}  // namespace Geometry
}  // namespace RuntimeFx
}  // namespace Zelbor
