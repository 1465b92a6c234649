#pragma once

#include <TirvaneUtil/TirvaneUtilExport.h>
#include <TirvaneUtil/Workspace/WorkspaceControllerProvider.h>

#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace Zelbor {
namespace Tirvane {

// One plain mutex per normalized path, so that two loads of one file run one after the other. The
// caller keeps the returned pointer while it holds the mutex; two callers asking for one path while
// either still holds its pointer get the same mutex.
//
// The table stays small: when it grows beyond its limit, the entries that nobody holds any more are
// dropped, least recently asked for first. An entry that is still held is never dropped.
class TIRVANEUTIL_EXPORT WorkspaceControllerProvider::MutexProvider
{
public:
    static constexpr std::size_t DEFAULT_LIMIT = 64;

    explicit MutexProvider(std::size_t limit = DEFAULT_LIMIT);
    ~MutexProvider();
    MutexProvider(const MutexProvider&) = delete;
    MutexProvider& operator=(const MutexProvider&) = delete;

    std::shared_ptr<std::mutex> GetMutex(const std::string& path);

    // The number of paths in the table.
    std::size_t GetSize() const;

private:
    const std::size_t m_limit;
    // Least recently asked for first.
    std::vector<std::pair<std::string, std::shared_ptr<std::mutex>>> m_mutexes;
    mutable std::mutex m_mutex;
};

}  // namespace Tirvane
}  // namespace Zelbor
