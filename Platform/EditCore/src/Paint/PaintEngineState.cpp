/*
 * Takes a run of the painter from its opening to the history step it ends as. OpenRun builds a
 * StrokeRun from the painter, the brush and the current step; the stroke then calls back through
 * the context methods for a writable mask, effect results and package frames. A run ends on the
 * finisher through one of the HandOver methods, or CancelRun drops it. Mask changes outside a run
 * go through ChangeMask and CommitSelection instead. Pictures reach listeners as posted events,
 * and previewSent remembers that some were shown, so that a reset follows when they have to go.
 */
#include "Paint/PaintEngineState.h"

#include "Document/StepTransaction.h"
#include "History/History.h"
#include "Paint/MaskOps.h"
#include "Paint/PaintRecords.h"
#include "Paint/Strokes/NoStroke.h"
#include "Paint/Strokes/PackageStroke.h"
#include "Paint/Strokes/StrokeTable.h"
#include "Render/FrameTools.h"

#include <EditCore/Painters/SettingsPainterEffectBlenderBase.h>
#include <EditCore/Painters/SettingsPainterEffectsPackage.h>

#include <glog/logging.h>
#include <boost/exception/diagnostic_information.hpp>

#include <utility>

namespace Zelbor {
namespace DovizIded {

// The search and preview pointers stay null here; they must be set before OpenRun or CancelRun,
// which use them without a check.
PaintEngine::State::State(IDocumentCore& document)
    : document(document), selections(document), reader(document, selections)
{
}

const HistoryStep& PaintEngine::State::Current() const
{
    return document.GetHistory().At(document.GetHistory().Current());
}

SP<Proc::IDataVideo> PaintEngine::State::CurrentFrame() const
{
    return document.CurrentFrameLocked();
}

// Copy on write: OpenRun puts the current step's own mask into the run, so writing to it without
// this would change the history. The first call swaps in a copy, later calls return that same one.
// Needs an open run.
cv::Mat PaintEngine::State::OwnSelection()
{
    StrokeRun& r = *run;
    if (!r.selectionOwned) {
        if (SP<Proc::IDataVideo> copy = selections.TakeSpare(r)) {
            r.selection = copy;
        } else if (r.selection) {
            r.selection = MaskOps::CopyMask(*r.selection);
        } else {
            // With no selection to copy, the new mask takes the size of the run's base image.
            const Conf::FrameInfo& info = *r.base->GetFrameInfo();
            r.selection = MaskOps::CreateMask(info.width, info.height);
        }
        r.selectionOwned = true;
    }
    // Set on every call, even if the caller then writes nothing: asking for the writable mask
    // counts as a change.
    r.selectionChanged = true;
    return MaskOps::View(*r.selection);
}

// The run is filled as a local and moved into place last, so an exception on the way leaves the
// run before it standing.
void PaintEngine::State::OpenRun(bool pointless)
{
    auto opened = std::make_unique<StrokeRun>();
    opened->painter = painter;
    opened->stroke = painter ? StrokeTable::Choose(*painter, *brush) : std::make_unique<NoStroke>();
    // Has to follow the choice of the stroke, which ChoosePackageRun reads and may replace.
    if (pointless)
        ChoosePackageRun(*opened);
    opened->pointless = pointless;
    lastPreview = nullptr;
    opened->base = CurrentFrame();
    // A new run supersedes the full search of the stroke before: its result is dropped.
    search->NewRun();
    if (opened->stroke->FindsObject())
        search->PrepareSearchImage(opened->base);
    opened->selection = Current().selectionMask;
    opened->selectionRecord = document.SelectionRecordOf(document.GetHistory().Current());
    // Blenders carry their own effects; a PaintEffect replaces them for the run.
    if (const auto* blender = dynamic_cast<const SettingsPainterEffectBlenderBase*>(painter.get())) {
        // The run gets its own copy of the effects; an empty list leaves the run's effects unset.
        if (!blender->GetEffectsSettings().GetEffects().empty())
            opened->effects = blender->GetEffectsSettings().Clone();
    }
    run = std::move(opened);
}

void PaintEngine::State::ChoosePackageRun(StrokeRun& opened) const
{
    const auto* package = dynamic_cast<const SettingsPainterEffectsPackage*>(painter.get());
    if (package == nullptr || package->GetPackageName().empty())
        return;
    const auto* own = dynamic_cast<const PackageStroke*>(opened.stroke.get());
    if (package->GetResetBasicFrame()) {
        // own points into the stroke being replaced. Its kind is read while the new stroke is
        // built, before the assignment destroys the old one; own must not be used after this.
        opened.stroke = std::make_unique<PackageStroke>(own ? own->GetKind() : PackageStroke::Kind::Effects,
                                                        package->GetPackageName(), package->GetPresetId(),
                                                        PackageStroke::Continuation::Anew);
    } else if (own == nullptr) {
        opened.stroke =
            std::make_unique<PackageStroke>(PackageStroke::Kind::Effects, package->GetPackageName(),
                                            package->GetPresetId(), PackageStroke::Continuation::CurrentStep);
    }
}

void PaintEngine::State::CancelRun(bool notify)
{
    if (!run)
        return;
    preview->Advance();
    // Read before the reset, because the flag goes with the run.
    const bool sent = run->previewSent;
    run.reset();
    if (notify && sent)
        PostShowCurrent(__func__, __LINE__);
}

void PaintEngine::State::PostShowCurrent(const char* function, int line)
{
    IDrawerEventHandler::DrawerEventFrame frame;
    frame.file = __FILE__;
    frame.function = function;
    frame.line = line;
    frame.kind = IDrawerEventHandler::FrameReset;
    // The event is captured by value, so it outlives this call however late the handlers run.
    document.Post([frame](IDrawerEventHandler& handlers) { handlers.HandleFrame(frame); });
}

void PaintEngine::State::ShowCanvas(const char* function, int line)
{
    StrokeRun& r = *run;
    if (!r.canvas)
        return;
    const Conf::FrameInfo& full = *r.canvas->GetFrameInfo();
    // Loaded once, so width and height come from the same setting. For a view of 800 by 600 the
    // high half gives 800 and the low half 600.
    const std::uint64_t view = viewSize.load();
    const cv::Size size =
        PreviewScale::Target(cv::Size(static_cast<int>(view >> 32), static_cast<int>(view & 0xffffffffu)),
                             full.width, full.height);
    IDrawerEventHandler::DrawerEventFrameTemporary event;
    event.file = __FILE__;
    event.function = function;
    event.line = line;
    // Without a target size, or for a canvas that cannot be scaled, the listeners get a full-size
    // copy.
    event.scaled = !size.empty() && PreviewScale::CanScale(*r.canvas);
    event.frame = event.scaled ? PreviewScale::ScaleImage(*r.canvas, size) : FrameTools::CopyFrame(*r.canvas);
    r.previewSent = true;
    document.Post([event](IDrawerEventHandler& handlers) { handlers.HandleFrameTemporary(event); });
}

void PaintEngine::State::DeliverPreview(std::uint64_t generation, const SP<Proc::IDataVideo>& frame)
{
    std::lock_guard<std::recursive_mutex> lock(Mutex());
    // Both checks are needed: with the first alone, a late frame of a dropped run would show up in
    // the run opened after it.
    if (!run || !preview->IsCurrent(generation))
        return;
    run->previewSent = true;
    IDrawerEventHandler::DrawerEventFrameTemporary event;
    event.file = __FILE__;
    event.function = "PaintEffect";
    event.line = __LINE__;
    event.frame = frame;
    const cv::Size& size = run->previewSize;
    // Judged by the frame itself, since a render may fall back to full size: with a preview size
    // of 400 by 300, a 400 by 300 frame counts as scaled and a 4000 by 3000 one does not.
    event.scaled = !size.empty() && static_cast<int>(frame->GetFrameInfo()->width) == size.width &&
                   static_cast<int>(frame->GetFrameInfo()->height) == size.height;
    document.Post([event](IDrawerEventHandler& handlers) { handlers.HandleFrameTemporary(event); });
    delivered = generation;
}

void PaintEngine::State::FindObject(cv::Mat& mask)
{
    search->FindObject(mask, *run);
}

bool PaintEngine::State::AppendSelectionRun(const StrokeRun& ended)
{
    SP<Proc::IDataVideo> mask = ended.selection;
    // The run's selection becomes the step's and changes no more: its values and box are those the
    // object search saw as it left it, else they are taken here.
    const StrokeRaster::MaskSummary* summary = search->TakeSummary(mask);
    if (summary)
        selections.Remember(mask, summary->values);
    // A mask without marks is recorded as no selection, so a stroke that erased the last mark
    // leaves a step with a null mask.
    if (mask && !MaskOps::HasMarks(selections.ValuesOf(mask), {}))
        mask = nullptr;
    document.AppendSelectionStep(
        mask, PaintRecords::RecordFor(ended.painter, mask, 0, summary ? &summary->box : nullptr),
        RecordOf(ended));
    // Made after the step is added, for OwnSelection to take when a later run first writes to the
    // selection.
    if (ended.stroke->FindsObject())
        selections.PrepareSpare();
    return search->SubmitAfterStep();
}

// The reference points at the run's result, so it must not be kept past the run or the next call.
const Proc::IDataVideo& PaintEngine::State::EffectResult(bool erase)
{
    PrepareEffectResult(erase);
    return *run->effectResult;
}

bool PaintEngine::State::LatestPackage(const std::string& name, SP<EffectsSettings>& latest,
                                       SP<Proc::IDataVideo>& basic)
{
    SP<Proc::IDataVideo> frame;
    const int step = LatestPackageStep(name, frame);
    if (step < 0)
        return false;
    latest = document.GetHistory().At(step).settings.GetEffectsSettings().Clone();
    // A package that names no frame of its own is taken to begin on the open run's base image.
    // When false is returned, neither output has been touched.
    basic = frame ? frame : run->base;
    return true;
}

// Unlike LatestPackage, looks at the current step alone and does not search back through the
// history.
bool PaintEngine::State::CurrentPackage(const std::string& name, SP<EffectsSettings>& latest,
                                        SP<Proc::IDataVideo>& basic)
{
    const HistoryStep& current = Current();
    if (!current.CarriesPackage(name))
        return false;
    StepTransaction reading(document);
    basic = reading.FrameAt(current.PackageBasis());
    latest = current.settings.GetEffectsSettings().Clone();
    return true;
}

int PaintEngine::State::CurrentStep() const
{
    return document.GetHistory().Current();
}

int PaintEngine::State::LatestPackageStep(const std::string& name, SP<Proc::IDataVideo>& basic)
{
    const int latest = name.empty() ? -1 : document.GetHistory().FindLatestPackage(name);
    if (latest < 0)
        return -1;
    // The package's index is the step whose frame it began on. A negative index leaves basic as
    // the caller passed it, so callers pass a null one.
    const int index = document.GetHistory().At(latest).settings.GetEffectsSettings().GetPackage().GetIndex();
    if (index >= 0) {
        StepTransaction reading(document);
        basic = reading.FrameAt(index);
    }
    return latest;
}

EffectsSettings PaintEngine::State::CurrentEffects() const
{
    return Current().settings.GetEffectsSettings();
}

void PaintEngine::State::PrepareEffectResult(bool erase)
{
    // The callback yields null both when no step holds the package and when the package names no
    // frame.
    brushResult.PrepareEffectResult(*run, erase, [this](const std::string& name) {
        SP<Proc::IDataVideo> basic;
        return LatestPackageStep(name, basic) >= 0 ? basic : SP<Proc::IDataVideo>();
    });
}

PaintRecord PaintEngine::State::RecordOf(const StrokeRun& r) const
{
    PaintRecord record;
    if (r.painter)
        record.toolsId = ToolsId(r.painter->GetCurrentToolID());
    record.rect = PaintRecords::ToCrop(r.area);
    record.painter = r.painter;
    return record;
}

void PaintEngine::State::HandOverObjectRun()
{
    finisher->HandOver(Mutex(), [this] {
        if (!run)
            return;
        // The caller has gone back to its events: a stroke that cannot end is told as the document's
        // error, and adds no step.
        try {
            // Finish reaches the run through the context's Run(), so the run may be moved out only
            // afterwards.
            run->stroke->Finish(*this);
            const std::unique_ptr<StrokeRun> found = std::move(run);
            if (AppendSelectionRun(*found))
                search->Wake();
        } catch (...) {
            // Drops the run when Finish threw; after the move above it is null already.
            run.reset();
            document.PostCurrentError();
        }
    });
}

void PaintEngine::State::HandOverSelectionRun(std::unique_ptr<StrokeRun> ended)
{
    // Shared ownership keeps the lambda copyable, which a captured unique_ptr would not. The local
    // hides the member of the same name, so the job works on the ended run, whichever run is open
    // by then.
    std::shared_ptr<const StrokeRun> run(std::move(ended));
    finisher->HandOver(Mutex(), [this, run] {
        try {
            if (AppendSelectionRun(*run))
                search->Wake();
        } catch (...) {
            // The stroke's marks shown meanwhile go with the frame shown again.
            PostShowCurrent("PaintStop", __LINE__);
            document.PostCurrentError();
        }
    });
}

void PaintEngine::State::HandOverEffectsRun(const SP<EffectsSettings>& effects,
                                            const IDocumentCore::PaintedStep& painted, std::uint64_t before,
                                            LivePreview::Job latest, const cv::Size& previewSize,
                                            bool previewSent)
{
    finisher->HandOver(Mutex(), [this, effects, painted, before, latest, previewSize, previewSent]() mutable {
        if (latest) {
            try {
                // The stop callback answers false, so it does not cut this last preview short.
                const SP<Proc::IDataVideo> frame = latest([] { return false; });
                if (frame) {
                    IDrawerEventHandler::DrawerEventFrameTemporary event;
                    event.file = __FILE__;
                    event.function = "PaintStop";
                    event.line = __LINE__;
                    event.frame = frame;
                    event.scaled = !previewSize.empty() &&
                                   static_cast<int>(frame->GetFrameInfo()->width) == previewSize.width &&
                                   static_cast<int>(frame->GetFrameInfo()->height) == previewSize.height;
                    document.Post(
                        [event](IDrawerEventHandler& handlers) { handlers.HandleFrameTemporary(event); });
                    previewSent = true;
                }
            } catch (...) {
                // Only logged, because the preview is a courtesy: the full-size render below still
                // has to run.
                LOG(WARNING) << "The last preview of a run was not shown: "
                             << boost::current_exception_diagnostic_information();
            }
        }
        // If before was 7 and the step was added, the current id is no longer 7 and no reset is
        // posted; if it is still 7, the previews shown have to be withdrawn.
        document.ApplyPainted(*effects, nullptr, &painted);
        // A failed render adds no step: listeners still drop the previews and show the current frame.
        if (previewSent && Current().id == before)
            PostShowCurrent("PaintStop", __LINE__);
    });
}

void PaintEngine::State::CommitSelection(const SP<Proc::IDataVideo>& mask, const SP<ISettingsPainter>& by,
                                         const SP<ISettingsPainter>& selectionPainter)
{
    // As for an ended run, a mask without marks is stored as null.
    SP<Proc::IDataVideo> kept = mask && MaskOps::HasMarks(MaskOps::View(*mask), {}) ? mask : nullptr;
    PaintRecord record;
    if (by)
        record.toolsId = ToolsId(by->GetCurrentToolID());
    record.painter = by;
    document.AppendSelectionStep(
        kept, PaintRecords::RecordFor(selectionPainter ? selectionPainter : by, kept, 0), record);
}

// change must write into the matrix it is given: the matrix is a view of the mask, and pointing it
// at other pixels would leave the mask as it was.
void PaintEngine::State::ChangeMask(const std::function<void(cv::Mat&)>& change)
{
    if (run) {
        // Inside a run no step is added and nothing is compared; the change becomes part of the
        // step the run ends as.
        cv::Mat mask = OwnSelection();
        change(mask);
        return;
    }
    const SP<Proc::IDataVideo>& current = Current().selectionMask;
    SP<Proc::IDataVideo> mask;
    if (current) {
        // The current step's mask belongs to the history, so the change works on a copy.
        mask = MaskOps::CopyMask(*current);
    } else {
        SP<Proc::IDataVideo> frame = CurrentFrame();
        const Conf::FrameInfo& info = *frame->GetFrameInfo();
        mask = MaskOps::CreateMask(info.width, info.height);
    }
    cv::Mat view = MaskOps::View(*mask);
    const cv::Mat before = view.clone();
    change(view);
    // The comparison marks each differing pixel: three changed pixels count 3 and add a step,
    // while clearing a blank mask counts 0 and adds none.
    if (cv::countNonZero(before != view) == 0)
        return;
    CommitSelection(mask, painter);
}

}  // namespace DovizIded
}  // namespace Zelbor
