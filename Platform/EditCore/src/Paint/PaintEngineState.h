#pragma once

#include "Document/IDocumentCore.h"
#include "Paint/BrushEffectResult.h"
#include "Paint/LivePreview.h"
#include "Paint/ObjectSearch.h"
#include "Paint/PaintEngine.h"
#include "Paint/PreviewScale.h"
#include "Paint/RunFinisher.h"
#include "Paint/SelectionReader.h"
#include "Paint/SelectionStore.h"
#include "Paint/Strokes/IStrokeContext.h"
#include "Paint/Strokes/StrokeRun.h"
#include "Render/EffectRunner.h"

#include <EditCore/Drawer/IDovizIdedDrawerPainter.h>
#include <EditCore/Painters/SettingsBrush.h>

#include <opencv2/core.hpp>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

namespace Zelbor {
namespace DovizIded {

struct HistoryStep;

// What the painter of a document holds: its brush and painter, the open run with its stroke and previews,
// the thread that ends runs with a full-size render, and the parts that keep and answer about selections,
// search objects and render effect brushes. The run's stroke works on it as its context. Used under the
// document's lock, except where said.
struct PaintEngine::State : public IStrokeContext
{
    using Patch = IDovizIdedDrawerPainter::PaintPatch;

    explicit State(IDocumentCore& document);

    IDocumentCore& document;
    SP<SettingsBrush> brush{new SettingsBrush()};
    SP<ISettingsPainter> painter;
    std::unique_ptr<StrokeRun> run;
    // The effects of effect brushes, rendered under the document's lock.
    BrushEffectResult brushResult;
    // Renders of the preview worker only.
    EffectRunner liveRunner;
    std::unique_ptr<LivePreview> preview;
    // Ends the runs whose result takes a full-size render (slider drags) off the caller's thread.
    std::unique_ptr<RunFinisher> finisher = std::make_unique<RunFinisher>();
    // The open run's latest preview job, the generation it was submitted under, and the generation of
    // the latest preview delivered: a run ended before its latest value was shown has it shown first.
    LivePreview::Job lastPreview;
    std::uint64_t lastSubmitted = 0;
    std::uint64_t delivered = 0;
    // The size the view shows the whole picture at (width in the high half, height in the low; 0: previews
    // at full size), set without the document's lock so that a view's paint never waits for a render; and
    // the scaled copies of the images previews render on.
    std::atomic<std::uint64_t> viewSize{0};
    std::shared_ptr<PreviewScale> previewScale = std::make_shared<PreviewScale>();
    // The selections named lately, the values of step selections asked about lately and the copy of the
    // selection made ahead for the removal brushes.
    SelectionStore selections;
    // The answers about the selection in effect.
    SelectionReader reader;
    // The object search of the background-removal brushes.
    std::unique_ptr<ObjectSearch> search;

    std::recursive_mutex& Mutex() { return document.Mutex(); }
    const HistoryStep& Current() const;
    SP<Proc::IDataVideo> CurrentFrame() const;
    // The selection in effect now: the open run's, else the current step's.
    SP<Proc::IDataVideo> Selection() const { return reader.Selection(run.get()); }

    // The run's selection, made the run's own to change.
    cv::Mat OwnSelection();
    void OpenRun(bool pointless);
    // A run without points under a painter of a named package (a slider drag) edits that package: it goes
    // on from the current step when that is of the package, or begins the package anew when the painter
    // says so. The package painters with a run of their own keep it unless they begin anew.
    void ChoosePackageRun(StrokeRun& opened) const;
    // Drops the open run; notify: listeners are told to show the current frame again.
    void CancelRun(bool notify);
    // Tells listeners to drop a run's previews and show the current frame again.
    void PostShowCurrent(const char* function, int line);
    // Shows the open run's image as it is now until the next frame event: a copy, scaled to the size the
    // view shows the whole picture at when that is smaller.
    void ShowCanvas(const char* function, int line);
    // A preview the worker rendered for generation, shown when it is of the open run and still current.
    // Takes the document's lock.
    void DeliverPreview(std::uint64_t generation, const SP<Proc::IDataVideo>& frame);

    // IStrokeContext
    StrokeRun& Run() override { return *run; }
    const SettingsBrush& Brush() const override { return *brush; }
    cv::Mat WritableSelection() override { return OwnSelection(); }
    void FindObject(cv::Mat& mask) override;
    const Proc::IDataVideo& EffectResult(bool erase) override;
    bool LatestPackage(const std::string& name, SP<EffectsSettings>& latest,
                       SP<Proc::IDataVideo>& basic) override;
    bool CurrentPackage(const std::string& name, SP<EffectsSettings>& latest,
                        SP<Proc::IDataVideo>& basic) override;
    int CurrentStep() const override;
    EffectsSettings CurrentEffects() const override;

    // Adds the step of an ended run that changed the selection; after a quick object search, submits the
    // full search and returns true: the finder is to be woken once the document's lock is free.
    bool AppendSelectionRun(const StrokeRun& ended);
    // The latest step of the live chain holding the named package, and the frame the package began on
    // (null for a package without one); -1 when there is none.
    int LatestPackageStep(const std::string& name, SP<Proc::IDataVideo>& basic);
    // The effects of an effect brush over the base image (or, erasing, the image before the package).
    void PrepareEffectResult(bool erase);
    // One point of the open run's stroke; first: the point that starts it.
    Patch Stroke(cv::Point point, bool first) { return run->stroke->Point(*this, point, first); }
    PaintRecord RecordOf(const StrokeRun& r) const;

    // Ends the open run of a stroke that finds the object on the finisher, which holds the document's lock
    // from the hand-over until the stroke's step is added. The caller must not hold the lock.
    void HandOverObjectRun();
    // Adds the step of an ended run that changed the selection (AppendSelectionRun) on the finisher, which
    // holds the document's lock from the hand-over until the step is added. A step that cannot be added
    // is told as the document's error, and listeners show the current frame again. The caller must not
    // hold the lock.
    void HandOverSelectionRun(std::unique_ptr<StrokeRun> ended);
    // Ends a run without points that changed the image by effects on the finisher: the latest value shown
    // first when its preview had not been delivered (latest: its render; previewSize: the size it renders
    // at), then the full-size render as a step of painted; before: the current step's id as the run ended.
    // The caller must not hold the lock.
    void HandOverEffectsRun(const SP<EffectsSettings>& effects, const IDocumentCore::PaintedStep& painted,
                            std::uint64_t before, LivePreview::Job latest, const cv::Size& previewSize,
                            bool previewSent);

    // Ends the selection changes of a run outside one as their own step; selectionPainter: the painter the
    // selection's record names (by's when null).
    void CommitSelection(const SP<Proc::IDataVideo>& mask, const SP<ISettingsPainter>& by,
                         const SP<ISettingsPainter>& selectionPainter = nullptr);
    // Runs change on the selection in effect: inside a run as part of it, outside as one step when it
    // changes anything.
    void ChangeMask(const std::function<void(cv::Mat&)>& change);
};

}  // namespace DovizIded
}  // namespace Zelbor
