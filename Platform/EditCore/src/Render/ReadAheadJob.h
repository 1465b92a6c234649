#pragma once

#include "Render/ImageLoader.h"

#include <BaseRuntime/Path/ioPath.h>

#include <cstdint>
#include <future>
#include <mutex>
#include <string>
#include <thread>

namespace Zelbor {
namespace DovizIded {

// The thread behind ImageReadAhead: the reduced picture of a JPEG file, for the first open that takes it.
class ReadAheadJob
{
public:
    ReadAheadJob(const ioPath& path, std::uint32_t previewWidth, std::uint32_t previewHeight);
    // Waits for the thread.
    ~ReadAheadJob();
    ReadAheadJob(const ReadAheadJob&) = delete;
    ReadAheadJob& operator=(const ReadAheadJob&) = delete;

    // Hands over the reduced picture (perhaps still being decoded; no frame when the file gives none) when
    // it is of that file, the file is unchanged since the reading began and it was not handed over
    // before; false otherwise.
    bool Take(const ioPath& path, std::future<ImageLoader::ReducedPicture>& preview);

private:
    // What tells a file changed: its size and its last write.
    struct Stamp
    {
        bool valid = false;
        std::uintmax_t size = 0;
        long long written = 0;
        bool operator==(const Stamp& other) const
        {
            return valid && other.valid && size == other.size && written == other.written;
        }
    };
    static Stamp StampOf(const std::string& path);

    void Run(std::uint32_t previewWidth, std::uint32_t previewHeight);

    const std::string m_path;
    const Stamp m_stamp;
    std::promise<ImageLoader::ReducedPicture> m_previewPromise;
    std::future<ImageLoader::ReducedPicture> m_preview;
    std::mutex m_mutex;
    bool m_taken = false;
    std::thread m_thread;
};

}  // namespace DovizIded
}  // namespace Zelbor
