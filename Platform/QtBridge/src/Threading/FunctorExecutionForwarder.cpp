#include <QtBridge/Threading/FunctorExecutionForwarder.h>

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QThread>

#include <atomic>
#include <mutex>

namespace Zelbor {
namespace Util {
namespace {

const QEvent::Type kCallEvent = static_cast<QEvent::Type>(QEvent::registerEventType());
// How many forwarded calls run on this thread now (nested ones included).
thread_local int t_runningCalls = 0;

class CallEvent : public QEvent
{
public:
    explicit CallEvent(std::function<void()> call) : QEvent(kCallEvent), m_call(std::move(call)) {}
    std::function<void()> m_call;
};

}  // namespace

// Named (not file-local): the forwarder's state, a class of the library, points to it.
namespace ForwarderDetail {
class Receiver;
}  // namespace ForwarderDetail

// Shared by the forwarder, its receiver and every Forward in progress, so it outlives all of them.
struct FunctorExecutionForwarder::State
{
    std::mutex mutex;                               // held while posting and while closing
    ForwarderDetail::Receiver* receiver = nullptr;  // null once closed
    std::atomic<bool> open{true};
};

namespace ForwarderDetail {

// Lives in the forwarder's thread and runs the calls posted to it while the forwarder is open.
class Receiver : public QObject
{
public:
    explicit Receiver(std::shared_ptr<FunctorExecutionForwarder::State> state) : m_state(std::move(state)) {}

    bool event(QEvent* event) override
    {
        {
            // Pairs with the lock taken while posting, so a call is seen complete (also by tools
            // that cannot see into Qt's own event queue locking).
            std::lock_guard<std::mutex> lock(m_state->mutex);
        }
        if (event->type() != kCallEvent)
            return QObject::event(event);
        if (!m_state->open.load(std::memory_order_acquire))
            return true;
        ++m_running;
        ++t_runningCalls;
        struct Leave
        {
            int& running;
            ~Leave()
            {
                --running;
                --t_runningCalls;
            }
        } leave{m_running};
        static_cast<CallEvent*>(event)->m_call();
        return true;
    }

    bool IsRunning() const { return m_running > 0; }

private:
    std::shared_ptr<FunctorExecutionForwarder::State> m_state;
    int m_running = 0;
};

}  // namespace ForwarderDetail

using ForwarderDetail::Receiver;

FunctorExecutionForwarder::FunctorExecutionForwarder() : m_state(std::make_shared<State>())
{
    m_state->receiver = new Receiver(m_state);
}

FunctorExecutionForwarder::~FunctorExecutionForwarder()
{
    Receiver* receiver = nullptr;
    {
        std::lock_guard<std::mutex> lock(m_state->mutex);
        m_state->open.store(false, std::memory_order_release);
        std::swap(receiver, m_state->receiver);
    }
    // Deleting the receiver drops its pending calls. From another thread, or from inside one of its
    // own calls, it goes through its thread's event loop instead; the closed state keeps calls from
    // running meanwhile.
    if (receiver->thread() == QThread::currentThread() && !receiver->IsRunning())
        delete receiver;
    else
        receiver->deleteLater();
}

bool FunctorExecutionForwarder::RunQueuedCalls()
{
    if (t_runningCalls > 0)
        return false;
    QCoreApplication::sendPostedEvents(nullptr, kCallEvent);
    return true;
}

void FunctorExecutionForwarder::Forward(std::function<void()> call) const
{
    if (!call)
        return;
    const std::shared_ptr<State> state = m_state;
    std::lock_guard<std::mutex> lock(state->mutex);
    if (state->receiver)
        QCoreApplication::postEvent(state->receiver, new CallEvent(std::move(call)));
}

}  // namespace Util
}  // namespace Zelbor
