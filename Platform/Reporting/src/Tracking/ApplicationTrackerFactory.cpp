/*
 * Keeps the general tracker and the wrapper list in one state object behind one mutex. Each
 * operation changes or copies that state under the lock, and the calls into wrappers are made
 * after it is released. The mutex is not recursive, so a wrapper that called back while it was
 * held would deadlock.
 */
#include <Reporting/Tracking/ApplicationTrackerFactory.h>

#include <algorithm>
#include <mutex>

namespace Zelbor {
namespace Tracking {

namespace {

struct HubState
{
    std::mutex mutex;
    SP<IApplicationTracker> tracker;
    std::vector<SP<IApplicationTrackerWrapper>> wrappers;
};

// Built on first use, which C++ makes thread-safe, so it also works when called from another
// file's static initialiser.
HubState& State()
{
    static HubState state;
    return state;
}

}  // namespace

SP<IApplicationTracker> ApplicationTrackerFactory::GetApplicationTracker()
{
    auto& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    return state.tracker;
}

void ApplicationTrackerFactory::SetApplicationTracker(const SP<IApplicationTracker>& tracker)
{
    auto& state = State();
    std::vector<SP<IApplicationTrackerWrapper>> wrappers;
    {
        std::lock_guard<std::mutex> lock(state.mutex);
        state.tracker = tracker;
        // The copy keeps the wrappers alive during the loop below, even if one is removed
        // meanwhile.
        wrappers = state.wrappers;
    }
    // Outside the lock: a wrapper may call back into the factory.
    for (const auto& wrapper : wrappers)
        wrapper->SetSource(tracker);
}

void ApplicationTrackerFactory::AddWrapper(const SP<IApplicationTrackerWrapper>& wrapper)
{
    if (!wrapper)
        return;
    auto& state = State();
    SP<IApplicationTracker> tracker;
    {
        std::lock_guard<std::mutex> lock(state.mutex);
        // A second add returns here, so SetSource is not repeated for it.
        if (std::find(state.wrappers.begin(), state.wrappers.end(), wrapper) != state.wrappers.end())
            return;
        state.wrappers.push_back(wrapper);
        tracker = state.tracker;
    }
    wrapper->SetSource(tracker);
}

void ApplicationTrackerFactory::RemoveWrapper(const SP<IApplicationTrackerWrapper>& wrapper)
{
    auto& state = State();
    // Declared before the lock because locals are destroyed in reverse order: the mutex is
    // unlocked first, then this reference goes.
    SP<IApplicationTrackerWrapper> removed;
    std::lock_guard<std::mutex> lock(state.mutex);
    const auto it = std::find(state.wrappers.begin(), state.wrappers.end(), wrapper);
    if (it == state.wrappers.end())
        return;
    removed = *it;  // released after the lock, in case it was the last reference
    state.wrappers.erase(it);
}

std::vector<SP<IApplicationTrackerWrapper>> ApplicationTrackerFactory::GetWrappers()
{
    auto& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    return state.wrappers;
}

void ApplicationTrackerFactory::Reset()
{
    auto& state = State();
    // The swapped-out references are released at the end of the function, after the inner block
    // has unlocked the mutex.
    SP<IApplicationTracker> tracker;
    std::vector<SP<IApplicationTrackerWrapper>> wrappers;
    {
        std::lock_guard<std::mutex> lock(state.mutex);
        tracker.swap(state.tracker);
        wrappers.swap(state.wrappers);
    }
}

}  // namespace Tracking
}  // namespace Zelbor
