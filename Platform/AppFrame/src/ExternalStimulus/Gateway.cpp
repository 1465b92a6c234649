/*
 * Connects named stimuli with callbacks, whichever comes first: a stimulus runs the callbacks
 * registered for its name, and one that finds none is kept for the first registration. Both
 * methods touch the lists under one mutex and run callbacks after releasing it, so a callback may
 * use the gateway again.
 */
#include <AppFrame/ExternalStimulus/Gateway.h>

#include <algorithm>

namespace Zelbor {
namespace ExternalStimulus {

Gateway::Gateway() = default;

Gateway::~Gateway() = default;

void Gateway::Register(const std::string& name, const Callback& callback)
{
    if (!callback)
        return;
    bool waiting = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_entries.emplace_back(name, callback);
        const auto found = std::find(m_pending.begin(), m_pending.end(), name);
        if (found != m_pending.end()) {
            m_pending.erase(found);
            waiting = true;
        }
    }
    if (waiting)
        callback();
}

bool Gateway::Stimulate(const std::string& name)
{
    std::vector<Callback> callbacks;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (const auto& entry : m_entries) {
            if (entry.first == name)
                callbacks.push_back(entry.second);
        }
        // A name waits at most once, so repeated stimuli before a registration lead to one call.
        if (callbacks.empty() && std::find(m_pending.begin(), m_pending.end(), name) == m_pending.end())
            m_pending.push_back(name);
    }
    for (const auto& callback : callbacks)
        callback();
    return !callbacks.empty();
}

}  // namespace ExternalStimulus
}  // namespace Zelbor
