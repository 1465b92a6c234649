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
        Shelf& shelf = IsLarge(bytes) ? m_large : m_small;
        // The most recently given buffer first: its pages are the likeliest to be in cache.
        for (auto kept = shelf.kept.rbegin(); kept != shelf.kept.rend(); ++kept) {
            if (kept->bytes == bytes && kept->alignment == alignment) {
                void* buffer = kept->buffer;
                shelf.keptBytes -= bytes;
                shelf.kept.erase(std::next(kept).base());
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
    const bool large = IsLarge(bytes);
    const std::size_t budget = large ? KEPT_LARGE_BYTES : KEPT_BYTES;
    const std::size_t most = large ? KEPT_LARGE_BUFFERS : KEPT_BUFFERS;
    if (bytes > budget) {
        std::free(buffer);
        return;
    }
    // The oldest buffers make room for the newest, so that the sizes in use now are the ones kept.
    std::vector<void*> evicted;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        Shelf& shelf = large ? m_large : m_small;
        std::size_t drop = 0;
        std::size_t keptBytes = shelf.keptBytes;
        while (drop < shelf.kept.size() && (shelf.kept.size() - drop >= most || keptBytes + bytes > budget)) {
            keptBytes -= shelf.kept[drop].bytes;
            evicted.push_back(shelf.kept[drop].buffer);
            ++drop;
        }
        shelf.kept.erase(shelf.kept.begin(), shelf.kept.begin() + static_cast<std::ptrdiff_t>(drop));
        shelf.kept.push_back({buffer, bytes, alignment});
        shelf.keptBytes = keptBytes + bytes;
    }
    for (void* old : evicted)
        std::free(old);
}

}  // namespace Proc
}  // namespace Zelbor
