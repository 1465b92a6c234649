/*
 * Refines a grey mask along the uncertain band of a trimap, using the colours of the image.
 * ProcessInternalImpl checks the three frames, scales them down when they are large and lets
 * FindPatches cut the trimap into patches. Each patch goes through ProcessMatting and the guided
 * filter, after which WriteBack puts its uncertain pixels into the mask; at the end the mask is
 * brought back to its given size. The sub-effects and the progress controller are members kept
 * between calls, and the resizers get new settings before each use.
 */
#include <ImageFx/Effects/Matting.h>

#include "Composite/SubEffects.h"

#include <ImageFx/Framework/EffectBaseVarInput.h>
#include <ImageFx/Segmentation/MattingPatch.h>

#include <PictureParams/SettingsEffectGuidedFilter.h>
#include <PictureParams/SettingsEffectMatting.h>

#include <MediaCore/PixelFormats/PixFmtDescription.h>
#include <MediaCore/Settings/CropInfo.h>
#include <MediaCore/Settings/SettingsResizer.h>

#include <BaseRuntime/Exceptions/AddStack.h>
#include <BaseRuntime/Exceptions/EffectException.h>
#include <BaseRuntime/Progress/NotifyEvent.h>
#include <BaseRuntime/Progress/ProgressControllerStub.h>
#include <BaseRuntime/RefCount/RefCountImpl.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace Zelbor {
namespace Proc {
namespace {

// Larger frames are worked on at this length: 3840 by 2160 is scaled by 0.5 to 1920 by 1080, while
// a longest side of exactly 1920 is left alone.
constexpr double LONGEST_WORKING_SIDE = 1920.0;
// ProcessMatting reports one step after its set-up and one after each of its ten rounds, so this
// must change together with ROUNDS. Three patches give a maximum of 33.
constexpr int STEPS_PER_PATCH = 11;
constexpr int GUIDED_FILTER_RADIUS = 10;
constexpr int GUIDED_FILTER_OPTION = -1;
constexpr double GUIDED_FILTER_EPS = 1e-5;

// The view shares its pixels with the frame, so writing through it would change the frame too.
// Positions inside it count from the patch's own corner.
SP<IDataVideo> PatchOf(const IDataVideo& frame, const CropInfo& r)
{
    SP<IDataVideo> part = frame.Clone(IDataVideo::ShareData);
    part->SetRegion(r.left, r.top, r.Width(), r.Height());
    return part;
}

SP<Core::IProgressController> NewMattingStub()
{
    return SP<Core::IProgressController>(new Core::ProgressControllerStub());
}

class MattingEffect : public EffectBaseVarInput<SettingsEffectMatting>
{
public:
    MattingEffect(const SP<const IEffectFactory>& effectFactory,
                  const SP<const IFactoryDataVideo>& frameFactory)
        : EffectBaseVarInput(effectFactory, frameFactory),
          m_guidedFilter(SubEffects::MakeTwo(*effectFactory, SettingsEffectGuidedFilter::CLASS_ID)),
          m_greyResizer(SubEffects::MakeOne(*effectFactory, SettingsResizer::CLASS_ID)),
          m_colourResizer(SubEffects::MakeOne(*effectFactory, SettingsResizer::CLASS_ID)),
          m_progress(NewMattingStub())
    {
        SettingsEffectGuidedFilter filter;
        filter.Radius = GUIDED_FILTER_RADIUS;
        filter.Option = GUIDED_FILTER_OPTION;
        filter.Eps = GUIDED_FILTER_EPS;
        // The same values serve each patch, so they are set once here.
        m_guidedFilter->SetSettings(filter);
    }

    ZELBOR_REFCOUNT_FORWARD(m_refCount)

    void SetProgressController(const SP<Core::IProgressController>& controller) override
    {
        // A null controller is swapped for a stub, so the calls on m_progress need no null check.
        m_progress = controller ? controller : NewMattingStub();
    }

protected:
    SP<IDataVideo> ProcessInternalImpl(std::vector<SP<IDataVideo>>& frames) override
    {
        CheckInputs(frames);
        // Without both known kinds there is nothing to sample from on one side; the result is then
        // a null frame, given before any progress is reported.
        if (!HasBothKnownRegions(*frames[1]))
            return SP<IDataVideo>();
        // Taken by value because the mask may be scaled below, while the closing resize needs the
        // size it came with.
        const Conf::FrameInfo given = *frames[0]->GetFrameInfo();
        // The caller's frames stay as they came: the mask is written on a copy, the others are only read.
        SP<IDataVideo> mask = frames[0]->Clone(IDataVideo::CopyDataCompact);
        SP<IDataVideo> trimap = frames[1]->Clone(IDataVideo::ShareData);
        SP<IDataVideo> image = frames[2]->Clone(IDataVideo::ShareData);

        const std::uint32_t longest = std::max(given.width, given.height);
        if (longest > LONGEST_WORKING_SIDE) {
            const double scale = LONGEST_WORKING_SIDE / longest;
            // All three frames get the same scale, because patch positions found in the trimap are
            // used on the image and the mask as well.
            CustomResize(mask, scale);
            CustomResize(trimap, scale);
            CustomResize(image, scale);
            trimap = trimap->Clone(IDataVideo::CopyDataCompact);
            // Has to come before FindPatches, which counts only the three exact trimap values and
            // would overlook blended bytes.
            MarkInterpolatedUncertain(*trimap);
        }

        const SP<IDataVideo> reference = trimap->Clone(IDataVideo::CopyDataCompact);
        const std::vector<CropInfo> patches = Matting::FindPatches(*reference);

        m_progress->Notify(Core::NotifyStarted);
        // With no patches the maximum is zero, the loop is skipped and no mask pixel is replaced.
        m_progress->SetMaximum(static_cast<long long>(STEPS_PER_PATCH) *
                               static_cast<long long>(patches.size()));
        m_progress->SetProgress(0);
        for (const CropInfo& patch : patches) {
            const SP<IDataVideo> referencePatch = PatchOf(*reference, patch);
            // Starts as a view of the trimap, but on success ProcessMatting points it at a new
            // frame, so the filter below works on that frame and not on the trimap's pixels.
            SP<IDataVideo> alpha = PatchOf(*trimap, patch);
            const SP<IDataVideo> imagePatch = PatchOf(*image, patch);
            // False means that a side has no boundary pixels or that a stop was asked for. Either
            // way the whole call gives a null frame and the patches already written are dropped.
            if (!Matting::ProcessMatting(*GetFrameFactory(), *m_progress, alpha, *imagePatch)) {
                m_progress->Notify(Core::NotifyFailed);
                return SP<IDataVideo>();
            }
            // The image patch guides the smoothing, so that alpha edges follow image edges. It
            // runs over the whole patch, known pixels included, which is why WriteBack picks out
            // the uncertain ones.
            m_guidedFilter->Process(alpha, imagePatch);
            WriteBack(*mask, patch, *referencePatch, *alpha);
        }

        SettingsResizer back;
        back.Mode = SettingsResizer::MODE_SIZE;
        back.Fit = SettingsResizer::FIT_EXACT;
        back.Method = SettingsResizer::METHOD_BICUBIC;
        back.SetTarget(given);
        back.ExactWidth = true;
        back.ExactHeight = true;
        // Replaces the settings left by CustomResize. This step runs whether or not the frames
        // were scaled down.
        m_greyResizer->SetSettings(back);
        m_greyResizer->Process(mask);
        m_progress->Notify(Core::NotifyFinished);
        return mask;
    }

private:
    void CheckInputs(const std::vector<SP<IDataVideo>>& frames) const
    {
        if (frames.size() != 3 || !frames[0] || !frames[1] || !frames[2])
            BOOST_THROW_EXCEPTION(
                AddStack(EffectException(GetEffectId() + ": a mask, a trimap and an image are needed")));
        const Conf::FrameInfo& size = *frames[0]->GetFrameInfo();
        for (const SP<IDataVideo>& frame : frames) {
            if (frame->GetFrameInfo()->width != size.width || frame->GetFrameInfo()->height != size.height)
                BOOST_THROW_EXCEPTION(
                    AddStack(EffectException(GetEffectId() + ": the mask, trimap and image differ in size")));
        }
        if (frames[0]->GetPixelFormat() != PIX_FMT_GRAY8 || frames[1]->GetPixelFormat() != PIX_FMT_GRAY8)
            BOOST_THROW_EXCEPTION(
                AddStack(EffectException(GetEffectId() + ": the mask and trimap must be grey")));
        // The search reads the first three bytes of a pixel in plane 0, and PatchView relies on
        // this lookup succeeding.
        const PixFmtDescription* colours = PixFmtDescription::Find(frames[2]->GetPixelFormat());
        if (colours == nullptr || colours->bytesPerPixel[0] < 3)
            BOOST_THROW_EXCEPTION(
                AddStack(EffectException(GetEffectId() + ": the image needs three colour bytes a pixel")));
    }

    static bool HasBothKnownRegions(const IDataVideo& trimap)
    {
        const ConstPlane plane = trimap.GetPlane(0);
        bool background = false;
        bool foreground = false;
        for (std::uint32_t y = 0; y < plane.rows && !(background && foreground); ++y) {
            const std::uint8_t* row = plane.GetOffsetPtr(0, y);
            for (std::uint32_t x = 0; x < plane.widthBytes; ++x) {
                background = background || row[x] == Matting::TRIMAP_BACKGROUND;
                foreground = foreground || row[x] == Matting::TRIMAP_FOREGROUND;
            }
        }
        return background && foreground;
    }

    // Bytes that scaling made between the three trimap values count as uncertain.
    static void MarkInterpolatedUncertain(IDataVideo& trimap)
    {
        Plane plane = trimap.GetPlane(0);
        for (std::uint32_t y = 0; y < plane.rows; ++y) {
            std::uint8_t* row = plane.GetOffsetPtr(0, y);
            for (std::uint32_t x = 0; x < plane.widthBytes; ++x) {
                if (row[x] != Matting::TRIMAP_BACKGROUND && row[x] != Matting::TRIMAP_FOREGROUND)
                    row[x] = Matting::TRIMAP_UNCERTAIN;
            }
        }
    }

    void CustomResize(SP<IDataVideo>& frame, double scale)
    {
        const Conf::FrameInfo& info = *frame->GetFrameInfo();
        SettingsResizer resize;
        resize.Mode = SettingsResizer::MODE_SIZE;
        resize.Fit = SettingsResizer::FIT_EXACT;
        // Adding 0.5 before the cast rounds to the nearest pixel: 3000 by 1999 has scale 0.64, and
        // 1999 * 0.64 = 1279.36 becomes 1279.
        resize.Width = static_cast<int>(info.width * scale + 0.5);
        resize.Height = static_cast<int>(info.height * scale + 0.5);
        resize.AspectNum = info.aspectNum;
        resize.AspectDen = info.aspectDen;
        resize.Method = SettingsResizer::METHOD_BILINEAR;
        resize.ExactWidth = true;
        resize.ExactHeight = true;
        IOneInputEffectVideo& resizer =
            frame->GetPixelFormat() == PIX_FMT_GRAY8 ? *m_greyResizer : *m_colourResizer;
        resizer.SetSettings(resize);
        resizer.Process(frame);
    }

    // The reference and alpha are patch-sized and read from their own corner, while the mask is
    // the whole frame and needs the patch's offset.
    static void WriteBack(IDataVideo& mask, const CropInfo& patch, const IDataVideo& reference,
                          const IDataVideo& alpha)
    {
        const ConstPlane known = reference.GetPlane(0);
        const ConstPlane values = alpha.GetPlane(0);
        Plane out = mask.GetPlane(0);
        for (std::uint32_t y = 0; y < patch.Height(); ++y) {
            const std::uint8_t* k = known.GetOffsetPtr(0, y);
            const std::uint8_t* a = values.GetOffsetPtr(0, y);
            std::uint8_t* m = out.GetOffsetPtr(patch.left, patch.top + y);
            for (std::uint32_t x = 0; x < patch.Width(); ++x) {
                // Known pixels keep the mask's value, as do uncertain pixels that lie in no patch.
                if (k[x] == Matting::TRIMAP_UNCERTAIN)
                    m[x] = a[x];
            }
        }
    }

    RefCountImpl m_refCount;
    SP<ITwoInputEffectVideo> m_guidedFilter;
    SP<IOneInputEffectVideo> m_greyResizer;
    SP<IOneInputEffectVideo> m_colourResizer;
    SP<Core::IProgressController> m_progress;
};

}  // namespace

SP<IVarInputEffectVideo> CreateMatting(const SP<const IEffectFactory>& effectFactory,
                                       const SP<const IFactoryDataVideo>& frameFactory)
{
    return SP<IVarInputEffectVideo>(new MattingEffect(effectFactory, frameFactory));
}

}  // namespace Proc
}  // namespace Zelbor
