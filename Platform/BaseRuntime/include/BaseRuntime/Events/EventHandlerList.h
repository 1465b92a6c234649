#pragma once

#include <BaseRuntime/BaseRuntimeExport.h>
#include <BaseRuntime/Events/EventPublisher.h>
#include <BaseRuntime/Events/SyncExecutePolicy.h>

#include <algorithm>
#include <cstdint>
#include <mutex>
#include <vector>

namespace Zelbor {
namespace Core {

// A thread-safe list of listeners (not owned) that calls one member on each of them in turn.
//
// - A listener is held at most once; null pointers are ignored.
// - Deliveries through one list never interleave: the call mutex is held for a whole delivery.
// - A delivery works on a copy of the list, so a listener may register, unregister or deliver again
//   from inside its call on the same thread (both mutexes are recursive).
// - A listener that is unregistered while a delivery runs is not called by that delivery after its
//   removal, and an unregister from another thread waits until the delivery in progress has ended:
//   once UnregisterEventHandler returns, the listener is never called again and may be destroyed.
//
// Lock order: the call mutex, then the list mutex; the list mutex is never held while a listener runs.
template <class Handler, class Policy = SyncExecutePolicy>
class BASERUNTIME_EXPORT EventHandlerList : public virtual EventPublisher<Handler>
{
public:
    EventHandlerList() = default;
    EventHandlerList(const EventHandlerList&) = delete;
    EventHandlerList& operator=(const EventHandlerList&) = delete;
    ~EventHandlerList() override = default;

    void RegisterEventHandler(Handler* handler) override
    {
        if (!handler)
            return;
        std::lock_guard<std::recursive_mutex> listLock(m_listMutex);
        if (std::find(m_handlers.begin(), m_handlers.end(), handler) == m_handlers.end())
            m_handlers.push_back(handler);
    }

    void UnregisterEventHandler(Handler* handler) override
    {
        if (!handler)
            return;
        std::lock_guard<std::recursive_mutex> callLock(m_callMutex);
        std::lock_guard<std::recursive_mutex> listLock(m_listMutex);
        const auto found = std::find(m_handlers.begin(), m_handlers.end(), handler);
        if (found != m_handlers.end()) {
            m_handlers.erase(found);
            ++m_removals;
        }
    }

    // Calls call(handler) for every registered listener, in order of registration. An exception
    // from a listener ends the delivery and reaches the caller; the list stays usable.
    template <class Call>
    void PerformForEachEventHandler(Call&& call)
    {
        std::lock_guard<std::recursive_mutex> callLock(m_callMutex);
        std::vector<Handler*> snapshot;
        std::uint64_t removalsAtCopy = 0;
        {
            std::lock_guard<std::recursive_mutex> listLock(m_listMutex);
            snapshot = m_handlers;
            removalsAtCopy = m_removals;
        }
        for (Handler* handler : snapshot) {
            if (!StillRegistered(handler, removalsAtCopy))
                continue;
            call(handler);
        }
    }

private:
    bool StillRegistered(Handler* handler, std::uint64_t removalsAtCopy)
    {
        std::lock_guard<std::recursive_mutex> listLock(m_listMutex);
        if (m_removals == removalsAtCopy)
            return true;
        return std::find(m_handlers.begin(), m_handlers.end(), handler) != m_handlers.end();
    }

    std::vector<Handler*> m_handlers;
    std::recursive_mutex m_listMutex;
    std::recursive_mutex m_callMutex;
    std::uint64_t m_removals = 0;
};

}  // namespace Core
}  // namespace Zelbor
