#pragma once

#include "Document/IDocumentCore.h"
#include "History/HistoryStep.h"

#include <EditCore/Statistics/StatisticSettings.h>

#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

namespace Zelbor {
namespace DovizIded {

// One change of the history or the frames, from start to end. Every operation that adds a step or moves
// the position goes through one: it holds the document's lock for its life and remembers whether the
// image was saved.
//
// Run carries out the change, which renders what it needs (FrameAt, Waiting) and ends by naming what it
// does to the history (Append or Move). Then, in one place:
// - on failure nothing changes: the history is put back, a frame kept for the new step is dropped, and
//   one Throw goes out (a memory shortage as NotEnoughMemory); a stopped render is only logged;
// - on success the step is appended or the position moved, the frames of dropped steps are forgotten,
//   the frame cache trimmed, and the events queued: Wait(false) when a Wait(true) went out, then the tool
//   of the step crossed, the frame event, the undo event and the change to save.
// Wait(false) follows a Wait(true) exactly once; the statistics of the change go out after the lock is
// released. Without Run, a transaction only reads: it holds the lock and brackets a long render of
// FrameAt with the wait events.
class StepTransaction
{
public:
    explicit StepTransaction(IDocumentCore& document);
    // A render outside the history (ProcessFrames, RenderFrames): the lock is not held while it runs, only
    // taken to report a failure; Run changes neither the history nor the frames.
    struct OutsideHistory
    {
    };
    StepTransaction(IDocumentCore& document, OutsideHistory);
    ~StepTransaction();

    StepTransaction(const StepTransaction&) = delete;
    StepTransaction& operator=(const StepTransaction&) = delete;

    // Runs the change as above; true when it went through. what names the change in the log.
    bool Run(const char* what, const std::function<void()>& change);

    // The frame of a history index, rendered as needed (a long render is announced by Waiting).
    SP<Proc::IDataVideo> FrameAt(int index);
    // FrameAt for the frame a new step is made on: the frames the history lets go of once that step is
    // there leave memory first (FrameCache::MakeRoomFor).
    SP<Proc::IDataVideo> BaseFrameAt(int index);
    // Announces long work: Wait(true), once.
    void Waiting();
    // Runs work that reads nothing of the document without holding the document's lock, so that the
    // document answers other callers meanwhile; the lock is held again when it returns or throws.
    void Unlocked(const std::function<void()>& work);
    bool IsWaiting() const { return m_waiting; }

    // The change appends step (its frame given) after the current one, after dropping the steps after
    // truncateTo when that is not -1; reported by a frame event of kind.
    void Append(HistoryStep step, const SP<Proc::IDataVideo>& frame, std::int32_t kind, int truncateTo = -1);
    // The change makes target current; crossed is the step whose tool the move brings back (-1: none, the
    // position stays and only the frame event of kind goes out).
    void Move(int target, int crossed, std::int32_t kind);
    // Package statistics to report once the lock is released.
    void Track(const StatisticSettings& statistics);

private:
    enum class Change
    {
        None,
        Append,
        Move
    };

    void Commit();
    void AfterCommit();
    void WriteNewFrameAhead();

    IDocumentCore& m_document;
    std::unique_lock<std::recursive_mutex> m_lock;
    bool m_wasSaved = false;
    bool m_waiting = false;
    bool m_outside = false;

    Change m_change = Change::None;
    HistoryStep m_step;
    SP<Proc::IDataVideo> m_frame;
    std::int32_t m_kind = 0;
    int m_target = -1;
    int m_crossed = -1;
    std::vector<StatisticSettings> m_statistics;
};

}  // namespace DovizIded
}  // namespace Zelbor
