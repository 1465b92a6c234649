#pragma once

#include "History/History.h"
#include "Memory/KeyframeStore.h"
#include "Memory/KeyframeWriter.h"
#include "Render/EffectRunner.h"

#include <EditCore/EditCoreExport.h>

#include <MediaCore/Frames/IDataVideo.h>

#include <BaseRuntime/RefCount/SP.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Zelbor {
namespace DovizIded {

// The frames of a history. Steps are recipes; only a few frames are held in memory: the image as opened,
// the current frame, the basic frame of the current package, the frame an undo of an effects step goes to
// (when it is held already and the frames held stay within KEPT_FRAMES frames of the current size) and one
// keyframe. Any
// other frame is rebuilt from the nearest frame held (in memory or on disk) by replaying the recipes
// after it; the frames made on the way are the replay's own, so effects that allow it run on them in
// place.
//
// Keyframes: a step whose own rendering took EXPENSIVE_SECONDS or more, a step with a given frame, and
// a step whose replay would take more than REPLAY_SECONDS or render more than REPLAY_STEPS steps, so
// that reaching any step costs a bounded replay. A keyframe that leaves memory is written, compressed,
// into the session folder, so that it is read back instead of rendered again. The file is written in the
// background (KeyframeWriter), one at a time: the frame stays in memory until its file is complete and
// is used from there when asked for meanwhile. A keyframe that leaves memory while another is being
// written stays in memory for its turn as long as the frames in memory, those being written included,
// stay within KEPT_FRAMES frames; beyond that the writes before it are waited for, as is a write that
// holds its frame beyond them. A keyframe whose file cannot be written stays
// in memory. The cache's end drops the writes still queued or running instead of waiting for them. Before a new step is rendered, the
// frames it would make unneeded leave memory first (MakeRoomFor), so that a step adds no frame to the
// peak beyond the new one.
class FrameCache
{
public:
    static constexpr double EXPENSIVE_SECONDS = 1.0;
    static constexpr double REPLAY_SECONDS = 0.5;
    static constexpr int REPLAY_STEPS = 3;
    static constexpr int KEPT_FRAMES = 4;

    // Called once, before the first long stretch of work of a Get (a replay, a read from disk or an effect
    // that is not per-pixel).
    using LongWorkNotice = std::function<void()>;

    FrameCache(const History& history, EffectRunner& runner, KeyframeStore store,
               std::function<std::string()> nameGenerator);
    ~FrameCache();

    // The frame of a step (an index of the history), rendered or read as needed.
    SP<Proc::IDataVideo> Get(int index, const EffectRunner::Context& context, const LongWorkNotice& notice);
    // The frame of a step that keeps one (the image as opened, a frame given by a painter, a keyframe):
    // the one in memory, or else read from its file without being kept. DovizIdedException when the step
    // keeps none.
    SP<Proc::IDataVideo> Peek(int index) const;
    // Completes a step about to join the history with what its frame tells: its size, the seconds its
    // replay would take and whether it is a keyframe. The history's steps are not changed once they are
    // in it.
    void Settle(HistoryStep& step, const SP<Proc::IDataVideo>& frame) const;
    // Holds frame as the frame of a settled step that has joined the history.
    void Hold(const HistoryStep& step, const SP<Proc::IDataVideo>& frame);
    // Whether the frame of the step is held in memory (also while its file is being written).
    bool InMemory(std::uint64_t id) const;
    // Whether the frame of the step is kept in a complete file.
    bool OnDisk(std::uint64_t id) const;
    // Lets go of the frames of these steps (dropped from the history), files included.
    void Forget(const std::vector<std::uint64_t>& ids);
    // Keeps in memory only the frames the current position needs (see above), writing keyframes that
    // leave memory to disk first.
    void Trim();
    // Before a new step is made on the frame of step base: keeps in memory only the image as opened,
    // base's frame, the current frame and the keyframe held, letting go as Trim does of the frames that
    // the history no longer holds on to once the new step is current (such as the frame before the
    // current one), so that the new frame does not join them at the peak.
    void MakeRoomFor(int base);
    // Bytes of the frames held in memory (those being written included), each buffer counted once.
    std::uint64_t MemorySize() const;
    // The steps the last Get rendered again (0 when the frame was held or read back).
    int LastReplaySteps() const { return m_replayed; }

    // For tests of the failure paths: taking a frame in (a new step's, a rendered one, one read back)
    // fails, with an error (1) or for want of memory (2), until set back to 0.
    EDITCORE_EXPORT static void SetKeepFailure(int failure);

private:
    void Keep(std::uint64_t id, const SP<Proc::IDataVideo>& frame);
    // The seconds a replay of the step would take from the nearest frame kept.
    double ReplaySecondsOf(const HistoryStep& step) const;
    // The steps a replay of the step would render from the nearest frame kept.
    int ReplayStepsOf(const HistoryStep& step) const;
    // The frame of a step; owned tells whether it is the replay's own (held nowhere, so that the next step
    // of the replay may write into it).
    SP<Proc::IDataVideo> Render(int index, const EffectRunner::Context& context,
                                const std::function<void()>& notice, int depth, bool& owned);
    bool IsAnchor(const HistoryStep& step) const;
    // Lets go of the frames held in memory but those of keep, writing keyframes that leave to disk first;
    // beyond budget bytes in memory, the writes before are waited for.
    void Release(const std::set<std::uint64_t>& keep, std::uint64_t budget);
    void Spill(std::uint64_t id, const SP<Proc::IDataVideo>& frame);
    // Takes in the writes that are done: their files, or their frames back when they failed.
    void Collect();
    SP<Proc::IDataVideo> PendingFrame(std::uint64_t id) const;

    struct Pending
    {
        SP<Proc::IDataVideo> frame;
        KeyframeWriter::Ticket ticket;
    };

    const History& m_history;
    EffectRunner& m_runner;
    KeyframeStore m_store;
    std::function<std::string()> m_names;
    std::map<std::uint64_t, SP<Proc::IDataVideo>> m_frames;
    std::map<std::uint64_t, ioPath> m_spilled;
    // The steps whose frames are kept on disk when they leave memory.
    std::set<std::uint64_t> m_keyframes;
    std::map<std::uint64_t, Pending> m_pending;
    // Keyframes whose files could not be written: they stay in memory.
    std::set<std::uint64_t> m_unwritable;
    std::unique_ptr<KeyframeWriter> m_writer;
    // The keyframe held in memory besides the frames the position needs.
    std::uint64_t m_keyframe = 0;
    int m_replayed = 0;
};

}  // namespace DovizIded
}  // namespace Zelbor
