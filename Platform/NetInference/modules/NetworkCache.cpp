/*
 * Keeps built networks in a list ordered by last use and lets callers with equal keys share one.
 * Acquire looks the key up, and on a miss takes m_building, looks again, builds and stores the
 * result. m_mutex guards the list and the counter and is not held during a build, so lookups of
 * networks already built go on meanwhile. Where both locks are held, m_building is taken first.
 */
#include "NetworkCache.h"

#include <algorithm>
#include <utility>

namespace Zelbor {
namespace Proc {
namespace Neural {

NetworkCache& NetworkCache::Instance()
{
    static NetworkCache cache;
    return cache;
}

std::shared_ptr<Network> NetworkCache::Acquire(const Key& key,
                                               const std::function<std::shared_ptr<Network>()>& build)
{
    const auto find = [this, &key]() -> std::shared_ptr<Network> {
        const std::lock_guard<std::mutex> lock(m_mutex);
        const auto found =
            std::find_if(m_entries.begin(), m_entries.end(), [&key](const Entry& e) { return e.key == key; });
        if (found == m_entries.end())
            return nullptr;
        Entry entry = std::move(*found);
        m_entries.erase(found);
        m_entries.push_back(std::move(entry));
        // This copy makes the caller a holder before Trim runs, so the network just found cannot
        // be dropped.
        std::shared_ptr<Network> network = m_entries.back().network;
        Trim();
        return network;
    };

    if (std::shared_ptr<Network> network = find())
        return network;

    // One build at a time: a second caller of the same key waits and then finds the first one's network.
    const std::lock_guard<std::mutex> building(m_building);
    if (std::shared_ptr<Network> network = find())
        return network;
    // If build throws, the list and the counter stay as they were.
    std::shared_ptr<Network> network = build();

    const std::lock_guard<std::mutex> lock(m_mutex);
    ++m_built;
    // Entries of the same file under older sizes or times are stale: drop those nobody holds.
    m_entries.erase(std::remove_if(m_entries.begin(), m_entries.end(),
                                   [&key](const Entry& e) {
                                       return e.key.path == key.path && e.network.use_count() == 1 &&
                                              (e.key.size != key.size || e.key.modified != key.modified);
                                   }),
                    m_entries.end());
    m_entries.push_back({key, network});
    Trim();
    return network;
}

void NetworkCache::Trim()
{
    // A count of 1 means the list is the only holder. With five entries and only the first held,
    // the second goes and the loop ends; with all held, the list stays above Bound().
    for (auto it = m_entries.begin(); m_entries.size() > Bound() && it != m_entries.end();) {
        if (it->network.use_count() == 1)
            it = m_entries.erase(it);
        else
            ++it;
    }
}

std::uint64_t NetworkCache::Built() const
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    return m_built;
}

}  // namespace Neural
}  // namespace Proc
}  // namespace Zelbor
