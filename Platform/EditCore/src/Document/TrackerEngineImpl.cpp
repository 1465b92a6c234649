/*
 * Forwards statistics events to a handler the engine holds by raw pointer. TrackEvent adds the
 * product id and version to the caller's parameters through UpdateParameters, while TrackPackage
 * sends a record's own parameters as they stand.
 */
#include "Document/TrackerEngineImpl.h"

#include <EditCore/Statistics/StatisticSettings.h>

namespace Zelbor {
namespace DovizIded {

TrackerEngineImpl::TrackerEngineImpl(std::string productId, std::string appVersion,
                                     IStatisticsEventHandler* handler)
    : m_productId(std::move(productId)), m_appVersion(std::move(appVersion)), m_handler(handler)
{
}

TrackerEngineImpl::~TrackerEngineImpl() = default;

// An empty id or version leaves its key untouched; otherwise the value replaces what the caller
// had under that key.
void TrackerEngineImpl::UpdateParameters(ParamListString& parameters) const
{
    if (!m_productId.empty())
        parameters[IStatisticsEventHandler::KEY_SOURCE_PRODUCT] = m_productId;
    if (!m_appVersion.empty())
        parameters[IStatisticsEventHandler::KEY_SOURCE_VERSION] = m_appVersion;
}

void TrackerEngineImpl::TrackEvent(const std::string& name, const ParamListString& parameters)
{
    if (m_handler == nullptr || name.empty())
        return;
    // The completion works on a copy because the caller's list is const.
    ParamListString completed = parameters;
    UpdateParameters(completed);
    m_handler->TrackEventString(name, completed);
}

void TrackerEngineImpl::TrackPackage(const StatisticSettings& statistics)
{
    // Checked before the once choice, so a disabled record reaches neither path of the handler.
    if (m_handler == nullptr || statistics.GetName().empty() || !statistics.IsEnabled())
        return;
    if (statistics.IsOnce())
        m_handler->TrackOnceEventString(statistics.GetName(), statistics.GetParams());
    else
        m_handler->TrackEventString(statistics.GetName(), statistics.GetParams());
}

}  // namespace DovizIded
}  // namespace Zelbor
