#pragma once

#include <EditCore/EditCoreExport.h>
#include <EditCore/Effects/IEffectSettings.h>
#include <EditCore/Packages/EffectsSettings.h>

#include <MediaCore/Effects/IOneInputEffectVideo.h>
#include <MediaCore/Effects/ITwoInputEffectVideo.h>
#include <MediaCore/Frames/IDataVideo.h>

#include <BaseRuntime/Progress/IProgressController.h>
#include <BaseRuntime/RefCount/SP.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace Zelbor {
namespace DovizIded {

class StepProgress;

// Runs lists of effect settings on frames through the processing runtime. Each position of the list is a
// slot that keeps the runtime effects it made while the position holds an effect of the same class and
// implementation, so that settings equal to the last ones leave the effect's own caches alone.
//
// Effects are skipped when null, empty (IsEmpty) or the package-ending EmptySettings. Two-input effects
// get the image and a mask: their own (helper record), else the context's selection mask, else a mask
// that selects everything. An effect whose helper record gives a target size runs on the image scaled to
// that size. Per-pixel effects (their EffectCatalog traits) run band by band in parallel, unless the runtime
// effect spreads its own work over the pool; the others, and those, on the whole frame. Per-pixel effects in
// a row, those that spread their work too, go through each band together. A runtime effect
// that gives a frame of its own and never writes the one it gets runs on the input without a copy first. The
// frame given to Run is never written; the stop test of the context is asked between bands, between
// effects and after the last one, and ends the run with RenderCancelled.
//
// One run at a time per runner; the document keeps a runner per kind of render so that their caches do
// not evict each other.
class EDITCORE_EXPORT EffectRunner
{
public:
    struct Context
    {
        // The mask of two-input effects that bring none; null selects the whole image.
        SP<Proc::IDataVideo> selectionMask;
        // True stops the run.
        std::function<bool()> stop;
        // Handed to the runtime effects for their progress.
        SP<Core::IProgressController> progress;
        // Copy the runtime effects' settings back into the effect objects after they ran, so that
        // effects that report results (face detection) hand them to the caller.
        bool writeBack = false;
        // Where a stage that finds a selection instead of changing the image (the segmentation) hands it;
        // null when it found none.
        std::function<void(const SP<Proc::IDataVideo>& selection)> selectionFound;
    };

    // An effect the document renders itself: gets the effect, the frame, whether the frame belongs to
    // the run (and may be changed in place) and the context; returns the result.
    using CoreStage = std::function<SP<Proc::IDataVideo>(
        IEffectSettings& effect, const SP<Proc::IDataVideo>& frame, bool owned, const Context& context)>;
    // Runs the effects in place on the columns [x, x + width) of the rows [y, y + height) of the target.
    using PartRun =
        std::function<void(std::uint32_t x, std::uint32_t y, std::uint32_t width, std::uint32_t height)>;
    // Work on the rows [first, first + count) of a band, running the effects on the parts of it that need
    // them.
    using BandWork = std::function<void(std::uint32_t first, std::uint32_t count, const PartRun& run)>;

    EffectRunner();
    ~EffectRunner();
    EffectRunner(const EffectRunner&) = delete;
    EffectRunner& operator=(const EffectRunner&) = delete;

    // Effects of classId are rendered by stage instead of the runtime.
    void SetCoreStage(const std::string& classId, CoreStage stage);

    // The effects in order on source; source itself when none of them ran.
    SP<Proc::IDataVideo> Run(const IEffectSettings::List& effects, const SP<Proc::IDataVideo>& source,
                             const Context& context);
    // The effects of a package, then the package's blend value: out = (result * (255 - b) + source * b) /
    // 255.
    SP<Proc::IDataVideo> Run(const EffectsSettings& package, const SP<Proc::IDataVideo>& source,
                             const Context& context);
    // Run(package, ...) on a frame the caller hands over and uses no more: the effects may write into it
    // instead of into a copy. A package with a blend value needs its source as it was and runs as Run
    // does.
    SP<Proc::IDataVideo> RunOnOwn(const EffectsSettings& package, const SP<Proc::IDataVideo>& frame,
                                  const Context& context);

    // Whether RunBands takes the effects: every one that runs is per-pixel (EffectCatalog traits), of one
    // input and without a target size.
    static bool AllPerPixel(const IEffectSettings::List& effects);
    // Whether the effects look on an image scaled down as on the full image scaled alike, given their
    // settings scaled (EffectCatalog::ScaledCopy): every one that runs is per-pixel or scales its settings
    // with the image (EffectTraits::IsScalable), of one input and without a target size.
    static bool AllScalable(const IEffectSettings::List& effects);
    // Whether the effects are best run band by band on frames of the pixel format (RunBands): they are
    // AllPerPixel and none of them spreads its own work over the pool (such an effect runs once on the
    // whole frame instead).
    bool RunsInBands(const IEffectSettings::List& effects, int pixelFormat);
    // The effects (AllPerPixel) in place on target, band by band in parallel as Run does, each band on
    // effect instances of its own: work gets each band and runs the effects on parts of it (rows and
    // columns inside the band), or on none, so that a caller reads and writes every row once. target is
    // a frame the caller owns, not a palette format. Throws RenderCancelled when the stop test turns true.
    void RunBands(const IEffectSettings::List& effects, const SP<Proc::IDataVideo>& target,
                  const BandWork& work, const Context& context);

    // The package's blend value applied to the result of its effects on source (Run(package, ...)): result
    // when the value is 0 or result is source, source at 255, otherwise a blend of the two (result is
    // blended in place unless it shares source's pixels). A result of another size or format is kept as
    // it is, with a warning.
    static SP<Proc::IDataVideo> ApplyBlendValue(const EffectsSettings& package,
                                                const SP<Proc::IDataVideo>& result,
                                                const SP<Proc::IDataVideo>& source);
    // Blends source into result in place by b (0 keeps result, 255 gives source); both of one format and
    // size.
    static void Blend(Proc::IDataVideo& result, const Proc::IDataVideo& source, int b);

private:
    class Slot;

    SP<Proc::IDataVideo> RunList(const IEffectSettings::List& effects, const SP<Proc::IDataVideo>& source,
                                 bool owned, const Context& context);
    // The effects of the list in order; each one that runs begins its stage (stageOf) of progress when
    // given.
    SP<Proc::IDataVideo> RunStages(const IEffectSettings::List& effects, const SP<Proc::IDataVideo>& source,
                                   bool owned, const Context& context, StepProgress* progress,
                                   const std::vector<std::size_t>& stageOf);

    SP<Proc::IDataVideo> RunOne(std::size_t index, IEffectSettings& effect, const SP<Proc::IDataVideo>& frame,
                                bool& owned, const Context& context);
    Slot& SlotFor(std::size_t index, const IEffectSettings& effect);
    // Whether the effect at index would run band by band on its own (RunOne) on frames of the format; with
    // together, whether it may run band by band beside others (per-pixel), even if it spreads its own work
    // over the pool when alone.
    bool Bands(std::size_t index, IEffectSettings& effect, int pixelFormat, const Context& context,
               bool together = false);
    // Effects first to end of the list, which all may run band by band beside others (Bands with together),
    // run together: each band of the frame goes through all of them while it is in the cache.
    SP<Proc::IDataVideo> RunBandsTogether(const IEffectSettings::List& effects, std::size_t first,
                                          std::size_t end, const SP<Proc::IDataVideo>& frame, bool& owned,
                                          const Context& context);
    // The effects of the chain, each on its slot, in place band by band on frame (owned) or on a new
    // frame the bands are copied into; each band goes through all of them in turn.
    using Chain = std::vector<std::pair<Slot*, const IEffectSettings*>>;
    SP<Proc::IDataVideo> RunChainInBands(const Chain& chain, const SP<Proc::IDataVideo>& frame, bool& owned,
                                         const Context& context);

    std::mutex m_runMutex;
    std::vector<std::unique_ptr<Slot>> m_slots;
    std::map<std::string, CoreStage> m_stages;
};

}  // namespace DovizIded
}  // namespace Zelbor
