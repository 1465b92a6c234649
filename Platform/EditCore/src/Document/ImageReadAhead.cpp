#include <EditCore/Document/ImageReadAhead.h>

#include "Document/SessionArchive.h"
#include "Render/ReadAheadJob.h"

#include <MediaRuntime/Runtime/CoreManager.h>

#include <BaseRuntime/Exceptions/DescribeException.h>
#include <BaseRuntime/Path/ioPath.h>

#include <glog/logging.h>

namespace Zelbor {
namespace DovizIded {

ImageReadAhead::ImageReadAhead(const std::string& filePath, std::uint32_t previewWidth,
                               std::uint32_t previewHeight)
    : m_filePath(filePath)
{
    try {
        const ioPath path(filePath);
        if (filePath.empty() || !Core::CoreManager::Instance().IsInitialized() ||
            SessionArchive::IsProject(path))
            return;
        m_job = std::make_unique<ReadAheadJob>(path, previewWidth, previewHeight);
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

}  // namespace DovizIded
}  // namespace Zelbor
