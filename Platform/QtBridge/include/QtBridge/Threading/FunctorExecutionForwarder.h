#pragma once

#include <QtBridge/QtBridgeExport.h>

#include <functional>
#include <memory>

namespace Zelbor {
namespace Util {

// Runs calls on the thread that made the forwarder (through that thread's event loop), whichever
// thread hands them over. Calls run one at a time in the order they were handed over. Calls still
// waiting when the forwarder is destroyed never run; a Forward that races the destruction either
// posts before it (and is dropped) or finds the forwarder closed.
class QTBRIDGE_EXPORT FunctorExecutionForwarder
{
public:
    FunctorExecutionForwarder();
    ~FunctorExecutionForwarder();
    FunctorExecutionForwarder(const FunctorExecutionForwarder&) = delete;
    FunctorExecutionForwarder& operator=(const FunctorExecutionForwarder&) = delete;

    // Queues the call and returns at once. Safe from any thread.
    void Forward(std::function<void()> call) const;

    // Runs, before returning, the calls queued so far for the calling thread by every forwarder of that
    // thread, in their order: for a reader that must see what the queued calls bring first. Inside a
    // forwarded call it runs none (that call's successors wait for it) and returns false.
    static bool RunQueuedCalls();

    struct State;

private:
    std::shared_ptr<State> m_state;
};

}  // namespace Util
}  // namespace Zelbor
