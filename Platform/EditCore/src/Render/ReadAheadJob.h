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
// reading may begin before the processing runtime is up; the open turns it upright. Once the runtime is
// up (ReadWhole), the whole picture is read as well, on a thread of its own, as the open would read it.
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
    // With it goes the whole picture when ReadWhole began reading it (else whole is left without a state).
    bool Take(const ioPath& path, std::future<ImageLoader::ReducedPicture>& preview,
              std::future<ImageLoader::Result>& whole);

    // Begins reading the whole picture as ImageLoader::Load(path) does, on a thread of its own behind the
    // others in priority, unless begun or handed over already; needs the processing runtime.
    void ReadWhole();

    // Waits until the reading is done, unless it was handed over.
    void Wait();
    // Whether the reading is done (the reduced picture and, once begun, the whole one), or was handed
    // over; never waits.
    bool IsDone();
    // The reduced picture turned upright, once decoded and until handed over (no frame before, or when
    // the file gives none), so that it can be shown while the whole picture is still being read; the
    // open is handed the same picture. Needs the processing runtime; never waits for the decoding.
    ImageLoader::ReducedPicture EarlyPicture();
    // Waits until the reduced picture is decoded, unless it was handed over.
    void WaitForEarlyPicture();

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
    // Waited for in the destructor when not handed over (a future of std::async).
    std::future<ImageLoader::Result> m_whole;
    bool m_wholeBegun = false;
    // The reduced picture once EarlyPicture turned it upright (m_preview then holds it too).
    bool m_upright = false;
    ImageLoader::ReducedPicture m_uprightPreview;
    std::mutex m_mutex;
    bool m_taken = false;
    std::thread m_thread;
};

}  // namespace DovizIded
}  // namespace Zelbor
