#pragma once

#include <TirvaneUtil/TirvaneUtilExport.h>

#include <BaseRuntime/Progress/IProgressController.h>
#include <BaseRuntime/RefCount/RefCountImpl.h>

#include <atomic>
#include <memory>

namespace Zelbor {
namespace Util {
class FunctorExecutionForwarder;
}  // namespace Util

namespace Tirvane {

class IProgressBar;

// Turns the progress reports of a long operation, from any thread, into calls on one view on the
// interface thread (the thread that made the controller), and carries the user's stop request back.
//
// A view is shown once a run has been announced (Notify with NotifyStarted) and its maximum is known, in
// either order. Percentages go to the view only when they change. A maximum of 0 puts the view into its
// indefinite mode and forwards no percentage. Reports may come from several workers at once.
//
// Forwarded calls read the attached view when they run; a view detaches itself (ResetProgressBar(nullptr))
// before it dies, and a controller released on another thread never runs a forwarded call afterwards.
class TIRVANEUTIL_EXPORT ProgressController : public virtual Core::IProgressController
{
public:
    enum ShowFlagValue : int
    {
        Started = 1,
        MaximumSet = 2,
    };

    explicit ProgressController(IProgressBar* view);
    ~ProgressController() override;
    ProgressController(const ProgressController&) = delete;
    ProgressController& operator=(const ProgressController&) = delete;

    ZELBOR_REFCOUNT_FORWARD(m_refCount)

    void Notify(Core::NotifyEvent event) override;
    void SetMaximum(long long maximum) override;
    void SetProgress(long long progress) override;
    void IncProgress(long long delta) override;
    bool CheckForStop() const override;

    // Sets or withdraws the stop request and tells every observer at once, on the calling thread.
    void SetStop(bool stop);
    // Attaches another view, or detaches with null. Interface thread only.
    void ResetProgressBar(IProgressBar* view);
    // Forwards the percentage of the current progress when it changed.
    void UpdateProgressValue();

    // The percentage of progress in maximum, rounded; -1 when maximum is not positive.
    static int Percent(long long progress, long long maximum);

    struct Link;

private:
    void CheckForExec(ShowFlagValue flag);
    void SendOnStarted();
    void SendOnFinished(Core::NotifyEvent event);
    void SendSetValue();
    void SendSetInfiniteProgress(bool infinite);
    void TellObservers(bool stop);

    RefCountImpl m_refCount;
    std::unique_ptr<Util::FunctorExecutionForwarder> m_forwarder;
    std::shared_ptr<Link> m_link;
    std::atomic<bool> m_stop{false};
    std::atomic<long long> m_maximum{100};
    std::atomic<long long> m_progress{0};
    std::atomic<int> m_showFlags{0};
};

}  // namespace Tirvane
}  // namespace Zelbor
