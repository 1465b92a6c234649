/*
 * Runs queued callbacks one after another on a worker thread started in the constructor. Post
 * appends under m_mutex and raises m_posted; Loop takes from the front, runs the callback unlocked
 * and raises m_delivered. Flush waits on those two counters, and DeliverNow is a Flush followed by
 * a direct call.
 */
#include "Dispatch/EventDispatcher.h"

#include <glog/logging.h>

#include <exception>

namespace Zelbor {
namespace DovizIded {

EventDispatcher::EventDispatcher() : m_thread([this] { Loop(); }) {}

EventDispatcher::~EventDispatcher()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = true;
    }
    m_queued.notify_all();
    if (m_thread.joinable())
        m_thread.join();
}

void EventDispatcher::Post(Delivery delivery)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_queue.push_back(std::move(delivery));
        ++m_posted;
    }
    m_queued.notify_one();
}

void EventDispatcher::Flush()
{
    // Waiting here would block the only thread that can raise m_delivered.
    if (IsEventThread())
        return;
    std::unique_lock<std::mutex> lock(m_mutex);
    // With 5 posted and 3 delivered the wait ends at 5, whatever is posted meanwhile.
    const std::uint64_t target = m_posted;
    m_done.wait(lock, [&] { return m_delivered >= target; });
}

void EventDispatcher::DeliverNow(const Delivery& delivery)
{
    Flush();
    delivery();
}

bool EventDispatcher::IsEventThread() const
{
    return std::this_thread::get_id() == m_thread.get_id();
}

void EventDispatcher::Loop()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        m_queued.wait(lock, [&] { return m_stopping || !m_queue.empty(); });
        if (m_queue.empty())
            return;
        Delivery delivery = std::move(m_queue.front());
        m_queue.pop_front();
        lock.unlock();
        try {
            delivery();
        } catch (const std::exception& e) {
            LOG(WARNING) << "A document event listener failed: " << e.what();
        } catch (...) {
            LOG(WARNING) << "A document event listener failed";
        }
        // Destroys the callback's captures while the mutex is free and before the delivery counts
        // as done.
        delivery = nullptr;
        lock.lock();
        ++m_delivered;
        m_done.notify_all();
    }
}

}  // namespace DovizIded
}  // namespace Zelbor
