/*
 * Reads a picture ahead of its open: a thread started by the constructor decodes a reduced
 * picture, and ReadWhole can add a std::async read of the whole one. The thread delivers through
 * m_previewPromise, while the calling methods share the two futures and the flags under m_mutex.
 * EarlyPicture swaps the future it consumes for one holding the upright picture, so a later Take
 * still has something to give. Take moves both futures out, after which m_taken makes a second
 * Take fail.
 */
#include "Render/ReadAheadJob.h"

#include <MediaCore/Frames/FactoryDataVideo.h>

#include <BaseRuntime/Exceptions/DescribeException.h>

#include <glog/logging.h>

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <system_error>
#include <utility>

namespace Zelbor {
namespace DovizIded {
namespace {

constexpr int WHOLE_PICTURE_NICENESS = 5;

}  // namespace

ReadAheadJob::ReadAheadJob(const ioPath& path, std::uint32_t previewWidth, std::uint32_t previewHeight)
    : m_path(path.utf8string()),
      m_previewWidth(previewWidth),
      m_previewHeight(previewHeight),
      m_stamp(StampOf(m_path)),
      m_preview(m_previewPromise.get_future())
{
    // Started last, in the body, because Run uses the path, the sizes and the promise. The stamp
    // is already taken by then, so a write during the decoding shows up as a difference in Take.
    m_thread = std::thread([this] { Run(); });
}

ReadAheadJob::~ReadAheadJob()
{
    if (m_thread.joinable())
        m_thread.join();
}

ReadAheadJob::Stamp ReadAheadJob::StampOf(const std::string& path)
{
    namespace fs = std::filesystem;
    // valid is set only after both queries succeed, and an invalid stamp equals nothing, not even
    // another invalid one, so Take refuses a file that could not be measured.
    Stamp stamp;
    std::error_code error;
    const fs::path file = fs::u8path(path);
    stamp.size = fs::file_size(file, error);
    if (error)
        return stamp;
    const fs::file_time_type written = fs::last_write_time(file, error);
    if (error)
        return stamp;
    stamp.written = static_cast<long long>(written.time_since_epoch().count());
    stamp.valid = true;
    return stamp;
}

void ReadAheadJob::Run()
{
    const ioPath path(m_path);
    VLOG(30) << "Reading " << m_path << " ahead of its open";
    ImageLoader::ReducedPicture preview;
    // A zero width or height skips the decoding, yet the promise below is still fulfilled, with no
    // frame, so that waiters are released.
    if (m_previewWidth > 0 && m_previewHeight > 0) {
        try {
            const SP<Proc::IFactoryDataVideo> frames(new Proc::FactoryDataVideo());
            preview = ImageLoader::DecodeStoredPicture(path, m_previewWidth, m_previewHeight, *frames);
        } catch (...) {
            // An exception leaving the thread's function would end the process, so a failure
            // becomes a picture without a frame.
            LOG(WARNING) << "No early picture of " << m_path << ": " << DescribeCurrentException();
            preview = ImageLoader::ReducedPicture();
        }
    }
    VLOG(30) << "Early picture of " << m_path << (preview.frame ? " read" : " not read");
    m_previewPromise.set_value(std::move(preview));
}

void ReadAheadJob::Wait()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_preview.valid())
        m_preview.wait();
    if (m_whole.valid())
        m_whole.wait();
}

bool ReadAheadJob::IsDone()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // A future without a state counts as ready, so a whole read that was not begun does not hold
    // up the answer.
    const auto ready = [](const auto& future) {
        return !future.valid() || future.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    };
    return m_taken || (ready(m_preview) && ready(m_whole));
}

ImageLoader::ReducedPicture ReadAheadJob::EarlyPicture()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_taken)
        return ImageLoader::ReducedPicture();
    if (m_upright)
        return m_uprightPreview;
    if (!m_preview.valid() || m_preview.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
        return ImageLoader::ReducedPicture();
    // get() leaves m_preview without a state, hence the new, already fulfilled future stored
    // below.
    ImageLoader::ReducedPicture picture = m_preview.get();
    try {
        ImageLoader::MakeUpright(picture);
    } catch (...) {
        LOG(WARNING) << "No early picture of " << m_path << ": " << DescribeCurrentException();
        picture = ImageLoader::ReducedPicture();
    }
    std::promise<ImageLoader::ReducedPicture> upright;
    upright.set_value(picture);
    m_preview = upright.get_future();
    m_uprightPreview = picture;
    m_upright = true;
    return picture;
}

void ReadAheadJob::WaitForEarlyPicture()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_taken && m_preview.valid())
        m_preview.wait();
}

void ReadAheadJob::ReadWhole()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_taken || m_wholeBegun)
        return;
    m_wholeBegun = true;
    const ioPath path(m_path);
    // The lambda copies the path and not this, so the read can go on after Take and the job's
    // destruction.
    m_whole = std::async(std::launch::async, [path] {
        // Behind the window being built and the early picture, on this thread and the decoder's threads
        // it starts (they take its priority).
        setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), WHOLE_PICTURE_NICENESS);
        VLOG(30) << "Reading the whole of " << path.utf8string() << " ahead of its open";
        return ImageLoader::Load(path);
    });
}

bool ReadAheadJob::Take(const ioPath& path, std::future<ImageLoader::ReducedPicture>& preview,
                        std::future<ImageLoader::Result>& whole)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_taken || path.utf8string() != m_path || !(StampOf(m_path) == m_stamp))
        return false;
    m_taken = true;
    m_uprightPreview = ImageLoader::ReducedPicture();
    preview = std::move(m_preview);
    whole = std::move(m_whole);
    return true;
}

}  // namespace DovizIded
}  // namespace Zelbor
