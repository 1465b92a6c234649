#pragma once

// What the save dialog tests share: a real document seen through a wrapper whose input and output counts
// and records the encodings asked of it (and can make them fail), and a listener that keeps the sizes
// the document's encodings came out at.

#include "TirvaneUITestEnvironment.h"

#include <TirvaneUtil/Workspace/IWorkspaceController.h>

#include <EditCore/Document/IDovizIdedIOEngine.h>

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace Zelbor {
namespace Tirvane {
namespace Testing {

// The document's input and output, counting Encode calls; with failEncodes the encodings ask for a
// format the document cannot write, so they fail inside the document.
class CountingIOEngine : public DovizIded::IDovizIdedIOEngine
{
public:
    explicit CountingIOEngine(DovizIded::IDovizIdedIOEngine& engine) : m_engine(engine) {}

    int encodes = 0;
    bool failEncodes = false;
    std::vector<DovizIded::SettingsSave> requested;
    std::vector<SP<DovizIded::IEncodeRequest>> requests;
    SP<const Proc::IDataVideo> lastFrame;

    SP<DovizIded::IEncodeRequest> Encode(const SP<const Proc::IDataVideo>& frame,
                                         const DovizIded::SettingsSave& settings) override
    {
        ++encodes;
        requested.push_back(settings);
        lastFrame = frame;
        DovizIded::SettingsSave asked = settings;
        if (failEncodes) {
            asked.codec = "webp";
            asked.extension = "webp";
        }
        requests.push_back(m_engine.Encode(frame, asked));
        return requests.back();
    }

    const std::string& GetSessionId() const override { return m_engine.GetSessionId(); }
    ioPath GetSessionFolder() const override { return m_engine.GetSessionFolder(); }
    void SaveSession() override { m_engine.SaveSession(); }
    const ioPath& GetSourcePath() const override { return m_engine.GetSourcePath(); }
    SP<const Conf::IFormatCodecVideo> GetSourceCodec() const override { return m_engine.GetSourceCodec(); }
    ioPath GetFileName() const override { return m_engine.GetFileName(); }
    void SetFileName(const ioPath& path) override { m_engine.SetFileName(path); }
    bool IsSaved() const override { return m_engine.IsSaved(); }
    bool HasChanged() const override { return m_engine.HasChanged(); }
    DovizIded::ImageSource GetImageSource() const override { return m_engine.GetImageSource(); }
    bool IsImageReduced() const override { return m_engine.IsImageReduced(); }
    const DovizIded::MetadataSettings& GetMetadataSettings() const override
    {
        return m_engine.GetMetadataSettings();
    }
    DovizIded::MetadataSettings& MetadataSettings() override { return m_engine.MetadataSettings(); }
    SP<Proc::IImageMetadata> GetImageMetadata() const override { return m_engine.GetImageMetadata(); }
    const DovizIded::SettingsSave& GetSettingsSave() const override { return m_engine.GetSettingsSave(); }
    DovizIded::SettingsSave& GetSettingsSave() override { return m_engine.GetSettingsSave(); }
    void SetSettingsSave(const DovizIded::SettingsSave& settings) override
    {
        m_engine.SetSettingsSave(settings);
    }
    int Save(const DovizIded::SettingsSave& settings) override { return m_engine.Save(settings); }
    void LoadSelection(const ioPath& path) override { m_engine.LoadSelection(path); }
    SP<Proc::IDataVideo> ReadSelection(const ioPath& path) const override
    {
        return m_engine.ReadSelection(path);
    }
    void WriteSelection(const ioPath& path, const SP<Proc::IDataVideo>& mask) override
    {
        m_engine.WriteSelection(path, mask);
    }

private:
    DovizIded::IDovizIdedIOEngine& m_engine;
};

// Keeps the byte size of every finished encoding by its request, and counts the events (any thread).
class EncodedSizes : public DovizIded::ICoreEventHandler
{
public:
    void Throw(const ThrowEvent&) override {}
    void Wait(bool) override {}
    void Saved(const SavedEvent& event) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        ++m_events;
        m_lastThread = std::this_thread::get_id();
        if (event.data && event.request)
            m_sizes[event.request.get()] = {event.request, event.data->GetSize()};
    }
    int Events() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_events;
    }
    // The thread the last event came on.
    std::thread::id LastThread() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_lastThread;
    }
    // 0 when the request has not answered with data.
    std::size_t SizeOf(const DovizIded::IEncodeRequest* request) const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        const auto found = m_sizes.find(request);
        return found == m_sizes.end() ? 0 : found->second.second;
    }

private:
    mutable std::mutex m_mutex;
    int m_events = 0;
    std::thread::id m_lastThread;
    std::map<const DovizIded::IEncodeRequest*, std::pair<SP<const DovizIded::IEncodeRequest>, std::size_t>>
        m_sizes;
};

// Passes the document's events on to a listener, then counts them: once an event is counted, the listener
// has had it.
class CountingRelay : public DovizIded::ICoreEventHandler
{
public:
    CountingRelay(DovizIded::ICoreEventHandler& target, EncodedSizes& sizes)
        : m_target(target), m_sizes(sizes)
    {
    }
    void Throw(const ThrowEvent& event) override { m_target.Throw(event); }
    void Wait(bool busy) override { m_target.Wait(busy); }
    void Saved(const SavedEvent& event) override
    {
        m_target.Saved(event);
        m_sizes.Saved(event);
    }

private:
    DovizIded::ICoreEventHandler& m_target;
    EncodedSizes& m_sizes;
};

// The document as the dialog sees it: everything the real one does, with the counting input and output,
// and its listeners reached through relays that count the finished encodings they passed on (sizes);
// withoutImage takes the drawer away.
class CountingDocument : public IWorkspaceController
{
public:
    explicit CountingDocument(IWorkspaceController& document)
        : m_document(document), engine(document.GetIOEngine())
    {
    }

    bool withoutImage = false;
    // Temporary files go to a folder that does not exist, so nothing can be written there.
    bool noTemporaryFolder = false;

    IScalableView* GetView() const override { return m_document.GetView(); }
    IScene* GetScene() const override { return m_document.GetScene(); }
    SP<DovizIded::IDovizIdedDrawer> GetTirvaneDrawer() const override
    {
        return withoutImage ? nullptr : m_document.GetTirvaneDrawer();
    }
    SP<DovizIded::IDovizIdedUndoBase> GetUndoEngine() const override { return m_document.GetUndoEngine(); }
    SP<RudidUtil::ISerializer> GetSerializeEngine() const override { return m_document.GetSerializeEngine(); }
    void RegisterCoreEventHandler(DovizIded::ICoreEventHandler* handler) override
    {
        auto relay = std::make_unique<CountingRelay>(*handler, sizes);
        m_document.RegisterCoreEventHandler(relay.get());
        m_relays[handler] = std::move(relay);
    }
    void UnregisterCoreEventHandler(DovizIded::ICoreEventHandler* handler) override
    {
        const auto found = m_relays.find(handler);
        if (found == m_relays.end())
            return;
        m_document.UnregisterCoreEventHandler(found->second.get());
        m_relays.erase(found);
    }
    void RegisterDrawerEventHandler(DovizIded::IDrawerEventHandler* handler) override
    {
        m_document.RegisterDrawerEventHandler(handler);
    }
    void UnregisterDrawerEventHandler(DovizIded::IDrawerEventHandler* handler) override
    {
        m_document.UnregisterDrawerEventHandler(handler);
    }
    QString GetFileName() const override { return m_document.GetFileName(); }
    QString GetOriginalFileName() const override { return m_document.GetOriginalFileName(); }
    bool HasChanged() const override { return m_document.HasChanged(); }
    int SaveOverwrite() override { return m_document.SaveOverwrite(); }
    int Save(const SaveSettings& settings) override { return m_document.Save(settings); }
    void SendSaveStatistics(const SaveSettings::StatisticsSettings& statistics) override
    {
        m_document.SendSaveStatistics(statistics);
    }
    void SaveSession() override { m_document.SaveSession(); }
    void SetProgressController(const SP<Core::IProgressController>& controller) override
    {
        m_document.SetProgressController(controller);
    }
    ioPath GenerateTemporaryFilePath() const override
    {
        return noTemporaryFolder ? ioPath("/nonexistent-folder/estimate")
                                 : m_document.GenerateTemporaryFilePath();
    }
    SP<Proc::IDataVideo> LoadSelection(const std::string& path, bool intoDocument) override
    {
        return m_document.LoadSelection(path, intoDocument);
    }
    void SaveSelection(const std::string& path, const SP<Proc::IDataVideo>& selection) const override
    {
        m_document.SaveSelection(path, selection);
    }
    const Util::ImageUtils& GetImageUtils() const override { return m_document.GetImageUtils(); }
    const Conf::FrameInfo& GetFrameInfo() const override { return m_document.GetFrameInfo(); }
    QImage GetSnapshot() const override { return m_document.GetSnapshot(); }
    Core::Property GetFileInfo() const override { return m_document.GetFileInfo(); }
    DovizIded::IStatisticsEventHandler* GetStatisticsEventHandler() const override
    {
        return m_document.GetStatisticsEventHandler();
    }
    SP<DovizIded::IDovizIdedDebugEngine> GetDebugEngine() const override
    {
        return m_document.GetDebugEngine();
    }
    DovizIded::IDovizIdedIOEngine& GetIOEngine() override { return engine; }
    const DovizIded::IDovizIdedIOEngine& GetIOEngine() const override { return engine; }
    const WorkspaceMetadata& GetMetadataSettings() const override { return m_document.GetMetadataSettings(); }
    WorkspaceMetadata& MetadataSettings() override { return m_document.MetadataSettings(); }
    DovizIded::IDovizIdedTrackerEngine& GetTrackerEngine() override { return m_document.GetTrackerEngine(); }

    // The size of the last encoding asked for with that codec; 0 while it has not answered.
    std::size_t EstimateOf(const std::string& codec) const
    {
        for (auto request = engine.requests.rbegin(); request != engine.requests.rend(); ++request)
            if ((*request)->GetSettingsSave().codec == codec)
                return sizes.SizeOf(request->get());
        return 0;
    }

private:
    IWorkspaceController& m_document;
    std::map<DovizIded::ICoreEventHandler*, std::unique_ptr<CountingRelay>> m_relays;

public:
    CountingIOEngine engine;
    EncodedSizes sizes;
};

}  // namespace Testing
}  // namespace Tirvane
}  // namespace Zelbor
