/*
 * Starts reading an image before the document that will show it is opened, and hands the running
 * job to whoever opens it. Begin puts a job into one process-wide slot guarded by a mutex; the
 * constructor takes it from there when file and preview size agree, else starts its own. A failure
 * or an unsuitable file leaves the object without a job, and the query methods then answer at
 * once.
 */
#include <EditCore/Document/ImageReadAhead.h>

#include "Document/SessionArchive.h"
#include "Render/ReadAheadJob.h"

#include <MediaRuntime/Runtime/CoreManager.h>

#include <BaseRuntime/Exceptions/DescribeException.h>
#include <BaseRuntime/Path/ioPath.h>

#include <glog/logging.h>

#include <mutex>
#include <utility>

namespace Zelbor {
namespace DovizIded {
namespace {

// The reading begun before its ImageReadAhead was made.
struct BegunReadAhead
{
    std::mutex mutex;
    std::unique_ptr<ReadAheadJob> job;
};

BegunReadAhead& TheBegunReadAhead()
{
    static BegunReadAhead begun;
    return begun;
}

// Replaces the begun reading; the one replaced ends here, outside the lock.
void ReplaceBegunReadAhead(std::unique_ptr<ReadAheadJob> job)
{
    BegunReadAhead& begun = TheBegunReadAhead();
    {
        // Only the pointers are swapped under the lock. The old job ends with the parameter when
        // the function returns, so other threads do not wait for its reading to stop.
        std::lock_guard<std::mutex> lock(begun.mutex);
        std::swap(begun.job, job);
    }
}

// The begun reading when it is of that file and preview size; else none (and a begun reading of
// something else ends, waiting for its thread).
std::unique_ptr<ReadAheadJob> TakeBegunReadAhead(const std::string& filePath, std::uint32_t previewWidth,
                                                 std::uint32_t previewHeight)
{
    BegunReadAhead& begun = TheBegunReadAhead();
    std::unique_ptr<ReadAheadJob> job;
    {
        std::lock_guard<std::mutex> lock(begun.mutex);
        // The slot is emptied even when the job turns out not to match, so a begun reading is
        // handed out at most once.
        job = std::move(begun.job);
    }
    // The preview size counts as well as the file: a job begun for 800 x 600 is not used when 1024
    // x 768 is asked for.
    if (job && job->GetPreviewWidth() == previewWidth && job->GetPreviewHeight() == previewHeight &&
        job->IsOf(ioPath(filePath).utf8string()))
        return job;
    return nullptr;
}

}  // namespace

ImageReadAhead::ImageReadAhead(const std::string& filePath, std::uint32_t previewWidth,
                               std::uint32_t previewHeight)
    : m_filePath(filePath)
{
    try {
        m_job = TakeBegunReadAhead(filePath, previewWidth, previewHeight);
        // Begin does not look at the runtime, so a job taken over may have started before it was
        // up. A new job is made only with the runtime up.
        const bool runtimeUp = Core::CoreManager::Instance().IsInitialized();
        if (m_job) {
            VLOG(30) << "The reading of " << filePath << " begun at the start goes on";
        } else {
            const ioPath path(filePath);
            if (filePath.empty() || !runtimeUp || SessionArchive::IsProject(path))
                return;
            m_job = std::make_unique<ReadAheadJob>(path, previewWidth, previewHeight);
        }
        // Reading the whole image is asked for only with the runtime up; without it a job taken
        // over is kept as it was begun.
        if (runtimeUp)
            m_job->ReadWhole();
    } catch (...) {
        // The open reads the file itself.
        LOG(WARNING) << "The image is not read ahead: " << DescribeCurrentException();
        m_job.reset();
    }
}

ImageReadAhead::~ImageReadAhead() = default;

const std::string& ImageReadAhead::GetFilePath() const
{
    return m_filePath;
}

bool ImageReadAhead::IsReading() const
{
    return m_job != nullptr;
}

void ImageReadAhead::WaitUntilRead() const
{
    if (m_job)
        m_job->Wait();
}

bool ImageReadAhead::IsRead() const
{
    // No job counts as read, so a caller polling for the end does not wait forever.
    return !m_job || m_job->IsDone();
}

SP<Proc::IDataVideo> ImageReadAhead::EarlyPicture(std::uint32_t& width, std::uint32_t& height) const
{
    width = 0;
    height = 0;
    if (!m_job)
        return nullptr;
    // Both sizes are 0 whenever null is returned, and are taken from the same reduced picture as
    // the frame otherwise.
    const ImageLoader::ReducedPicture picture = m_job->EarlyPicture();
    if (!picture.frame)
        return nullptr;
    width = picture.width;
    height = picture.height;
    return picture.frame;
}

void ImageReadAhead::WaitForEarlyPicture() const
{
    if (m_job)
        m_job->WaitForEarlyPicture();
}

void ImageReadAhead::Begin(const std::string& filePath, std::uint32_t previewWidth,
                           std::uint32_t previewHeight)
{
    try {
        const ioPath path(filePath);
        if (filePath.empty() || SessionArchive::IsProject(path))
            return;
        // A second call replaces the first job, even for the same file.
        ReplaceBegunReadAhead(std::make_unique<ReadAheadJob>(path, previewWidth, previewHeight));
    } catch (...) {
        // The open reads the file itself.
        LOG(WARNING) << "The image is not read ahead: " << DescribeCurrentException();
    }
}

void ImageReadAhead::DropBegun()
{
    ReplaceBegunReadAhead(nullptr);
}

}  // namespace DovizIded
}  // namespace Zelbor
