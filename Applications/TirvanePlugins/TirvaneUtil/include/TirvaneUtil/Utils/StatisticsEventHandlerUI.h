#pragma once

#include <TirvaneUtil/Workspace/EventHandlerUI.h>

#include <EditCore/Statistics/IStatisticsEventHandler.h>

#include <string>

namespace Zelbor {
namespace Tirvane {

// The statistics handler's face to the editing core and the tools: every call, from any thread, only
// copies its arguments and is carried out later on the thread that made the object.
class StatisticsEventHandlerUI : public virtual EventHandlerUI<DovizIded::IStatisticsEventHandler>
{
public:
    void TrackEventString(const std::string& name, const DovizIded::ParamListString& parameters) override
    {
        Post([this, name, parameters] { TrackEventStringInternal(name, parameters); });
    }
    void TrackOnceEventString(const std::string& name, const DovizIded::ParamListString& parameters) override
    {
        Post([this, name, parameters] { TrackOnceEventStringInternal(name, parameters); });
    }
    void ResetCache() override
    {
        Post([this] { ResetCacheInternal(); });
    }

    ~StatisticsEventHandlerUI() override = default;

protected:
    virtual void TrackEventStringInternal(const std::string& name,
                                          const DovizIded::ParamListString& parameters) = 0;
    virtual void TrackOnceEventStringInternal(const std::string& name,
                                              const DovizIded::ParamListString& parameters) = 0;
    virtual void ResetCacheInternal() = 0;
};

}  // namespace Tirvane
}  // namespace Zelbor
