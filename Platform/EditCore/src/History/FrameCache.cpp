#include "History/FrameCache.h"

#include "Paint/PreviewRender.h"
#include "Render/FrameTools.h"

#include <EditCore/Exceptions/DovizIdedException.h>

#include <BaseRuntime/Exceptions/AddStack.h>

#include <glog/logging.h>

#include <atomic>
#include <chrono>
#include <new>
#include <set>

namespace Zelbor {
namespace DovizIded {
namespace {

std::atomic<int> g_keepFailure{0};

// The bytes of frames, each buffer counted once (frames may share their pixels).
struct DistinctFrameBytes
{
    std::set<const std::uint8_t*> counted;
    std::uint64_t bytes = 0;

    void Add(const SP<Proc::IDataVideo>& frame)
    {
        if (counted.insert(frame->GetPlane(0).data).second)
            bytes += FrameTools::GetFrameBytes(*frame);
    }
    bool Holds(const Proc::IDataVideo& frame) const { return counted.count(frame.GetPlane(0).data) != 0; }
};

}  // namespace

FrameCache::FrameCache(const History& history, EffectRunner& runner, KeyframeStore store,
                       std::function<std::string()> nameGenerator)
    : m_history(history),
      m_runner(runner),
      m_store(std::move(store)),
      m_names(std::move(nameGenerator)),
      m_writer(std::make_unique<KeyframeWriter>(m_store))
{
}

FrameCache::~FrameCache()
{
    // A keyframe is written only to be read back while the document lives: writes still queued or under
    // way are dropped (a write under way is broken off and leaves no file), not waited for.
    for (const auto& pending : m_pending) {
        if (pending.second.ticket)
            pending.second.ticket->Drop();
    }
}

SP<Proc::IDataVideo> FrameCache::Get(int index, const EffectRunner::Context& context,
                                     const LongWorkNotice& notice)
{
    bool told = false;
    const std::function<void()> tell = [&] {
        if (!told && notice)
            notice();
        told = true;
    };
    m_replayed = 0;
    bool owned = false;
    return Render(index, context, tell, 0, owned);
}

SP<Proc::IDataVideo> FrameCache::Render(int index, const EffectRunner::Context& context,
                                        const std::function<void()>& notice, int depth, bool& owned)
{
    owned = false;
    const HistoryStep& step = m_history.At(index);
    // A keyframe whose file could not be written is back among the frames held.
    Collect();
    const auto held = m_frames.find(step.id);
    if (held != m_frames.end())
        return held->second;
    if (SP<Proc::IDataVideo> frame = PendingFrame(step.id)) {
        Keep(step.id, frame);
        m_keyframe = step.id;
        return frame;
    }
    const auto spilled = m_spilled.find(step.id);
    if (spilled != m_spilled.end()) {
        notice();
        SP<Proc::IDataVideo> frame = m_store.Read(spilled->second);
        Keep(step.id, frame);
        m_keyframe = step.id;
        return frame;
    }
    switch (step.kind) {
        case HistoryStep::Kind::Opened:
        case HistoryStep::Kind::Frame:
            BOOST_THROW_EXCEPTION(AddStack(DovizIdedException("The frame of step " + std::to_string(index) +
                                                              " is no longer available")));
        case HistoryStep::Kind::Identity:
        case HistoryStep::Kind::Reset: {
            SP<Proc::IDataVideo> frame = Render(step.source, context, notice, depth + 1, owned);
            if (depth == 0) {
                Keep(step.id, frame);
                owned = false;
            }
            return frame;
        }
        case HistoryStep::Kind::Effects:
            break;
    }
    bool baseOwned = false;
    SP<Proc::IDataVideo> base = Render(step.source, context, notice, depth + 1, baseOwned);
    if (depth > 0 || !PreviewRender::IsFullSize(step.settings.GetEffectsSettings()))
        notice();
    VLOG(30) << "Rendering step " << index << " again";
    ++m_replayed;
    // The step's effects see the selection the step was made with, not the current one.
    EffectRunner::Context own = context;
    own.selectionMask = step.selectionMask;
    const EffectsSettings& effects = step.settings.GetEffectsSettings();
    // A frame the replay made on the way is its own: the effects may write into it, so that a replay
    // holds the frame it started from and one more.
    SP<Proc::IDataVideo> frame =
        baseOwned ? m_runner.RunOnOwn(effects, base, own) : m_runner.Run(effects, base, own);
    // The same working format as when the step was made.
    frame = FrameTools::ToWorkingFormat(frame);
    owned = frame.get() == base.get() ? baseOwned : baseOwned || !FrameTools::SharesPixels(*frame, *base);
    base = nullptr;
    if (depth == 0) {
        Keep(step.id, frame);
        owned = false;
    }
    return frame;
}

SP<Proc::IDataVideo> FrameCache::Peek(int index) const
{
    const HistoryStep& step = m_history.At(index);
    const auto held = m_frames.find(step.id);
    if (held != m_frames.end())
        return held->second;
    if (SP<Proc::IDataVideo> frame = PendingFrame(step.id))
        return frame;
    const auto spilled = m_spilled.find(step.id);
    if (spilled == m_spilled.end())
        BOOST_THROW_EXCEPTION(AddStack(
            DovizIdedException("The frame of step " + std::to_string(index) + " is no longer available")));
    return m_store.Read(spilled->second);
}

void FrameCache::SetKeepFailure(int failure)
{
    g_keepFailure = failure;
}

void FrameCache::Keep(std::uint64_t id, const SP<Proc::IDataVideo>& frame)
{
    switch (g_keepFailure.load()) {
        case 1:
            BOOST_THROW_EXCEPTION(AddStack(DovizIdedException("The frame could not be kept")));
        case 2:
            throw std::bad_alloc();
        default:
            break;
    }
    m_frames[id] = frame;
}

void FrameCache::Settle(HistoryStep& step, const SP<Proc::IDataVideo>& frame) const
{
    step.frameInfo = *frame->GetFrameInfo();
    bool keyframe = false;
    switch (step.kind) {
        case HistoryStep::Kind::Opened:
            step.replaySeconds = 0.0;
            break;
        case HistoryStep::Kind::Frame:
            keyframe = true;
            break;
        case HistoryStep::Kind::Identity:
        case HistoryStep::Kind::Reset:
            step.replaySeconds = ReplaySecondsOf(step);
            break;
        case HistoryStep::Kind::Effects:
            step.replaySeconds = ReplaySecondsOf(step);
            keyframe = step.renderSeconds >= EXPENSIVE_SECONDS || step.replaySeconds > REPLAY_SECONDS ||
                       ReplayStepsOf(step) > REPLAY_STEPS;
            break;
    }
    if (keyframe) {
        step.keyframe = true;
        step.replaySeconds = 0.0;
    }
}

void FrameCache::Hold(const HistoryStep& step, const SP<Proc::IDataVideo>& frame)
{
    Keep(step.id, frame);
    if (step.keyframe) {
        m_keyframes.insert(step.id);
        m_keyframe = step.id;
    }
}

double FrameCache::ReplaySecondsOf(const HistoryStep& step) const
{
    double seconds = step.kind == HistoryStep::Kind::Effects ? step.renderSeconds : 0.0;
    if (step.source >= 0) {
        const HistoryStep& source = m_history.At(step.source);
        if (!IsAnchor(source))
            seconds += source.replaySeconds;
    }
    return seconds;
}

int FrameCache::ReplayStepsOf(const HistoryStep& step) const
{
    int steps = step.kind == HistoryStep::Kind::Effects ? 1 : 0;
    for (int index = step.source; index >= 0;) {
        const HistoryStep& source = m_history.At(index);
        if (IsAnchor(source))
            break;
        if (source.kind == HistoryStep::Kind::Effects)
            ++steps;
        index = source.source;
    }
    return steps;
}

bool FrameCache::IsAnchor(const HistoryStep& step) const
{
    return step.kind == HistoryStep::Kind::Opened || step.kind == HistoryStep::Kind::Frame || step.keyframe;
}

bool FrameCache::InMemory(std::uint64_t id) const
{
    return m_frames.count(id) != 0 || m_pending.count(id) != 0;
}

bool FrameCache::OnDisk(std::uint64_t id) const
{
    if (m_spilled.count(id) != 0)
        return true;
    const auto pending = m_pending.find(id);
    return pending != m_pending.end() && pending->second.ticket->Done() &&
           pending->second.ticket->Error().empty();
}

void FrameCache::Forget(const std::vector<std::uint64_t>& ids)
{
    for (std::uint64_t id : ids) {
        m_frames.erase(id);
        m_keyframes.erase(id);
        m_unwritable.erase(id);
        const auto pending = m_pending.find(id);
        if (pending != m_pending.end()) {
            pending->second.ticket->Drop();
            m_pending.erase(pending);
        }
        const auto spilled = m_spilled.find(id);
        if (spilled != m_spilled.end()) {
            KeyframeStore::Remove(spilled->second);
            m_spilled.erase(spilled);
        }
        if (m_keyframe == id)
            m_keyframe = 0;
    }
}

void FrameCache::Trim()
{
    Collect();
    const HistoryStep& current = m_history.At(m_history.Current());
    std::set<std::uint64_t> keep{m_history.At(0).id, current.id};
    if (current.kind == HistoryStep::Kind::Effects && current.source >= 0)
        keep.insert(m_history.At(current.source).id);
    if (m_keyframe != 0)
        keep.insert(m_keyframe);
    const auto held = m_frames.find(current.id);
    // The frame the next undo of an effects step shows, when it is held and there is room for it.
    const int undoTarget = m_history.UndoTarget();
    if (current.kind == HistoryStep::Kind::Effects && undoTarget >= 0 && held != m_frames.end() &&
        m_frames.count(m_history.At(undoTarget).id) != 0) {
        DistinctFrameBytes kept;
        for (std::uint64_t id : keep) {
            const auto frame = m_frames.find(id);
            if (frame != m_frames.end())
                kept.Add(frame->second);
        }
        const SP<Proc::IDataVideo>& target = m_frames.at(m_history.At(undoTarget).id);
        if (kept.Holds(*target) || kept.bytes + FrameTools::GetFrameBytes(*target) <=
                                       KEPT_FRAMES * FrameTools::GetFrameBytes(*held->second))
            keep.insert(m_history.At(undoTarget).id);
    }
    // Room for KEPT_FRAMES frames of the current size, those on their way to disk included: the next
    // step, or the replay the next undo needs, makes one or two more.
    Release(keep, held != m_frames.end() ? KEPT_FRAMES * FrameTools::GetFrameBytes(*held->second) : 0);
}

void FrameCache::MakeRoomFor(int base)
{
    Collect();
    const HistoryStep& step = m_history.At(base);
    std::set<std::uint64_t> keep{m_history.At(0).id, step.id, m_history.At(m_history.Current()).id};
    if (m_keyframe != 0)
        keep.insert(m_keyframe);
    const auto held = m_frames.find(step.id);
    // Room for KEPT_FRAMES frames of base's size, those on their way to disk included: the new frame
    // makes one more.
    Release(keep, held != m_frames.end() ? KEPT_FRAMES * FrameTools::GetFrameBytes(*held->second) : 0);
}

void FrameCache::Release(const std::set<std::uint64_t>& keep, std::uint64_t budget)
{
    // Keyframes that leave memory while another one is being written wait in memory for their turn.
    std::vector<std::uint64_t> waiting;
    for (auto entry = m_frames.begin(); entry != m_frames.end();) {
        if (keep.count(entry->first) != 0) {
            ++entry;
            continue;
        }
        if (m_keyframes.count(entry->first) != 0 && m_spilled.count(entry->first) == 0) {
            if (m_unwritable.count(entry->first) != 0) {
                ++entry;
                continue;
            }
            if (m_pending.count(entry->first) == 0) {
                if (!m_pending.empty()) {
                    waiting.push_back(entry->first);
                    ++entry;
                    continue;
                }
                Spill(entry->first, entry->second);
            }
        }
        entry = m_frames.erase(entry);
    }
    // Beyond the budget, the writes before are waited for, so that memory stays bounded when keyframes
    // come faster than the disk takes them.
    for (std::uint64_t id : waiting) {
        if (MemorySize() <= budget)
            break;
        for (const auto& pending : m_pending)
            pending.second.ticket->Wait();
        Collect();
        const auto entry = m_frames.find(id);
        if (entry == m_frames.end() || m_unwritable.count(id) != 0)
            continue;
        Spill(id, entry->second);
        m_frames.erase(entry);
    }
    // A write that lags far behind holds its frame beyond the budget too: it is waited for.
    if (!m_pending.empty() && MemorySize() > budget) {
        for (const auto& pending : m_pending)
            pending.second.ticket->Wait();
        Collect();
    }
}

void FrameCache::Spill(std::uint64_t id, const SP<Proc::IDataVideo>& frame)
{
    const std::string name = m_names ? m_names() : "keyframe-" + std::to_string(id);
    m_pending[id] = Pending{frame, m_writer->Write(frame, name)};
}

void FrameCache::Collect()
{
    for (auto entry = m_pending.begin(); entry != m_pending.end();) {
        const KeyframeWriter::Ticket& ticket = entry->second.ticket;
        if (!ticket->Done()) {
            ++entry;
            continue;
        }
        if (ticket->Error().empty()) {
            m_spilled[entry->first] = ticket->Path();
        } else {
            LOG(WARNING) << "A keyframe stays in memory: " << ticket->Error();
            m_unwritable.insert(entry->first);
            m_frames[entry->first] = entry->second.frame;
        }
        entry = m_pending.erase(entry);
    }
}

SP<Proc::IDataVideo> FrameCache::PendingFrame(std::uint64_t id) const
{
    const auto pending = m_pending.find(id);
    return pending != m_pending.end() ? pending->second.frame : nullptr;
}

std::uint64_t FrameCache::MemorySize() const
{
    DistinctFrameBytes total;
    for (const auto& entry : m_frames)
        total.Add(entry.second);
    for (const auto& entry : m_pending)
        total.Add(entry.second.frame);
    return total.bytes;
}

}  // namespace DovizIded
}  // namespace Zelbor
