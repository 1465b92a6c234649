#include <TirvaneUtil/Workspace/WorkspaceControllerProviderMutexProvider.h>

#include <algorithm>

namespace Zelbor {
namespace Tirvane {

WorkspaceControllerProvider::MutexProvider::MutexProvider(std::size_t limit) : m_limit(limit) {}

WorkspaceControllerProvider::MutexProvider::~MutexProvider() = default;

std::shared_ptr<std::mutex> WorkspaceControllerProvider::MutexProvider::GetMutex(const std::string& path)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto found = std::find_if(m_mutexes.begin(), m_mutexes.end(),
                                    [&](const auto& entry) { return entry.first == path; });
    if (found != m_mutexes.end()) {
        // The most recently asked for goes last.
        std::rotate(found, found + 1, m_mutexes.end());
        return m_mutexes.back().second;
    }

    m_mutexes.emplace_back(path, std::make_shared<std::mutex>());
    std::shared_ptr<std::mutex> result = m_mutexes.back().second;
    // Only the table holds an entry whose count is 1, and nobody can take it while the table's mutex is
    // held, so dropping it cannot split the holders of one path.
    for (auto entry = m_mutexes.begin(); m_mutexes.size() > m_limit && entry != m_mutexes.end();) {
        if (entry->second.use_count() == 1)
            entry = m_mutexes.erase(entry);
        else
            ++entry;
    }
    return result;
}

std::size_t WorkspaceControllerProvider::MutexProvider::GetSize() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_mutexes.size();
}

}  // namespace Tirvane
}  // namespace Zelbor
