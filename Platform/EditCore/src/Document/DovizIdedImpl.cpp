#include "Document/DovizIdedImpl.h"

#include "Document/ApplyDispatcher.h"
#include "Document/DebugEngineImpl.h"
#include "Document/DocumentSession.h"
#include "Document/FrameOutput.h"
#include "Document/HistoryEditor.h"
#include "Document/ImageOpener.h"
#include "Document/StepTransaction.h"
#include "History/HistoryArchive.h"
#include "History/HistoryReport.h"
#include "Paint/PreviewRender.h"
#include "Render/CutStage.h"
#include "Render/FacePackageStage.h"
#include "Render/FrameTools.h"
#include "Render/ImageLoader.h"
#include "Render/MaskBlender.h"
#include "Render/RenderCancelled.h"
#include "Render/SegmentationStage.h"

#include <EditCore/Effects/RemoveBackgroundSettings.h>
#include <EditCore/Effects/ResizeSettings.h>
#include <EditCore/Effects/SettingsEffectFacePackage.h>
#include <EditCore/Effects/SettingsEffectMaskBlender.h>
#include <EditCore/Exceptions/DovizIdedException.h>
#include <EditCore/Exceptions/IOExceptionTirvane.h>
#include <EditCore/Exceptions/OpenExceptionTirvane.h>
#include <EditCore/Painters/SettingsPainterFactory.h>
#include <EditCore/Settings/SettingsKeys.h>

#include <PictureParams/SettingsEffectSegmentation.h>

#include <MediaRuntime/Runtime/CoreManager.h>

#include <MediaCore/Metadata/ImageMetadata.h>
#include <MediaCore/PixelFormats/PixFmtDescription.h>

#include <FormatInfo/Serialization/ISerializerCollection.h>

#include <BaseRuntime/Exceptions/AddStack.h>
#include <BaseRuntime/Exceptions/DescribeException.h>
#include <BaseRuntime/Exceptions/MemoryException.h>

#include <glog/logging.h>

#include <algorithm>
#include <chrono>
#include <limits>
#include <new>
#include <set>

namespace Zelbor {
namespace DovizIded {
SP<DovizIdedImpl> DovizIdedImpl::Create(const Initializer& initializer)
{
    SP<DovizIdedImpl> document;
    try {
        document = SP<DovizIdedImpl>(new DovizIdedImpl(initializer));
    } catch (const std::bad_alloc&) {
        BOOST_THROW_EXCEPTION(AddStack(Core::MemoryException("Cannot create a document", 0)));
    }
    document->Open();
    return document;
}

DovizIdedImpl::DovizIdedImpl(const Initializer& initializer) : m_initializer(initializer)
{
    m_shapes = std::make_unique<ShapeStore>(*this);
    // Effects blended through the selection, and removals of the background, are rendered by the document
    // itself.
    for (EffectRunner* runner : {&m_historyRunner, &m_previewRunner, &m_processRunner}) {
        runner->SetCoreStage(SettingsEffectMaskBlender::CLASS_ID, MaskBlender::Stage());
        runner->SetCoreStage(SettingsEffectFacePackage::CLASS_ID, FacePackageStage::Stage());
        runner->SetCoreStage(Proc::SettingsEffectRemoveBackground::CLASS_ID, m_shapes->RemovalStage());
        // A segmentation finds a selection and leaves the image as it is.
        runner->SetCoreStage(Proc::SettingsEffectSegmentation::CLASS_ID, SegmentationStage::Stage());
        // A cut makes the inside of a selection's outlines transparent.
        runner->SetCoreStage(SettingsEffectCut::CLASS_ID, CutStage::Stage());
    }
    m_frames = std::make_unique<FrameCache>(m_history, m_historyRunner, KeyframeStore(initializer.tempFolder),
                                            initializer.tempNameGenerator);
    m_editor = std::make_unique<HistoryEditor>(*this, m_history, m_historyRunner);
    m_output = std::make_unique<FrameOutput>(*this, *m_shapes, m_previewRunner);
    m_tracker = std::make_unique<TrackerEngineImpl>(initializer.productId, initializer.appVersion,
                                                    initializer.statisticsHandler);
    m_serializer = RudidUtil::SerializerProperty::Create(Core::Property("project"));
    m_paint = std::make_unique<PaintEngine>(*this);
    m_apply = std::make_unique<ApplyDispatcher>(*this, *m_editor, *m_paint);
    // The removal sliders preview through the same stage, over the background the removal shows.
    m_paint->SetCoreStage(Proc::SettingsEffectRemoveBackground::CLASS_ID, m_shapes->RemovalStage());
    m_session = std::make_unique<DocumentSession>(
        *this, m_initializer,
        DocumentSession::Parts{
            m_history, *m_frames, *m_shapes, m_tool, m_serializer, m_io,
            [this](const ioPath& source, ImageSource imageSource, const SP<Proc::IImageMetadata>& metadata) {
                return MakeIO(source, imageSource, metadata);
            }});
}

DovizIdedImpl::~DovizIdedImpl()
{
    m_paint->Shutdown();
    if (m_io)
        m_io->Shutdown();
    m_events.Flush();
}

void DovizIdedImpl::Open()
{
    // The read-ahead serves this open only; its frame, once taken, is the document's.
    const std::shared_ptr<ImageReadAhead> readAhead = std::move(m_initializer.readAhead);
    m_initializer.readAhead.reset();
    const Initializer& init = m_initializer;
    if (!init.sessionId.empty() &&
        ioPath(init.tempFolder / ioPath(init.sessionId + Settings::SAVE_PROPERTY_EXTENTION)).exists()) {
        m_session->Open(false);
        m_initializer.initialFrame = nullptr;
        return;
    }
    if (!init.initialFrame && !init.filePath.empty() && SessionArchive::IsProject(ioPath(init.filePath))) {
        m_session->Open(true);
        m_initializer.initialFrame = nullptr;
        return;
    }
    const ImageLoader::Result image = ImageOpener::Read(init, readAhead ? readAhead->m_job.get() : nullptr);
    const SP<Proc::IDataVideo>& frame = image.frame;
    const SP<Proc::IImageMetadata>& metadata = image.metadata;
    const double resolution = image.resolution;

    // The picture is the document's now (in the working format it may be a copy the caller does not hold).
    m_initializer.initialFrame = nullptr;

    HistoryStep opened;
    opened.settings.GetPassThroughSettings().SetResolution(resolution);
    m_frames->Settle(opened, frame);
    m_history.Reset(std::move(opened));
    m_frames->Hold(m_history.At(0), frame);
    m_io = MakeIO(ioPath(init.filePath), init.imageSource, metadata);
    m_io->SetSavedStep(m_history.At(0).id);
}

std::unique_ptr<IOEngineImpl> DovizIdedImpl::MakeIO(const ioPath& source, ImageSource imageSource,
                                                    const SP<Proc::IImageMetadata>& metadata)
{
    return std::make_unique<IOEngineImpl>(*this, m_initializer.sessionId, m_initializer.tempFolder, source,
                                          imageSource, metadata, [this] {
                                              std::lock_guard<std::recursive_mutex> lock(m_mutex);
                                              return m_history.At(m_history.Current()).id;
                                          });
}

// Saved sessions and projects

void DovizIdedImpl::SaveSession()
{
    m_session->Save();
}

void DovizIdedImpl::WriteSessionAhead()
{
    m_session->WriteAhead();
}

void DovizIdedImpl::WriteNewFramesAhead()
{
    m_session->WriteNewFramesAhead();
}

void DovizIdedImpl::SaveProject(const ioPath& target)
{
    m_session->SaveProject(target);
}

// IDovizIded

void DovizIdedImpl::SetColorspaceConverterSettings(const Proc::SettingsColorspaceConverter& settings)
{
    m_output->SetFormats(settings);
}

SP<IDovizIdedDrawer> DovizIdedImpl::GetDrawer() const
{
    return SP<IDovizIdedDrawer>(const_cast<DovizIdedImpl*>(this));
}

SP<IDovizIdedUndoBase> DovizIdedImpl::GetUndoEngine() const
{
    return SP<IDovizIdedUndoBase>(const_cast<DovizIdedImpl*>(this));
}

void DovizIdedImpl::SetProgressController(const SP<Core::IProgressController>& controller)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_progress = controller;
}

SP<RudidUtil::ISerializer> DovizIdedImpl::GetSerializeEngine() const
{
    return m_serializer;
}

IDovizIdedEventRegistration& DovizIdedImpl::GetEventRegistration()
{
    return *this;
}

IDovizIdedIOEngine& DovizIdedImpl::GetIOEngine()
{
    return *m_io;
}

const IDovizIdedIOEngine& DovizIdedImpl::GetIOEngine() const
{
    return *m_io;
}

IDovizIdedTrackerEngine& DovizIdedImpl::GetTrackerEngine()
{
    return *m_tracker;
}

void DovizIdedImpl::SetLocale(const std::string& locale)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_locale = locale;
}

std::string DovizIdedImpl::GetLocale() const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return m_locale;
}

void DovizIdedImpl::GetFrameSize(int step, std::uint32_t& width, std::uint32_t& height) const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    const Conf::FrameInfo& info = m_history.At(m_history.Resolve(step)).frameInfo;
    width = info.width;
    height = info.height;
}

SP<Proc::IDataVideo> DovizIdedImpl::GetCurrentFrame(const Proc::CropInfo& region) const
{
    return GetFrame(region);
}

IDovizIded::AlphaInfo DovizIdedImpl::GetAlphaInfo(const SP<Proc::IDataVideo>& frame) const
{
    AlphaInfo info;
    if (!frame)
        return info;
    info.hasAlpha = FrameTools::HasAlpha(*frame);
    info.level = FrameTools::GetMinAlpha(*frame);
    return info;
}

// IToolsId

const IToolsId& DovizIdedImpl::GetCurrentTool() const
{
    return m_tool;
}

IToolsId::Value DovizIdedImpl::GetCurrentToolID() const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return m_tool.GetCurrentToolID();
}

void DovizIdedImpl::SetCurrentTool(const IToolsId& other)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_tool.SetCurrentTool(other);
}

void DovizIdedImpl::SetCurrentTool(Value value)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_tool.SetCurrentTool(value);
}

bool DovizIdedImpl::GetPreserveToolIdOnUndo() const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return m_tool.GetPreserveToolIdOnUndo();
}

void DovizIdedImpl::SetPreserveToolIdOnUndo(bool preserve)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_tool.SetPreserveToolIdOnUndo(preserve);
}

// Frame descriptions

DocumentFrameInfo DovizIdedImpl::GetFrameInfo(int step) const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    const HistoryStep& record = m_history.At(m_history.Resolve(step));
    DocumentFrameInfo info;
    static_cast<Conf::FrameInfo&>(info) = record.frameInfo;
    info.resolution = record.settings.GetPassThroughSettings().GetResolution();
    info.filePath = m_io->GetFileName();
    return info;
}

void DovizIdedImpl::SetFrameInfo(const DocumentFrameInfo& info)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_drawableInfo = info;
    m_drawableInfoSet = true;
}

DocumentFrameInfo DovizIdedImpl::GetFrameInfo() const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return m_drawableInfoSet ? m_drawableInfo : GetFrameInfo(-1);
}

// Applying

void DovizIdedImpl::ApplyEffectsSettings(const EffectsSettings& settings, const std::map<std::string, int>&)
{
    m_apply->Apply(settings);
}

void DovizIdedImpl::ApplyEffectsSettings()
{
    m_editor->EndPackage();
}

void DovizIdedImpl::ApplySettingsCore(const SettingsCore& settings, const std::map<std::string, int>&)
{
    // A removal of the background is laid over the settings' background by the shapes; its render ends
    // on the thread that ends the painter runs, so that the caller goes back to its events at once.
    m_shapes->ApplySettingsCore(settings,
                                [this](std::function<void()> job) { m_paint->HandOver(std::move(job)); });
}

void DovizIdedImpl::AppendFrameStep(const SP<Proc::IDataVideo>& frame, const SettingsCore& settings,
                                    const ToolsId& tool, const PaintRecord& paint)
{
    StepTransaction transaction(*this);
    transaction.Run("Adding a step", [&] { AppendFrameStep(transaction, frame, settings, tool, paint); });
}

void DovizIdedImpl::AppendFrameStep(StepTransaction& transaction, const SP<Proc::IDataVideo>& frame,
                                    const SettingsCore& settings, const ToolsId& tool,
                                    const PaintRecord& paint)
{
    m_editor->AppendFrameStep(transaction, frame, settings, tool, paint);
}

void DovizIdedImpl::AppendSelectionStep(const SP<Proc::IDataVideo>& mask, const MaskInfo::MaskInfoEx& record,
                                        const PaintRecord& paint)
{
    m_editor->AppendSelectionStep(mask, record, paint);
}

// Queries

int DovizIdedImpl::FindEffectsPackage(const std::string& name) const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    const int step = m_history.FindLatestPackage(name);
    return step < 0 ? -1 : m_history.At(step).settings.GetEffectsSettings().GetPackage().GetIndex();
}

int DovizIdedImpl::GetNextEffectsPackageIndex() const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return m_history.Current();
}

SettingsCore DovizIdedImpl::GetSettingsCore(int step) const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    const HistoryStep& record = m_history.At(m_history.Resolve(step));
    SettingsCore settings = record.settings;
    settings.SetEffectsSettings(*record.settings.GetEffectsSettings().Clone());
    return settings;
}

unsigned DovizIdedImpl::GetStepCount() const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return static_cast<unsigned>(m_history.Current());
}

unsigned DovizIdedImpl::GetFrameCount() const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return static_cast<unsigned>(m_history.Current()) + 1;
}

int DovizIdedImpl::GetCurrentPosition() const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return m_history.Current();
}

void DovizIdedImpl::GetImageSize(int step, std::int32_t& width, std::int32_t& height) const
{
    std::uint32_t w = 0;
    std::uint32_t h = 0;
    GetFrameSize(step, w, h);
    width = static_cast<std::int32_t>(w);
    height = static_cast<std::int32_t>(h);
}

PaintRecord DovizIdedImpl::GetPaintRecord(int step) const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return m_history.At(m_history.Resolve(step)).paint;
}

bool DovizIdedImpl::HasAnythingToReset() const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    for (int index : m_history.LiveChain()) {
        const HistoryStep::Kind kind = m_history.At(index).kind;
        if (kind == HistoryStep::Kind::Effects || kind == HistoryStep::Kind::Frame)
            return true;
    }
    return false;
}

IEffectSettings::Ptr DovizIdedImpl::GetEffectSettings(const std::string& classId) const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    for (int index : m_history.LiveChain()) {
        const HistoryStep& step = m_history.At(index);
        if (step.kind != HistoryStep::Kind::Effects && step.kind != HistoryStep::Kind::Frame)
            continue;
        const IEffectSettings::List& effects = step.settings.GetEffectsSettings().GetEffects();
        for (auto effect = effects.rbegin(); effect != effects.rend(); ++effect) {
            if (*effect && (*effect)->GetClassId() == classId)
                return (*effect)->Clone();
        }
    }
    return nullptr;
}

// Frames

EffectRunner::Context DovizIdedImpl::RenderContext() const
{
    EffectRunner::Context context;
    context.selectionMask = m_history.At(m_history.Current()).selectionMask;
    context.progress = m_progress;
    return context;
}

SP<Proc::IDataVideo> DovizIdedImpl::CurrentFrameLocked() const
{
    // While a shape renderer runs, the image it renders on.
    if (m_shapes->WorkingFrame())
        return m_shapes->WorkingFrame();
    StepTransaction reading(const_cast<DovizIdedImpl&>(*this));
    SP<Proc::IDataVideo> frame = reading.FrameAt(m_history.Current());
    m_frames->Trim();
    return frame;
}

SP<Proc::IDataVideo> DovizIdedImpl::HandOut(const SP<Proc::IDataVideo>& frame) const
{
    return m_output->HandOut(frame);
}

SP<Proc::IDataVideo> DovizIdedImpl::GetUneditedFrame() const
{
    return m_output->UneditedFrame();
}

SP<Proc::IDataVideo> DovizIdedImpl::GetCurrentFrame() const
{
    return m_output->Frame(Proc::CropInfo());
}

SP<Proc::IDataVideo> DovizIdedImpl::GetFrame(const Proc::CropInfo& region) const
{
    return m_output->Frame(region);
}

SP<Proc::IDataVideo> DovizIdedImpl::GetPackageFrame(const std::string& name) const
{
    return m_output->PackageFrame(name);
}

SP<Proc::IDataVideo> DovizIdedImpl::GetVideoWithMask() const
{
    return m_output->FrameWithMask();
}

SP<Proc::IDataVideo> DovizIdedImpl::LoadImage(const ioPath& path) const
{
    return m_output->LoadImage(path);
}

SP<Proc::IDataVideo> DovizIdedImpl::ScaleFrame(const SP<Proc::IDataVideo>& frame,
                                               const Conf::FrameInfo& request) const
{
    return m_output->ScaleFrame(frame, request);
}

IDovizIdedDrawer::ShapeFrames DovizIdedImpl::ProcessFrames(std::vector<SP<Proc::IDataVideo>>& frames,
                                                           const SettingsCore& settings, bool flag)
{
    return m_output->ProcessFrames(frames, settings, flag);
}

SP<Proc::IDataVideo> DovizIdedImpl::RenderPreview(const EffectsSettings& settings,
                                                  const Conf::FrameInfo& request, const PreviewPolicy& policy,
                                                  int packageIndex)
{
    return m_output->RenderPreview(settings, request, policy, packageIndex);
}

SP<Proc::IDataVideo> DovizIdedImpl::GetVideo() const
{
    return GetCurrentFrame();
}

SP<IDovizIdedDebugEngine> DovizIdedImpl::GetDebugEngine() const
{
    return SP<IDovizIdedDebugEngine>(new DebugEngineImpl(SP<const DovizIdedImpl>(this)));
}

Core::Property DovizIdedImpl::DescribeHistory() const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return HistoryReport::Describe(m_history, *m_frames, MemorySize());
}

// Undo

// Painter and selection

SP<const SettingsBrush> DovizIdedImpl::GetBrush() const
{
    return m_paint->GetBrush();
}

void DovizIdedImpl::SetBrush(const SP<const SettingsBrush>& brush)
{
    m_paint->SetBrush(brush);
}

void DovizIdedImpl::SetSettingsPainter(const SP<ISettingsPainter>& painter, const SP<Proc::IDataVideo>& mask)
{
    m_paint->SetSettingsPainter(painter, mask);
}

void DovizIdedImpl::SetSelectionMask(const SP<Proc::IDataVideo>& mask, const MaskInfo::MaskInfoEx& record)
{
    m_paint->SetSelectionMask(mask, record);
}

SP<ISettingsPainter> DovizIdedImpl::GetSettingsPainter() const
{
    return m_paint->GetSettingsPainter();
}

IDovizIdedDrawerPainter::PaintPatch DovizIdedImpl::PaintStart(int x, int y)
{
    return m_paint->PaintStart(x, y);
}

IDovizIdedDrawerPainter::PaintPatch DovizIdedImpl::Paint(int x, int y)
{
    return m_paint->Paint(x, y);
}

void DovizIdedImpl::PaintEffect(const EffectsSettings& settings, bool exact)
{
    m_paint->PaintEffect(settings, exact);
}

void DovizIdedImpl::SetPreviewSize(int width, int height)
{
    m_paint->SetPreviewSize(width, height);
}

void DovizIdedImpl::PaintStop(int x, int y, bool onlyPrepare)
{
    m_paint->PaintStop(x, y, onlyPrepare);
}

void DovizIdedImpl::Cancel(bool notify)
{
    m_paint->Cancel(notify);
}

bool DovizIdedImpl::NeedsWaitCursor() const
{
    return m_paint->NeedsWaitCursor();
}

void DovizIdedImpl::ClearMask(bool withEdge)
{
    m_paint->ClearMask(withEdge);
}

void DovizIdedImpl::InvertMask()
{
    m_paint->InvertMask();
}

void DovizIdedImpl::Restore(int selectionIndex)
{
    m_paint->Restore(selectionIndex);
}

bool DovizIdedImpl::HasMarks(const std::vector<int>& indices) const
{
    return m_paint->HasMarks(indices);
}

Proc::Color DovizIdedImpl::GetSettingsColor() const
{
    return m_paint->GetSettingsColor();
}

Proc::Color DovizIdedImpl::GetColorAt(int x, int y) const
{
    return m_paint->GetColorAt(x, y);
}

bool DovizIdedImpl::GetPaintedAreas(std::vector<Proc::CropInfo>& areas) const
{
    return m_paint->GetPaintedAreas(areas);
}

SP<Proc::IDataVideo> DovizIdedImpl::GetSelectionMask(int step) const
{
    return m_paint->GetSelectionMask(step);
}

MaskInfo::MaskInfoEx DovizIdedImpl::GetMaskInfo(int step) const
{
    return m_paint->GetMaskInfo(step);
}

SP<IMaskContours> DovizIdedImpl::GetMask(const std::vector<int>& indices) const
{
    return m_paint->GetMask(indices);
}

int DovizIdedImpl::GetSelectionIndex() const
{
    return m_paint->GetSelectionIndex();
}

IMaskContours::Contours DovizIdedImpl::GetSelectionContours(int smoothing, int foregroundIndex,
                                                            int backgroundIndex) const
{
    return m_paint->GetSelectionContours(smoothing, foregroundIndex, backgroundIndex);
}

void DovizIdedImpl::ChangeSelection(int direction)
{
    m_paint->ChangeSelection(direction);
}

SP<Proc::IDataVideo> DovizIdedImpl::GetSelectedArea() const
{
    return m_paint->GetSelectedArea();
}

SP<Proc::IDataVideo> DovizIdedImpl::GetAlphaFrame() const
{
    return m_paint->GetAlphaFrame();
}

void DovizIdedImpl::ClearBrushSelection()
{
    m_paint->ClearBrushSelection();
}

bool DovizIdedImpl::HasSelectedArea() const
{
    return m_paint->HasSelectedArea();
}

bool DovizIdedImpl::CanInvertSelection() const
{
    return m_paint->CanInvertSelection();
}

SP<IMaskContours> DovizIdedImpl::CreateMaskContours(const IMaskContours::Contour& polygon) const
{
    return m_paint->CreateMaskContours(polygon);
}

SP<IMaskContours> DovizIdedImpl::CreateMaskContours(int left, int right, int top, int bottom) const
{
    return m_paint->CreateMaskContours(left, right, top, bottom);
}

bool DovizIdedImpl::CanUndo() const
{
    return m_editor->CanUndo();
}

bool DovizIdedImpl::CanRedo() const
{
    return m_editor->CanRedo();
}

void DovizIdedImpl::Undo()
{
    m_editor->Undo();
}

void DovizIdedImpl::Redo()
{
    m_editor->Redo();
}

void DovizIdedImpl::BeginGroup()
{
    m_editor->BeginGroup();
}

void DovizIdedImpl::EndGroup()
{
    m_editor->EndGroup();
}

void DovizIdedImpl::JoinSteps(int step)
{
    m_editor->JoinSteps(step);
}

void DovizIdedImpl::ResetEffectsPackage(const ResetPackageRequest& request)
{
    m_editor->ReturnTo(request);
}

std::uint64_t DovizIdedImpl::MemorySize() const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    std::uint64_t bytes = m_frames->MemorySize() + m_output->MemorySize() + m_shapes->MemorySize();
    std::set<const Proc::IDataVideo*> masks;
    for (int i = 0; i <= m_history.Last(); ++i) {
        const SP<Proc::IDataVideo>& mask = m_history.At(i).selectionMask;
        if (mask && masks.insert(mask.get()).second)
            bytes += FrameTools::GetFrameBytes(*mask);
    }
    return bytes;
}

// Shapes

std::vector<ShapeInfo> DovizIdedImpl::GetShapes(std::int32_t mask) const
{
    return m_shapes->GetShapes(mask, false);
}

std::vector<ShapeInfo> DovizIdedImpl::GetAllShapes(std::int32_t mask) const
{
    return m_shapes->GetShapes(mask, true);
}

int DovizIdedImpl::GetShapeCount(std::int32_t mask) const
{
    return m_shapes->GetShapeCount(mask);
}

ShapeInfoBase::Ptr DovizIdedImpl::FindShape(std::int32_t mask) const
{
    return m_shapes->FindShape(mask);
}

ShapeInfo DovizIdedImpl::GetShape(std::int32_t id, int step) const
{
    return m_shapes->GetShape(id, step);
}

int DovizIdedImpl::GetShapeRevisionCount(std::int32_t imageId) const
{
    return m_shapes->GetShapeRevisionCount(imageId);
}

ShapeInfo DovizIdedImpl::GetShapeRevision(std::int32_t imageId, int n) const
{
    return m_shapes->GetShapeRevision(imageId, n);
}

void DovizIdedImpl::StoreShape(const ShapeInfo& shape, ShapeInfoBase::Ptr& stored)
{
    stored = m_shapes->Apply(shape);
}

void DovizIdedImpl::ApplyShape(const ShapeInfo& shape, ShapeInfoBase::Ptr& stored)
{
    stored = m_shapes->Apply(shape);
}

void DovizIdedImpl::ReapplyShape(const ShapeInfo& shape, ShapeInfoBase::Ptr& stored)
{
    stored = m_shapes->Apply(shape);
}

void DovizIdedImpl::ApplyShapes(const std::vector<ShapeInfo>& shapes)
{
    m_shapes->Store(shapes, true);
}

void DovizIdedImpl::ChangeShape(const ShapeInfo& shape, const SP<Proc::IDataVideo>& frame)
{
    m_shapes->ChangeShape(shape, frame);
}

void DovizIdedImpl::ChangeShapes(const std::vector<ShapeInfo>& shapes)
{
    m_shapes->Store(shapes, true);
}

void DovizIdedImpl::RemoveShapes(std::int32_t mask)
{
    m_shapes->RemoveShapes(mask);
}

void DovizIdedImpl::AddShape(const ShapeInfo& shape, const SP<Proc::IDataVideo>& frame,
                             ShapeInfoBase::Ptr& stored)
{
    stored = m_shapes->AddShape(shape, frame);
}

void DovizIdedImpl::ApplyShapeWithFrames(const ShapeInfo& shape,
                                         const std::vector<SP<Proc::IDataVideo>>& frames)
{
    m_shapes->ApplyShapeWithFrames(shape, frames);
}

int DovizIdedImpl::GetShapeImageRevision(std::int32_t id, int step) const
{
    return m_shapes->GetShapeImageRevision(id, step);
}

SP<Proc::IDataVideo> DovizIdedImpl::GetShapeImage(std::int32_t id, int step) const
{
    return m_shapes->GetShapeImage(id, step);
}

void DovizIdedImpl::RemoveShapeImage(const ShapeInfo& shape)
{
    m_shapes->RemoveShapeImage(shape);
}

DocumentFrameInfo DovizIdedImpl::GetFrameInfoAt(int step) const
{
    return GetFrameInfo(step);
}

IDovizIdedShape::ShapeFrames DovizIdedImpl::RenderFrames(std::vector<SP<Proc::IDataVideo>>& frames,
                                                         const IEffectSettings::Ptr& settings,
                                                         bool withShapes)
{
    return m_shapes->RenderFrames(frames, settings, withShapes);
}

void DovizIdedImpl::ApplyShapeRenderer(const IShapeRenderer& renderer)
{
    m_shapes->ApplyShapeRenderer(renderer);
}

void DovizIdedImpl::PutCustomFrame(const CustomFrameSettings& settings, const std::vector<ShapeInfo>& shapes)
{
    m_shapes->PutCustomFrame(settings, shapes);
}

int DovizIdedImpl::GetCustomFrameIndex(const std::string& name) const
{
    return m_shapes->GetCustomFrameIndex(name);
}

void DovizIdedImpl::ReturnToPosition(const ResetPackageRequest& request)
{
    m_editor->ReturnTo(request);
}

void DovizIdedImpl::SetDrawable(IDrawable* drawable)
{
    m_shapes->SetDrawable(drawable);
}

void DovizIdedImpl::ReleaseDrawable(IDrawable* drawable)
{
    m_shapes->ReleaseDrawable(drawable);
}

bool DovizIdedImpl::IsShownFrameToFlatten() const
{
    return m_shapes->IsShownFrameToFlatten();
}

SP<Proc::IDataVideo> DovizIdedImpl::GetFrameToFlatten() const
{
    return m_shapes->GetFrameToFlatten();
}

SP<Proc::IDataVideo> DovizIdedImpl::GetFlattenedFrame()
{
    return m_shapes->Flatten(true);
}

SP<Proc::IDataVideo> DovizIdedImpl::FlattenedFrame()
{
    return m_shapes->Flatten(false);
}

// Events

void DovizIdedImpl::RegisterCoreEventHandler(ICoreEventHandler* handler)
{
    m_events.RegisterCoreEventHandler(handler);
}

void DovizIdedImpl::UnregisterCoreEventHandler(ICoreEventHandler* handler)
{
    m_events.UnregisterCoreEventHandler(handler);
}

void DovizIdedImpl::RegisterDrawerEventHandler(IDrawerEventHandler* handler)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_events.RegisterDrawerEventHandler(handler);
}

void DovizIdedImpl::UnregisterDrawerEventHandler(IDrawerEventHandler* handler)
{
    m_events.UnregisterDrawerEventHandler(handler);
}

void DovizIdedImpl::Post(const std::function<void(IDrawerEventHandler&)>& delivery)
{
    m_events.Post(delivery);
}

void DovizIdedImpl::FlushEvents()
{
    m_events.Flush();
}

void DovizIdedImpl::PostWait(bool busy)
{
    m_events.PostWait(busy);
}

void DovizIdedImpl::TrackPackage(const StatisticSettings& statistics)
{
    m_tracker->TrackPackage(statistics);
}

void DovizIdedImpl::ApplyPainted(const EffectsSettings& settings, const SettingsCore* frameSettings,
                                 const PaintedStep* paint)
{
    m_editor->Apply(settings, frameSettings, paint);
}

MaskInfo::MaskInfoEx DovizIdedImpl::SelectionRecordOf(int index) const
{
    const HistoryStep& step = m_history.At(index);
    return step.id == m_preparedStep ? m_preparedSelection : step.selectionRecord;
}

void DovizIdedImpl::PrepareSelection(const MaskInfo::MaskInfoEx& record)
{
    m_preparedStep = m_history.At(m_history.Current()).id;
    m_preparedSelection = record;
}

void DovizIdedImpl::CompleteStep(HistoryStep& step, std::int32_t kind)
{
    m_shapes->CompleteStep(step, kind);
}

void DovizIdedImpl::QueueFrame(std::int32_t kind, bool wasSaved)
{
    m_events.PostFrame(kind);
    QueueChangeToSave(wasSaved);
    // The shapes of the step now current, and the shape events of what changed.
    m_shapes->OnFrameQueued(kind);
}

void DovizIdedImpl::QueueChangeToSave(bool wasSaved)
{
    if (IsSavedLocked() == wasSaved)
        return;
    m_events.PostChangeToSave();
}

void DovizIdedImpl::QueueMove(const HistoryStep& crossed, std::int32_t kind, bool wasSaved)
{
    const IToolsId::Value tool = crossed.tool.GetCurrentToolID();
    if (tool != IToolsId::NoTool && !crossed.tool.GetPreserveToolIdOnUndo() &&
        tool != m_tool.GetCurrentToolID()) {
        m_tool.SetCurrentTool(tool);
        m_events.PostToolIdChange(tool);
    }
    QueueFrame(kind, wasSaved);
}

void DovizIdedImpl::PostThrow(const boost::exception_ptr& error, const std::string& eventName)
{
    m_events.PostThrow(error, eventName);
}

void DovizIdedImpl::PostSaved(const ICoreEventHandler::SavedEvent& event)
{
    m_events.PostSaved(event);
}

void DovizIdedImpl::ThrowNow(const boost::exception_ptr& error, const std::string& eventName)
{
    m_events.ThrowNow(error, eventName);
}

void DovizIdedImpl::PostCurrentError()
{
    m_events.PostCurrentError();
}

void DovizIdedImpl::MarkSaved()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    const bool wasSaved = IsSavedLocked();
    m_io->SetSavedStep(m_history.At(m_history.Current()).id);
    QueueChangeToSave(wasSaved);
}

bool DovizIdedImpl::IsSavedLocked() const
{
    return m_io->GetSavedStep() == m_history.At(m_history.Current()).id;
}

}  // namespace DovizIded
}  // namespace Zelbor
