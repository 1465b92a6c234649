#pragma once

#include <EditCore/Document/IDovizIdedIOEngine.h>

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>

namespace Zelbor {
namespace DovizIded {

// The document's input and output. The saved state is the step that was last saved (the opened image
// at first): the document is saved while that step is current.
class IOEngineImpl : public IDovizIdedIOEngine
{
public:
    // currentStep gives the id of the document's current step.
    IOEngineImpl(std::string sessionId, ioPath sessionFolder, ioPath sourcePath, ImageSource source,
                 SP<Proc::IImageMetadata> metadata, std::function<std::uint64_t()> currentStep);
    ~IOEngineImpl() override;

    const std::string& GetSessionId() const override;
    ioPath GetSessionFolder() const override;
    const ioPath& GetSourcePath() const override;
    ioPath GetFileName() const override;
    void SetFileName(const ioPath& path) override;
    bool IsSaved() const override;
    ImageSource GetImageSource() const override;
    SP<Proc::IImageMetadata> GetImageMetadata() const override;

    // The step now saved.
    void SetSavedStep(std::uint64_t id);
    std::uint64_t GetSavedStep() const;

private:
    const std::string m_sessionId;
    const ioPath m_sessionFolder;
    const ioPath m_sourcePath;
    const ImageSource m_source;
    const SP<Proc::IImageMetadata> m_metadata;
    const std::function<std::uint64_t()> m_currentStep;
    mutable std::mutex m_mutex;
    ioPath m_fileName;
    std::uint64_t m_savedStep = 0;
};

}  // namespace DovizIded
}  // namespace Zelbor
