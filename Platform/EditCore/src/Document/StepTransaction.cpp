#include "Document/StepTransaction.h"

#include "History/FrameCache.h"
#include "History/History.h"
#include "Render/RenderCancelled.h"

#include <glog/logging.h>

#include <utility>

namespace Zelbor {
namespace DovizIded {

StepTransaction::StepTransaction(IDocumentCore& document)
    : m_document(document), m_lock(document.Mutex()), m_wasSaved(document.IsSavedLocked())
{
}

StepTransaction::StepTransaction(IDocumentCore& document, OutsideHistory)
    : m_document(document), m_lock(document.Mutex(), std::defer_lock), m_outside(true)
{
}

StepTransaction::~StepTransaction()
{
    if (m_waiting)
        m_document.PostWait(false);
    if (m_lock.owns_lock())
        m_lock.unlock();
    for (const StatisticSettings& statistics : m_statistics)
        m_document.TrackPackage(statistics);
}

bool StepTransaction::Run(const char* what, const std::function<void()>& change)
{
    try {
        change();
        if (!m_outside)
            Commit();
    } catch (const RenderCancelled&) {
        LOG(INFO) << what << " was stopped";
        m_statistics.clear();
        return false;
    } catch (...) {
        m_statistics.clear();
        if (!m_lock.owns_lock())
            m_lock.lock();
        m_document.PostCurrentError();
        return false;
    }
    if (!m_outside)
        AfterCommit();
    return true;
}

SP<Proc::IDataVideo> StepTransaction::FrameAt(int index)
{
    return m_document.Frames().Get(index, m_document.RenderContext(), [this] { Waiting(); });
}

SP<Proc::IDataVideo> StepTransaction::BaseFrameAt(int index)
{
    // Letting go only moves frames out of memory: when it fails, they stay.
    try {
        m_document.Frames().MakeRoomFor(m_document.EditHistory().Resolve(index));
    } catch (...) {
        LOG(WARNING) << "The frames kept in memory could not be trimmed";
    }
    return FrameAt(index);
}

void StepTransaction::Waiting()
{
    if (m_waiting)
        return;
    m_waiting = true;
    m_document.PostWait(true);
}

void StepTransaction::Unlocked(const std::function<void()>& work)
{
    if (!m_lock.owns_lock()) {
        work();
        return;
    }
    m_lock.unlock();
    try {
        work();
    } catch (...) {
        m_lock.lock();
        throw;
    }
    m_lock.lock();
}

void StepTransaction::Append(HistoryStep step, const SP<Proc::IDataVideo>& frame, std::int32_t kind,
                             int truncateTo)
{
    m_change = Change::Append;
    m_step = std::move(step);
    m_frame = frame;
    m_kind = kind;
    m_target = truncateTo;
}

void StepTransaction::Move(int target, int crossed, std::int32_t kind)
{
    m_change = Change::Move;
    m_target = target;
    m_crossed = crossed;
    m_kind = kind;
}

void StepTransaction::Track(const StatisticSettings& statistics)
{
    m_statistics.push_back(statistics);
}

void StepTransaction::Commit()
{
    History& history = m_document.EditHistory();
    FrameCache& frames = m_document.Frames();
    if (m_change == Change::None)
        return;
    if (m_change == Change::Move) {
        history.SetCurrent(m_target);
        return;
    }
    // Until the frames of the dropped steps are forgotten, the history taken here gives everything back.
    const History before = history;
    std::uint64_t added = 0;
    std::vector<std::uint64_t> dropped;
    try {
        // The step is complete before it joins the history: frame size, timings, its part of the scene.
        if (m_target >= 0)
            dropped = history.TruncateAfter(m_target);
        frames.Settle(m_step, m_frame);
        m_document.CompleteStep(m_step, m_kind);
        const std::vector<std::uint64_t> redone = history.Append(std::move(m_step));
        dropped.insert(dropped.end(), redone.begin(), redone.end());
        added = history.At(history.Current()).id;
        frames.Hold(history.At(history.Current()), m_frame);
    } catch (...) {
        history = before;
        if (added != 0)
            frames.Forget({added});
        throw;
    }
    frames.Forget(dropped);
}

void StepTransaction::WriteNewFrameAhead()
{
    // The pictures of a new step (a painter's frame, a selection mask, the shapes' pictures) are written
    // for the session while the user goes on, not when the program ends; when that fails, the session
    // save writes them.
    try {
        m_document.WriteNewFramesAhead();
    } catch (...) {
        LOG(WARNING) << "The new step's pictures are not written ahead for the session";
    }
}

void StepTransaction::AfterCommit()
{
    // Trimming only moves frames out of memory: when it fails, the frames stay and the change stands.
    try {
        m_document.Frames().Trim();
    } catch (...) {
        LOG(WARNING) << "The frames kept in memory could not be trimmed";
    }
    if (m_waiting) {
        m_document.PostWait(false);
        m_waiting = false;
    }
    switch (m_change) {
        case Change::None:
            break;
        case Change::Append:
            m_document.QueueFrame(m_kind, m_wasSaved);
            WriteNewFrameAhead();
            break;
        case Change::Move:
            if (m_crossed >= 0)
                m_document.QueueMove(m_document.GetHistory().At(m_crossed), m_kind, m_wasSaved);
            else
                m_document.QueueFrame(m_kind, m_wasSaved);
            break;
    }
}

}  // namespace DovizIded
}  // namespace Zelbor
