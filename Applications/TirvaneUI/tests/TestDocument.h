/*
 * Implements the document interface by passing calls on to a real document, while public fields
 * let a test replace some of the answers. An unset field means the real document answers; a set
 * one is returned in its place without changing the real document. Listener registrations are
 * noted in a list and still forwarded, so a test can see who is listening while the real document
 * keeps working. The undo engine is the exception: callers get the recording one and do not reach
 * the real document's own through this wrapper.
 */
#pragma once

// A real document behind a wrapper that records what the widgets ask of it.
#include <TirvaneUtil/Workspace/IWorkspaceController.h>

#include <BaseRuntime/RefCount/RefCountImpl.h>
#include <EditCore/History/IDovizIdedUndoBase.h>
#include <EditCore/History/ResetPackageRequest.h>

#include <QString>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace Zelbor {
namespace Tirvane {

// Records the reset requests it is given; throws instead when told to.
class RecordingUndoEngine : public DovizIded::IDovizIdedUndoBase
{
public:
    // Reference counting is forwarded to m_count, so the engine lives as long as someone holds a
    // counted reference to it.
    ZELBOR_REFCOUNT_FORWARD(m_count)
    bool CanUndo() const override { return false; }
    // With nothing to undo and nothing to redo reported, the history calls below can stay empty; a
    // reset request is the one call that leaves a trace.
    bool CanRedo() const override { return false; }
    void Undo() override {}
    void Redo() override {}
    std::uint64_t MemorySize() const override { return 0; }
    void BeginGroup() override {}
    void EndGroup() override {}
    void JoinSteps(int) override {}
    void ResetEffectsPackage(const DovizIded::ResetPackageRequest& request) override
    {
        // The check comes before the recording, so a request that throws does not appear in
        // requests. The flag stays set until the test clears it.
        if (fail)
            throw std::runtime_error("reset failed");
        requests.push_back(request);
    }

    bool fail = false;
    // Copies of the accepted requests, in the order they came.
    std::vector<DovizIded::ResetPackageRequest> requests;

private:
    RefCountImpl m_count;
};

// A real document seen through a wrapper that records the reset requests, counts the drawer and core
// listeners and may claim another file name or unsaved changes.
class TestDocument : public IWorkspaceController
{
public:
    // The wrapper shares ownership of the document. It must not be null, because the forwarding
    // calls dereference it without a check.
    explicit TestDocument(std::shared_ptr<IWorkspaceController> document) : real(std::move(document)) {}

    std::shared_ptr<IWorkspaceController> real;
    // In order of registration; a handler registered twice is listed twice.
    std::vector<DovizIded::IDrawerEventHandler*> handlers;
    std::vector<DovizIded::ICoreEventHandler*> coreHandlers;
    // Created with the wrapper and kept for its lifetime, so a test can set fail beforehand and
    // read requests afterwards through this member.
    SP<RecordingUndoEngine> undo{new RecordingUndoEngine};
    // A set but empty string is still a claim and is returned as it is; only an unset value asks
    // the real document.
    std::optional<QString> fileName;
    std::optional<QString> originalFileName;
    // Three states: unset asks the real document, true claims unsaved changes, and false claims
    // none even if the real document has some.
    std::optional<bool> changed;
    // The file information claimed in place of the real document's.
    std::optional<Core::Property> fileInfo;
    // Answers as a document without an editing core: no drawer.
    bool withoutDrawer = false;
    // How often the document's file name was asked for (a real document answers only once the editing
    // core is free).
    mutable int fileNameAsked = 0;
    // The usage-statistics handler claimed in place of the real document's.
    DovizIded::IStatisticsEventHandler* statistics = nullptr;

    // Steps the real document keeps in its own history are not visible through this call.
    SP<DovizIded::IDovizIdedUndoBase> GetUndoEngine() const override { return undo; }
    void RegisterDrawerEventHandler(DovizIded::IDrawerEventHandler* handler) override
    {
        handlers.push_back(handler);
        real->RegisterDrawerEventHandler(handler);
    }
    void UnregisterDrawerEventHandler(DovizIded::IDrawerEventHandler* handler) override
    {
        // Removes each entry equal to the handler, so one call also clears a double registration.
        // An unknown handler leaves the list as it was, and the call is forwarded in either case.
        handlers.erase(std::remove(handlers.begin(), handlers.end(), handler), handlers.end());
        real->UnregisterDrawerEventHandler(handler);
    }
    QString GetFileName() const override
    {
        // Counted before the answer is chosen, so a claimed name counts as well. The counter is
        // mutable because this method is const.
        ++fileNameAsked;
        return fileName ? *fileName : real->GetFileName();
    }

    IScene* GetScene() const override { return real->GetScene(); }
    void SetProgressController(const SP<Core::IProgressController>& c) override
    {
        real->SetProgressController(c);
    }
    void SetRenderStop(bool stop) override { real->SetRenderStop(stop); }
    SP<Core::IProgressController> GetProgressController() const override
    {
        return real->GetProgressController();
    }
    IScalableView* GetView() const override { return real->GetView(); }
    SP<DovizIded::IDovizIdedDrawer> GetTirvaneDrawer() const override
    {
        // Callers that use the drawer can be tested for its absence this way, while the real
        // document keeps its drawer.
        return withoutDrawer ? nullptr : real->GetTirvaneDrawer();
    }
    SP<RudidUtil::ISerializer> GetSerializeEngine() const override { return real->GetSerializeEngine(); }
    void RegisterCoreEventHandler(DovizIded::ICoreEventHandler* h) override
    {
        coreHandlers.push_back(h);
        real->RegisterCoreEventHandler(h);
    }
    void UnregisterCoreEventHandler(DovizIded::ICoreEventHandler* h) override
    {
        // Same rule as for the drawer listeners: after this call no entry for the handler is left,
        // however often it was registered.
        coreHandlers.erase(std::remove(coreHandlers.begin(), coreHandlers.end(), h), coreHandlers.end());
        real->UnregisterCoreEventHandler(h);
    }
    QString GetOriginalFileName() const override
    {
        // Independent of fileName: claiming one of the two names leaves the other to the real
        // document.
        return originalFileName ? *originalFileName : real->GetOriginalFileName();
    }
    bool HasChanged() const override { return changed ? *changed : real->HasChanged(); }
    // Saving works on the real document, which knows nothing of the claims made here: a claimed
    // file name does not redirect the save, and a claimed change state is not reset by it.
    int SaveOverwrite() override { return real->SaveOverwrite(); }
    int Save(const SaveSettings& settings) override { return real->Save(settings); }
    void SendSaveStatistics(const SaveSettings::StatisticsSettings& s) override
    {
        real->SendSaveStatistics(s);
    }
    void SaveSession() override { real->SaveSession(); }
    ioPath GenerateTemporaryFilePath() const override { return real->GenerateTemporaryFilePath(); }
    SP<Proc::IDataVideo> LoadSelection(const std::string& path, bool into) override
    {
        return real->LoadSelection(path, into);
    }
    void SaveSelection(const std::string& path, const SP<Proc::IDataVideo>& selection) const override
    {
        real->SaveSelection(path, selection);
    }
    const Util::ImageUtils& GetImageUtils() const override { return real->GetImageUtils(); }
    const Conf::FrameInfo& GetFrameInfo() const override { return real->GetFrameInfo(); }
    QImage GetSnapshot() const override { return real->GetSnapshot(); }
    Core::Property GetFileInfo() const override { return fileInfo ? *fileInfo : real->GetFileInfo(); }
    DovizIded::IStatisticsEventHandler* GetStatisticsEventHandler() const override
    {
        // Null means no claim, so this field cannot be used to pretend that the document has no
        // statistics handler.
        return statistics ? statistics : real->GetStatisticsEventHandler();
    }
    SP<DovizIded::IDovizIdedDebugEngine> GetDebugEngine() const override { return real->GetDebugEngine(); }
    DovizIded::IDovizIdedIOEngine& GetIOEngine() override { return real->GetIOEngine(); }
    const DovizIded::IDovizIdedIOEngine& GetIOEngine() const override
    {
        // A shared_ptr does not pass its own constness on to the object, so a plain
        // real->GetIOEngine() would pick the non-const overload even in this const method. The
        // cast selects the const one.
        return static_cast<const IWorkspaceController&>(*real).GetIOEngine();
    }
    const WorkspaceMetadata& GetMetadataSettings() const override { return real->GetMetadataSettings(); }
    WorkspaceMetadata& MetadataSettings() override { return real->MetadataSettings(); }
    DovizIded::IDovizIdedTrackerEngine& GetTrackerEngine() override { return real->GetTrackerEngine(); }
};

}  // namespace Tirvane
}  // namespace Zelbor
