#pragma once

#include <TirvaneUtil/TirvaneUtilExport.h>

#include <BaseRuntime/Progress/IProgressController.h>
#include <BaseRuntime/Progress/NotifyEvent.h>
#include <BaseRuntime/RefCount/SP.h>

namespace Zelbor {
namespace Tirvane {

// A progress view. Its controller calls it on the interface thread only.
class TIRVANEUTIL_EXPORT IProgressBar
{
public:
    // A run with a known amount of work begins: reset and show.
    virtual void OnStarted() = 0;
    // The run ended with the event (NotifyFinished, NotifyStopped, NotifyFailed or the runtime's own).
    virtual void OnFinished(Core::NotifyEvent event) = 0;
    virtual void SetValue(int percent) = 0;
    // A new reference to the view's controller.
    virtual SP<Core::IProgressController> GetProgressController() const = 0;
    virtual void Close() {}
    // The amount of work of the run is not known.
    virtual void SetInfiniteProgress(bool /*infinite*/) {}
    virtual ~IProgressBar();
};

}  // namespace Tirvane
}  // namespace Zelbor
