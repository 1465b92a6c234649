#pragma once

#include <EditCore/EditCoreExport.h>

#include <BaseRuntime/Progress/IProgressController.h>
#include <BaseRuntime/RefCount/RefCountImpl.h>
#include <BaseRuntime/RefCount/SP.h>

#include <cstddef>
#include <mutex>
#include <vector>

namespace Zelbor {
namespace DovizIded {

// One run of progress for the effects of a list that run one after another: each effect reports its own
// run (start, maximum, steps, end) as if it were alone, and the target sees one run that moves from the
// start to the end once, each effect taking a share of it that follows its expected cost.
//
// The target is told the start when the first effect tells its own, with the maximum TOTAL and the place
// the run has reached; the effects' progress maps into their shares and never takes the target back. An
// effect's end moves the target to the end of its share; the end of the whole run is told by Finish. An
// effect that tells that it stopped or failed ends the target's run at once, and the later reports of the
// run are dropped. Effects that report nothing are passed over when the next one begins. Stop requests and
// their observers are the target's. Reports may come from several threads at once.
class EDITCORE_EXPORT StepProgress : public virtual Core::IProgressController
{
public:
    // The units of the target's run.
    static constexpr long long TOTAL = 1000000;

    // A run of the stages (in order) whose expected costs are given; a cost that is not positive counts
    // as the smallest share.
    static SP<StepProgress> Create(const SP<Core::IProgressController>& target,
                                   const std::vector<double>& costs);

    ZELBOR_REFCOUNT_FORWARD(m_refCount)

    // The stage whose reports come next; the stages before it count as done.
    void BeginStage(std::size_t stage);
    // Every stage ran: the target's run, when it was told to start, ends with NotifyFinished at its end.
    void Finish();
    // The stages ended early: the target's run, when it was told to start and has not ended, ends with the
    // event.
    void End(Core::NotifyEvent event);

    void Notify(Core::NotifyEvent event) override;
    void SetMaximum(long long maximum) override;
    void SetProgress(long long progress) override;
    void IncProgress(long long delta) override;
    bool CheckForStop() const override;
    void RegisterEventHandler(Core::IProgressObserver* observer) override;
    void UnregisterEventHandler(Core::IProgressObserver* observer) override;

    // Where each stage starts in TOTAL units; the last entry is TOTAL.
    const std::vector<long long>& Bounds() const { return m_bounds; }

private:
    StepProgress(const SP<Core::IProgressController>& target, const std::vector<double>& costs);

    // The place of the current stage's own progress in the target's run, forwarded when it moves on.
    void MoveTo(long long position);
    void StageMoved();

    const SP<Core::IProgressController> m_target;
    std::vector<long long> m_bounds;
    mutable std::mutex m_mutex;
    std::size_t m_stage = 0;
    long long m_stageMaximum = 0;
    long long m_stageProgress = 0;
    long long m_position = 0;
    bool m_started = false;
    bool m_ended = false;
    RefCountImpl m_refCount;
};

}  // namespace DovizIded
}  // namespace Zelbor
