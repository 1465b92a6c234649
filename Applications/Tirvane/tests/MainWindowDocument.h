/*
 * Lets a test give the main window a document without any picture behind it: the test sets public
 * fields, the window calls the interfaces, and the test reads back what was recorded.
 * MainWindowDocument holds its IO and tracker engines by value and hands out references to them,
 * so they live as long as the document does. The statistics handler and the registered core-event
 * handlers are plain pointers that it doesn't own. Members beyond the recorded ones return an
 * empty value or null, do nothing, report a failed save, or throw std::logic_error.
 */
#pragma once

// A document for the main window's tests: it records the core-event handlers registered with it, its
// session saves and selection files, and reports a file name, a session id, a statistics handler and
// tracker parameters chosen by the test. Nothing else of a document is in reach.
#include <TirvaneUtil/Workspace/IWorkspaceController.h>

#include <algorithm>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace Zelbor {
namespace Testing {

// Events are kept in order of arrival with copies of their parameters, so a test can read them
// after the sender has finished.
class RecordingStatistics : public DovizIded::IStatisticsEventHandler
{
public:
    void TrackEventString(const std::string& name, const DovizIded::ParamListString& parameters) override
    {
        // The event is stored before the callback runs, so onEvent already finds it at the end of
        // the list. The check is needed because calling an empty std::function throws.
        events.emplace_back(name, parameters);
        if (onEvent)
            onEvent(name);
    }
    void TrackOnceEventString(const std::string& name, const DovizIded::ParamListString& parameters) override
    {
        // A "once" event is recorded at each call, with no filtering of repeats, so ResetCache has
        // nothing to clear.
        TrackEventString(name, parameters);
    }
    void ResetCache() override {}

    std::vector<std::pair<std::string, DovizIded::ParamListString>> events;
    std::function<void(const std::string&)> onEvent;
};

class MainWindowTrackerEngine : public DovizIded::IDovizIdedTrackerEngine
{
public:
    void UpdateParameters(DovizIded::ParamListString& parameters) const override
    {
        // An entry here replaces one with the same key and leaves the others alone: {"shared",
        // "tracker"} over {"shared", "event"} gives "tracker". A caller that wants its own values
        // to win has to lay them over the result.
        for (const auto& entry : values)
            parameters[entry.first] = entry.second;
    }
    void TrackEvent(const std::string&, const DovizIded::ParamListString&) override {}

    DovizIded::ParamListString values;
};

class MainWindowIOEngine : public DovizIded::IDovizIdedIOEngine
{
public:
    const std::string& GetSessionId() const override { return sessionId; }
    void SaveSession() override
    {
        // The failure comes before the counter, so a save that throws leaves sessionSaves as it
        // was.
        if (failSave)
            throw std::runtime_error("the session folder is gone");
        ++sessionSaves;
    }

    ioPath GetSessionFolder() const override { throw Unused(); }
    const ioPath& GetSourcePath() const override { throw Unused(); }
    SP<const Conf::IFormatCodecVideo> GetSourceCodec() const override { throw Unused(); }
    ioPath GetFileName() const override { throw Unused(); }
    void SetFileName(const ioPath&) override { throw Unused(); }
    bool IsSaved() const override { throw Unused(); }
    bool HasChanged() const override { throw Unused(); }
    DovizIded::ImageSource GetImageSource() const override { throw Unused(); }
    bool IsImageReduced() const override { throw Unused(); }
    const DovizIded::MetadataSettings& GetMetadataSettings() const override { throw Unused(); }
    DovizIded::MetadataSettings& MetadataSettings() override { throw Unused(); }
    SP<Proc::IImageMetadata> GetImageMetadata() const override { throw Unused(); }
    const DovizIded::SettingsSave& GetSettingsSave() const override { throw Unused(); }
    DovizIded::SettingsSave& GetSettingsSave() override { throw Unused(); }
    void SetSettingsSave(const DovizIded::SettingsSave&) override { throw Unused(); }
    int Save(const DovizIded::SettingsSave&) override { throw Unused(); }
    SP<DovizIded::IEncodeRequest> Encode(const SP<const Proc::IDataVideo>&,
                                         const DovizIded::SettingsSave&) override
    {
        throw Unused();
    }
    void LoadSelection(const ioPath&) override { throw Unused(); }
    SP<Proc::IDataVideo> ReadSelection(const ioPath&) const override { throw Unused(); }
    void WriteSelection(const ioPath&, const SP<Proc::IDataVideo>&) override { throw Unused(); }

    std::string sessionId = "session-1";
    int sessionSaves = 0;
    bool failSave = false;

private:
    // Returns the exception instead of throwing it, so that the throw stands in each caller and a
    // function with a result needs no return statement.
    static std::logic_error Unused() { return std::logic_error("not part of the test document"); }
};

class MainWindowDocument : public Tirvane::IWorkspaceController
{
public:
    void RegisterCoreEventHandler(DovizIded::ICoreEventHandler* handler) override
    {
        // Null and repeated handlers are ignored, so a handler is listed at most once and tests
        // can compare the whole list.
        if (handler && std::find(coreHandlers.begin(), coreHandlers.end(), handler) == coreHandlers.end())
            coreHandlers.push_back(handler);
    }
    void UnregisterCoreEventHandler(DovizIded::ICoreEventHandler* handler) override
    {
        // Removing a handler that was not registered changes nothing and is no error.
        coreHandlers.erase(std::remove(coreHandlers.begin(), coreHandlers.end(), handler),
                           coreHandlers.end());
    }
    QString GetFileName() const override { return fileName; }
    // Goes through the IO engine, so failSave and sessionSaves cover this path as well as a direct
    // call on the engine.
    void SaveSession() override { io.SaveSession(); }
    SP<Proc::IDataVideo> LoadSelection(const std::string& path, bool) override
    {
        // The path is all that is recorded; the caller gets a null selection and has to cope with
        // it.
        loadedSelections.push_back(path);
        return nullptr;
    }
    void SaveSelection(const std::string& path, const SP<Proc::IDataVideo>&) const override
    {
        savedSelections.push_back(path);
    }
    // The test owns this handler and must keep it alive for as long as the window may send events
    // to it.
    DovizIded::IStatisticsEventHandler* GetStatisticsEventHandler() const override { return statistics; }
    DovizIded::IDovizIdedIOEngine& GetIOEngine() override { return io; }
    const DovizIded::IDovizIdedIOEngine& GetIOEngine() const override { return io; }
    DovizIded::IDovizIdedTrackerEngine& GetTrackerEngine() override { return tracker; }

    void SetProgressController(const SP<Core::IProgressController>&) override {}
    Tirvane::IScene* GetScene() const override { return nullptr; }
    Tirvane::IScalableView* GetView() const override { return nullptr; }
    SP<DovizIded::IDovizIdedDrawer> GetTirvaneDrawer() const override { return nullptr; }
    SP<DovizIded::IDovizIdedUndoBase> GetUndoEngine() const override { return nullptr; }
    SP<RudidUtil::ISerializer> GetSerializeEngine() const override { return nullptr; }
    void RegisterDrawerEventHandler(DovizIded::IDrawerEventHandler*) override {}
    void UnregisterDrawerEventHandler(DovizIded::IDrawerEventHandler*) override {}
    QString GetOriginalFileName() const override { return fileName; }
    bool HasChanged() const override { return changed; }
    // Saving reports failure and writes no file; tests of a finished save emit the editing
    // window's signal instead.
    int SaveOverwrite() override { return SAVE_CORE_FAILURE; }
    int Save(const SaveSettings&) override { return SAVE_CORE_FAILURE; }
    void SendSaveStatistics(const SaveSettings::StatisticsSettings&) override {}
    ioPath GenerateTemporaryFilePath() const override { return ioPath(); }
    // A reference can't be returned empty as the pointer results above are, so this one and its
    // like throw.
    const Util::ImageUtils& GetImageUtils() const override { throw Unused(); }
    const Conf::FrameInfo& GetFrameInfo() const override { throw Unused(); }
    QImage GetSnapshot() const override { return QImage(); }
    Core::Property GetFileInfo() const override { return Core::Property(); }
    SP<DovizIded::IDovizIdedDebugEngine> GetDebugEngine() const override { return nullptr; }
    const Tirvane::WorkspaceMetadata& GetMetadataSettings() const override { throw Unused(); }
    Tirvane::WorkspaceMetadata& MetadataSettings() override { throw Unused(); }

    QString fileName;
    bool changed = false;
    DovizIded::IStatisticsEventHandler* statistics = nullptr;
    MainWindowIOEngine io;
    MainWindowTrackerEngine tracker;
    std::vector<DovizIded::ICoreEventHandler*> coreHandlers;
    std::vector<std::string> loadedSelections;
    // Mutable because SaveSelection is const in the interface but still has to record its path.
    mutable std::vector<std::string> savedSelections;

private:
    static std::logic_error Unused() { return std::logic_error("not part of the test document"); }
};

}  // namespace Testing
}  // namespace Zelbor
