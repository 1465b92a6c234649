#pragma once

#include <EditCore/Document/IDovizIdedIOEngine.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace Zelbor {
namespace DovizIded {

class IDocumentCore;

// The document's input and output. The saved state is the step that was last saved (the opened image
// at first): the document is saved while that step is current.
//
// Save runs on the calling thread, a save begun with BeginSave where its job is run (SaveJob); Encode on a
// thread of its own, which the document waits for when it ends (Shutdown). Errors reach the listeners through
// the document: a save's before Save returns (ThrowNow), an encoding's on the event thread (PostThrow), ahead
// of its Saved event.
class IOEngineImpl : public IDovizIdedIOEngine
{
public:
    // currentStep gives the id of the document's current step. The document outlives the engine.
    IOEngineImpl(IDocumentCore& document, std::string sessionId, ioPath sessionFolder, ioPath sourcePath,
                 ImageSource source, SP<Proc::IImageMetadata> metadata,
                 std::function<std::uint64_t()> currentStep);
    ~IOEngineImpl() override;

    const std::string& GetSessionId() const override;
    ioPath GetSessionFolder() const override;
    void SaveSession() override;
    void WriteSessionAhead() override;
    const ioPath& GetSourcePath() const override;
    SP<const Conf::IFormatCodecVideo> GetSourceCodec() const override;
    ioPath GetFileName() const override;
    void SetFileName(const ioPath& path) override;
    bool IsSaved() const override;
    bool HasChanged() const override;
    ImageSource GetImageSource() const override;
    bool IsImageReduced() const override;

    const DovizIded::MetadataSettings& GetMetadataSettings() const override;
    DovizIded::MetadataSettings& MetadataSettings() override;
    SP<Proc::IImageMetadata> GetImageMetadata() const override;

    const SettingsSave& GetSettingsSave() const override;
    SettingsSave& GetSettingsSave() override;
    void SetSettingsSave(const SettingsSave& settings) override;

    int Save(const SettingsSave& settings) override;
    std::shared_ptr<ISaveJob> BeginSave(const SettingsSave& settings) override;
    SP<IEncodeRequest> Encode(const SP<const Proc::IDataVideo>& frame, const SettingsSave& settings) override;

    void LoadSelection(const ioPath& path) override;
    SP<Proc::IDataVideo> ReadSelection(const ioPath& path) const override;
    void WriteSelection(const ioPath& path, const SP<Proc::IDataVideo>& mask) override;

    // The end of a save that remembers its target: the target becomes the document's file and the save
    // settings' target, the step (the one the written image shows) the saved one.
    void RememberSaved(const SettingsSave& settings, std::uint64_t step);
    // The file a save writes by default: the path, in the format of its extension.
    void SetSaveTarget(const std::string& path);
    // The id of the document's current step.
    std::uint64_t CurrentStep() const;
    // The resolution of the document's current step (dots per inch; -1 for none).
    double CurrentResolution() const;
    // The step now saved.
    void SetSavedStep(std::uint64_t id);
    std::uint64_t GetSavedStep() const;
    // Waits until every encoding has been queued for delivery; called while the document ends, before its
    // event thread delivers what is queued.
    void Shutdown();

private:
    struct Job
    {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> done;
    };

    // The encoding of one request, run by its job.
    void RunEncoding(const SP<const Proc::IDataVideo>& frame, const SP<IEncodeRequest>& request);
    // The encoded file as Encode delivers it: pixels and metadata (written through a scratch file in the
    // session folder).
    std::vector<std::uint8_t> EncodeToMemory(const SP<const Proc::IDataVideo>& frame,
                                             const SettingsSave& settings) const;
    IDocumentCore& m_document;
    const std::string m_sessionId;
    const ioPath m_sessionFolder;
    const ioPath m_sourcePath;
    const ImageSource m_source;
    const SP<Conf::IFormatCodecVideo> m_sourceCodec;
    const std::function<std::uint64_t()> m_currentStep;
    DovizIded::MetadataSettings m_metadata;
    SettingsSave m_settingsSave;
    mutable std::mutex m_mutex;
    ioPath m_fileName;
    std::uint64_t m_savedStep = 0;
    std::mutex m_jobsMutex;
    std::list<Job> m_jobs;
};

}  // namespace DovizIded
}  // namespace Zelbor
