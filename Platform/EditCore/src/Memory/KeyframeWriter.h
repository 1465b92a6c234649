#pragma once

#include "Memory/KeyframeStore.h"

#include <EditCore/EditCoreExport.h>

#include <MediaCore/Frames/IDataVideo.h>

#include <BaseRuntime/Path/ioPath.h>
#include <BaseRuntime/RefCount/SP.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace Zelbor {
namespace DovizIded {

// Writes keyframes into their store on a thread of its own, one after the other, so that the step that
// lets a keyframe go does not wait for its file. The writer keeps each frame until its file is complete;
// its end waits for the writes still queued. Other files of the store's folder are written the same way
// by work handed to it.
class EDITCORE_EXPORT KeyframeWriter
{
public:
    // Writes one file with the store (for its folder); ends early (its file removed, an exception thrown)
    // once stop becomes true, and may go faster (with more threads) once hurry becomes true. Returns the
    // file written.
    using Work = std::function<ioPath(const KeyframeStore& store, const std::atomic<bool>& stop,
                                      const std::atomic<bool>& hurry)>;

    // One write. Done once the file is complete or the write failed (Error then says why).
    class Job
    {
    public:
        bool Done() const { return m_done; }
        // True once the writer has begun making the file (and is not merely about to).
        bool Begun() const { return m_begun; }
        // Once done: the file written, empty after a failure.
        const ioPath& Path() const { return m_path; }
        const std::string& Error() const { return m_error; }
        // The file is not wanted any more: a write not yet started is left out, one under way broken off,
        // a finished file removed.
        void Drop();
        // Returns once the job is done.
        void Wait();
        // Someone waits for the file: the write goes on with every thread of the budget.
        void Hurry() { m_hurried = true; }

    private:
        friend class KeyframeWriter;
        // Held until the job is done.
        Work m_work;
        std::string m_name;
        ioPath m_path;
        std::string m_error;
        std::atomic<bool> m_dropped{false};
        std::atomic<bool> m_hurried{false};
        std::atomic<bool> m_begun{false};
        std::atomic<bool> m_done{false};
        std::mutex m_doneMutex;
        std::condition_variable m_doneChanged;
    };
    using Ticket = std::shared_ptr<Job>;

    explicit KeyframeWriter(KeyframeStore store);
    KeyframeWriter(const KeyframeWriter&) = delete;
    KeyframeWriter& operator=(const KeyframeWriter&) = delete;
    ~KeyframeWriter();

    // Queues the frame to be written into the file named name.
    Ticket Write(const SP<Proc::IDataVideo>& frame, const std::string& name);
    // Queues the work, which writes the file named name.
    Ticket Write(const std::string& name, Work work);

    // Tests: called on the writer's thread before each file is written, with its name; it may block or
    // throw (the write then fails with what it threw). An empty function removes it.
    static void SetHook(std::function<void(const std::string&)> hook);
    // Tests: called on the writer's thread once a file's write has begun (Begun is true), before any of
    // it is made, with its name and its hurry mark; it may block. An empty function removes it.
    static void SetBegunHook(std::function<void(const std::string&, const std::atomic<bool>& hurry)> hook);

private:
    void Run();

    KeyframeStore m_store;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<Ticket> m_queue;
    bool m_stopping = false;
    std::thread m_thread;
};

}  // namespace DovizIded
}  // namespace Zelbor
