#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

namespace Zelbor {
namespace Proc {

// Pixel buffers of band-sized frames kept for reuse once their last frame is gone. Effects that run
// band by band make and drop a few such frames per band; taking a kept buffer spares the fresh pages
// the system would otherwise hand out and clear for each of them. A buffer comes back only when no
// frame sees it any more, so reused pixels are never shared. Contents of a reused buffer are left
// as they are, as with any new allocation. Thread-safe.
class FrameBufferPool
{
public:
    // Buffers from this size up to MAX_BYTES are pooled; others are plainly allocated and freed.
    static constexpr std::size_t MIN_BYTES = std::size_t{64} << 10;
    static constexpr std::size_t MAX_BYTES = std::size_t{8} << 20;
    // What the pool keeps at most, in bytes and in buffers.
    static constexpr std::size_t KEPT_BYTES = std::size_t{64} << 20;
    static constexpr std::size_t KEPT_BUFFERS = 64;

    static FrameBufferPool& Instance();

    // Whether buffers of this many bytes are pooled.
    static bool Pools(std::size_t bytes) { return bytes >= MIN_BYTES && bytes <= MAX_BYTES; }

    // A buffer of bytes aligned to alignment, kept or new; nullptr without memory.
    void* Take(std::size_t bytes, std::size_t alignment);

    // Returns a buffer Take gave; it is kept unless the pool is full, then freed.
    void Give(void* buffer, std::size_t bytes, std::size_t alignment);

private:
    struct Kept
    {
        void* buffer;
        std::size_t bytes;
        std::size_t alignment;
    };

    std::mutex m_mutex;
    std::vector<Kept> m_kept;
    std::size_t m_keptBytes = 0;
};

}  // namespace Proc
}  // namespace Zelbor
