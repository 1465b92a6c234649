#pragma once

#include "Document/ApplyDispatcher.h"
#include "Document/DebugEngineImpl.h"
#include "Document/DocumentEvents.h"
#include "Document/DocumentSession.h"
#include "Document/FrameOutput.h"
#include "Document/HistoryEditor.h"
#include "Document/IDocumentCore.h"
#include "Document/IOEngineImpl.h"
#include "Document/SessionArchive.h"
#include "Document/TrackerEngineImpl.h"
#include "History/FrameCache.h"
#include "History/History.h"
#include "Paint/PaintEngine.h"
#include "Render/EffectRunner.h"
#include "Render/PreviewScaler.h"
#include "Shapes/ShapeStore.h"

#include <EditCore/Document/IDovizIded.h>

#include <FormatInfo/Serialization/SerializerProperty.h>

#include <BaseRuntime/RefCount/RefCountImpl.h>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace Zelbor {
namespace DovizIded {

class StepTransaction;

// The document: one object that is the document, its drawer, its undo engine and its event
// registration.
//
// Every operation takes the document's lock; renders run under it on the calling thread (spread over the
// runtime's CPU budget), so a call sees the result of the calls before it. Events are queued under the
// lock and delivered on the event thread (DocumentEvents); statistics go out after the lock is released.
class DovizIdedImpl : public virtual IDovizIded,
                      public virtual IDovizIdedDrawer,
                      public virtual IDovizIdedUndoBase,
                      public virtual IDovizIdedEventRegistration,
                      public IDocumentCore
{
public:
    // Opens the document as IDovizIded::Create describes.
    static SP<DovizIdedImpl> Create(const Initializer& initializer);
    ~DovizIdedImpl() override;

    ZELBOR_REFCOUNT_FORWARD(m_refCount)

    // IDovizIded
    void SetColorspaceConverterSettings(const Proc::SettingsColorspaceConverter& settings) override
    {
        m_output->SetFormats(settings);
    }
    SP<IDovizIdedDrawer> GetDrawer() const override
    {
        return SP<IDovizIdedDrawer>(const_cast<DovizIdedImpl*>(this));
    }
    SP<IDovizIdedUndoBase> GetUndoEngine() const override
    {
        return SP<IDovizIdedUndoBase>(const_cast<DovizIdedImpl*>(this));
    }
    void SetProgressController(const SP<Core::IProgressController>& controller) override;
    SP<RudidUtil::ISerializer> GetSerializeEngine() const override { return m_serializer; }
    IDovizIdedEventRegistration& GetEventRegistration() override { return *this; }
    IDovizIdedIOEngine& GetIOEngine() override { return *m_io; }
    const IDovizIdedIOEngine& GetIOEngine() const override { return *m_io; }
    IDovizIdedTrackerEngine& GetTrackerEngine() override { return *m_tracker; }
    void SetLocale(const std::string& locale) override;
    std::string GetLocale() const override;
    void GetFrameSize(int step, std::uint32_t& width, std::uint32_t& height) const override;
    SP<Proc::IDataVideo> GetCurrentFrame(const Proc::CropInfo& region) const override
    {
        return GetFrame(region);
    }
    AlphaInfo GetAlphaInfo(const SP<Proc::IDataVideo>& frame) const override;

    // IToolsId
    const IToolsId& GetCurrentTool() const override { return m_tool; }
    Value GetCurrentToolID() const override;
    void SetCurrentTool(const IToolsId& other) override;
    void SetCurrentTool(Value value) override;
    bool GetPreserveToolIdOnUndo() const override;
    void SetPreserveToolIdOnUndo(bool preserve) override;

    // IDovizIdedVideoInfoProvider, IDrawableItemHandler
    DocumentFrameInfo GetFrameInfo(int step) const override;
    void SetFrameInfo(const DocumentFrameInfo& info) override;
    DocumentFrameInfo GetFrameInfo() const override;

    // IDovizIdedDrawer
    void ApplyEffectsSettings(const EffectsSettings& settings,
                              const std::map<std::string, int>& parameters) override
    {
        m_apply->Apply(settings);
    }
    void ApplyEffectsSettings() override { m_editor->EndPackage(); }
    void ApplySettingsCore(const SettingsCore& settings,
                           const std::map<std::string, int>& parameters) override;
    int FindEffectsPackage(const std::string& name) const override;
    int GetNextEffectsPackageIndex() const override;
    SettingsCore GetSettingsCore(int step) const override;
    unsigned GetStepCount() const override;
    unsigned GetFrameCount() const override;
    int GetCurrentPosition() const override;
    void GetImageSize(int step, std::int32_t& width, std::int32_t& height) const override;
    PaintRecord GetPaintRecord(int step) const override;
    bool HasAnythingToReset() const override;
    IEffectSettings::Ptr GetEffectSettings(const std::string& classId) const override;
    SP<Proc::IDataVideo> GetUneditedFrame() const override { return m_output->UneditedFrame(); }
    SP<Proc::IDataVideo> GetCurrentFrame() const override { return m_output->Frame(Proc::CropInfo()); }
    SP<Proc::IDataVideo> GetFrame(const Proc::CropInfo& region) const override
    {
        return m_output->Frame(region);
    }
    SP<Proc::IDataVideo> GetPackageFrame(const std::string& name) const override
    {
        return m_output->PackageFrame(name);
    }
    SP<Proc::IDataVideo> GetVideo() const override { return GetCurrentFrame(); }
    SP<Proc::IDataVideo> GetVideoWithMask() const override { return m_output->FrameWithMask(); }
    SP<Proc::IDataVideo> LoadImage(const ioPath& path) const override { return m_output->LoadImage(path); }
    SP<Proc::IDataVideo> ScaleFrame(const SP<Proc::IDataVideo>& frame,
                                    const Conf::FrameInfo& request) const override
    {
        return m_output->ScaleFrame(frame, request);
    }
    ShapeFrames ProcessFrames(std::vector<SP<Proc::IDataVideo>>& frames, const SettingsCore& settings,
                              bool flag) override
    {
        return m_output->ProcessFrames(frames, settings, flag);
    }
    SP<Proc::IDataVideo> RenderPreview(const EffectsSettings& settings, const Conf::FrameInfo& request,
                                       const PreviewPolicy& policy, int packageIndex) override
    {
        return m_output->RenderPreview(settings, request, policy, packageIndex);
    }
    SP<IDovizIdedDebugEngine> GetDebugEngine() const override
    {
        return SP<IDovizIdedDebugEngine>(new DebugEngineImpl(SP<const DovizIdedImpl>(this)));
    }

    // IDovizIdedBrush
    SP<const SettingsBrush> GetBrush() const override { return m_paint->GetBrush(); }
    void SetBrush(const SP<const SettingsBrush>& brush) override { m_paint->SetBrush(brush); }

    // IDovizIdedDrawerPainter
    void SetSettingsPainter(const SP<ISettingsPainter>& painter, const SP<Proc::IDataVideo>& mask) override
    {
        m_paint->SetSettingsPainter(painter, mask);
    }
    void SetSelectionMask(const SP<Proc::IDataVideo>& mask, const MaskInfo::MaskInfoEx& record) override
    {
        m_paint->SetSelectionMask(mask, record);
    }
    SP<ISettingsPainter> GetSettingsPainter() const override { return m_paint->GetSettingsPainter(); }
    PaintPatch PaintStart(int x, int y) override { return m_paint->PaintStart(x, y); }
    PaintPatch Paint(int x, int y) override { return m_paint->Paint(x, y); }
    void PaintEffect(const EffectsSettings& settings, bool exact) override
    {
        m_paint->PaintEffect(settings, exact);
    }
    void SetPreviewSize(int width, int height) override { m_paint->SetPreviewSize(width, height); }
    void PaintStop(int x, int y, bool onlyPrepare) override { m_paint->PaintStop(x, y, onlyPrepare); }
    void Cancel(bool notify) override { m_paint->Cancel(notify); }
    bool NeedsWaitCursor() const override { return m_paint->NeedsWaitCursor(); }
    void ClearMask(bool withEdge) override { m_paint->ClearMask(withEdge); }
    void InvertMask() override { m_paint->InvertMask(); }
    void Restore(int selectionIndex) override { m_paint->Restore(selectionIndex); }
    bool HasMarks(const std::vector<int>& indices) const override { return m_paint->HasMarks(indices); }
    Proc::Color GetSettingsColor() const override { return m_paint->GetSettingsColor(); }
    Proc::Color GetColorAt(int x, int y) const override { return m_paint->GetColorAt(x, y); }
    bool GetPaintedAreas(std::vector<Proc::CropInfo>& areas) const override
    {
        return m_paint->GetPaintedAreas(areas);
    }

    // IDovizIdedSelection
    SP<Proc::IDataVideo> GetSelectionMask(int step) const override { return m_paint->GetSelectionMask(step); }
    MaskInfo::MaskInfoEx GetMaskInfo(int step) const override { return m_paint->GetMaskInfo(step); }
    SP<IMaskContours> GetMask(const std::vector<int>& indices) const override
    {
        return m_paint->GetMask(indices);
    }
    int GetSelectionIndex() const override { return m_paint->GetSelectionIndex(); }
    IMaskContours::Contours GetSelectionContours(int smoothing, int foregroundIndex,
                                                 int backgroundIndex) const override
    {
        return m_paint->GetSelectionContours(smoothing, foregroundIndex, backgroundIndex);
    }
    void ChangeSelection(int direction) override { m_paint->ChangeSelection(direction); }
    SP<Proc::IDataVideo> GetSelectedArea() const override { return m_paint->GetSelectedArea(); }
    SP<Proc::IDataVideo> GetAlphaFrame() const override { return m_paint->GetAlphaFrame(); }
    void ClearBrushSelection() override { m_paint->ClearBrushSelection(); }
    bool HasSelectedArea() const override { return m_paint->HasSelectedArea(); }
    bool CanInvertSelection() const override { return m_paint->CanInvertSelection(); }
    SP<IMaskContours> CreateMaskContours(const IMaskContours::Contour& polygon) const override
    {
        return m_paint->CreateMaskContours(polygon);
    }
    SP<IMaskContours> CreateMaskContours(int left, int right, int top, int bottom) const override
    {
        return m_paint->CreateMaskContours(left, right, top, bottom);
    }

    // IDovizIdedShape
    std::vector<ShapeInfo> GetShapes(std::int32_t mask) const override
    {
        return m_shapes->GetShapes(mask, false);
    }
    std::vector<ShapeInfo> GetAllShapes(std::int32_t mask) const override
    {
        return m_shapes->GetShapes(mask, true);
    }
    int GetShapeCount(std::int32_t mask) const override { return m_shapes->GetShapeCount(mask); }
    ShapeInfoBase::Ptr FindShape(std::int32_t mask) const override { return m_shapes->FindShape(mask); }
    ShapeInfo GetShape(std::int32_t id, int step) const override { return m_shapes->GetShape(id, step); }
    int GetShapeRevisionCount(std::int32_t imageId) const override
    {
        return m_shapes->GetShapeRevisionCount(imageId);
    }
    ShapeInfo GetShapeRevision(std::int32_t imageId, int n) const override
    {
        return m_shapes->GetShapeRevision(imageId, n);
    }
    void StoreShape(const ShapeInfo& shape, ShapeInfoBase::Ptr& stored) override
    {
        stored = m_shapes->Apply(shape);
    }
    void ApplyShape(const ShapeInfo& shape, ShapeInfoBase::Ptr& stored) override
    {
        stored = m_shapes->Apply(shape);
    }
    void ReapplyShape(const ShapeInfo& shape, ShapeInfoBase::Ptr& stored) override
    {
        stored = m_shapes->Apply(shape);
    }
    void ApplyShapes(const std::vector<ShapeInfo>& shapes) override { m_shapes->Store(shapes, true); }
    void ChangeShape(const ShapeInfo& shape, const SP<Proc::IDataVideo>& frame) override
    {
        m_shapes->ChangeShape(shape, frame);
    }
    void ChangeShapes(const std::vector<ShapeInfo>& shapes) override { m_shapes->Store(shapes, true); }
    void RemoveShapes(std::int32_t mask) override { m_shapes->RemoveShapes(mask); }
    void AddShape(const ShapeInfo& shape, const SP<Proc::IDataVideo>& frame,
                  ShapeInfoBase::Ptr& stored) override
    {
        stored = m_shapes->AddShape(shape, frame);
    }
    void ApplyShapeWithFrames(const ShapeInfo& shape,
                              const std::vector<SP<Proc::IDataVideo>>& frames) override
    {
        m_shapes->ApplyShapeWithFrames(shape, frames);
    }
    int GetShapeImageRevision(std::int32_t id, int step) const override
    {
        return m_shapes->GetShapeImageRevision(id, step);
    }
    SP<Proc::IDataVideo> GetShapeImage(std::int32_t id, int step) const override
    {
        return m_shapes->GetShapeImage(id, step);
    }
    void RemoveShapeImage(const ShapeInfo& shape) override { m_shapes->RemoveShapeImage(shape); }
    DocumentFrameInfo GetFrameInfoAt(int step) const override { return GetFrameInfo(step); }
    ShapeFrames RenderFrames(std::vector<SP<Proc::IDataVideo>>& frames, const IEffectSettings::Ptr& settings,
                             bool withShapes) override
    {
        return m_shapes->RenderFrames(frames, settings, withShapes);
    }
    void ApplyShapeRenderer(const IShapeRenderer& renderer) override
    {
        m_shapes->ApplyShapeRenderer(renderer);
    }
    void PutCustomFrame(const CustomFrameSettings& settings, const std::vector<ShapeInfo>& shapes) override
    {
        m_shapes->PutCustomFrame(settings, shapes);
    }
    int GetCustomFrameIndex(const std::string& name) const override
    {
        return m_shapes->GetCustomFrameIndex(name);
    }
    void ReturnToPosition(const ResetPackageRequest& request) override { m_editor->ReturnTo(request); }
    void SetDrawable(IDrawable* drawable) override { m_shapes->SetDrawable(drawable); }
    void ReleaseDrawable(IDrawable* drawable) override { m_shapes->ReleaseDrawable(drawable); }
    bool IsShownFrameToFlatten() const override { return m_shapes->IsShownFrameToFlatten(); }
    SP<Proc::IDataVideo> GetFrameToFlatten() const override { return m_shapes->GetFrameToFlatten(); }
    SP<Proc::IDataVideo> GetFlattenedFrame() override { return m_shapes->Flatten(true); }

    // IDovizIdedUndoBase
    bool CanUndo() const override { return m_editor->CanUndo(); }
    bool CanRedo() const override { return m_editor->CanRedo(); }
    void Undo() override { m_editor->Undo(); }
    void Redo() override { m_editor->Redo(); }
    std::uint64_t MemorySize() const override;
    void BeginGroup() override { m_editor->BeginGroup(); }
    void EndGroup() override { m_editor->EndGroup(); }
    void JoinSteps(int step) override { m_editor->JoinSteps(step); }
    void ResetEffectsPackage(const ResetPackageRequest& request) override { m_editor->ReturnTo(request); }

    // IDovizIdedEventRegistration
    void RegisterCoreEventHandler(ICoreEventHandler* handler) override
    {
        m_events.RegisterCoreEventHandler(handler);
    }
    void UnregisterCoreEventHandler(ICoreEventHandler* handler) override
    {
        m_events.UnregisterCoreEventHandler(handler);
    }
    void RegisterDrawerEventHandler(IDrawerEventHandler* handler) override;
    void UnregisterDrawerEventHandler(IDrawerEventHandler* handler) override
    {
        m_events.UnregisterDrawerEventHandler(handler);
    }

    // For the painter, the shapes and the input and output of the document, which add steps or report
    // errors of their own.
    //
    // Appends a step whose frame is given (kept as a keyframe; never rendered again) and reports it like
    // an apply.
    void AppendFrameStep(const SP<Proc::IDataVideo>& frame, const SettingsCore& settings, const ToolsId& tool,
                         const PaintRecord& paint) override;
    // The same as part of a transaction. A frame of another size than the current one drops the
    // selection.
    void AppendFrameStep(StepTransaction& transaction, const SP<Proc::IDataVideo>& frame,
                         const SettingsCore& settings, const ToolsId& tool, const PaintRecord& paint) override
    {
        m_editor->AppendFrameStep(transaction, frame, settings, tool, paint);
    }
    // Appends a step that keeps the image and carries a new selection (null: none), reported by a frame
    // event of kind FrameMaskChanged.
    void AppendSelectionStep(const SP<Proc::IDataVideo>& mask, const MaskInfo::MaskInfoEx& record,
                             const PaintRecord& paint) override
    {
        m_editor->AppendSelectionStep(mask, record, paint);
    }
    void MarkSaved(std::uint64_t step) override;
    void PostThrow(const boost::exception_ptr& error, const std::string& eventName = std::string()) override
    {
        m_events.PostThrow(error, eventName);
    }
    void PostSaved(const ICoreEventHandler::SavedEvent& event) override { m_events.PostSaved(event); }
    void ThrowNow(const boost::exception_ptr& error, const std::string& eventName = std::string()) override
    {
        m_events.ThrowNow(error, eventName);
    }
    void PostCurrentError() override { m_events.PostCurrentError(); }
    SP<Proc::IDataVideo> FlattenedFrame() override { return m_shapes->Flatten(false); }
    // The history state as the debug engine reports it.
    Core::Property DescribeHistory() const;
    void SaveSession() override { m_session->Save(); }
    void WriteSessionAhead() override { m_session->WriteAhead(); }
    void WriteNewFramesAhead() override { m_session->WriteNewFramesAhead(); }
    void SaveProject(const ioPath& target) override { m_session->SaveProject(target); }

    // IDocumentCore
    std::recursive_mutex& Mutex() const override { return m_mutex; }
    const History& GetHistory() const override { return m_history; }
    History& EditHistory() override { return m_history; }
    MaskInfo::MaskInfoEx SelectionRecordOf(int index) const override;
    void PrepareSelection(const MaskInfo::MaskInfoEx& record) override;
    FrameCache& Frames() const override { return *m_frames; }
    bool IsSavedLocked() const override;
    const ToolsId& CurrentTool() const override { return m_tool; }
    SP<Proc::IDataVideo> CurrentFrameLocked() const override;
    SP<Proc::IDataVideo> HandOut(const SP<Proc::IDataVideo>& frame) const override
    {
        return m_output->HandOut(frame);
    }
    EffectRunner::Context RenderContext() const override;
    EffectRunner& ProcessRunner() override { return m_processRunner; }
    void ApplyPainted(const EffectsSettings& settings, const SettingsCore* frameSettings,
                      const PaintedStep* paint) override
    {
        m_editor->Apply(settings, frameSettings, paint);
    }
    void Post(const std::function<void(IDrawerEventHandler&)>& delivery) override { m_events.Post(delivery); }
    void PostWait(bool busy) override { m_events.PostWait(busy); }
    void FlushEvents() override { m_events.Flush(); }
    // Queues the events of a position change: the tool of the step crossed (when it changes the current
    // tool), the frame of the given kind, the undo event and the change to save.
    void QueueMove(const HistoryStep& crossed, std::int32_t kind, bool wasSaved) override;
    void QueueFrame(std::int32_t kind, bool wasSaved) override;
    void QueueChangeToSave(bool wasSaved) override;
    void TrackPackage(const StatisticSettings& statistics) override { m_tracker->TrackPackage(statistics); }
    void CompleteStep(HistoryStep& step, std::int32_t kind) override { m_shapes->CompleteStep(step, kind); }

private:
    explicit DovizIdedImpl(const Initializer& initializer);

    void Open();
    // The input and output engine of the document's image.
    std::unique_ptr<IOEngineImpl> MakeIO(const ioPath& source, ImageSource imageSource,
                                         const SP<Proc::IImageMetadata>& metadata);

    RefCountImpl m_refCount;
    Initializer m_initializer;
    mutable std::recursive_mutex m_mutex;

    History m_history;
    // The step whose selection was prepared for edge refinement (0: none), with the prepared record.
    std::uint64_t m_preparedStep = 0;
    MaskInfo::MaskInfoEx m_preparedSelection;
    // One runner per kind of render, so that their effect caches do not evict each other.
    mutable EffectRunner m_historyRunner;
    EffectRunner m_previewRunner;
    EffectRunner m_searchRunner;
    EffectRunner m_processRunner;
    mutable std::unique_ptr<FrameCache> m_frames;
    std::unique_ptr<HistoryEditor> m_editor;

    std::unique_ptr<IOEngineImpl> m_io;
    std::unique_ptr<TrackerEngineImpl> m_tracker;
    SP<RudidUtil::SerializerProperty> m_serializer;
    // The bar renders report to; its own lock, so that setting it never waits for a running render.
    mutable std::mutex m_progressMutex;
    SP<Core::IProgressController> m_progress;
    ToolsId m_tool;
    // The current tool's id as last written under the lock, for readers that must not wait for a render
    // holding it (the progress view names the tool while the render runs).
    std::atomic<int> m_toolId{IToolsId::NoTool};
    DocumentFrameInfo m_drawableInfo;
    bool m_drawableInfoSet = false;
    // What the window's parts ask about the current step on its frame and undo events, made with each step
    // and answered without the lock while another thread holds it (an apply's render), as long as the
    // history is at the revision they were made at (0: none).
    struct CurrentAnswers
    {
        std::uint64_t revision = 0;
        DocumentFrameInfo info;
        bool anythingToReset = false;
    };
    mutable std::mutex m_currentMutex;
    mutable CurrentAnswers m_current;
    // Under the lock.
    DocumentFrameInfo FrameInfoLocked(int index) const;
    bool AnythingToResetLocked() const;
    void KeepCurrentAnswers() const;
    // True with the kept answers when another thread holds the lock and they are of the history as it is;
    // else false, with the lock taken.
    bool KeptCurrentAnswers(CurrentAnswers& answers, std::unique_lock<std::recursive_mutex>& lock) const;
    std::string m_locale;

    // The shapes of every step with their pictures, and the stage the runners render removals with.
    std::unique_ptr<ShapeStore> m_shapes;
    std::unique_ptr<DocumentSession> m_session;
    std::unique_ptr<FrameOutput> m_output;
    // The listeners and the event thread; what is queued is delivered before the parts above go.
    DocumentEvents m_events;
    // Sends an apply of effects to the history or, for a segmentation, to the selection.
    std::unique_ptr<ApplyDispatcher> m_apply;
    // Declared last: its preview worker ends before the rest of the document goes.
    std::unique_ptr<PaintEngine> m_paint;
};

}  // namespace DovizIded
}  // namespace Zelbor
