#pragma once

#include "Document/DocumentEvents.h"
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

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace Zelbor {
namespace DovizIded {

class ApplyDispatcher;
class DocumentSession;
class FrameOutput;
class HistoryEditor;
class StepTransaction;

// The document: one object that is the document, its drawer, its undo engine and its event
// registration.
//
// Every operation takes the document's lock; renders run under it on the calling thread (spread over the
// runtime's CPU budget), so a call sees the result of the calls before it. Events are queued under the
// lock and delivered on the event thread (EventDispatcher); statistics go out after the lock is released.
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
    void SetColorspaceConverterSettings(const Proc::SettingsColorspaceConverter& settings) override;
    SP<IDovizIdedDrawer> GetDrawer() const override;
    SP<IDovizIdedUndoBase> GetUndoEngine() const override;
    void SetProgressController(const SP<Core::IProgressController>& controller) override;
    SP<RudidUtil::ISerializer> GetSerializeEngine() const override;
    IDovizIdedEventRegistration& GetEventRegistration() override;
    IDovizIdedIOEngine& GetIOEngine() override;
    const IDovizIdedIOEngine& GetIOEngine() const override;
    IDovizIdedTrackerEngine& GetTrackerEngine() override;
    void SetLocale(const std::string& locale) override;
    std::string GetLocale() const override;
    void GetFrameSize(int step, std::uint32_t& width, std::uint32_t& height) const override;
    SP<Proc::IDataVideo> GetCurrentFrame(const Proc::CropInfo& region) const override;
    AlphaInfo GetAlphaInfo(const SP<Proc::IDataVideo>& frame) const override;

    // IToolsId
    const IToolsId& GetCurrentTool() const override;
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
                              const std::map<std::string, int>& parameters) override;
    void ApplyEffectsSettings() override;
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
    SP<Proc::IDataVideo> GetUneditedFrame() const override;
    SP<Proc::IDataVideo> GetCurrentFrame() const override;
    SP<Proc::IDataVideo> GetFrame(const Proc::CropInfo& region) const override;
    SP<Proc::IDataVideo> GetPackageFrame(const std::string& name) const override;
    SP<Proc::IDataVideo> GetVideo() const override;
    SP<Proc::IDataVideo> GetVideoWithMask() const override;
    SP<Proc::IDataVideo> LoadImage(const ioPath& path) const override;
    SP<Proc::IDataVideo> ScaleFrame(const SP<Proc::IDataVideo>& frame,
                                    const Conf::FrameInfo& request) const override;
    ShapeFrames ProcessFrames(std::vector<SP<Proc::IDataVideo>>& frames, const SettingsCore& settings,
                              bool flag) override;
    SP<Proc::IDataVideo> RenderPreview(const EffectsSettings& settings, const Conf::FrameInfo& request,
                                       const PreviewPolicy& policy, int packageIndex) override;
    SP<IDovizIdedDebugEngine> GetDebugEngine() const override;

    // IDovizIdedBrush
    SP<const SettingsBrush> GetBrush() const override;
    void SetBrush(const SP<const SettingsBrush>& brush) override;

    // IDovizIdedDrawerPainter
    void SetSettingsPainter(const SP<ISettingsPainter>& painter, const SP<Proc::IDataVideo>& mask) override;
    void SetSelectionMask(const SP<Proc::IDataVideo>& mask, const MaskInfo::MaskInfoEx& record) override;
    SP<ISettingsPainter> GetSettingsPainter() const override;
    PaintPatch PaintStart(int x, int y) override;
    PaintPatch Paint(int x, int y) override;
    void PaintEffect(const EffectsSettings& settings, bool exact) override;
    void SetPreviewSize(int width, int height) override;
    void PaintStop(int x, int y, bool onlyPrepare) override;
    void Cancel(bool notify) override;
    bool NeedsWaitCursor() const override;
    void ClearMask(bool withEdge) override;
    void InvertMask() override;
    void Restore(int selectionIndex) override;
    bool HasMarks(const std::vector<int>& indices) const override;
    Proc::Color GetSettingsColor() const override;
    Proc::Color GetColorAt(int x, int y) const override;
    bool GetPaintedAreas(std::vector<Proc::CropInfo>& areas) const override;

    // IDovizIdedSelection
    SP<Proc::IDataVideo> GetSelectionMask(int step) const override;
    MaskInfo::MaskInfoEx GetMaskInfo(int step) const override;
    SP<IMaskContours> GetMask(const std::vector<int>& indices) const override;
    int GetSelectionIndex() const override;
    IMaskContours::Contours GetSelectionContours(int smoothing, int foregroundIndex,
                                                 int backgroundIndex) const override;
    void ChangeSelection(int direction) override;
    SP<Proc::IDataVideo> GetSelectedArea() const override;
    SP<Proc::IDataVideo> GetAlphaFrame() const override;
    void ClearBrushSelection() override;
    bool HasSelectedArea() const override;
    bool CanInvertSelection() const override;
    SP<IMaskContours> CreateMaskContours(const IMaskContours::Contour& polygon) const override;
    SP<IMaskContours> CreateMaskContours(int left, int right, int top, int bottom) const override;

    // IDovizIdedShape
    std::vector<ShapeInfo> GetShapes(std::int32_t mask) const override;
    std::vector<ShapeInfo> GetAllShapes(std::int32_t mask) const override;
    int GetShapeCount(std::int32_t mask) const override;
    ShapeInfoBase::Ptr FindShape(std::int32_t mask) const override;
    ShapeInfo GetShape(std::int32_t id, int step) const override;
    int GetShapeRevisionCount(std::int32_t imageId) const override;
    ShapeInfo GetShapeRevision(std::int32_t imageId, int n) const override;
    void StoreShape(const ShapeInfo& shape, ShapeInfoBase::Ptr& stored) override;
    void ApplyShape(const ShapeInfo& shape, ShapeInfoBase::Ptr& stored) override;
    void ReapplyShape(const ShapeInfo& shape, ShapeInfoBase::Ptr& stored) override;
    void ApplyShapes(const std::vector<ShapeInfo>& shapes) override;
    void ChangeShape(const ShapeInfo& shape, const SP<Proc::IDataVideo>& frame) override;
    void ChangeShapes(const std::vector<ShapeInfo>& shapes) override;
    void RemoveShapes(std::int32_t mask) override;
    void AddShape(const ShapeInfo& shape, const SP<Proc::IDataVideo>& frame,
                  ShapeInfoBase::Ptr& stored) override;
    void ApplyShapeWithFrames(const ShapeInfo& shape,
                              const std::vector<SP<Proc::IDataVideo>>& frames) override;
    int GetShapeImageRevision(std::int32_t id, int step) const override;
    SP<Proc::IDataVideo> GetShapeImage(std::int32_t id, int step) const override;
    void RemoveShapeImage(const ShapeInfo& shape) override;
    DocumentFrameInfo GetFrameInfoAt(int step) const override;
    ShapeFrames RenderFrames(std::vector<SP<Proc::IDataVideo>>& frames, const IEffectSettings::Ptr& settings,
                             bool withShapes) override;
    void ApplyShapeRenderer(const IShapeRenderer& renderer) override;
    void PutCustomFrame(const CustomFrameSettings& settings, const std::vector<ShapeInfo>& shapes) override;
    int GetCustomFrameIndex(const std::string& name) const override;
    void ReturnToPosition(const ResetPackageRequest& request) override;
    void SetDrawable(IDrawable* drawable) override;
    void ReleaseDrawable(IDrawable* drawable) override;
    bool IsShownFrameToFlatten() const override;
    SP<Proc::IDataVideo> GetFrameToFlatten() const override;
    SP<Proc::IDataVideo> GetFlattenedFrame() override;

    // IDovizIdedUndoBase
    bool CanUndo() const override;
    bool CanRedo() const override;
    void Undo() override;
    void Redo() override;
    std::uint64_t MemorySize() const override;
    void BeginGroup() override;
    void EndGroup() override;
    void JoinSteps(int step) override;
    void ResetEffectsPackage(const ResetPackageRequest& request) override;

    // IDovizIdedEventRegistration
    void RegisterCoreEventHandler(ICoreEventHandler* handler) override;
    void UnregisterCoreEventHandler(ICoreEventHandler* handler) override;
    void RegisterDrawerEventHandler(IDrawerEventHandler* handler) override;
    void UnregisterDrawerEventHandler(IDrawerEventHandler* handler) override;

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
                         const SettingsCore& settings, const ToolsId& tool,
                         const PaintRecord& paint) override;
    // Appends a step that keeps the image and carries a new selection (null: none), reported by a frame
    // event of kind FrameMaskChanged.
    void AppendSelectionStep(const SP<Proc::IDataVideo>& mask, const MaskInfo::MaskInfoEx& record,
                             const PaintRecord& paint) override;
    void MarkSaved() override;
    void PostThrow(const boost::exception_ptr& error, const std::string& eventName = std::string()) override;
    void PostSaved(const ICoreEventHandler::SavedEvent& event) override;
    void ThrowNow(const boost::exception_ptr& error, const std::string& eventName = std::string()) override;
    void PostCurrentError() override;
    SP<Proc::IDataVideo> FlattenedFrame() override;
    // The history state as the debug engine reports it.
    Core::Property DescribeHistory() const;
    void SaveSession() override;
    void WriteSessionAhead() override;
    void WriteNewFramesAhead() override;
    void SaveProject(const ioPath& target) override;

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
    SP<Proc::IDataVideo> HandOut(const SP<Proc::IDataVideo>& frame) const override;
    EffectRunner::Context RenderContext() const override;
    EffectRunner& ProcessRunner() override { return m_processRunner; }
    void ApplyPainted(const EffectsSettings& settings, const SettingsCore* frameSettings,
                      const PaintedStep* paint) override;
    void Post(const std::function<void(IDrawerEventHandler&)>& delivery) override;
    void PostWait(bool busy) override;
    void FlushEvents() override;
    // Queues the events of a position change: the tool of the step crossed (when it changes the current
    // tool), the frame of the given kind, the undo event and the change to save.
    void QueueMove(const HistoryStep& crossed, std::int32_t kind, bool wasSaved) override;
    void QueueFrame(std::int32_t kind, bool wasSaved) override;
    void QueueChangeToSave(bool wasSaved) override;
    void TrackPackage(const StatisticSettings& statistics) override;
    void CompleteStep(HistoryStep& step, std::int32_t kind) override;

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
    EffectRunner m_processRunner;
    mutable std::unique_ptr<FrameCache> m_frames;
    std::unique_ptr<HistoryEditor> m_editor;

    std::unique_ptr<IOEngineImpl> m_io;
    std::unique_ptr<TrackerEngineImpl> m_tracker;
    SP<RudidUtil::SerializerProperty> m_serializer;
    SP<Core::IProgressController> m_progress;
    ToolsId m_tool;
    DocumentFrameInfo m_drawableInfo;
    bool m_drawableInfoSet = false;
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
