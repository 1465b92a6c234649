#include <TirvaneUtil/UI/ProgressBar/ProgressController.h>

#include <TirvaneUtil/UI/ProgressBar/IProgressBar.h>

#include <QtBridge/Threading/FunctorExecutionForwarder.h>

#include <BaseRuntime/Progress/IProgressObserver.h>

namespace Zelbor {
namespace Tirvane {

// What forwarded calls reach: shared with them, so a call that runs after the controller is gone finds
// the link and does nothing harmful. The view is read and written on the interface thread only.
struct ProgressController::Link
{
    IProgressBar* view = nullptr;
    std::atomic<int> lastPercent{0};
};

ProgressController::ProgressController(IProgressBar* view)
    : m_forwarder(std::make_unique<Util::FunctorExecutionForwarder>()), m_link(std::make_shared<Link>())
{
    m_link->view = view;
}

ProgressController::~ProgressController() = default;

int ProgressController::Percent(long long progress, long long maximum)
{
    if (maximum <= 0)
        return -1;
    return static_cast<int>(static_cast<double>(progress) * 100.0 / static_cast<double>(maximum) + 0.5);
}

void ProgressController::Notify(Core::NotifyEvent event)
{
    m_progress.store(0);
    if (event == Core::NotifyStarted) {
        // A stop asked for before the run announced itself (in the moments the work takes to begin it)
        // stands: the run is no longer wanted. A run's end withdraws it.
        TellObservers(m_stop.load());
        CheckForExec(Started);
        return;
    }
    m_stop.exchange(false);
    TellObservers(false);
    SendOnFinished(event);
    m_showFlags.fetch_and(~static_cast<int>(Started));
}

void ProgressController::SetMaximum(long long maximum)
{
    m_maximum.store(maximum);
    CheckForExec(MaximumSet);
    SendSetInfiniteProgress(maximum == 0);
}

void ProgressController::SetProgress(long long progress)
{
    m_progress.store(progress);
    UpdateProgressValue();
}

void ProgressController::IncProgress(long long delta)
{
    m_progress.fetch_add(delta);
    UpdateProgressValue();
}

bool ProgressController::CheckForStop() const
{
    return m_stop.load();
}

void ProgressController::SetStop(bool stop)
{
    m_stop.exchange(stop);
    TellObservers(stop);
}

void ProgressController::ResetProgressBar(IProgressBar* view)
{
    m_link->view = view;
}

void ProgressController::UpdateProgressValue()
{
    const int percent = Percent(m_progress.load(), m_maximum.load());
    if (percent < 0)
        return;
    // Only the worker that moves the percentage forwards it.
    if (m_link->lastPercent.exchange(percent) != percent)
        SendSetValue();
}

void ProgressController::CheckForExec(ShowFlagValue flag)
{
    const int both = Started | MaximumSet;
    const int before = m_showFlags.fetch_or(flag);
    if (((before | flag) & both) != both)
        return;
    // Only the caller that completed the pair shows the view.
    int expected = before | flag;
    if (!m_showFlags.compare_exchange_strong(expected, 0))
        return;
    UpdateProgressValue();
    SendOnStarted();
}

void ProgressController::SendOnStarted()
{
    std::shared_ptr<Link> link = m_link;
    m_forwarder->Forward([link] {
        if (link->view)
            link->view->OnStarted();
    });
}

void ProgressController::SendOnFinished(Core::NotifyEvent event)
{
    std::shared_ptr<Link> link = m_link;
    m_forwarder->Forward([link, event] {
        if (link->view)
            link->view->OnFinished(event);
    });
}

void ProgressController::SendSetValue()
{
    std::shared_ptr<Link> link = m_link;
    m_forwarder->Forward([link] {
        if (link->view)
            link->view->SetValue(link->lastPercent.load());
    });
}

void ProgressController::SendSetInfiniteProgress(bool infinite)
{
    std::shared_ptr<Link> link = m_link;
    m_forwarder->Forward([link, infinite] {
        if (link->view)
            link->view->SetInfiniteProgress(infinite);
    });
}

void ProgressController::TellObservers(bool stop)
{
    PerformForEachEventHandler([stop](Core::IProgressObserver* observer) { observer->OnStopChanged(stop); });
}

}  // namespace Tirvane
}  // namespace Zelbor
