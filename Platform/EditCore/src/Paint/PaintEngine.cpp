#include "Paint/PaintEngine.h"

#include "Document/IDocumentCore.h"
#include "History/History.h"
#include "Paint/MaskOps.h"
#include "Paint/PaintEngineState.h"
#include "Paint/PaintRecords.h"
#include "Paint/PreviewRender.h"
#include "Paint/Strokes/EffectBrushStroke.h"
#include "Paint/Strokes/NoStroke.h"
#include "Paint/Strokes/StrokePatches.h"
#include "Paint/Strokes/StrokeTable.h"
#include "Render/FrameTools.h"
#include "Render/MaskBlender.h"

#include <EditCore/Exceptions/DovizIdedException.h>

#include <BaseRuntime/Exceptions/AddStack.h>

#include <boost/exception/all.hpp>
#include <opencv2/core.hpp>

#include <cstdint>
#include <mutex>
#include <utility>

namespace Zelbor {
namespace DovizIded {

namespace {

using Patch = IDovizIdedDrawerPainter::PaintPatch;
constexpr std::int32_t MAX_POS = PainterConstants::MAX_POS;

}  // namespace

PaintEngine::PaintEngine(IDocumentCore& document) : m_state(std::make_unique<State>(document))
{
    m_state->search = std::make_unique<ObjectSearch>(
        document, m_state->selections, [state = m_state.get()] { return state->run != nullptr; });
    m_state->liveRunner.SetCoreStage(SettingsEffectMaskBlender::CLASS_ID, MaskBlender::Stage());
    State* state = m_state.get();
    m_state->preview =
        std::make_unique<LivePreview>([state](std::uint64_t generation, const SP<Proc::IDataVideo>& frame) {
            state->DeliverPreview(generation, frame);
        });
}

PaintEngine::~PaintEngine()
{
    // The finisher's and the finder's jobs read the state: they end before the rest of the state goes.
    m_state->finisher->Finish();
    m_state->search.reset();
}

void PaintEngine::Shutdown()
{
    // A run being ended adds its step before the document goes.
    m_state->finisher->Finish();
    // The object search may be handing its selection over (it takes the document's lock): it finishes
    // before the finder goes.
    m_state->search->Shutdown();
    // The worker may be handing a frame over (it takes the document's lock, which the caller does not
    // hold): it finishes before the preview goes.
    m_state->preview->Advance();
    m_state->preview->WaitIdle();
    m_state->preview.reset();
}

void PaintEngine::HandOver(std::function<void()> job)
{
    m_state->finisher->HandOver(m_state->Mutex(), std::move(job));
}

void PaintEngine::SetCoreStage(const std::string& classId, const EffectRunner::CoreStage& stage)
{
    m_state->brushResult.SetCoreStage(classId, stage);
    m_state->liveRunner.SetCoreStage(classId, stage);
}

SP<const SettingsBrush> PaintEngine::GetBrush() const
{
    std::lock_guard<std::recursive_mutex> lock(m_state->Mutex());
    return SP<const SettingsBrush>(new SettingsBrush(*m_state->brush));
}

void PaintEngine::SetBrush(const SP<const SettingsBrush>& brush)
{
    if (!brush)
        return;
    std::lock_guard<std::recursive_mutex> lock(m_state->Mutex());
    m_state->brush = SP<SettingsBrush>(new SettingsBrush(*brush));
}

void PaintEngine::SetSettingsPainter(const SP<ISettingsPainter>& painter, const SP<Proc::IDataVideo>& mask)
{
    std::lock_guard<std::recursive_mutex> lock(m_state->Mutex());
    m_state->painter = painter;
    if (mask)
        SetSelectionMask(mask, PaintRecords::RecordFor(painter, mask, 0));
    // The removal brushes' first stroke takes a copy of the selection made meanwhile.
    if (painter && !m_state->run && StrokeTable::Choose(*painter, *m_state->brush)->FindsObject())
        m_state->selections.PrepareSpare();
}

void PaintEngine::SetSelectionMask(const SP<Proc::IDataVideo>& mask, const MaskInfo::MaskInfoEx& record)
{
    std::lock_guard<std::recursive_mutex> lock(m_state->Mutex());
    SP<Proc::IDataVideo> own;
    if (mask) {
        const SP<Proc::IDataVideo> image = m_state->CurrentFrame();
        const Conf::FrameInfo& size = *image->GetFrameInfo();
        const Conf::FrameInfo& info = *mask->GetFrameInfo();
        if (mask->GetPixelFormat() != Proc::PIX_FMT_GRAY8 || info.width != size.width ||
            info.height != size.height)
            BOOST_THROW_EXCEPTION(AddStack(DovizIdedException("The mask does not fit the image"))
                                  << TagDovizIdedErrorCode(IncorrectSizeSelection));
        own = MaskOps::CopyMask(*mask);
    }
    m_state->CancelRun(true);
    PaintRecord paint;
    paint.painter = record.GetSettingsPainter();
    if (paint.painter)
        paint.toolsId = ToolsId(paint.painter->GetCurrentToolID());
    m_state->document.AppendSelectionStep(own, record, paint);
}

SP<ISettingsPainter> PaintEngine::GetSettingsPainter() const
{
    std::lock_guard<std::recursive_mutex> lock(m_state->Mutex());
    return m_state->painter;
}

IDovizIdedDrawerPainter::PaintPatch PaintEngine::PaintStart(int x, int y)
{
    std::lock_guard<std::recursive_mutex> lock(m_state->Mutex());
    if (!m_state->painter)
        BOOST_THROW_EXCEPTION(AddStack(DovizIdedException("Painting needs a settings painter")));
    // A run still open is given up: the new start begins again.
    m_state->CancelRun(false);
    const bool pointless = x == MAX_POS && y == MAX_POS;
    m_state->OpenRun(pointless);
    if (pointless)
        return Patch();
    try {
        return m_state->Stroke(cv::Point(x, y), true);
    } catch (...) {
        m_state->run.reset();
        throw;
    }
}

IDovizIdedDrawerPainter::PaintPatch PaintEngine::Paint(int x, int y)
{
    std::lock_guard<std::recursive_mutex> lock(m_state->Mutex());
    if (!m_state->run || m_state->run->pointless || x == MAX_POS || y == MAX_POS)
        return Patch();
    return m_state->Stroke(cv::Point(x, y), false);
}

void PaintEngine::PaintEffect(const EffectsSettings& settings, bool exact)
{
    std::unique_lock<std::recursive_mutex> lock(m_state->Mutex());
    if (!m_state->run)
        m_state->OpenRun(true);
    StrokeRun& run = *m_state->run;
    run.effects = run.stroke->RunEffects(*m_state, settings);
    run.exact = exact;
    run.effectResult = nullptr;
    if (!run.pointless && run.stroke->ApplyEffects(*m_state)) {
        // The run's image changed at once: it shows until the next frame event.
        m_state->preview->Advance();
        m_state->ShowCanvas(__func__, __LINE__);
        return;
    }
    if (run.stroke->PaintsEffects() && !run.pointless) {
        // Effect brushes show their effects where they have painted; the next stroke point uses them.
        if (auto* brush = dynamic_cast<EffectBrushStroke*>(run.stroke.get()))
            brush->Repaint(*m_state);
        m_state->preview->Advance();
        return;
    }
    // Previews of the whole picture render at the size the view shows it at.
    const Conf::FrameInfo& full = *run.base->GetFrameInfo();
    const std::uint64_t view = m_state->viewSize.load();
    const cv::Size viewSize(static_cast<int>(view >> 32), static_cast<int>(view & 0xffffffffu));
    run.previewSize =
        run.pointless && !exact ? PreviewScale::Target(viewSize, full.width, full.height) : cv::Size();
    run.previewScale = m_state->previewScale;
    IStrokeStrategy::EffectPreview render = run.stroke->Preview(*m_state, exact);
    SP<Proc::IDataVideo> selection = run.selectionOwned ? MaskOps::CopyMask(*run.selection) : run.selection;
    EffectRunner* runner = &m_state->liveRunner;
    LivePreview& preview = *m_state->preview;
    m_state->lastPreview = [runner, render, selection](const std::function<bool()>& stop) {
        EffectRunner::Context context;
        context.selectionMask = selection;
        context.stop = stop;
        return render(*runner, context);
    };
    m_state->lastSubmitted = preview.Submit(m_state->lastPreview, false);
    // The worker is woken once the document's lock is free: woken earlier, it could take this thread's
    // processor while the lock is held, and its finished preview would wait for the lock until this
    // thread ran again (the slow moves of a drag on a busy machine).
    lock.unlock();
    preview.Wake();
}

void PaintEngine::SetPreviewSize(int width, int height)
{
    m_state->viewSize = width > 0 && height > 0
                            ? static_cast<std::uint64_t>(width) << 32 | static_cast<std::uint32_t>(height)
                            : 0;
}

void PaintEngine::PaintStop(int x, int y, bool onlyPrepare)
{
    std::unique_lock<std::recursive_mutex> lock(m_state->Mutex());
    if (!m_state->run)
        return;
    if (x == -1 && y == -1) {
        m_state->CancelRun(true);
        return;
    }
    // From here no preview of this run reaches the listeners: the final frame event comes last.
    m_state->preview->Advance();
    StrokeRun& run = *m_state->run;
    if (onlyPrepare && run.pointless) {
        // Edge refinement works on the selection as it is: its record says it is prepared.
        IDocumentCore& document = m_state->document;
        MaskInfo::MaskInfoEx record = document.SelectionRecordOf(document.GetHistory().Current());
        Blender::IBlender::Initializer initializer = record.GetBlenderInitializer();
        initializer.SetMaskType(1);
        record.SetBlenderInitializer(initializer);
        if (run.painter)
            record.SetSettingsPainter(run.painter);
        document.PrepareSelection(record);
        m_state->run.reset();
        return;
    }
    if (!run.pointless && x != MAX_POS && y != MAX_POS) {
        try {
            m_state->Stroke(cv::Point(x, y), false);
        } catch (...) {
            m_state->run.reset();
            throw;
        }
    }
    if (!run.pointless && run.stroke->FindsObject() && !run.stroke->PaintsImage()) {
        // The object search and the full-size write of its result run on the finisher, which holds the
        // document's lock from here until the stroke's step is added: the interface thread goes back to its
        // events, and whatever it asks of the document next sees the step.
        lock.unlock();
        m_state->HandOverObjectRun();
        return;
    }
    std::unique_ptr<StrokeRun> ended;
    try {
        run.stroke->Finish(*m_state);
        ended = std::move(m_state->run);
    } catch (...) {
        m_state->run.reset();
        throw;
    }

    const PaintRecord record = m_state->RecordOf(*ended);
    if (!ended->pointless && ended->stroke->PaintsImage()) {
        SettingsCore settings;
        if (ended->effects)
            settings.SetEffectsSettings(*ended->effects);
        SP<Proc::IDataVideo> frame = ended->canvas ? ended->canvas : ended->base;
        m_state->document.AppendFrameStep(frame, settings, record.toolsId, record);
        return;
    }
    const bool hasEffects = ended->effects && !ended->effects->GetEffects().empty();
    if (ended->pointless && hasEffects) {
        IDocumentCore::PaintedStep painted;
        painted.record = record;
        painted.selectionMask = ended->selection;
        painted.selectionRecord = ended->selectionChanged
                                      ? PaintRecords::RecordFor(ended->painter, ended->selection, 0)
                                      : ended->selectionRecord;
        SP<EffectsSettings> effects = ended->effects;
        const std::uint64_t before = m_state->Current().id;
        // The latest value of the drag is shown (at the size the view shows) before its full-size
        // render, when its preview had not been delivered yet.
        LivePreview::Job latest =
            m_state->delivered != m_state->lastSubmitted ? std::move(m_state->lastPreview) : nullptr;
        m_state->lastPreview = nullptr;
        const cv::Size previewSize = ended->previewSize;
        const bool previewSent = ended->previewSent;
        ended.reset();
        lock.unlock();
        // The full-size render runs on the finisher, which holds the document's lock from here until the
        // step is added: whatever the caller asks of the document next sees the step.
        m_state->HandOverEffectsRun(effects, painted, before, std::move(latest), previewSize, previewSent);
        return;
    }
    // A painter without strokes dragged over the image changed nothing: there is no step to add.
    if (!ended->selectionChanged && !hasEffects && dynamic_cast<const NoStroke*>(ended->stroke.get())) {
        if (ended->previewSent)
            m_state->CancelRun(true);
        return;
    }
    if (ended->selectionChanged || !ended->pointless) {
        // The step of a selection stroke (the selection's values and box, the frame with its marks made
        // for the view) takes a good part of a second on a large photo: it is added on the finisher, which
        // holds the document's lock from here until the step is there, so that the caller goes back to its
        // events and whatever it asks of the document next sees the step.
        lock.unlock();
        m_state->HandOverSelectionRun(std::move(ended));
        return;
    }
    if (ended->previewSent)
        m_state->CancelRun(true);
}

void PaintEngine::Cancel(bool)
{
    std::lock_guard<std::recursive_mutex> lock(m_state->Mutex());
    // Listeners that were shown previews of the run must show the current frame again, whatever the
    // caller asked for: otherwise the last preview would stay on screen as if it were the image.
    m_state->CancelRun(true);
}

bool PaintEngine::NeedsWaitCursor() const
{
    std::lock_guard<std::recursive_mutex> lock(m_state->Mutex());
    const StrokeRun* run = m_state->run.get();
    if (!run)
        return false;
    if (run->stroke->IsLong())
        return true;
    // Per-pixel effects and those that look at neighbouring pixels over distances scaled with the image
    // preview at the shown size in a few milliseconds: a cursor switched for them would only flicker
    // while a slider is dragged. The others (neural effects) take long.
    return run->effects && !PreviewRender::IsScalable(*run->effects);
}

void PaintEngine::ClearMask(bool withEdge)
{
    std::lock_guard<std::recursive_mutex> lock(m_state->Mutex());
    m_state->ChangeMask([withEdge](cv::Mat& mask) {
        if (withEdge)
            mask.setTo(0);
        else
            mask.setTo(0, mask != BrushConstants::INDEX_SELECT_REFINE_EDGE);
    });
}

void PaintEngine::InvertMask()
{
    std::lock_guard<std::recursive_mutex> lock(m_state->Mutex());
    m_state->ChangeMask([](cv::Mat& mask) { MaskOps::Invert(mask); });
}

void PaintEngine::Restore(int selectionIndex)
{
    std::lock_guard<std::recursive_mutex> lock(m_state->Mutex());
    if (selectionIndex == 0) {
        m_state->ChangeMask([](cv::Mat& mask) { mask.setTo(0); });
        return;
    }
    const SelectionStore::NamedSelection named = m_state->selections.Restorable(selectionIndex);
    if (!named.mask)
        return;
    const cv::Mat values = MaskOps::View(*named.mask);
    if (m_state->run) {
        cv::Mat own = m_state->OwnSelection();
        values.copyTo(own);
        return;
    }
    // Nothing to do when the selection is that one already, as a plain selection (a selection prepared
    // for edge refinement becomes a plain one again).
    IDocumentCore& document = m_state->document;
    const SP<Proc::IDataVideo>& current = m_state->Current().selectionMask;
    const bool plain =
        document.SelectionRecordOf(document.GetHistory().Current()).GetBlenderInitializer().GetMaskType() ==
        0;
    if (plain && current && (current == named.mask || MaskOps::Equal(MaskOps::View(*current), values)))
        return;
    // The selection's record names the painter that made it, as when it was named.
    m_state->CommitSelection(named.mask, m_state->painter, named.record.GetSettingsPainter());
}

bool PaintEngine::HasMarks(const std::vector<int>& indices) const
{
    std::lock_guard<std::recursive_mutex> lock(m_state->Mutex());
    return m_state->reader.HasMarks(m_state->run.get(), indices);
}

Proc::Color PaintEngine::GetSettingsColor() const
{
    std::lock_guard<std::recursive_mutex> lock(m_state->Mutex());
    return StrokePatches::ColorOf(m_state->painter);
}

Proc::Color PaintEngine::GetColorAt(int x, int y) const
{
    std::lock_guard<std::recursive_mutex> lock(m_state->Mutex());
    const SP<Proc::IDataVideo> frame = m_state->CurrentFrame();
    if (!StrokePatches::ImageRect(*frame).contains(cv::Point(x, y)))
        return Proc::Color(0, 0, 0, 0);
    const cv::Vec4b pixel = FrameTools::PixelView(*frame).at<cv::Vec4b>(y, x);
    return Proc::Color(pixel[2], pixel[1], pixel[0], pixel[3]);
}

bool PaintEngine::GetPaintedAreas(std::vector<Proc::CropInfo>& areas) const
{
    std::lock_guard<std::recursive_mutex> lock(m_state->Mutex());
    areas.clear();
    if (m_state->run && !m_state->run->area.empty())
        areas.push_back(PaintRecords::ToCrop(m_state->run->area));
    const Proc::CropInfo& last = m_state->Current().paint.rect;
    if (last.right > last.left && last.bottom > last.top)
        areas.push_back(last);
    return !areas.empty();
}

SP<Proc::IDataVideo> PaintEngine::GetSelectionMask(int step) const
{
    std::lock_guard<std::recursive_mutex> lock(m_state->Mutex());
    return m_state->reader.GetSelectionMask(m_state->run.get(), step);
}

MaskInfo::MaskInfoEx PaintEngine::GetMaskInfo(int step) const
{
    std::lock_guard<std::recursive_mutex> lock(m_state->Mutex());
    return m_state->reader.GetMaskInfo(step);
}

SP<IMaskContours> PaintEngine::GetMask(const std::vector<int>& indices) const
{
    std::lock_guard<std::recursive_mutex> lock(m_state->Mutex());
    return m_state->reader.GetMask(m_state->run.get(), indices);
}

int PaintEngine::GetSelectionIndex() const
{
    std::lock_guard<std::recursive_mutex> lock(m_state->Mutex());
    return m_state->reader.GetSelectionIndex(m_state->run.get());
}

IMaskContours::Contours PaintEngine::GetSelectionContours(int smoothing, int foregroundIndex,
                                                          int backgroundIndex) const
{
    std::lock_guard<std::recursive_mutex> lock(m_state->Mutex());
    return m_state->reader.GetSelectionContours(m_state->run.get(), smoothing, foregroundIndex,
                                                backgroundIndex);
}

void PaintEngine::ChangeSelection(int direction)
{
    std::lock_guard<std::recursive_mutex> lock(m_state->Mutex());
    if (!m_state->Selection() || (direction != 1 && direction != -1))
        return;
    m_state->ChangeMask([direction](cv::Mat& mask) { MaskOps::GrowShrink(mask, direction); });
}

SP<Proc::IDataVideo> PaintEngine::GetSelectedArea() const
{
    const SP<IMaskContours> area = GetMask({});
    const SP<const Proc::IDataVideo> image = area->GetAreaImage();
    if (!area->HasArea() || !image)
        return nullptr;
    return FrameTools::CopyFrame(*image);
}

SP<Proc::IDataVideo> PaintEngine::GetAlphaFrame() const
{
    std::lock_guard<std::recursive_mutex> lock(m_state->Mutex());
    return m_state->reader.GetAlphaFrame();
}

void PaintEngine::ClearBrushSelection()
{
    std::lock_guard<std::recursive_mutex> lock(m_state->Mutex());
    m_state->ChangeMask(
        [](cv::Mat& mask) { mask.setTo(0, mask <= BrushConstants::INDEX_SELECT_REFINE_EDGE); });
}

bool PaintEngine::HasSelectedArea() const
{
    return HasMarks({});
}

bool PaintEngine::CanInvertSelection() const
{
    std::lock_guard<std::recursive_mutex> lock(m_state->Mutex());
    return m_state->reader.CanInvertSelection(m_state->run.get());
}

SP<IMaskContours> PaintEngine::CreateMaskContours(const IMaskContours::Contour& polygon) const
{
    std::lock_guard<std::recursive_mutex> lock(m_state->Mutex());
    return m_state->reader.CreateMaskContours(polygon);
}

SP<IMaskContours> PaintEngine::CreateMaskContours(int left, int right, int top, int bottom) const
{
    std::lock_guard<std::recursive_mutex> lock(m_state->Mutex());
    return m_state->reader.CreateMaskContours(left, right, top, bottom);
}

}  // namespace DovizIded
}  // namespace Zelbor
