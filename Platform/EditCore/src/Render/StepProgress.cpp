/*
 * Maps the progress of several stages onto one run of TOTAL units. The constructor turns the costs
 * into boundaries, BeginStage picks the current pair of them, and each report is scaled between
 * the two and passed through MoveTo, which only goes forward. The reporting methods hold m_mutex
 * while they tell the target, so the target must not report back into this object from such a
 * call.
 */
#include "Render/StepProgress.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace Zelbor {
namespace DovizIded {

SP<StepProgress> StepProgress::Create(const SP<Core::IProgressController>& target,
                                      const std::vector<double>& costs)
{
    return SP<StepProgress>(new StepProgress(target, costs));
}

StepProgress::StepProgress(const SP<Core::IProgressController>& target, const std::vector<double>& costs)
    : m_target(target)
{
    // An empty list becomes a single stage, so m_bounds has at least two entries, which BeginStage
    // and StageMoved rely on.
    std::vector<double> shares = costs.empty() ? std::vector<double>{1.0} : costs;
    double smallest = 0.0;
    for (const double cost : shares) {
        if (cost > 0.0 && std::isfinite(cost))
            smallest = smallest > 0.0 ? std::min(smallest, cost) : cost;
    }
    if (smallest <= 0.0)
        smallest = 1.0;
    for (double& cost : shares) {
        // The negated comparison also catches NaN, which fails every ordering test.
        if (!(cost > 0.0) || !std::isfinite(cost))
            cost = smallest;
    }
    const double sum = std::accumulate(shares.begin(), shares.end(), 0.0);
    m_bounds.reserve(shares.size() + 1);
    double before = 0.0;
    // Costs 1 and 3 add up to 4 and give the bounds 0, 250000 and, from the push after the loop,
    // exactly TOTAL.
    for (const double cost : shares) {
        m_bounds.push_back(static_cast<long long>(std::llround(TOTAL * before / sum)));
        before += cost;
    }
    m_bounds.push_back(TOTAL);
}

void StepProgress::BeginStage(std::size_t stage)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // The last valid stage is two below the number of bounds; a larger index is held there so that
    // m_stage + 1 stays in range.
    m_stage = std::min(stage, m_bounds.size() - 2);
    m_stageMaximum = 0;
    m_stageProgress = 0;
    MoveTo(m_bounds[m_stage]);
}

void StepProgress::Finish()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_started || m_ended)
        return;
    // Must come before m_ended is set, since MoveTo ignores everything after the end.
    MoveTo(TOTAL);
    m_ended = true;
    m_target->Notify(Core::NotifyFinished);
}

void StepProgress::End(Core::NotifyEvent event)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_started || m_ended)
        return;
    m_ended = true;
    m_target->Notify(event);
}

void StepProgress::Notify(Core::NotifyEvent event)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_ended)
        return;
    switch (event) {
        case Core::NotifyStarted:
            m_stageMaximum = 0;
            m_stageProgress = 0;
            // Later stages only reset their own counters; the target hears a single start.
            if (m_started)
                return;
            m_started = true;
            m_target->Notify(Core::NotifyStarted);
            m_target->SetMaximum(TOTAL);
            // Stages passed over before the first start have already moved m_position, without the
            // target being told; it catches up here.
            m_target->SetProgress(m_position);
            return;
        case Core::NotifyFinished:
            MoveTo(m_bounds[m_stage + 1]);
            return;
        default:
            // A stop or a failure ends the step's run; told also when no start was, as the effect alone
            // would have told it.
            m_ended = true;
            m_target->Notify(event);
            return;
    }
}

void StepProgress::SetMaximum(long long maximum)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_stageMaximum = maximum;
    StageMoved();
}

void StepProgress::SetProgress(long long progress)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_stageProgress = progress;
    StageMoved();
}

void StepProgress::IncProgress(long long delta)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_stageProgress += delta;
    StageMoved();
}

bool StepProgress::CheckForStop() const
{
    return m_target->CheckForStop();
}

void StepProgress::RegisterEventHandler(Core::IProgressObserver* observer)
{
    m_target->RegisterEventHandler(observer);
}

void StepProgress::UnregisterEventHandler(Core::IProgressObserver* observer)
{
    m_target->UnregisterEventHandler(observer);
}

void StepProgress::StageMoved()
{
    // A run of unknown length moves the bar at its end only.
    if (m_stageMaximum <= 0)
        return;
    // Between the bounds 250000 and 1000000, progress 50 of 200 is 0.25 of 750000, so the target
    // moves to 437500.
    const double done =
        std::clamp(static_cast<double>(m_stageProgress) / static_cast<double>(m_stageMaximum), 0.0, 1.0);
    const long long first = m_bounds[m_stage];
    const long long share = m_bounds[m_stage + 1] - first;
    MoveTo(first + static_cast<long long>(static_cast<double>(share) * done));
}

void StepProgress::MoveTo(long long position)
{
    // Expects m_mutex to be held by the caller. Dropping smaller positions keeps the target from
    // going back when a stage restarts its count.
    if (m_ended || position <= m_position)
        return;
    m_position = std::min(position, TOTAL);
    if (m_started)
        m_target->SetProgress(m_position);
}

}  // namespace DovizIded
}  // namespace Zelbor
