/*
 * Assembles the document from parts that share one history, one frame cache and one recursive
 * lock, opens it from a saved session, a project file or an image, and answers queries about its
 * steps. The parts reach back through the IDocumentCore methods at the end: after a change they
 * queue the frame, tool and saved-state events there. Most queries wait for the lock; the tool id,
 * the progress bar and the kept answers about the current step have their own guards, so that they
 * can be read during a render. Descriptions and the saved state need m_io, which exists once
 * opening has succeeded.
 */
#include "Document/DovizIdedImpl.h"

#include "Document/ImageOpener.h"
#include "Document/StepTransaction.h"
#include "History/HistoryReport.h"
#include "Render/CutStage.h"
#include "Render/FacePackageStage.h"
#include "Render/FrameTools.h"
#include "Render/ImageLoader.h"
#include "Render/MaskBlender.h"
#include "Render/SegmentationStage.h"

#include <EditCore/Effects/RemoveBackgroundSettings.h>
#include <EditCore/Effects/SettingsEffectFacePackage.h>
#include <EditCore/Effects/SettingsEffectMaskBlender.h>
#include <EditCore/Settings/SettingsKeys.h>

#include <PictureParams/SettingsEffectSegmentation.h>

#include <BaseRuntime/Exceptions/AddStack.h>
#include <BaseRuntime/Exceptions/MemoryException.h>

#include <new>
#include <set>

namespace Zelbor {
namespace DovizIded {

// Works in two phases: the constructor builds the parts, Open fills them. Running out of memory in
// the first phase becomes a MemoryException, while whatever Open throws reaches the caller as it
// is.
SP<DovizIdedImpl> DovizIdedImpl::Create(const Initializer& initializer)
{
    SP<DovizIdedImpl> document;
    try {
        document = SP<DovizIdedImpl>(new DovizIdedImpl(initializer));
    } catch (const std::bad_alloc&) {
        BOOST_THROW_EXCEPTION(AddStack(Core::MemoryException("Cannot create a document", 0)));
    }
    // The document is already held by its pointer here, so if Open throws, the destructor runs on
    // a fully built object that may still lack m_io.
    document->Open();
    return document;
}

// The order of construction matters, because later parts take references to earlier ones: the
// shapes come first since the runners need their removal stage, the editor and the painter come
// before the dispatcher, and the session comes last.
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
    // Rendering for the cache goes through the history's runner, so the stages set above must be
    // in place before a frame is asked for.
    m_frames = std::make_unique<FrameCache>(m_history, m_historyRunner, KeyframeStore(initializer.tempFolder),
                                            initializer.tempNameGenerator);
    // The selection searches run apart from the history's renders, without the document's lock.
    m_searchRunner.SetCoreStage(Proc::SettingsEffectSegmentation::CLASS_ID, SegmentationStage::Stage());
    m_editor = std::make_unique<HistoryEditor>(*this, m_history, m_historyRunner, m_searchRunner);
    m_output = std::make_unique<FrameOutput>(*this, *m_shapes, m_previewRunner);
    m_tracker = std::make_unique<TrackerEngineImpl>(initializer.productId, initializer.appVersion,
                                                    initializer.statisticsHandler);
    m_serializer = RudidUtil::SerializerProperty::Create(Core::Property("project"));
    m_paint = std::make_unique<PaintEngine>(*this);
    m_apply = std::make_unique<ApplyDispatcher>(*this, *m_editor, *m_paint);
    // The removal sliders preview through the same stage, over the background the removal shows.
    m_paint->SetCoreStage(Proc::SettingsEffectRemoveBackground::CLASS_ID, m_shapes->RemovalStage());
    // The session gets references to the members themselves. For m_io this is the still empty
    // pointer, which is filled later, either on opening an image or through the makeIO function
    // given here.
    m_session = std::make_unique<DocumentSession>(
        *this, m_initializer,
        DocumentSession::Parts{
            m_history, *m_frames, *m_shapes, m_tool, m_serializer, m_io,
            [this](const ioPath& source, ImageSource imageSource, const SP<Proc::IImageMetadata>& metadata) {
                return MakeIO(source, imageSource, metadata);
            }});
}

// The painter and the input and output engine are shut down before the flush, so that events they
// queue while ending are still delivered while the document's parts exist. m_io is null when
// opening failed before it was made.
DovizIdedImpl::~DovizIdedImpl()
{
    m_paint->Shutdown();
    if (m_io)
        m_io->Shutdown();
    m_events.Flush();
}

// Tries three sources in a fixed order: the saved session, then a project file, then an image. The
// first that matches ends the search; a failure in it is not followed by an attempt at the next.
void DovizIdedImpl::Open()
{
    // The read-ahead serves this open only; its frame, once taken, is the document's.
    const std::shared_ptr<ImageReadAhead> readAhead = std::move(m_initializer.readAhead);
    m_initializer.readAhead.reset();
    const Initializer& init = m_initializer;
    // A session wins even over a given picture or path, but needs both an id and its settings file
    // in the temporary folder. An id without a file is no error: opening goes on with the other
    // sources.
    if (!init.sessionId.empty() &&
        ioPath(init.tempFolder / ioPath(init.sessionId + Settings::SAVE_PROPERTY_EXTENTION)).exists()) {
        m_session->Open(false);
        // The session works on m_tool by reference, past SetCurrentTool, so the copy that is read
        // without the lock has to be brought in line here.
        m_toolId = m_tool.GetCurrentToolID();
        m_initializer.initialFrame = nullptr;
        return;
    }
    // A picture handed in takes precedence over the path: with an initial frame set, the path is
    // not examined for being a project.
    if (!init.initialFrame && !init.filePath.empty() && SessionArchive::IsProject(ioPath(init.filePath))) {
        m_session->Open(true);
        m_toolId = m_tool.GetCurrentToolID();
        m_initializer.initialFrame = nullptr;
        return;
    }
    const ImageLoader::Result image = ImageOpener::Read(init, readAhead ? readAhead->m_job.get() : nullptr);
    const SP<Proc::IDataVideo>& frame = image.frame;
    const SP<Proc::IImageMetadata>& metadata = image.metadata;
    const double resolution = image.resolution;

    // The picture is the document's now (in the working format it may be a copy the caller does not hold).
    m_initializer.initialFrame = nullptr;

    // The first step is settled with its frame before it moves into the history. Holding the frame
    // comes after the reset, because it refers to the step as it then stands in the history.
    HistoryStep opened;
    opened.settings.GetPassThroughSettings().SetResolution(resolution);
    m_frames->Settle(opened, frame);
    m_history.Reset(std::move(opened));
    m_frames->Hold(m_history.At(0), frame);
    m_io = MakeIO(ioPath(init.filePath), init.imageSource, metadata);
    // The step just opened counts as the saved one, so a fresh image has nothing to save until a
    // step is added.
    m_io->SetSavedStep(m_history.At(0).id);
}

std::unique_ptr<IOEngineImpl> DovizIdedImpl::MakeIO(const ioPath& source, ImageSource imageSource,
                                                    const SP<Proc::IImageMetadata>& metadata)
{
    // The callback tells the engine the id of the current step. It takes the lock itself, so a
    // caller need not hold it, and one that does may call it too since the lock is recursive.
    return std::make_unique<IOEngineImpl>(*this, m_initializer.sessionId, m_initializer.tempFolder, source,
                                          imageSource, metadata, [this] {
                                              std::lock_guard<std::recursive_mutex> lock(m_mutex);
                                              return m_history.At(m_history.Current()).id;
                                          });
}

// IDovizIded

void DovizIdedImpl::SetProgressController(const SP<Core::IProgressController>& controller)
{
    // Not under the document's lock: a tool shows its bar while another render still holds it.
    std::lock_guard<std::mutex> lock(m_progressMutex);
    m_progress = controller;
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
    // Resolve turns the caller's step number into an index of the history, where -1 stands for the
    // current step.
    const Conf::FrameInfo& info = m_history.At(m_history.Resolve(step)).frameInfo;
    width = info.width;
    height = info.height;
}

// Looks at nothing but the given frame and so needs no lock. A null frame yields the default
// description.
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

IToolsId::Value DovizIdedImpl::GetCurrentToolID() const
{
    // Read from the atomic copy instead of m_tool, so that the answer does not wait for a render
    // that holds the lock.
    return static_cast<IToolsId::Value>(m_toolId.load());
}

void DovizIdedImpl::SetCurrentTool(const IToolsId& other)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_tool.SetCurrentTool(other);
    // Each change of m_tool is followed by this update under the same lock; without it
    // GetCurrentToolID would go on naming the former tool.
    m_toolId = m_tool.GetCurrentToolID();
}

void DovizIdedImpl::SetCurrentTool(Value value)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_tool.SetCurrentTool(value);
    m_toolId = m_tool.GetCurrentToolID();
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
    // Starts unlocked on purpose. A given step locks at once; for -1 the helper either returns
    // kept answers without the lock or comes back with the lock taken, so the last line runs
    // locked in both cases.
    std::unique_lock<std::recursive_mutex> lock(m_mutex, std::defer_lock);
    CurrentAnswers kept;
    if (step != -1)
        lock.lock();
    else if (KeptCurrentAnswers(kept, lock))
        return kept.info;
    return FrameInfoLocked(m_history.Resolve(step));
}

// The caller holds the lock. Size and format come from the step, the resolution from its
// pass-through settings, but the file name from m_io, so every step reports the document's present
// file.
DocumentFrameInfo DovizIdedImpl::FrameInfoLocked(int index) const
{
    const HistoryStep& record = m_history.At(index);
    DocumentFrameInfo info;
    static_cast<Conf::FrameInfo&>(info) = record.frameInfo;
    info.resolution = record.settings.GetPassThroughSettings().GetResolution();
    info.filePath = m_io->GetFileName();
    return info;
}

// Called with the document's lock held. The answers are worked out before m_currentMutex is taken,
// so a reader waits at most for the copy and not for the walk through the history.
void DovizIdedImpl::KeepCurrentAnswers() const
{
    CurrentAnswers answers;
    answers.revision = m_history.Revision();
    answers.info = FrameInfoLocked(m_history.Current());
    answers.anythingToReset = AnythingToResetLocked();
    std::lock_guard<std::mutex> kept(m_currentMutex);
    m_current = answers;
}

bool DovizIdedImpl::KeptCurrentAnswers(CurrentAnswers& answers,
                                       std::unique_lock<std::recursive_mutex>& lock) const
{
    // Getting the lock at once means fresh answers cost no waiting, so the kept ones are passed
    // over. This is also the usual way for a thread that already holds the recursive lock.
    if (lock.try_lock())
        return false;
    // The revision is read after the answers were made: answers of an earlier step are not handed out.
    {
        std::lock_guard<std::mutex> kept(m_currentMutex);
        // Answers made at revision 7 serve while the history is at 7; once a running apply has
        // moved it to 8 they no longer match, and the caller waits for the lock instead.
        if (m_current.revision != 0 && m_current.revision == m_history.Revision()) {
            answers = m_current;
            return true;
        }
    }
    lock.lock();
    return false;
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
    // Until a description has been set, the current step's is given. The nested call takes the
    // lock a second time, which the recursive mutex allows.
    return m_drawableInfoSet ? m_drawableInfo : GetFrameInfo(-1);
}

// Applying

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
    // The transaction wraps the overload that does the work, for callers that have no transaction
    // of their own.
    StepTransaction transaction(*this);
    transaction.Run("Adding a step", [&] { AppendFrameStep(transaction, frame, settings, tool, paint); });
}

// Queries

int DovizIdedImpl::FindEffectsPackage(const std::string& name) const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    const int step = m_history.FindLatestPackage(name);
    // Gives the index stored in the package, not the position of the step that was found: a
    // package of index 1 found at step 3 answers 1. Without a match the answer is -1.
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
    // Replaces the effects in the copy by a clone, so that a caller who edits them does not alter
    // the recorded step.
    settings.SetEffectsSettings(*record.settings.GetEffectsSettings().Clone());
    return settings;
}

unsigned DovizIdedImpl::GetStepCount() const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    // Counts up to the current position, leaving out undone steps. At position 3 there are 3 steps
    // but 4 frames, as the opened image is a frame without being a step.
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
    std::unique_lock<std::recursive_mutex> lock(m_mutex, std::defer_lock);
    CurrentAnswers kept;
    if (KeptCurrentAnswers(kept, lock))
        return kept.anythingToReset;
    return AnythingToResetLocked();
}

// Selections and resets do not count by themselves; one effects or frame step in the live chain is
// enough. The caller holds the lock.
bool DovizIdedImpl::AnythingToResetLocked() const
{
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
        // Goes backwards, so that of two effects of the same class in one step the later one is
        // found. Null entries are skipped, and the caller gets a clone rather than the recorded
        // settings.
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
    // Reads the history without locking, so the caller must hold the document's lock. The progress
    // lock is taken inside it; SetProgressController takes the progress lock alone, which keeps
    // the two from blocking each other.
    EffectRunner::Context context;
    context.selectionMask = m_history.At(m_history.Current()).selectionMask;
    std::lock_guard<std::mutex> lock(m_progressMutex);
    context.progress = m_progress;
    return context;
}

SP<Proc::IDataVideo> DovizIdedImpl::CurrentFrameLocked() const
{
    // While a shape renderer runs, the image it renders on.
    if (m_shapes->WorkingFrame())
        return m_shapes->WorkingFrame();
    // Reading may have to render the frame, and a transaction wants a document it can change,
    // hence the cast. The local pointer keeps the frame alive while Trim cuts the cache down.
    StepTransaction reading(const_cast<DovizIdedImpl&>(*this));
    SP<Proc::IDataVideo> frame = reading.FrameAt(m_history.Current());
    m_frames->Trim();
    return frame;
}

Core::Property DovizIdedImpl::DescribeHistory() const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return HistoryReport::Describe(m_history, *m_frames, MemorySize());
}

// Undo

std::uint64_t DovizIdedImpl::MemorySize() const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    std::uint64_t bytes = m_frames->MemorySize() + m_output->MemorySize() + m_shapes->MemorySize();
    // Steps can share one mask, so masks are told apart by address: three steps pointing to the
    // same mask add its bytes once. The loop runs to the last step, not the current one, so undone
    // steps count as well.
    std::set<const Proc::IDataVideo*> masks;
    for (int i = 0; i <= m_history.Last(); ++i) {
        const SP<Proc::IDataVideo>& mask = m_history.At(i).selectionMask;
        if (mask && masks.insert(mask.get()).second)
            bytes += FrameTools::GetFrameBytes(*mask);
    }
    return bytes;
}

// Events

void DovizIdedImpl::RegisterDrawerEventHandler(IDrawerEventHandler* handler)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_events.RegisterDrawerEventHandler(handler);
}

// IDocumentCore

MaskInfo::MaskInfoEx DovizIdedImpl::SelectionRecordOf(int index) const
{
    const HistoryStep& step = m_history.At(index);
    // The prepared record stands in for the step's own only at the step it was made for. The match
    // goes by id, so after a move to another step that step's own record is given.
    return step.id == m_preparedStep ? m_preparedSelection : step.selectionRecord;
}

void DovizIdedImpl::PrepareSelection(const MaskInfo::MaskInfoEx& record)
{
    m_preparedStep = m_history.At(m_history.Current()).id;
    m_preparedSelection = record;
    // The selection's record names the painter, whose marks the view's frame may show.
    m_output->ForgetFrameWithMask();
}

// The caller passes wasSaved as it was before its change. The marked frame and the kept answers
// are made before the event is posted, so that a listener reacting to it finds them ready.
void DovizIdedImpl::QueueFrame(std::int32_t kind, bool wasSaved)
{
    // The view asks for the new frame with its marks once told: made here, off the interface thread when
    // the change ran off it; so is the step's description, which the window's parts ask for.
    m_output->PrepareFrameWithMask();
    KeepCurrentAnswers();
    m_events.PostFrame(kind);
    QueueChangeToSave(wasSaved);
    // The shapes of the step now current, and the shape events of what changed.
    m_shapes->OnFrameQueued(kind);
}

bool DovizIdedImpl::IsSavedLocked() const
{
    const std::uint64_t saved = m_io->GetSavedStep();
    // A reset step shows the step it returned to (a tool's strokes taken back with its Reset): one that
    // returned to the saved step leaves nothing to save.
    int index = m_history.Current();
    // Follows resets back to the step they show. With step 2 saved, a stroke as step 3 and a reset
    // to 2 as step 4, the walk goes from 4 to 2 and reports saved. Requiring the source to lie
    // before the reset makes the index fall each time, so the loop ends.
    while (m_history.At(index).id != saved && m_history.At(index).kind == HistoryStep::Kind::Reset &&
           m_history.At(index).source >= 0 && m_history.At(index).source < index)
        index = m_history.At(index).source;
    return m_history.At(index).id == saved;
}

void DovizIdedImpl::QueueChangeToSave(bool wasSaved)
{
    // An event goes out just when the state flips: the first edit after a save posts one, the
    // second finds the document unsaved before and after and posts none.
    if (IsSavedLocked() == wasSaved)
        return;
    m_events.PostChangeToSave();
}

void DovizIdedImpl::QueueMove(const HistoryStep& crossed, std::int32_t kind, bool wasSaved)
{
    const IToolsId::Value tool = crossed.tool.GetCurrentToolID();
    // The tool follows the move if the crossed step names one, does not ask to preserve the
    // current one, and differs from it. Its event is queued ahead of the frame's, so listeners
    // know the tool when the frame arrives.
    if (tool != IToolsId::NoTool && !crossed.tool.GetPreserveToolIdOnUndo() &&
        tool != m_tool.GetCurrentToolID()) {
        m_tool.SetCurrentTool(tool);
        m_toolId = tool;
        m_events.PostToolIdChange(tool);
    }
    QueueFrame(kind, wasSaved);
}

void DovizIdedImpl::MarkSaved(std::uint64_t step)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    // Must be read before the saved step changes, or the comparison below would see no difference.
    // The step is an id, so saving one that is no longer current need not make the document count
    // as saved.
    const bool wasSaved = IsSavedLocked();
    m_io->SetSavedStep(step);
    // The description names the file, which a save may have changed.
    KeepCurrentAnswers();
    QueueChangeToSave(wasSaved);
}

}  // namespace DovizIded
}  // namespace Zelbor
