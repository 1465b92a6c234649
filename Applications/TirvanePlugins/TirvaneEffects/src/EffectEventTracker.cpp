/*
 * Passes usage events to the statistics handler of the current document. An event is dropped
 * silently if its name is empty or if the document or its handler is absent.
 */
#include <TirvaneEffects/EffectEventTracker.h>

#include <TirvaneUtil/Workspace/IWorkspaceController.h>

#include <EditCore/Statistics/IStatisticsEventHandler.h>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneEffects {

void EffectEventTracker::SetWorkspaceController(const std::weak_ptr<IWorkspaceController>& controller)
{
    IWorkspaceUser::SetWorkspaceController(controller);
}

EffectEventTracker::~EffectEventTracker() = default;

void EffectEventTracker::TrackEvent(const std::string& name,
                                    const std::map<std::string, std::string>& parameters) const
{
    if (name.empty())
        return;
    const std::shared_ptr<IWorkspaceController> document = GetWorkspaceController(false);
    if (!document)
        return;
    // The handler is fetched anew for each event, so a change of document needs no update here.
    if (DovizIded::IStatisticsEventHandler* statistics = document->GetStatisticsEventHandler())
        statistics->TrackEventString(name, parameters);
}

}  // namespace TirvaneEffects
}  // namespace Tirvane
}  // namespace Zelbor
