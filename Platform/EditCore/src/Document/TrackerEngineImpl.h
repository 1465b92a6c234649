#pragma once

#include <EditCore/Document/IDovizIdedTrackerEngine.h>
#include <EditCore/Statistics/IStatisticsEventHandler.h>

#include <string>

namespace Zelbor {
namespace DovizIded {

class StatisticSettings;

class TrackerEngineImpl : public IDovizIdedTrackerEngine
{
public:
    TrackerEngineImpl(std::string productId, std::string appVersion, IStatisticsEventHandler* handler);
    ~TrackerEngineImpl() override;

    void UpdateParameters(ParamListString& parameters) const override;
    void TrackEvent(const std::string& name, const ParamListString& parameters) override;

    // Sends the statistics record of an applied package (through the once path when it asks for it);
    // nothing for a record without a name or one that is switched off.
    void TrackPackage(const StatisticSettings& statistics);

private:
    const std::string m_productId;
    const std::string m_appVersion;
    IStatisticsEventHandler* const m_handler;
};

}  // namespace DovizIded
}  // namespace Zelbor
