#include "Document/IOEngineImpl.h"

namespace Zelbor {
namespace DovizIded {

IOEngineImpl::IOEngineImpl(std::string sessionId, ioPath sessionFolder, ioPath sourcePath, ImageSource source,
                           SP<Proc::IImageMetadata> metadata, std::function<std::uint64_t()> currentStep)
    : m_sessionId(std::move(sessionId)),
      m_sessionFolder(std::move(sessionFolder)),
      m_sourcePath(std::move(sourcePath)),
      m_source(source),
      m_metadata(std::move(metadata)),
      m_currentStep(std::move(currentStep)),
      m_fileName(m_sourcePath)
{
}

IOEngineImpl::~IOEngineImpl() = default;

const std::string& IOEngineImpl::GetSessionId() const
{
    return m_sessionId;
}

ioPath IOEngineImpl::GetSessionFolder() const
{
    return m_sessionFolder;
}

const ioPath& IOEngineImpl::GetSourcePath() const
{
    return m_sourcePath;
}

ioPath IOEngineImpl::GetFileName() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_fileName;
}

void IOEngineImpl::SetFileName(const ioPath& path)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_fileName = path;
}

bool IOEngineImpl::IsSaved() const
{
    const std::uint64_t current = m_currentStep();
    std::lock_guard<std::mutex> lock(m_mutex);
    return current == m_savedStep;
}

ImageSource IOEngineImpl::GetImageSource() const
{
    return m_source;
}

SP<Proc::IImageMetadata> IOEngineImpl::GetImageMetadata() const
{
    return m_metadata;
}

void IOEngineImpl::SetSavedStep(std::uint64_t id)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_savedStep = id;
}

std::uint64_t IOEngineImpl::GetSavedStep() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_savedStep;
}

}  // namespace DovizIded
}  // namespace Zelbor
