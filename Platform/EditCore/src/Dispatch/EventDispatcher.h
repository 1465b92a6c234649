#pragma once

#include <EditCore/EditCoreExport.h>

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace Zelbor {
namespace DovizIded {

// The document's event thread: deliveries are queued by the document (under its locks, without calling
// any listener) and run one after another, in the order they were queued, on this thread. So the
// document never waits for a listener and never calls one on a caller's stack.
//
// A delivery that throws is logged and the next one runs. The destructor delivers what is queued, then
// ends the thread.
class EDITCORE_EXPORT EventDispatcher
{
public:
    using Delivery = std::function<void()>;

    EventDispatcher();
    ~EventDispatcher();
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    // Queues a delivery.
    void Post(Delivery delivery);
    // Waits until every delivery queued before has run, then runs this one on the calling thread before
    // returning; on the event thread itself it runs at once. For the rare event a caller must see before
    // its call returns.
    void DeliverNow(const Delivery& delivery);
    // Waits until every delivery queued before has run (at once on the event thread).
    void Flush();
    bool IsEventThread() const;

private:
    void Loop();

    std::mutex m_mutex;
    std::condition_variable m_queued;
    std::condition_variable m_done;
    std::deque<Delivery> m_queue;
    std::uint64_t m_posted = 0;
    std::uint64_t m_delivered = 0;
    bool m_stopping = false;
    std::thread m_thread;
};

}  // namespace DovizIded
}  // namespace Zelbor
