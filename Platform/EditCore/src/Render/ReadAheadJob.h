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
// The picture is decoded as the file stores it, into frames of MediaCore's own factory, so that the
// reading may begin before the processing runtime is up; the open turns it upright.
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

    // Whether this reads that file (UTF-8).
    bool IsOf(const std::string& path) const { return path == m_path; }
    // The size the picture was asked to cover.
    std::uint32_t GetPreviewWidth() const { return m_previewWidth; }
    std::uint32_t GetPreviewHeight() const { return m_previewHeight; }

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

    void Run();

    const std::string m_path;
    const std::uint32_t m_previewWidth;
    const std::uint32_t m_previewHeight;
    const Stamp m_stamp;
    std::promise<ImageLoader::ReducedPicture> m_previewPromise;
    std::future<ImageLoader::ReducedPicture> m_preview;
    std::mutex m_mutex;
    bool m_taken = false;
    std::thread m_thread;
};

}  // namespace DovizIded
}  // namespace Zelbor
