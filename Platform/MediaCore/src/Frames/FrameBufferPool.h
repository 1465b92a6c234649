#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

namespace Zelbor {
namespace Proc {

// Pixel buffers kept for reuse once their last frame is gone. Effects that run band by band make and
// drop a few band-sized frames per band, and every step of an edit makes a photo-sized frame and drops
// another of the same size; taking a kept buffer spares the fresh pages the system would otherwise hand
// out and clear for each of them. Band-sized and photo-sized buffers are kept apart, each up to its own
// budget, so that a few photos never push out the many bands. A buffer comes back only when no frame
// sees it any more, so reused pixels are never shared. Contents of a reused buffer are left as they
// are, as with any new allocation. Thread-safe.
class FrameBufferPool
{
public:
    // Buffers from this size up to MAX_BYTES are pooled; others are plainly allocated and freed.
    static constexpr std::size_t MIN_BYTES = std::size_t{64} << 10;
    static constexpr std::size_t MAX_BYTES = std::size_t{8} << 20;
    // What the pool keeps at most of band-sized buffers, in bytes and in buffers.
    static constexpr std::size_t KEPT_BYTES = std::size_t{64} << 20;
    static constexpr std::size_t KEPT_BUFFERS = 64;
    // What it keeps at most of photo-sized buffers (above MAX_BYTES): 512 MB, five 24-megapixel BGRA
    // frames, in up to eight buffers. An edit step drops the photo before it and the effects that blur,
    // mask and blend drop up to five photo-sized work frames per call, of three or four bytes a pixel
    // and gray masks (the bokeh blur: its converted frame, the enlarged blur, the gray mask, the extra
    // alpha and the frame converted back); keeping all of them spares fresh pages on the next call,
    // which cost as much as the work itself (each huge page cleared, often compacted first).
    static constexpr std::size_t KEPT_LARGE_BYTES = std::size_t{512} << 20;
    static constexpr std::size_t KEPT_LARGE_BUFFERS = 8;

    static FrameBufferPool& Instance();

    // Whether buffers of this many bytes are pooled.
    static bool Pools(std::size_t bytes) { return bytes >= MIN_BYTES; }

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

    // The buffers of one size class, oldest first.
    struct Shelf
    {
        std::vector<Kept> kept;
        std::size_t keptBytes = 0;
    };

    static bool IsLarge(std::size_t bytes) { return bytes > MAX_BYTES; }

    std::mutex m_mutex;
    Shelf m_small;
    Shelf m_large;
};

}  // namespace Proc
}  // namespace Zelbor
