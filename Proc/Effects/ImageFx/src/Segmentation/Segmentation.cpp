/*
 * Turns an image, and in every mode but 0 a hint mask, into a grey mask of the foreground.
 * Segmentation creates an implementation for the chosen mode, runs it, and then reworks its answer
 * in a fixed order: KeepForeground, the optional Smooth, the optional WriteHints, and Deliver.
 * AutoImpl serves mode 0 with a neural model, while the other modes use the grid graph or an
 * effect from the factory. Choosing one of the known modes builds a new implementation, so
 * anything the old one had gathered is dropped and the progress controller has to be handed over
 * again.
 */
#include <ImageFx/Effects/Segmentation.h>

#include "Composite/SubEffects.h"

#include <ImageFx/Framework/EffectBaseTwoInput.h>
#include <ImageFx/Segmentation/GridGraphSegmentation.h>

#include <Neural/CreateNeural.h>

#include <PictureParams/ImplRudidNames.h>
#include <PictureParams/SettingsEffectMorphology.h>
#include <PictureParams/SettingsEffectSegmentation.h>

#include <MediaCore/Frames/FrameOps.h>
#include <MediaCore/PixelFormats/PixFmtDescription.h>
#include <MediaCore/Settings/Color.h>
#include <MediaCore/Settings/SettingsEffectAlphaExtractor.h>
#include <MediaCore/Settings/SettingsResizer.h>

#include <BaseRuntime/Exceptions/AddStack.h>
#include <BaseRuntime/Exceptions/EffectException.h>
#include <BaseRuntime/Progress/ProgressControllerStub.h>
#include <BaseRuntime/RefCount/RefCountImpl.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <variant>
#include <vector>

namespace Zelbor {
namespace Proc {
namespace Auto {
namespace {

// Side of the square map. The size check, the indexing and the mask frame in AutoImpl all rest on
// it, so it must match what the model delivers.
constexpr int MAP_SIZE = 512;

// The neural segmentation: the model's 512 x 512 object probabilities, scaled to the image and
// thresholded above 229 (of 255) into the foreground value, the background value elsewhere. The hints are
// not used. The model is loaded on the first run and kept.
class AutoImpl : public EffectBaseTwoInput<SettingsEffectSegmentation>
{
public:
    AutoImpl(SP<const IEffectFactory> effectFactory, SP<const IFactoryDataVideo> frameFactory)
        : EffectBaseTwoInput(std::move(effectFactory), std::move(frameFactory)),
          m_resizer(SubEffects::MakeOne(*GetEffectFactory(), SettingsResizer::CLASS_ID))
    {
    }

    ZELBOR_REFCOUNT_FORWARD(m_refCount)

    void SetSettings(const SettingsEffectSegmentation& settings) override { GetMutableSettings() = settings; }

protected:
    void ProcessInternalImpl(SP<IDataVideo>& frame, const SP<const IDataVideo>&) override
    {
        const Conf::FrameInfo info = *frame->GetFrameInfo();
        // The resizer's target depends only on the image's frame info, so it is set up again only
        // when that changes. The zeros m_last starts with differ from any real image, which makes
        // the first run set it.
        if (info != m_last) {
            m_last = info;
            SettingsResizer resizer;
            resizer.SetTarget(info);
            resizer.Mode = SettingsResizer::MODE_SIZE;
            resizer.Fit = SettingsResizer::FIT_EXACT;
            resizer.ExactWidth = true;
            resizer.ExactHeight = true;
            resizer.Method = SettingsResizer::METHOD_BILINEAR;
            m_resizer->SetSettings(resizer);
        }
        // The runner belongs to this object. Segmentation creates a new AutoImpl whenever it is
        // given settings with mode 0, so the first run after that loads the model again.
        if (!m_runner)
            m_runner = SP<Neural::NeuralBase>(Neural::CreateNeural(Neural::Segmentation));
        SP<IDataVideo> input = frame;
        const std::unique_ptr<Neural::NeuralResult> result(m_runner->Process(input));
        // Null both when the runner returns nothing and when the payload holds another type; each
        // ends in the exception below.
        const auto* map = result ? std::get_if<std::vector<float>>(&result->payload) : nullptr;
        // Guards the indexing below, which reaches element 512 * 512 - 1 = 262143.
        if (!map || map->size() < static_cast<std::size_t>(MAP_SIZE) * MAP_SIZE)
            BOOST_THROW_EXCEPTION(AddStack(
                EffectException(GetEffectId() + ": the segmentation model gave no probability map")));

        Conf::FrameInfo square;
        square.width = MAP_SIZE;
        square.height = MAP_SIZE;
        SP<IDataVideo> mask = GetFrameFactory()->CreateDataVideo(PIX_FMT_GRAY8, &square);
        Plane plane = mask->GetPlane(0);
        for (int y = 0; y < MAP_SIZE; ++y) {
            std::uint8_t* row = plane.GetOffsetPtr(0, static_cast<std::uint32_t>(y));
            for (int x = 0; x < MAP_SIZE; ++x) {
                const float p =
                    (*map)[static_cast<std::size_t>(y) * MAP_SIZE + static_cast<std::size_t>(x)] * 255.0f;
                // The float is bounded before the cast, because converting a value outside the
                // range of int is undefined; the clamp then brings it into 0..255. The cast drops
                // the fraction, so 0.9 becomes 229.5 and then 229, which is background later,
                // while 0.91 becomes 232 and is foreground.
                row[x] = static_cast<std::uint8_t>(
                    std::clamp(static_cast<int>(std::max(std::min(p, 1e6f), -1e6f)), 0, 255));
            }
        }
        // Scaled while the values are still graded. The threshold comes afterwards, so the mask at
        // image size holds just the two chosen values and no blends of them along the edge.
        m_resizer->Process(mask);

        const auto foreground = static_cast<std::uint8_t>(GetCurrentSettings().Value1);
        const auto background = static_cast<std::uint8_t>(GetCurrentSettings().Value2);
        // Fetched again, because the plane taken above belongs to the small frame and the resizer
        // may have put another frame into mask.
        plane = mask->GetPlane(0);
        for (std::uint32_t y = 0; y < plane.rows; ++y) {
            std::uint8_t* row = plane.GetOffsetPtr(0, y);
            for (std::uint32_t x = 0; x < plane.widthBytes; ++x)
                row[x] = row[x] > 229 ? foreground : background;
        }
        frame = mask;
    }

private:
    SP<IOneInputEffectVideo> m_resizer;
    SP<Neural::NeuralBase> m_runner;
    Conf::FrameInfo m_last{0, 0, 0, 0};
    RefCountImpl m_refCount;
};

}  // namespace
}  // namespace Auto

namespace {

// A controller for the cases where the caller gave none or does not want it passed on; it lets the
// code call its controller without testing for null.
SP<Core::IProgressController> NewStub()
{
    return SP<Core::IProgressController>(new Core::ProgressControllerStub());
}

// Chooses the implementation by the settings' mode and tidies its answer: only the foreground, only where
// the image is not transparent, optionally smoothed and with the hints written back.
class Segmentation : public EffectBaseTwoInput<SettingsEffectSegmentation>
{
public:
    Segmentation(SP<const IEffectFactory> effectFactory, SP<const IFactoryDataVideo> frameFactory)
        : EffectBaseTwoInput(std::move(effectFactory), std::move(frameFactory)),
          m_morphology(SubEffects::MakeOne(*GetEffectFactory(), SettingsEffectMorphology::CLASS_ID)),
          m_alphaExtractor(SubEffects::MakeOne(*GetEffectFactory(), SettingsEffectAlphaExtractor::CLASS_ID)),
          m_progress(NewStub())
    {
        m_alphaExtractor->SetSettings(SettingsEffectAlphaExtractor());
        // Until settings choose otherwise, the default mode's graph cut.
        m_implementation = CreateGridGraphSegmentation(GetEffectFactory(), GetFrameFactory());
        // Hands over the default settings, so that a run before the first SetSettings works with a
        // configured implementation.
        m_implementation->SetSettings(GetCurrentSettings());
        HandOverProgress();
    }

    ZELBOR_REFCOUNT_FORWARD(m_refCount)

    void SetSettings(const SettingsEffectSegmentation& settings) override
    {
        GetMutableSettings() = settings;
        // The cast turns a negative mode into a large number, which lands in the default branch.
        switch (static_cast<unsigned>(settings.Mode)) {
            case 0:
                m_implementation = new Auto::AutoImpl(GetEffectFactory(), GetFrameFactory());
                break;
            case 2:
                m_implementation = CreateGridGraphSegmentation(GetEffectFactory(), GetFrameFactory());
                break;
            // Both modes ask the factory for an effect with this same settings class, but under
            // the OpenCV implementation name, which is what tells it apart from this class.
            case 1:
            case 3:
                m_implementation = GetEffectFactory()->CreateTwoInputEffect(
                    settings.GetClassId(), ImplRudidNames::OPENCV, SP<IRefCountable>());
                break;
            // Any other mode keeps the implementation already in place, which then receives the
            // new settings.
            default:
                break;
        }
        // The cast to the base type selects the general SetSettings of the interface, since the
        // implementations are known here only as two-input effects.
        m_implementation->SetSettings(static_cast<const Settings&>(settings));
        // Needed after each change of settings: the implementation may be new and know no
        // controller yet, and Flag2 may have changed.
        HandOverProgress();
        // A size of 0 means no smoothing. The run tests the same value before it calls Smooth, so
        // the morphology effect is not used without settings.
        if (settings.MorphologySize != 0)
            m_morphology->SetSettings(SettingsEffectMorphology(SettingsEffectMorphology::OPERATION_CLOSE,
                                                               settings.MorphologySize,
                                                               SettingsEffectMorphology::KERNEL_RECT, 2));
    }

    void SetProgressController(const SP<Core::IProgressController>& controller) override
    {
        // Null is replaced by a stub, which keeps m_progress non-null for the stop test in
        // ProcessInternalImpl.
        m_progress = controller ? controller : NewStub();
        HandOverProgress();
    }

    void UpdateStatistic(Core::Property& statistic) const override
    {
        if (m_implementation)
            statistic.Add(m_implementation->GetStatistic());
    }

protected:
    void ProcessInternalImpl(SP<IDataVideo>& frame, const SP<const IDataVideo>& second) override
    {
        const SettingsEffectSegmentation& s = GetCurrentSettings();
        // The image and the hints; a grey frame with a colour second input holds the hints.
        SP<const IDataVideo> image = frame;
        SP<const IDataVideo> hints = second;
        // The inputs may come in either order, and the pixel formats decide. Two grey frames are
        // not swapped: the first is then the image and the second the hints.
        const bool swapped =
            second && frame->GetPixelFormat() == PIX_FMT_GRAY8 && second->GetPixelFormat() != PIX_FMT_GRAY8;
        if (swapped)
            std::swap(image, hints);
        const Conf::FrameInfo info = *image->GetFrameInfo();
        const auto foreground = static_cast<std::uint8_t>(s.Value1);
        const auto background = static_cast<std::uint8_t>(s.Value2);

        SP<IDataVideo> result;
        // Mode 0 skips these checks because its implementation does not read the hints, so it also
        // runs without a second input.
        if (s.Mode != 0) {
            if (!hints)
                BOOST_THROW_EXCEPTION(
                    AddStack(EffectException(GetEffectId() + ": this mode needs a hint mask")));
            if (hints->GetFrameInfo()->width != info.width || hints->GetFrameInfo()->height != info.height)
                BOOST_THROW_EXCEPTION(AddStack(
                    EffectException(GetEffectId() + ": the hint mask does not have the image's size")));
            // A cut needs a sample of both sides. If either value is absent, the implementation is
            // not run and a copy of the hints is the answer, with its own values: neither Value3
            // nor the smoothing is applied to it.
            if (!HasBothHints(*hints, foreground, background)) {
                Deliver(frame, swapped, hints->Clone(IDataVideo::CopyDataCompact));
                return;
            }
        }

        // A clone, so that the implementation can put its mask into result while image still leads
        // to the picture whose alpha KeepForeground reads.
        result = image->Clone(IDataVideo::ShareData);
        m_implementation->Process(result, hints);
        // On a stop the answer may be incomplete, so it is dropped: Deliver is not reached and
        // frame still points to the input.
        if (m_progress->CheckForStop())
            return;

        KeepForeground(*image, *result, foreground, static_cast<std::uint8_t>(s.Value3));
        if (s.MorphologySize != 0)
            result = Smooth(result, info, s.MorphologySize);
        // Comes last so that the smoothing cannot alter the pixels the user marked.
        if (s.Flag1 && hints)
            WriteHints(*hints, *result);
        Deliver(frame, swapped, result);
    }

private:
    void HandOverProgress()
    {
        // Flag2 decides only whether the implementation sees the caller's controller.
        // ProcessInternalImpl asks m_progress for a stop in either case, though only after the
        // implementation has returned.
        if (m_implementation)
            m_implementation->SetProgressController(GetCurrentSettings().Flag2 ? m_progress : NewStub());
    }

    static bool HasBothHints(const IDataVideo& hints, std::uint8_t foreground, std::uint8_t background)
    {
        const ConstPlane plane = hints.GetPlane(0);
        bool seenForeground = false, seenBackground = false;
        for (std::uint32_t y = 0; y < plane.rows; ++y) {
            const std::uint8_t* row = plane.GetOffsetPtr(0, y);
            for (std::uint32_t x = 0; x < plane.widthBytes; ++x) {
                seenForeground = seenForeground || row[x] == foreground;
                seenBackground = seenBackground || row[x] == background;
                // Ends the scan as soon as both values have been seen; only a mask that lacks one
                // of them is read to the end.
                if (seenForeground && seenBackground)
                    return true;
            }
        }
        return false;
    }

    // Object pixels (the implementation's foreground value where the image is not transparent) become the
    // result value, every other pixel 0.
    void KeepForeground(const IDataVideo& image, IDataVideo& result, std::uint8_t foreground,
                        std::uint8_t value)
    {
        SP<IDataVideo> alpha = image.Clone(IDataVideo::ShareData);
        m_alphaExtractor->Process(alpha);
        const Plane out = result.GetPlane(0);
        for (std::uint32_t y = 0; y < out.rows; ++y) {
            std::uint8_t* row = out.GetOffsetPtr(0, y);
            // Brings the answer to two values, whatever else the implementation wrote. With
            // foreground 255 and value 200, a byte of 255 becomes 200 and any other byte becomes
            // 0.
            for (std::uint32_t x = 0; x < out.widthBytes; ++x)
                row[x] = row[x] == foreground ? value : 0;
        }
        // Without an alpha frame no pixel counts as transparent, and the mask from the first pass
        // stands.
        if (!alpha)
            return;
        const ConstPlane a = static_cast<const IDataVideo&>(*alpha).GetPlane(0);
        for (std::uint32_t y = 0; y < std::min(out.rows, a.rows); ++y) {
            std::uint8_t* row = out.GetOffsetPtr(0, y);
            const std::uint8_t* opacity = a.GetOffsetPtr(0, y);
            for (std::uint32_t x = 0; x < std::min(out.widthBytes, a.widthBytes); ++x) {
                // Only an alpha of exactly 0 clears the pixel; a nearly transparent one with alpha
                // 1 stays in the object.
                if (opacity[x] == 0)
                    row[x] = 0;
            }
        }
    }

    // The morphology pass on the mask framed by size black pixels on each side, cut back to the image.
    SP<IDataVideo> Smooth(const SP<IDataVideo>& mask, const Conf::FrameInfo& info, int size)
    {
        const auto border = static_cast<std::uint32_t>(std::max(size, 0));
        Conf::FrameInfo framed = info;
        // An image of 640 x 480 with size 3 is worked on as 646 x 486. The closing first grows the
        // object and then shrinks it, and the border gives it room to grow past the image edge,
        // with black pixels there in place of whatever the effect would assume outside the frame.
        framed.width = info.width + 2 * border;
        framed.height = info.height + 2 * border;
        SP<IDataVideo> work = GetFrameFactory()->CreateDataVideo(PIX_FMT_GRAY8, &framed);
        work->Fill(Color::Black(0));
        CopyDataVideo(work, mask, static_cast<int>(border), static_cast<int>(border));
        m_morphology->Process(work);
        work->SetRegion(border, border, info.width, info.height);
        // The compact copy leaves the border behind, so the mask has the image's size and Deliver
        // can copy it row by row.
        return work->Clone(IDataVideo::CopyDataCompact);
    }

    static void WriteHints(const IDataVideo& hints, IDataVideo& result)
    {
        const ConstPlane in = hints.GetPlane(0);
        const Plane out = result.GetPlane(0);
        for (std::uint32_t y = 0; y < std::min(in.rows, out.rows); ++y) {
            const std::uint8_t* h = in.GetOffsetPtr(0, y);
            std::uint8_t* row = out.GetOffsetPtr(0, y);
            for (std::uint32_t x = 0; x < std::min(in.widthBytes, out.widthBytes); ++x) {
                // Zero counts as "no hint" and leaves the mask byte alone. Other hints are written
                // with their own values, so the mask can then hold more than 0 and Value3.
                if (h[x] != 0)
                    row[x] = h[x];
            }
        }
    }

    // The mask replaces the frame; when the frame held the hints, its own pixels get the mask too.
    static void Deliver(SP<IDataVideo>& frame, bool swapped, const SP<IDataVideo>& mask)
    {
        // A caller that kept its own pointer to the hint frame finds the mask in it as well. The
        // copy stops at the smaller of the two extents, so it stays inside both planes.
        if (swapped) {
            const ConstPlane in = static_cast<const IDataVideo&>(*mask).GetPlane(0);
            const Plane out = frame->GetPlane(0);
            for (std::uint32_t y = 0; y < std::min(in.rows, out.rows); ++y)
                std::copy_n(in.GetOffsetPtr(0, y), std::min(in.widthBytes, out.widthBytes),
                            out.GetOffsetPtr(0, y));
        }
        // Done in both cases, so the returned pointer leads to the new mask and not to the input
        // frame.
        frame = mask;
    }

    // Set in the constructor and replaced by SetSettings. Its type depends on the mode, so it is
    // used only through the two-input interface.
    SP<ITwoInputEffectVideo> m_implementation;
    SP<IOneInputEffectVideo> m_morphology;
    SP<IOneInputEffectVideo> m_alphaExtractor;
    // The caller's controller or a stub, and not null; HandOverProgress passes it on when Flag2 is
    // set.
    SP<Core::IProgressController> m_progress;
    RefCountImpl m_refCount;
};

}  // namespace

SP<ITwoInputEffectVideo> CreateSegmentation(const SP<const IEffectFactory>& effectFactory,
                                            const SP<const IFactoryDataVideo>& frameFactory)
{
    return SP<ITwoInputEffectVideo>(new Segmentation(effectFactory, frameFactory));
}

}  // namespace Proc
}  // namespace Zelbor
