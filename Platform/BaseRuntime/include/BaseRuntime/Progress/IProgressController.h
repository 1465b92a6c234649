#pragma once

#include <BaseRuntime/BaseRuntimeExport.h>
#include <BaseRuntime/Events/EventHandlerList.h>
#include <BaseRuntime/Progress/IProgressObserver.h>
#include <BaseRuntime/Progress/NotifyEvent.h>
#include <BaseRuntime/RefCount/IRefCountable.h>

namespace Zelbor {
namespace Core {

// How a long operation reports its progress and learns of a stop request, from any thread.
// Its observer list is told of stop requests.
class BASERUNTIME_EXPORT IProgressController
    : public virtual IRefCountable,
      public virtual EventHandlerList<IProgressObserver, SyncExecutePolicy>
{
public:
    virtual void Notify(NotifyEvent event) = 0;
    // Amount of work of the run; 0 when it is not known.
    virtual void SetMaximum(long long maximum) = 0;
    virtual void SetProgress(long long progress) = 0;
    virtual void IncProgress(long long delta) = 0;
    // True while a stop request stands.
    virtual bool CheckForStop() const = 0;

    ~IProgressController() override;
};

}  // namespace Core
}  // namespace Zelbor
