/*
 * Softens shiny spots on the skin of a face. A face mask limits the work to a box, the mean luma
 * of the masked pixels sets a threshold, and the brighter pixels form the glare mask. A copy of
 * the box is then painted over again and again from the surroundings of each glare pixel until the
 * glare is gone or hardly changes. Only at the end is that copy mixed into the frame, at about
 * half weight, so every earlier return leaves the photograph as it was.
 */
#include <ImageFx/Effects/AutoGlareRemove.h>

#include "Composite/SubEffects.h"
#include "Face/FaceSupport.h"

#include <ImageFx/Framework/EffectBaseOneInput.h>

#include <PictureParams/SettingsEffectAutoGlareRemove.h>
#include <PictureParams/SettingsEffectFaceMask.h>
#include <PictureParams/SettingsEffectMorphology.h>

#include <MediaCore/Frames/FrameOps.h>
#include <MediaCore/PixelFormats/PixFmtDescription.h>
#include <MediaCore/Settings/SettingsColorspaceConverter.h>

#include <BaseRuntime/Exceptions/AddStack.h>
#include <BaseRuntime/Exceptions/EffectException.h>
#include <BaseRuntime/RefCount/RefCountImpl.h>

#include <glog/logging.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace Zelbor {
namespace Proc {
namespace {

// Face-region part of the face mask.
constexpr int GLARE_FACE_REGION = 8;
// Counts of glare pixels up to this leave the photograph alone, and passes that fade the glare by less
// than one more end the painting.
constexpr std::uint64_t GLARE_FEW = 10;
// Half the side of the square a glare pixel is painted over from.
constexpr int GLARE_REACH = 3;
// Blend-mask weight of the repair inside the glare area.
constexpr std::uint8_t GLARE_BLEND = 127;

class AutoGlareRemove : public EffectBaseOneInput<SettingsEffectAutoGlareRemove>
{
public:
    // The sub-effects are made through GetEffectFactory() because the parameter has already been
    // moved into the base.
    AutoGlareRemove(SP<const IEffectFactory> effectFactory, SP<const IFactoryDataVideo> frameFactory)
        : EffectBaseOneInput(std::move(effectFactory), std::move(frameFactory)),
          m_faceMask(SubEffects::MakeOne(*GetEffectFactory(), SettingsEffectFaceMask::CLASS_ID)),
          m_morphology(SubEffects::MakeOne(*GetEffectFactory(), SettingsEffectMorphology::CLASS_ID)),
          m_converter(SubEffects::MakeOne(*GetEffectFactory(), SettingsColorspaceConverter::CLASS_ID))
    {
        m_morphology->SetSettings(SettingsEffectMorphology(SettingsEffectMorphology::OPERATION_CLOSE, 1,
                                                           SettingsEffectMorphology::KERNEL_RECT, 2));
        // The first plane of YUV420P is full-size luma with one byte per pixel, so it can be read
        // with the same coordinates as the mask.
        m_converter->SetSettings(SubEffects::ConverterTo({PIX_FMT_YUV420P}));
    }

    ZELBOR_REFCOUNT_FORWARD(m_refCount)

protected:
    // Without all the lists of the face there is nothing to build a mask from.
    bool IsSettingsEmpty() const override { return !FaceEffects::HasAllLists(GetCurrentSettings().Face); }

    void ProcessInternalImpl(SP<IDataVideo>& frame) override
    {
        const int bytes = FaceEffects::BytesPerPixel(*frame);
        // The painting and the mixing address three colour bytes per pixel in plane 0.
        if (GetPlanesCount(*frame) != 1 || bytes < 3)
            BOOST_THROW_EXCEPTION(
                AddStack(EffectException(GetEffectId() + " needs packed pixels of at least three bytes")));
        const Face& face = GetCurrentSettings().Face;
        // Too short a contour is not an error: the call logs it and leaves the frame alone.
        if (face.eyes.first.points.size() < 4 || face.eyes.second.points.size() < 4) {
            LOG(WARNING) << GetEffectId() << ": an eye contour of fewer than four points; frame unchanged";
            return;
        }

        SettingsEffectFaceMask maskSettings;
        maskSettings.Face = face;
        maskSettings.Parts = GLARE_FACE_REGION;
        maskSettings.Option = 0;
        m_faceMask->SetSettings(maskSettings);
        // The mask effect starts from the frame itself, through a pointer of its own, so frame
        // still refers to the photograph afterwards.
        SP<IDataVideo> faceMask = frame;
        m_faceMask->Process(faceMask);

        // An empty box means no masked pixel. Returning then also keeps count above zero for the
        // division below.
        const CropInfo box = FaceEffects::NonZeroBox(*faceMask);
        if (box.IsEmpty())
            return;
        const SP<IDataVideo> mask = FaceEffects::Narrowed(*faceMask, box, IDataVideo::ShareData);
        // A real copy, unlike the mask: the painting must not touch the photograph, whose old
        // pixels are needed for the mix at the end.
        const SP<IDataVideo> work = FaceEffects::Narrowed(*frame, box, IDataVideo::CopyData);
        const std::uint32_t width = box.Width();
        const std::uint32_t height = box.Height();
        const ConstPlane maskPlane = static_cast<const IDataVideo&>(*mask).GetPlane(0);

        // Skin level and the threshold a third of the way from it to white.
        SP<IDataVideo> luma = Luma(work);
        std::uint64_t sum = 0;
        std::uint64_t count = 0;
        const ConstPlane firstLuma = static_cast<const IDataVideo&>(*luma).GetPlane(0);
        for (std::uint32_t y = 0; y < height; ++y) {
            for (std::uint32_t x = 0; x < width; ++x) {
                // Only masked pixels count towards the skin level; the box also holds others.
                if (*maskPlane.GetOffsetPtr(x, y) != 0) {
                    sum += *firstLuma.GetOffsetPtr(x, y);
                    ++count;
                }
            }
        }
        const int skin = static_cast<int>(sum / count);
        // A skin level of 150 gives 255 - 70 = 185. At 255 the threshold is 255 too, and no pixel
        // can lie above it.
        const int threshold = 255 - (2 * (255 - skin)) / 3;

        // Starts as a copy of the face mask, so pixels outside the face stay 0 and are never
        // tested for glare.
        SP<IDataVideo> glare = mask->Clone(IDataVideo::CopyData);
        std::uint64_t glareCount = 0;
        {
            const Plane plane = glare->GetPlane(0);
            const ConstPlane lumaPlane = static_cast<const IDataVideo&>(*luma).GetPlane(0);
            for (std::uint32_t y = 0; y < height; ++y) {
                for (std::uint32_t x = 0; x < width; ++x) {
                    std::uint8_t& g = *plane.GetOffsetPtr(x, y);
                    if (g == 0)
                        continue;
                    g = *lumaPlane.GetOffsetPtr(x, y) > threshold ? 255 : 0;
                    glareCount += g != 0;
                }
            }
        }
        // Closing fills small gaps between glare pixels. glareCount was taken before, so the mask
        // may now hold more pixels than it says.
        m_morphology->Process(glare);

        // Taken before the painting, which clears glare pixels as they fade. The mix has to cover
        // the whole area painted, not just what is left of it.
        const SP<IDataVideo> blend = glare->Clone(IDataVideo::CopyData);
        {
            const Plane plane = blend->GetPlane(0);
            for (std::uint32_t y = 0; y < plane.rows; ++y) {
                for (std::uint32_t x = 0; x < plane.widthBytes; ++x) {
                    std::uint8_t& b = *plane.GetOffsetPtr(x, y);
                    if (b != 0)
                        b = GLARE_BLEND;
                }
            }
        }

        if (glareCount <= GLARE_FEW)
            return;
        const Plane glarePlane = glare->GetPlane(0);
        const Plane workPlane = work->GetPlane(0);
        // Pixels leave the glare mask and never come back, so after the first pass the count can
        // only fall. Going on takes a drop of more than GLARE_FEW, which makes the loop end.
        for (;;) {
            PaintOver(workPlane, glarePlane, width, height, bytes);
            // Measured again after each pass, since the painting has changed the colours. The
            // threshold stays that of the untouched skin.
            luma = Luma(work);
            const ConstPlane lumaPlane = static_cast<const IDataVideo&>(*luma).GetPlane(0);
            std::uint64_t remaining = 0;
            for (std::uint32_t y = 0; y < height; ++y) {
                for (std::uint32_t x = 0; x < width; ++x) {
                    std::uint8_t& g = *glarePlane.GetOffsetPtr(x, y);
                    if (g == 0)
                        continue;
                    g = *lumaPlane.GetOffsetPtr(x, y) > threshold ? 255 : 0;
                    remaining += g != 0;
                }
            }
            // The counts are unsigned, and after the first pass more can remain than were counted
            // before the closing. With 40 counted and 45 left, the difference is 5 and the loop
            // ends.
            const std::uint64_t faded =
                glareCount > remaining ? glareCount - remaining : remaining - glareCount;
            glareCount = remaining;
            if (remaining == 0 || faded <= GLARE_FEW)
                break;
        }

        // Shares the pixels of the frame, so writing here changes the photograph itself.
        const SP<IDataVideo> target = FaceEffects::Narrowed(*frame, box, IDataVideo::ShareData);
        const Plane out = target->GetPlane(0);
        const ConstPlane weights = static_cast<const IDataVideo&>(*blend).GetPlane(0);
        for (std::uint32_t y = 0; y < height; ++y) {
            for (std::uint32_t x = 0; x < width; ++x) {
                const int m = *weights.GetOffsetPtr(x, y);
                std::uint8_t* d = out.GetOffsetPtr(x * static_cast<std::uint32_t>(bytes), y);
                const std::uint8_t* w = workPlane.GetOffsetPtr(x * static_cast<std::uint32_t>(bytes), y);
                // Weight 127 mixes 180 from the copy with 250 from the photograph to 215; weight 0
                // gives back the old value exactly. A fourth byte is left alone.
                for (int c = 0; c < 3; ++c)
                    d[c] = static_cast<std::uint8_t>((w[c] * m + d[c] * (255 - m)) / 255);
            }
        }
    }

private:
    // The luma of the work frame, through the converter.
    SP<IDataVideo> Luma(const SP<IDataVideo>& work)
    {
        // The converter gets a pointer of its own, so the caller's work pointer stays on the
        // packed frame.
        SP<IDataVideo> luma = work;
        m_converter->Process(luma);
        return luma;
    }

    // Every glare pixel, row by row, takes the mean of the 7 x 7 square around it inside the box; each new
    // value is seen by the pixels after it.
    static void PaintOver(const Plane& work, const Plane& glare, std::uint32_t width, std::uint32_t height,
                          int bytes)
    {
        // Signed, because the square around a pixel near the edge starts at negative positions
        // before it is clamped.
        const int w = static_cast<int>(width);
        const int h = static_cast<int>(height);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                if (*glare.GetOffsetPtr(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y)) == 0)
                    continue;
                int sums[3] = {0, 0, 0};
                int n = 0;
                // The square shrinks at the edges of the box: a corner pixel averages 4 x 4 = 16
                // pixels. The pixel itself is counted, so n is at least 1. Other glare pixels
                // count as well, which is why a larger spot can need several passes to fade from
                // its rim inwards.
                for (int j = std::max(0, y - GLARE_REACH); j <= std::min(h - 1, y + GLARE_REACH); ++j) {
                    for (int i = std::max(0, x - GLARE_REACH); i <= std::min(w - 1, x + GLARE_REACH); ++i) {
                        const std::uint8_t* p = work.GetOffsetPtr(static_cast<std::uint32_t>(i * bytes),
                                                                  static_cast<std::uint32_t>(j));
                        for (int c = 0; c < 3; ++c)
                            sums[c] += p[c];
                        ++n;
                    }
                }
                std::uint8_t* p =
                    work.GetOffsetPtr(static_cast<std::uint32_t>(x * bytes), static_cast<std::uint32_t>(y));
                for (int c = 0; c < 3; ++c)
                    p[c] = static_cast<std::uint8_t>(sums[c] / n);
            }
        }
    }

    RefCountImpl m_refCount;
    SP<IOneInputEffectVideo> m_faceMask;
    SP<IOneInputEffectVideo> m_morphology;
    SP<IOneInputEffectVideo> m_converter;
};

}  // namespace

SP<IOneInputEffectVideo> CreateAutoGlareRemove(const SP<const IEffectFactory>& effectFactory,
                                               const SP<const IFactoryDataVideo>& frameFactory)
{
    return SP<IOneInputEffectVideo>(new AutoGlareRemove(effectFactory, frameFactory));
}

}  // namespace Proc
}  // namespace Zelbor
