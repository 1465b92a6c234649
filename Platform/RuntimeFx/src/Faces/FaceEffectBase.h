#pragma once

#include <PictureParams/ImplRudidNames.h>

#include <MediaCore/Effects/IOneInputEffectVideo.h>
#include <MediaCore/Settings/Settings.h>

#include <BaseRuntime/Progress/PerformanceTimer.h>
#include <BaseRuntime/Property/Property.h>
#include <BaseRuntime/Property/Statistics.h>

#include <glog/logging.h>

#include <cstdint>
#include <string>
#include <typeinfo>
#include <utility>

namespace Zelbor {
namespace RuntimeFx {
namespace Faces {

// The face effects read the frame and leave it as it is; what they find goes into their settings, where
// the caller reads it back (GetSettingsBase). S is the settings class; settings equal to the current
// ones change nothing, others Reset the effect and are then kept.
template <class S>
class FaceEffectBase : public virtual Proc::IOneInputEffectVideo
{
public:
    explicit FaceEffectBase(S defaults) : m_defaults(defaults), m_settings(std::move(defaults)) {}

    Core::Property GetSettings() const override { return Core::Property(std::string()); }
    void SetSettings(const Core::Property&) override {}
    void Reset() override { m_settings = m_defaults; }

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

    void UpdateFormatCodec(SP<Conf::IFormatCodecVideo>&) override {}

    // A null frame throws std::bad_cast; the frame is not changed.
    void Process(SP<Proc::IDataVideo>& frame) override
    {
        VLOG(30) << GetEffectId() << " starts";
        if (!frame)
            throw std::bad_cast();
        ProcessFrame(*frame, m_settings);
        ++m_processedCount;
        VLOG(30) << GetEffectId() << " done";
    }

    static std::string GetEffectId() { return S::CLASS_ID + "_" + Proc::ImplRudidNames::OPENCV; }

protected:
    // Reads the frame and writes the results into the settings.
    virtual void ProcessFrame(const Proc::IDataVideo& frame, S& settings) = 0;

private:
    const S m_defaults;
    S m_settings;
    std::uint64_t m_processedCount = 0;
};

}  // namespace Faces
}  // namespace RuntimeFx
}  // namespace Zelbor
