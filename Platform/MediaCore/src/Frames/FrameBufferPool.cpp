#include "FrameBufferPool.h"

#include <cstdlib>
#include <iterator>

namespace Zelbor {
namespace Proc {

FrameBufferPool& FrameBufferPool::Instance()
{
    // Never destroyed: frames may still be released while the process ends.
    static FrameBufferPool* pool = new FrameBufferPool();
    return *pool;
}

void* FrameBufferPool::Take(std::size_t bytes, std::size_t alignment)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // The most recently given buffer first: its pages are the likeliest to be in cache.
        for (auto kept = m_kept.rbegin(); kept != m_kept.rend(); ++kept) {
            if (kept->bytes == bytes && kept->alignment == alignment) {
                void* buffer = kept->buffer;
                m_keptBytes -= bytes;
                m_kept.erase(std::next(kept).base());
                return buffer;
            }
        }
    }
    return std::aligned_alloc(alignment, bytes);
}

void FrameBufferPool::Give(void* buffer, std::size_t bytes, std::size_t alignment)
{
    if (buffer == nullptr)
        return;
    if (bytes > KEPT_BYTES) {
        std::free(buffer);
        return;
    }
    // The oldest buffers make room for the newest, so that the sizes in use now are the ones kept.
    std::vector<void*> evicted;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        std::size_t drop = 0;
        std::size_t keptBytes = m_keptBytes;
        while (drop < m_kept.size() &&
               (m_kept.size() - drop >= KEPT_BUFFERS || keptBytes + bytes > KEPT_BYTES)) {
            keptBytes -= m_kept[drop].bytes;
            evicted.push_back(m_kept[drop].buffer);
            ++drop;
        }
        m_kept.erase(m_kept.begin(), m_kept.begin() + static_cast<std::ptrdiff_t>(drop));
        m_kept.push_back({buffer, bytes, alignment});
        m_keptBytes = keptBytes + bytes;
    }
    for (void* old : evicted)
        std::free(old);
}

}  // namespace Proc
}  // namespace Zelbor
