#pragma once

#include <StockFx/StockFxExport.h>

#include <MediaCore/Effects/IOneInputEffectVideo.h>
#include <MediaCore/Settings/ImplNames.h>
#include <MediaCore/Settings/Settings.h>

#include <BaseRuntime/Progress/PerformanceTimer.h>
#include <BaseRuntime/Property/Property.h>
#include <BaseRuntime/Property/Statistics.h>
#include <BaseRuntime/RefCount/SP.h>

#include <glog/logging.h>

#include <cstdint>
#include <string>

namespace Zelbor {
namespace Proc {
namespace Stock {

// The base of the stock effects: I is the effect interface, S the settings class. It keeps the settings
// (the defaults until SetSettings) and the count of processed frames, and answers the settings and
// statistics queries. Concrete effects embed the reference count and override Reset.
template <class I, class S>
class STOCKFX_EXPORT EffectStock : public virtual I
{
public:
    using SettingsType = S;

    void UpdateFormatCodec(SP<Conf::IFormatCodecVideo>&) override {}

    void Reset() override {}

    Core::Property GetSettings() const override { return Core::Property(std::string()); }

    void SetSettings(const Core::Property&) override {}

    const Settings& GetSettingsBase() const override { return m_settings; }

    // std::bad_cast for settings of another class.
    void SetSettings(const Settings& settings) override { SetSettings(dynamic_cast<const S&>(settings)); }

    // Settings equal to the current ones change nothing; others Reset the effect and are then kept.
    virtual void SetSettings(const S& settings)
    {
        if (m_settings == settings)
            return;
        Reset();
        m_settings = settings;
    }

    // "GetStatistic" with the time and processed count, and the effect's name under IMPL_NAME.
    Core::Property GetStatistic() const override
    {
        Core::Property statistic = Core::MakeStatistics("GetStatistic", m_time, m_processedCount);
        statistic.SetChildT(Core::PerformanceTimer::IMPL_NAME, GetEffectId());
        UpdateStatistic(statistic);
        return statistic;
    }

    virtual void UpdateStatistic(Core::Property&) const {}

    // The settings class identifier, "_" and the implementation name: the effect's name in traces and
    // statistics.
    static std::string GetEffectId() { return S::CLASS_ID + "_" + ImplNames::STOCK; }

protected:
    const S& GetCurrentSettings() const { return m_settings; }
    void CountProcessed() { ++m_processedCount; }

    // Replaces the frame (or changes it in place); the frame reference may hold null.
    virtual void ProcessStock(SP<IDataVideo>& frame) = 0;

private:
    S m_settings;
    std::int64_t m_time = 0;
    std::uint64_t m_processedCount = 0;
};

// The one-input stock effects: Process traces the run and passes the frame untouched while the settings
// are empty.
template <class I, class S>
class STOCKFX_EXPORT EffectStockOneInput : public EffectStock<I, S>
{
    using Base = EffectStock<I, S>;

public:
    void Process(SP<IDataVideo>& frame) override
    {
        VLOG(30) << Base::GetEffectId() << " starts";
        if (IsSettingsEmpty()) {
            VLOG(30) << Base::GetEffectId() << " is empty";
            return;
        }
        this->ProcessStock(frame);
        this->CountProcessed();
        VLOG(30) << Base::GetEffectId() << " done";
    }

protected:
    virtual bool IsSettingsEmpty() const = 0;
};

}  // namespace Stock
}  // namespace Proc
}  // namespace Zelbor
