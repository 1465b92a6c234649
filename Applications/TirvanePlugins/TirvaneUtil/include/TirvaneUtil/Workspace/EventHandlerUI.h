#pragma once

#include <QtBridge/Threading/FunctorExecutionForwarder.h>

#include <functional>
#include <memory>
#include <utility>

namespace Zelbor {
namespace Tirvane {

// Base of interface objects that listen to the editing core: the core calls the listener on its own
// threads, and the listener hands the work over to the interface thread with Post.
//
// The object must be made on the interface thread (its forwarder belongs to the thread that makes it).
// Calls posted by one object run in the order they were posted; calls still waiting when the object is
// destroyed never run, so a posted call may use the object freely.
template <class Listener>
class EventHandlerUI : public virtual Listener
{
public:
    EventHandlerUI() : m_forwarder(std::make_unique<Util::FunctorExecutionForwarder>()) {}
    EventHandlerUI(const EventHandlerUI&) = delete;
    EventHandlerUI& operator=(const EventHandlerUI&) = delete;
    ~EventHandlerUI() override = default;

protected:
    // Runs call on the interface thread later; returns at once. Safe from any thread.
    void Post(std::function<void()> call) const { m_forwarder->Forward(std::move(call)); }

private:
    std::unique_ptr<Util::FunctorExecutionForwarder> m_forwarder;
};

}  // namespace Tirvane
}  // namespace Zelbor
