/*
 * Runs a list of effects over a frame, on the runtime's effects or on stages registered by class
 * id. RunList takes the run lock and shares out the progress, then RunStages sends neighbouring
 * per-pixel effects through the frame together, band by band, and gives the rest to RunOne. An
 * owned flag travels along and tells whether the current frame's pixels may be overwritten.
 * Runtime effects are kept between runs in a slot per list position, under the same lock. The
 * blend value of a package comes last, mixed in from the source.
 */
#include "Render/EffectRunner.h"

#include "Effects/EffectCatalog.h"
#include "Render/FrameTools.h"
#include "Render/RenderCancelled.h"
#include "Render/StepProgress.h"

#include <EditCore/Helpers/HelperSettings.h>

#include <PictureParams/SettingsEffectEmpty.h>

#include <MediaRuntime/Effects/ApplySettings.h>
#include <MediaRuntime/Runtime/CoreManager.h>

#include <MediaCore/Frames/FrameOps.h>
#include <MediaCore/PixelFormats/PixFmtDescription.h>
#include <MediaCore/Settings/ImplNames.h>
#include <MediaCore/Settings/SettingsEffectCrop.h>
#include <MediaCore/Settings/SettingsEffectPad.h>
#include <MediaCore/Settings/SettingsEffectRotate.h>
#include <MediaCore/Settings/SettingsEffectTranspose.h>
#include <MediaCore/Settings/SettingsResizer.h>

#include <BaseRuntime/Exceptions/AddStack.h>
#include <BaseRuntime/Exceptions/EffectException.h>
#include <BaseRuntime/Exceptions/EffectStopped.h>

#include <glog/logging.h>

#include <algorithm>
#include <cstring>
#include <set>

namespace Zelbor {
namespace DovizIded {
namespace {

// Effects that always hand back a frame of their own (or the frame untouched), never writing into the
// one they get: they may run on the source's pixels without a copy first.
// Padding is made by the core itself (custom frames), never asked for by class id.
const bool PAD_EFFECT_DECLARED = [] {
    // Initialising the constant is what registers the trait; RunOne later reads newFrame and gives
    // the effect a clone sharing the source's pixels instead of a copy.
    EffectTraits traits;
    traits.newFrame = true;
    EffectCatalog::Declare(Proc::SettingsEffectPad::CLASS_ID, nullptr, traits);
    return true;
}();

// Null, empty and package-ending effects do not run.
bool Skipped(const IEffectSettings::Ptr& effect)
{
    // The null test has to come first, since the other two dereference the effect.
    return !effect || effect->IsEmpty() || effect->GetClassId() == Proc::SettingsEffectEmpty::CLASS_ID;
}

// Every effect that runs has one input, leaves the frame's size and has the trait asked for.
bool AllOneInputKeepingSize(const IEffectSettings::List& effects,
                            bool (EffectTraits::*trait)(const Proc::Settings&) const)
{
    // Skipped effects count as passing, so an empty list, or one with nothing to run, gives true.
    // A target size rules an effect out because RunOne would rescale the frame before running it.
    return std::all_of(effects.begin(), effects.end(), [trait](const IEffectSettings::Ptr& effect) {
        return Skipped(effect) ||
               ((EffectCatalog::TraitsOf(effect->GetClassId()).*trait)(effect->GetEffectSettingsRef()) &&
                effect->GetInputType() == IEffectSettings::OneInput &&
                !effect->HelperSetting().GetBlenderInitializer().HasTargetSize());
    });
}

const std::string& ImplNameOf(const IEffectSettings& effect)
{
    // An empty name and the default name mean the same implementation, so a slot still serves an
    // effect that changes from one to the other.
    return effect.GetImplName().empty() ? Proc::ImplNames::DEFAULT : effect.GetImplName();
}

void CheckStop(const EffectRunner::Context& context)
{
    // Either source of a stop request is enough, and both may be absent. Callers rely on the
    // exception to abandon a frame that is only partly processed.
    if ((context.stop && context.stop()) || (context.progress && context.progress->CheckForStop()))
        BOOST_THROW_EXCEPTION(AddStack(RenderCancelled("The render was stopped")));
}

// Scales to exactly the size given, without regard to proportions. A frame already of that size
// comes back as the same pointer, which RunOne compares to learn whether it now has pixels of its
// own.
SP<Proc::IDataVideo> Scaled(const SP<Proc::IDataVideo>& frame, std::uint32_t width, std::uint32_t height)
{
    const Conf::FrameInfo& info = *frame->GetFrameInfo();
    if (info.width == width && info.height == height)
        return frame;
    Proc::SettingsResizer settings;
    settings.Mode = Proc::SettingsResizer::MODE_SIZE;
    settings.Fit = Proc::SettingsResizer::FIT_EXACT;
    settings.Width = static_cast<int>(width);
    settings.Height = static_cast<int>(height);
    settings.ExactWidth = true;
    settings.ExactHeight = true;
    // The resizer works on a clone that shares the pixels, so the caller's frame object is not the
    // one handed over.
    SP<Proc::IDataVideo> result = frame->Clone(Proc::IDataVideo::ShareData);
    FrameTools::RunEffect(settings, result);
    return result;
}

// The mask for a two-input effect when neither its settings nor the context supply one: an 8-bit
// plane with every pixel at 255.
SP<Proc::IDataVideo> FullMask(const Conf::FrameInfo& info)
{
    SP<Proc::IDataVideo> mask = FrameTools::CreateFrame(Proc::PIX_FMT_GRAY8, info);
    mask->Fill(Proc::Color{255, 255, 255, 255});
    return mask;
}

// An effect that ran on the view of a part of target (at column x of row row) in place leaves nothing to
// do; one that gave a frame of its own has it copied back, which must be of the part's size.
void StoreBand(const SP<Proc::IDataVideo>& band, const SP<Proc::IDataVideo>& view,
               const SP<Proc::IDataVideo>& target, std::uint32_t x, std::uint32_t row,
               const std::string& classId)
{
    // The same pointer means the effect kept the view it was given, and the view shares the
    // target's pixels, so the result is already in place.
    if (band.get() == view.get())
        return;
    const Conf::FrameInfo& out = *band->GetFrameInfo();
    const Conf::FrameInfo& expected = *view->GetFrameInfo();
    // A larger part would be copied over the neighbouring rows, which another band may be working
    // on; a smaller one would leave old pixels behind.
    if (out.width != expected.width || out.height != expected.height)
        BOOST_THROW_EXCEPTION(AddStack(Proc::EffectException(classId + " changed the size of a band")));
    Proc::CopyDataVideo(target, band, static_cast<int>(x), static_cast<int>(row));
}

}  // namespace

// The runtime effects of one position of the list. One-input effects are kept in a pool, so that the
// bands of a per-pixel effect each run on an instance of their own.
class EffectRunner::Slot
{
public:
    // Class, implementation and input kind are fixed for the slot's lifetime; an effect that
    // differs in one of them gets a new slot from SlotFor.
    Slot(const IEffectSettings& effect)
        : m_classId(effect.GetClassId()), m_implName(ImplNameOf(effect)), m_inputType(effect.GetInputType())
    {
    }

    bool Serves(const IEffectSettings& effect) const
    {
        // Settings are left out of the comparison because they are applied again each time an
        // instance is taken, so changed values do not cost the pool.
        return m_classId == effect.GetClassId() && m_implName == ImplNameOf(effect) &&
               m_inputType == effect.GetInputType();
    }

    // Hands out an instance that no one else uses until ReleaseOne gets it back. The pool has no
    // fixed size: it grows to as many instances as were in use at the same time.
    SP<Proc::IOneInputEffectVideo> AcquireOne(const Proc::Settings& settings,
                                              const SP<Core::IProgressController>& progress)
    {
        SP<Proc::IOneInputEffectVideo> effect;
        {
            // The lock covers the pool alone. Creating an instance and applying its settings
            // happen outside it, so bands starting together do not wait for each other.
            std::lock_guard<std::mutex> lock(m_mutex);
            if (!m_idle.empty()) {
                // Taking the instance returned last is what makes the answer of CapabilitiesFor
                // come from the one the next single run uses.
                effect = m_idle.back();
                m_idle.pop_back();
            }
        }
        if (!effect)
            effect = Core::CoreManager::Instance().GetEffectFactory()->CreateOneInputEffect(
                m_classId, m_implName, nullptr);
        // A pooled instance may still hold the values of an earlier run, so the settings are
        // applied to it as well as to a new one.
        Proc::ApplySettings(*effect, settings);
        if (progress)
            effect->SetProgressController(progress);
        return effect;
    }

    void ReleaseOne(const SP<Proc::IOneInputEffectVideo>& effect)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_idle.push_back(effect);
    }

    // What an effect of the pool with the settings says of its runs on frames of the pixel format (its
    // Capability flags). The effect asked is the one the next run takes.
    int CapabilitiesFor(const Proc::Settings& settings, int pixelFormat)
    {
        // The settings are applied before the question is put, so the answer may depend on them as
        // well as on the pixel format.
        const SP<Proc::IOneInputEffectVideo> effect = AcquireOne(settings, nullptr);
        int capabilities = 0;
        try {
            capabilities = effect->GetCapabilities(pixelFormat);
        } catch (...) {
            ReleaseOne(effect);
            throw;
        }
        ReleaseOne(effect);
        return capabilities;
    }

    // Runs a one-input effect of the pool with the settings on the frame; done (when given) sees the effect
    // after its run. The effect goes back to the pool whatever happens.
    void RunOne(const Proc::Settings& settings, const SP<Core::IProgressController>& progress,
                SP<Proc::IDataVideo>& frame,
                const std::function<void(Proc::IOneInputEffectVideo&)>& done = nullptr)
    {
        // The frame is passed by reference and may point to another frame afterwards, or to none;
        // callers compare pointers to find out.
        const SP<Proc::IOneInputEffectVideo> effect = AcquireOne(settings, progress);
        try {
            effect->Process(frame);
            // The callback runs before the release, while the instance still belongs to this call;
            // afterwards another band could take it and change its settings.
            if (done)
                done(*effect);
        } catch (...) {
            ReleaseOne(effect);
            throw;
        }
        ReleaseOne(effect);
    }

    // Two-input effects have a single instance and no lock of their own. That holds because they
    // are excluded from bands and run under the runner's run lock.
    Proc::ITwoInputEffectVideo& GetTwo(const Proc::Settings& settings,
                                       const SP<Core::IProgressController>& progress)
    {
        if (!m_two)
            m_two = Core::CoreManager::Instance().GetEffectFactory()->CreateTwoInputEffect(
                m_classId, m_implName, nullptr);
        Proc::ApplySettings(*m_two, settings);
        if (progress)
            m_two->SetProgressController(progress);
        return *m_two;
    }

private:
    std::string m_classId;
    std::string m_implName;
    int m_inputType;
    std::mutex m_mutex;
    // Instances not in use at the moment, guarded by m_mutex; one that is running is held by its
    // caller and is absent here.
    std::vector<SP<Proc::IOneInputEffectVideo>> m_idle;
    SP<Proc::ITwoInputEffectVideo> m_two;
};

// Constructor and destructor are defined here because destroying the slots needs the complete Slot
// class, which this source file alone defines.
EffectRunner::EffectRunner() = default;
EffectRunner::~EffectRunner() = default;

void EffectRunner::SetCoreStage(const std::string& classId, CoreStage stage)
{
    // Waits for a run in progress, as runs look stages up without a lock of their own. The mutex
    // is not recursive, so a stage must not register stages or start a run on the same runner.
    std::lock_guard<std::mutex> lock(m_runMutex);
    m_stages[classId] = std::move(stage);
}

SP<Proc::IDataVideo> EffectRunner::Run(const EffectsSettings& package, const SP<Proc::IDataVideo>& source,
                                       const Context& context)
{
    // The list is run with the source not owned, because the source is needed unchanged for the
    // blend afterwards.
    return ApplyBlendValue(package, Run(package.GetEffects(), source, context), source);
}

SP<Proc::IDataVideo> EffectRunner::ApplyBlendValue(const EffectsSettings& package,
                                                   const SP<Proc::IDataVideo>& computed,
                                                   const SP<Proc::IDataVideo>& source)
{
    SP<Proc::IDataVideo> result = computed;
    // The value is the share of the source in the result: 0 keeps the computed frame, 255 gives
    // the source, and 51 mixes 51/255, a fifth, of the source into four fifths of the result.
    // Values outside 0 to 255 are clamped.
    const int blend = std::clamp(package.GetPackage().GetBlendValue(), 0, 255);
    // The pointers are equal when no effect ran or the effects handed the source back; mixing a
    // frame with itself would change nothing.
    if (blend == 0 || result.get() == source.get())
        return result;
    if (blend == 255)
        return source;
    const Conf::FrameInfo& a = *result->GetFrameInfo();
    const Conf::FrameInfo& b = *source->GetFrameInfo();
    // Blend walks both frames byte by byte with the result's layout, so it needs the same format
    // and size in both.
    if (result->GetPixelFormat() != source->GetPixelFormat() || a.width != b.width || a.height != b.height) {
        LOG(WARNING) << "The blend value of package " << package.GetPackage().GetName()
                     << " is not applied: its effects changed the frame's size or format";
        return result;
    }
    // Blend writes into the result; if that shares pixels with the source, the source would be
    // altered while it is being read.
    if (FrameTools::SharesPixels(*result, *source))
        result = FrameTools::CopyFrame(*result);
    Blend(*result, *source, blend);
    return result;
}

SP<Proc::IDataVideo> EffectRunner::RunOnOwn(const EffectsSettings& package, const SP<Proc::IDataVideo>& frame,
                                            const Context& context)
{
    // With a blend value the original pixels are still needed after the effects, so the frame is
    // treated as not owned. Otherwise the effects may write straight into it, and the caller must
    // not count on its old content.
    if (std::clamp(package.GetPackage().GetBlendValue(), 0, 255) != 0)
        return Run(package, frame, context);
    return RunList(package.GetEffects(), frame, true, context);
}

SP<Proc::IDataVideo> EffectRunner::Run(const IEffectSettings::List& effects,
                                       const SP<Proc::IDataVideo>& source, const Context& context)
{
    return RunList(effects, source, false, context);
}

SP<Proc::IDataVideo> EffectRunner::RunList(const IEffectSettings::List& effects,
                                           const SP<Proc::IDataVideo>& source, bool owned,
                                           const Context& context)
{
    // Held for the whole run, because the slots and stages used further down have no lock of their
    // own. Runs on one runner therefore follow one another.
    std::lock_guard<std::mutex> lock(m_runMutex);
    // Effects that run one after another report into one run of the context's progress, each over its
    // share of it, so that the bar of the step moves from its start to its end once.
    std::vector<std::size_t> stageOf(effects.size(), 0);
    // One cost for each effect that runs, while stageOf is indexed by list position. A list of A,
    // null, B gives two costs and the stages 0, 0, 1; the entry of the null effect is not read.
    std::vector<double> costs;
    for (std::size_t i = 0; i < effects.size(); ++i) {
        if (Skipped(effects[i]))
            continue;
        stageOf[i] = costs.size();
        costs.push_back(EffectCatalog::TraitsOf(effects[i]->GetClassId()).cost);
    }
    // A single running effect can report into the context's progress directly, as there is nothing
    // to share out.
    if (!context.progress || costs.size() < 2)
        return RunStages(effects, source, owned, context, nullptr, stageOf);
    // The copy keeps the stop function, the selection mask and the write-back flag; the progress
    // alone is exchanged.
    Context shared = context;
    const SP<StepProgress> progress = StepProgress::Create(context.progress, costs);
    shared.progress = progress;
    // The shared progress is closed once on each way out: finished, stopped or failed.
    // RenderCancelled is caught first so that a stop is not reported as a failure.
    try {
        SP<Proc::IDataVideo> frame = RunStages(effects, source, owned, shared, progress.get(), stageOf);
        progress->Finish();
        return frame;
    } catch (const RenderCancelled&) {
        progress->End(Core::NotifyStopped);
        throw;
    } catch (...) {
        progress->End(Core::NotifyFailed);
        throw;
    }
}

// Carries the frame and its ownership from effect to effect. The owned parameter is a local copy,
// set to true as soon as a step yields pixels separate from the source.
SP<Proc::IDataVideo> EffectRunner::RunStages(const IEffectSettings::List& effects,
                                             const SP<Proc::IDataVideo>& source, bool owned,
                                             const Context& context, StepProgress* progress,
                                             const std::vector<std::size_t>& stageOf)
{
    SP<Proc::IDataVideo> frame = source;
    for (std::size_t i = 0; i < effects.size(); ++i) {
        const IEffectSettings::Ptr& effect = effects[i];
        if (Skipped(effect))
            continue;
        CheckStop(context);
        if (progress)
            progress->BeginStage(stageOf[i]);
        // Per-pixel effects in a row go through each band together, those that would spread their own
        // work over the pool too: one pass over the frame instead of one each.
        std::size_t end = i + 1;
        // One pixel format serves for testing the whole row of effects, because its members all
        // write into one target frame and none of them can change the format for the next.
        if (Bands(i, *effect, frame->GetPixelFormat(), context, true)) {
            // Skipped effects neither break the row nor count in it. With per-pixel, null,
            // per-pixel, blur from position 0, end stops at 3 and banded is 2; i becomes 2 and the
            // loop goes on with the blur.
            std::size_t banded = 1;
            while (end < effects.size() &&
                   (Skipped(effects[end]) ||
                    Bands(end, *effects[end], frame->GetPixelFormat(), context, true))) {
                banded += Skipped(effects[end]) ? 0 : 1;
                ++end;
            }
            // A per-pixel effect on its own goes to RunOne, which also considers whether it
            // spreads its work by itself.
            if (banded > 1) {
                frame = RunBandsTogether(effects, i, end, frame, owned, context);
                i = end - 1;
                continue;
            }
        }
        // The runtime's own stop exception is turned into RenderCancelled, so RunList and the
        // callers have one kind of exception to recognise as a stop.
        try {
            frame = RunOne(i, *effect, frame, owned, context);
        } catch (const Proc::EffectStopped&) {
            BOOST_THROW_EXCEPTION(AddStack(RenderCancelled(effect->GetClassId() + " was stopped")));
        }
        // The next round reads the frame's pixel format, so a null frame has to end the run here.
        if (!frame)
            BOOST_THROW_EXCEPTION(AddStack(Proc::EffectException(effect->GetClassId() + " gave no frame")));
        // An effect that heard the stop request gave up its work: what it gave is not the result.
        CheckStop(context);
    }
    // Slots beyond the end of a list that became shorter are dropped together with their pooled
    // instances.
    if (m_slots.size() > effects.size())
        m_slots.resize(effects.size());
    return frame;
}

bool EffectRunner::RunsInBands(const IEffectSettings::List& effects, int pixelFormat)
{
    // This test reads traits and settings without touching the slots, so it can come before the
    // lock, and it spares creating instances for lists that fail anyway.
    if (!AllPerPixel(effects))
        return false;
    std::lock_guard<std::mutex> lock(m_runMutex);
    for (std::size_t i = 0; i < effects.size(); ++i) {
        if (Skipped(effects[i]))
            continue;
        // The question needs a real instance, so this call may create slots and effects, which
        // later runs then find in the pool.
        const int capabilities =
            SlotFor(i, *effects[i]).CapabilitiesFor(effects[i]->GetEffectSettingsRef(), pixelFormat);
        if ((capabilities & Proc::IOneInputEffectVideo::CAPABILITY_SPREADS_WORK) != 0)
            return false;
    }
    return true;
}

bool EffectRunner::AllPerPixel(const IEffectSettings::List& effects)
{
    return AllOneInputKeepingSize(effects, &EffectTraits::IsPerPixel);
}

bool EffectRunner::AllScalable(const IEffectSettings::List& effects)
{
    return AllOneInputKeepingSize(effects, &EffectTraits::IsScalable);
}

// Lets the caller drive the bands: work gets a range of rows and a function that runs the whole
// chain on any rectangle of the target. The effects write into the target itself, so it must
// already hold the pixels to process.
void EffectRunner::RunBands(const IEffectSettings::List& effects, const SP<Proc::IDataVideo>& target,
                            const BandWork& work, const Context& context)
{
    std::lock_guard<std::mutex> lock(m_runMutex);
    CheckStop(context);
    // The slots are made before the bands start; the bands only take effect instances from their pools.
    std::vector<std::pair<Slot*, const Proc::Settings*>> chain;
    for (std::size_t i = 0; i < effects.size(); ++i) {
        if (Skipped(effects[i]))
            continue;
        // The chain keeps plain pointers. They survive the growth of m_slots because each slot is
        // allocated separately, and the trimming below removes only positions past the end of the
        // list.
        chain.emplace_back(&SlotFor(i, *effects[i]), &effects[i]->GetEffectSettingsRef());
    }
    if (m_slots.size() > effects.size())
        m_slots.resize(effects.size());

    const Conf::FrameInfo info = *target->GetFrameInfo();
    const PartRun run = [&](std::uint32_t x, std::uint32_t y, std::uint32_t width, std::uint32_t height) {
        if (width == 0 || height == 0)
            return;
        // The view shares the target's pixels, so an effect working in place changes the target
        // directly.
        const SP<Proc::IDataVideo> view = FrameTools::ShareRegion(*target, x, y, width, height);
        for (const auto& link : chain) {
            // Each effect starts from the view again, since the one before may have exchanged its
            // pointer; StoreBand has by then brought that result into the target.
            SP<Proc::IDataVideo> part = view;
            link.first->RunOne(*link.second, nullptr, part);
            StoreBand(part, view, target, x, y, link.second->GetClassId());
        }
    };
    FrameTools::ForEachBand(
        info.height, FrameTools::GetBandRows(target->GetPlane(0).widthBytes, info.height),
        [&](std::uint32_t row, std::uint32_t count) { work(row, count, run); }, context.stop);
    // A stop can leave some bands undone; throwing here keeps the target from being taken for a
    // finished frame.
    CheckStop(context);
}

// Must be called with the run lock held. The reference stays valid until the position gets an
// effect of another kind or the list is trimmed; positions skipped by the growth stay null until
// they are asked for.
EffectRunner::Slot& EffectRunner::SlotFor(std::size_t index, const IEffectSettings& effect)
{
    if (m_slots.size() <= index)
        m_slots.resize(index + 1);
    std::unique_ptr<Slot>& slot = m_slots[index];
    if (!slot || !slot->Serves(effect))
        slot = std::make_unique<Slot>(effect);
    return *slot;
}

// Tells whether an effect may run in bands. With together set, an effect that spreads its own work
// is accepted too, because sharing one pass with its neighbours is what counts there.
bool EffectRunner::Bands(std::size_t index, IEffectSettings& effect, int pixelFormat, const Context& context,
                         bool together)
{
    // Write-back needs one instance whose settings are read after a whole run, and a registered
    // stage or a target size is handled by RunOne on the complete frame.
    if (context.writeBack || m_stages.count(effect.GetClassId()) != 0 ||
        effect.GetInputType() != IEffectSettings::OneInput ||
        effect.HelperSetting().GetBlenderInitializer().HasTargetSize())
        return false;
    const Proc::PixFmtDescription* description = Proc::PixFmtDescription::Find(pixelFormat);
    const Proc::Settings& settings = effect.GetEffectSettingsRef();
    if (description == nullptr || (description->flags & Proc::PixFmtDescription::FLAG_PALETTE) != 0 ||
        !EffectCatalog::TraitsOf(effect.GetClassId()).IsPerPixel(settings))
        return false;
    if (together)
        return true;
    // Asked last because it may have to create an instance, while the tests above need none.
    const int capabilities = SlotFor(index, effect).CapabilitiesFor(settings, pixelFormat);
    return (capabilities & Proc::IOneInputEffectVideo::CAPABILITY_SPREADS_WORK) == 0;
}

SP<Proc::IDataVideo> EffectRunner::RunBandsTogether(const IEffectSettings::List& effects, std::size_t first,
                                                    std::size_t end, const SP<Proc::IDataVideo>& frame,
                                                    bool& owned, const Context& context)
{
    Chain chain;
    for (std::size_t i = first; i < end; ++i) {
        // All slots are fetched before the bands start: SlotFor may resize or replace entries and
        // takes no lock, so it must not be called from the bands.
        if (!Skipped(effects[i]))
            chain.emplace_back(&SlotFor(i, *effects[i]), effects[i].get());
    }
    return RunChainInBands(chain, frame, owned, context);
}

SP<Proc::IDataVideo> EffectRunner::RunChainInBands(const Chain& chain, const SP<Proc::IDataVideo>& frame,
                                                   bool& owned, const Context& context)
{
    const Conf::FrameInfo info = *frame->GetFrameInfo();
    // A new target starts without the input's pixels; each band copies its own rows just before
    // processing them, so no separate pass is spent on copying the frame.
    SP<Proc::IDataVideo> target = owned ? frame : FrameTools::CreateFrame(frame->GetPixelFormat(), info);
    const std::uint32_t bandRows = FrameTools::GetBandRows(frame->GetPlane(0).widthBytes, info.height);
    FrameTools::ForEachBand(
        info.height, bandRows,
        [&](std::uint32_t row, std::uint32_t count) {
            if (!owned)
                FrameTools::CopyRows(*frame, *target, row, count);
            const SP<Proc::IDataVideo> view = FrameTools::ShareRegion(*target, 0, row, info.width, count);
            // The chain runs in list order within the band. Each result is stored before the next
            // effect reads the view, so the effects build on each other as they would on whole
            // frames.
            for (const auto& link : chain) {
                SP<Proc::IDataVideo> band = view;
                link.first->RunOne(link.second->GetEffectSettingsRef(), nullptr, band);
                StoreBand(band, view, target, 0, row, link.second->GetClassId());
            }
        },
        context.stop);
    CheckStop(context);
    // The target may be a new frame, so the time stamps are carried over from the input; on an
    // owned frame this sets the values it already has.
    target->SetPts(frame->GetPts());
    target->SetTime(frame->GetTime());
    // From here on the run has pixels of its own, either new ones or those it already owned, and
    // later effects can write without copying.
    owned = true;
    return target;
}

SP<Proc::IDataVideo> EffectRunner::RunOne(std::size_t index, IEffectSettings& effect,
                                          const SP<Proc::IDataVideo>& input, bool& owned,
                                          const Context& context)
{
    const std::string& classId = effect.GetClassId();
    const auto stage = m_stages.find(classId);
    // A registered stage takes precedence over the runtime effect of the same class id and
    // bypasses the scaling and masking below.
    if (stage != m_stages.end()) {
        SP<Proc::IDataVideo> result = stage->second(effect, input, owned, context);
        // A stage that hands back the input or a view of it leaves the ownership as it was; pixels
        // separate from the input belong to the run.
        owned = owned || (result && !FrameTools::SharesPixels(*result, *input));
        return result;
    }

    SP<Proc::IDataVideo> frame = input;
    const Blender::IBlender::Initializer& blender = effect.HelperSetting().GetBlenderInitializer();
    if (blender.HasTargetSize()) {
        SP<Proc::IDataVideo> scaled = Scaled(frame, static_cast<std::uint32_t>(blender.GetTargetWidth()),
                                             static_cast<std::uint32_t>(blender.GetTargetHeight()));
        // A different pointer means the scaling made new pixels, which the run may then overwrite.
        if (scaled.get() != frame.get()) {
            frame = scaled;
            owned = true;
        }
    }

    Slot& slot = SlotFor(index, effect);
    const Proc::Settings& settings = effect.GetEffectSettingsRef();
    const Conf::FrameInfo info = *frame->GetFrameInfo();

    if (effect.GetInputType() == IEffectSettings::TwoInputs) {
        // The effect's own mask goes before the selection, and a full mask is the last resort. The
        // mask is fitted to the frame's size after any scaling to a target size.
        SP<Proc::IDataVideo> mask = effect.HelperSetting().GetMaskInfo().GetMask();
        if (!mask)
            mask = context.selectionMask;
        if (!mask)
            mask = FullMask(info);
        else if (mask->GetFrameInfo()->width != info.width || mask->GetFrameInfo()->height != info.height)
            mask = Scaled(mask, info.width, info.height);
        // The effect processes the frame it is given, so a frame that is not owned is copied first
        // to keep the source unchanged.
        if (!owned)
            frame = FrameTools::CopyFrame(*frame);
        Proc::ITwoInputEffectVideo& runtimeEffect = slot.GetTwo(settings, context.progress);
        runtimeEffect.Process(frame, mask);
        owned = true;
        if (context.writeBack)
            effect.SetEffectSettings(runtimeEffect.GetSettingsBase());
        return frame;
    }

    const Proc::PixFmtDescription* description = Proc::PixFmtDescription::Find(frame->GetPixelFormat());
    const EffectTraits traits = EffectCatalog::TraitsOf(classId);
    const int capabilities = slot.CapabilitiesFor(settings, frame->GetPixelFormat());
    const bool bandable = traits.IsPerPixel(settings) && description != nullptr &&
                          (description->flags & Proc::PixFmtDescription::FLAG_PALETTE) == 0 &&
                          !context.writeBack;
    // An effect that spreads its own work over the pool runs once on the whole frame: in bands it would
    // pay its set-up once a band, on one thread each.
    const bool banded = bandable && (capabilities & Proc::IOneInputEffectVideo::CAPABILITY_SPREADS_WORK) == 0;
    if (!banded) {
        // An effect that makes a new frame or keeps its input can read the shared pixels directly,
        // which saves the copy. One that is neither gets a copy unless the frame is owned.
        const bool direct =
            !owned &&
            (traits.newFrame || (capabilities & Proc::IOneInputEffectVideo::CAPABILITY_KEEPS_INPUT) != 0);
        SP<Proc::IDataVideo> work = owned    ? frame
                                    : direct ? frame->Clone(Proc::IDataVideo::ShareData)
                                             : FrameTools::CopyFrame(*frame);
        // The settings are taken back inside the callback, while the instance is still reserved
        // for this run.
        slot.RunOne(settings, context.progress, work, [&](Proc::IOneInputEffectVideo& runtimeEffect) {
            if (context.writeBack)
                effect.SetEffectSettings(runtimeEffect.GetSettingsBase());
        });
        // Passed on as null; RunStages turns it into an exception naming the effect.
        if (!work)
            return work;
        // A per-pixel effect keeps the frame's size and format, as it must in bands.
        if (bandable && work.get() != frame.get()) {
            const Conf::FrameInfo& out = *work->GetFrameInfo();
            if (work->GetPixelFormat() != frame->GetPixelFormat() || out.width != info.width ||
                out.height != info.height)
                BOOST_THROW_EXCEPTION(
                    AddStack(Proc::EffectException(classId + " changed the size or format of the frame")));
        }
        // A direct run may return a frame that still uses the source's pixels, such as a view of a
        // part of it. It then stays not owned, and a following effect that writes in place copies
        // it first.
        owned = owned || !direct || !FrameTools::SharesPixels(*work, *input);
        return work;
    }

    // Band by band: each band is copied from the input (unless the run owns it) and processed in place by
    // an effect instance of its own.
    return RunChainInBands({{&slot, &effect}}, frame, owned, context);
}

// Mixes b parts of the source with 255 - b parts of the result, in place. Both frames must agree
// in format and size and must not share pixels, which ApplyBlendValue ensures.
void EffectRunner::Blend(Proc::IDataVideo& result, const Proc::IDataVideo& source, int b)
{
    const Proc::PixFmtDescription* description = Proc::PixFmtDescription::Find(result.GetPixelFormat());
    if (description == nullptr)
        return;
    const int keep = 255 - b;
    const std::uint32_t height = result.GetFrameInfo()->height;
    FrameTools::ForEachBand(
        height, FrameTools::GetBandRows(result.GetPlane(0).widthBytes, height),
        [&](std::uint32_t first, std::uint32_t count) {
            for (int p = 0; p < description->planes; ++p) {
                const Proc::Plane to = result.GetPlane(p);
                const Proc::ConstPlane from = source.GetPlane(p);
                const int shift = description->GetPlaneShiftH(p);
                const std::uint32_t begin = first >> shift;
                // The end is rounded up so that a plane with halved rows keeps its last one: for a
                // height of 17, a band of one row at 16 covers plane row 8, from 16 >> 1 to 18 >>
                // 1. The minimum keeps it within the plane.
                const std::uint32_t end = std::min(to.rows, (first + count + (1u << shift) - 1) >> shift);
                for (std::uint32_t y = begin; y < end; ++y) {
                    std::uint8_t* out = to.GetOffsetPtr(0, y);
                    const std::uint8_t* in = from.GetOffsetPtr(0, y);
                    // Adding 127 rounds to the nearest value: 10 and 20 with b = 100 give 1550 +
                    // 2000 + 127 = 3677, divided by 255 is 14, where plain division of 3550 would
                    // give 13. The weights add up to 255, so the result fits a byte.
                    for (std::uint32_t x = 0; x < to.widthBytes; ++x)
                        out[x] = static_cast<std::uint8_t>((out[x] * keep + in[x] * b + 127) / 255);
                }
            }
        });
}

}  // namespace DovizIded
}  // namespace Zelbor
