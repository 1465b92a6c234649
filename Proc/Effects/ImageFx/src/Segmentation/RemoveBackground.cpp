/*
 * Cuts a marked object out of a photo: the box around the mask crops the photo, the mask becomes
 * the alpha of the crop, and the centre of the box is reported in the settings. A run goes through
 * ObjectBox, an optional growing or shrinking of the mask, LimitByOwnAlpha, the optional SoftEdge
 * and AdaptTo, and ends with the conversion to BGRA and the alpha insertion. SetSettings prepares
 * the blur and the morphology steps ahead of a run, while the converter, resizer and blender get
 * their settings during it.
 */
#include <ImageFx/Effects/RemoveBackground.h>

#include "Composite/SubEffects.h"

#include <ImageFx/Framework/EffectBaseVarInput.h>

#include <PictureParams/SettingsEffectMorphology.h>
#include <PictureParams/SettingsEffectRemoveBackground.h>

#include <MediaCore/PixelFormats/PixFmtDescription.h>
#include <MediaCore/Settings/Color.h>
#include <MediaCore/Settings/CropInfo.h>
#include <MediaCore/Settings/SettingsColorspaceConverter.h>
#include <MediaCore/Settings/SettingsEffectAlphaExtractor.h>
#include <MediaCore/Settings/SettingsEffectAlphaInserter.h>
#include <MediaCore/Settings/SettingsEffectBlur.h>
#include <MediaCore/Settings/SettingsEffectImageBlender.h>
#include <MediaCore/Settings/SettingsEffectMidEqualizer.h>
#include <MediaCore/Settings/SettingsResizer.h>

#include <BaseRuntime/Exceptions/AddStack.h>
#include <BaseRuntime/Exceptions/EffectException.h>
#include <BaseRuntime/Exceptions/SettingsException.h>
#include <BaseRuntime/RefCount/RefCountImpl.h>

#include <glog/logging.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace Zelbor {
namespace Proc {
namespace {

// Also the limit of the 16-bit sums in SoftEdge: 256 erosions and the mask itself make 257 layers,
// and 257 * 255 = 65535 is the largest value a uint16 holds. Raising this needs a wider sum type.
constexpr int MAX_EDGE_BLUR = 256;
constexpr int MID_EQUALIZER_STRENGTH = 15;
// AdaptTo scales the background window to the object's size times this factor, so an object 200
// pixels wide is compared with a window of 210.
constexpr double WINDOW_MARGIN = 1.05;

// The smallest box holding every non-zero byte of plane 0 of a grey frame.
CropInfo ObjectBox(const IDataVideo& mask)
{
    // Stays empty when no byte is marked, which the caller tests before it uses the edges.
    CropInfo box = CropInfo::Empty();
    const ConstPlane plane = mask.GetPlane(0);
    const std::uint32_t width = mask.GetFrameInfo()->width;
    for (std::uint32_t y = 0; y < plane.rows; ++y) {
        const std::uint8_t* row = plane.GetOffsetPtr(0, y);
        // The start values mean "nothing found": first stays at width unless the row has a marked
        // byte, and last counts only when first has moved. A row 0 0 5 0 7 0 gives first 2 and
        // last 4, and these two ends are enough to widen the box.
        std::uint32_t first = width;
        std::uint32_t last = 0;
        for (std::uint32_t x = 0; x < width; ++x) {
            if (row[x] != 0) {
                first = std::min(first, x);
                last = x;
            }
        }
        if (first < width) {
            box.Apart(first, y);
            box.Apart(last, y);
        }
    }
    return box;
}

SettingsColorspaceConverter RemovalConverter(int format)
{
    SettingsColorspaceConverter settings({format}, true);
    settings.SetPadColor(0, 0, 0);
    return settings;
}

class RemoveBackground : public EffectBaseVarInput<SettingsEffectRemoveBackground>
{
public:
    RemoveBackground(const SP<const IEffectFactory>& effectFactory,
                     const SP<const IFactoryDataVideo>& frameFactory)
        : EffectBaseVarInput(effectFactory, frameFactory),
          m_converter(SubEffects::MakeOne(*effectFactory, SettingsColorspaceConverter::CLASS_ID)),
          m_resizer(SubEffects::MakeOne(*effectFactory, SettingsResizer::CLASS_ID)),
          m_blur(SubEffects::MakeOne(*effectFactory, SettingsEffectBlur::CLASS_ID)),
          m_blurStep(SubEffects::MakeOne(*effectFactory, SettingsEffectMorphology::CLASS_ID)),
          m_shift(SubEffects::MakeOne(*effectFactory, SettingsEffectMorphology::CLASS_ID)),
          m_alphaExtractor(SubEffects::MakeOne(*effectFactory, SettingsEffectAlphaExtractor::CLASS_ID)),
          m_alphaInserter(SubEffects::MakeTwo(*effectFactory, SettingsEffectAlphaInserter::CLASS_ID)),
          m_blender(SubEffects::MakeTwo(*effectFactory, SettingsEffectImageBlender::CLASS_ID)),
          m_midEqualizer(SubEffects::MakeTwo(*effectFactory, SettingsEffectMidEqualizer::CLASS_ID))
    {
        // The strength is fixed, so this effect is set up once here and SetSettings leaves it
        // alone.
        m_midEqualizer->SetSettings(SettingsEffectMidEqualizer(MID_EQUALIZER_STRENGTH));
        // Gives AdaptTo a valid placement even when a run comes before the first SetSettings.
        m_placement = GetCurrentSettings();
    }

    ZELBOR_REFCOUNT_FORWARD(m_refCount)

    void SetSettings(const SettingsEffectRemoveBackground& settings) override
    {
        // Checked before anything is stored, so a refused call leaves the former settings,
        // placement and sub-effects in force.
        if (settings.Value1 < 0 || settings.Value1 > MAX_EDGE_BLUR)
            BOOST_THROW_EXCEPTION(AddStack(SettingsException(
                GetEffectId() + ": the edge blur must lie in 0.." + std::to_string(MAX_EDGE_BLUR))));
        GetMutableSettings() = settings;
        m_placement = settings;
        // The blur and the erosion are set up only when they will be used; ProcessInternalImpl
        // tests the same value before it calls SoftEdge, and the two conditions must stay alike.
        if (settings.Value1 != 0) {
            SettingsEffectBlur blur(SettingsEffectBlur::ALGORITHM_GAUSSIAN);
            blur.SigmaX = 1.0;
            blur.SigmaY = 1.0;
            m_blur->SetSettings(blur);
            // One erosion of size 1. The width of the soft edge comes from how often SoftEdge
            // repeats it, not from this size.
            m_blurStep->SetSettings(SettingsEffectMorphology(SettingsEffectMorphology::OPERATION_ERODE, 1,
                                                             SettingsEffectMorphology::KERNEL_RECT, 2));
        }
        // The sign picks the direction and the magnitude the size: 3 dilates the mask by 3, -3
        // erodes it by 3, and 0 skips the step here and in the run.
        if (settings.Value2 != 0)
            m_shift->SetSettings(SettingsEffectMorphology(
                settings.Value2 > 0 ? SettingsEffectMorphology::OPERATION_DILATE
                                    : SettingsEffectMorphology::OPERATION_ERODE,
                std::abs(settings.Value2), SettingsEffectMorphology::KERNEL_RECT, 2));
    }

    void Reset() override
    {
        EffectBaseVarInput::Reset();
        // Read again after the base class has reset, so that the placement does not keep values
        // from before the reset.
        m_placement = GetCurrentSettings();
    }

protected:
    SP<IDataVideo> ProcessInternalImpl(std::vector<SP<IDataVideo>>& frames) override
    {
        // The order of the inputs is fixed: photo, mask, then an optional background. A null third
        // entry counts as no background.
        if (frames.size() < 2 || !frames[0] || !frames[1])
            BOOST_THROW_EXCEPTION(
                AddStack(EffectException(GetEffectId() + ": a photo and a mask are needed")));
        const SP<IDataVideo>& photo = frames[0];
        const SP<IDataVideo>& mask = frames[1];
        const Conf::FrameInfo photoInfo = *photo->GetFrameInfo();
        // The box found in the mask is applied to the photo as it stands, so both must share one
        // pixel grid.
        if (mask->GetFrameInfo()->width != photoInfo.width ||
            mask->GetFrameInfo()->height != photoInfo.height)
            BOOST_THROW_EXCEPTION(
                AddStack(EffectException(GetEffectId() + ": the mask must have the photo's size")));
        const SP<IDataVideo> background = frames.size() > 2 ? frames[2] : SP<IDataVideo>();
        const SettingsEffectRemoveBackground& s = GetCurrentSettings();

        const CropInfo box = ObjectBox(*mask);
        if (box.IsEmpty()) {
            // Nothing is marked: a fully transparent photo.
            SP<IDataVideo> empty = GetFrameFactory()->CreateDataVideo(PIX_FMT_BGRA, &photoInfo);
            // This result has the full size of the photo, unlike the cropped one below, and the
            // reported centre keeps its former value.
            empty->Fill(Color::Black(0.0));
            return empty;
        }

        SP<IDataVideo> result = photo->Clone(IDataVideo::ShareData);
        // A real copy, unlike the photo's clone above, because the shift below may change the
        // pixels and the caller's mask must stay as it was.
        SP<IDataVideo> objectMask = mask->Clone(IDataVideo::CopyData);
        if (s.Value2 != 0)
            m_shift->Process(objectMask);
        // Growth past the unshifted object's box is cut off; the result stops sharing the photo's pixels.
        result->SetRegion(box.left, box.top, box.Width(), box.Height());
        result = result->Clone(IDataVideo::CopyDataCompact);
        objectMask->SetRegion(box.left, box.top, box.Width(), box.Height());
        objectMask = objectMask->Clone(IDataVideo::CopyDataCompact);

        // Runs before SoftEdge, so the erosions start from a mask that already respects the
        // photo's transparency, and before the alpha insertion at the end, while the crop still
        // has the alpha it came with.
        LimitByOwnAlpha(result, *objectMask);
        if (s.Value1 != 0)
            objectMask = SoftEdge(objectMask, s.Value1);
        if (background && s.Value3 != 0)
            AdaptTo(result, *background, s.Value3);

        // Set on each run, because AdaptTo points the same converter at the crop's own pixel
        // format.
        m_converter->SetSettings(RemovalConverter(PIX_FMT_BGRA));
        m_converter->Process(result);
        m_alphaInserter->Process(result, objectMask);

        // The centre of the box as a fraction of the photo: edges 100 and 300 in a photo 800 wide
        // give 200 / 800 = 0.25. It goes into the current settings only, not into m_placement, so
        // it cannot move the window of the next run.
        GetMutableSettings().PositionX = (box.left + box.right) * 0.5 / photoInfo.width;
        GetMutableSettings().PositionY = (box.top + box.bottom) * 0.5 / photoInfo.height;
        return result;
    }

private:
    // Every mask byte no higher than the photo's own alpha there.
    void LimitByOwnAlpha(const SP<IDataVideo>& result, IDataVideo& objectMask)
    {
        // The extractor works through a pointer of its own, so result still refers to the crop
        // afterwards.
        SP<IDataVideo> alpha = result->Clone(IDataVideo::ShareData);
        m_alphaExtractor->Process(alpha);
        // No alpha frame means there is nothing to limit, and the mask stays as it is.
        if (!alpha)
            return;
        const ConstPlane own = static_cast<const IDataVideo&>(*alpha).GetPlane(0);
        Plane plane = objectMask.GetPlane(0);
        const std::uint32_t w = objectMask.GetFrameInfo()->width;
        for (std::uint32_t y = 0; y < plane.rows && y < own.rows; ++y) {
            std::uint8_t* m = plane.GetOffsetPtr(0, y);
            const std::uint8_t* a = own.GetOffsetPtr(0, y);
            // A mask byte of 255 over a photo alpha of 128 becomes 128, while a mask byte of 40
            // there stays 40.
            for (std::uint32_t x = 0; x < w && x < own.widthBytes; ++x)
                m[x] = std::min(m[x], a[x]);
        }
    }

    // The average of the mask and n successive erosions of it, blurred on a two-pixel transparent margin.
    SP<IDataVideo> SoftEdge(SP<IDataVideo> objectMask, int n)
    {
        const std::uint32_t w = objectMask->GetFrameInfo()->width;
        const std::uint32_t h = objectMask->GetFrameInfo()->height;
        // One sum for each pixel, without row padding, so row y starts at y * w whatever the
        // stride of the frames is.
        std::vector<std::uint16_t> sums(static_cast<std::size_t>(w) * h);
        const auto add = [&](const IDataVideo& frame, bool first) {
            const ConstPlane plane = frame.GetPlane(0);
            for (std::uint32_t y = 0; y < h; ++y) {
                const std::uint8_t* row = plane.GetOffsetPtr(0, y);
                std::uint16_t* sum = &sums[static_cast<std::size_t>(y) * w];
                for (std::uint32_t x = 0; x < w; ++x)
                    sum[x] = static_cast<std::uint16_t>(first ? row[x] : sum[x] + row[x]);
            }
        };
        add(*objectMask, true);
        // Each round erodes the outcome of the round before, so the layers shrink step by step.
        // With n = 3 and a mask of 255, a pixel lost in the first erosion has the sum 255 and ends
        // at 255 / 4 = 63, one lost in the second ends at 127, one lost in the third at 191, and
        // one that outlasts all three keeps 255.
        for (int i = 0; i < n; ++i) {
            m_blurStep->Process(objectMask);
            add(*objectMask, false);
        }

        Conf::FrameInfo framed;
        // Two pixels on each side. Without them an object that touches the box, as it does on all
        // four sides before any shift, would have no transparent neighbours there for the blur to
        // mix in.
        framed.width = w + 4;
        framed.height = h + 4;
        SP<IDataVideo> soft = GetFrameFactory()->CreateDataVideo(PIX_FMT_GRAY8, &framed);
        soft->Fill(Color::Black(0.0));
        Plane plane = soft->GetPlane(0);
        for (std::uint32_t y = 0; y < h; ++y) {
            std::uint8_t* row = plane.GetOffsetPtr(2, y + 2);
            const std::uint16_t* sum = &sums[static_cast<std::size_t>(y) * w];
            for (std::uint32_t x = 0; x < w; ++x)
                row[x] = static_cast<std::uint8_t>(std::min(255, sum[x] / (n + 1)));
        }
        m_blur->Process(soft);
        // Back to w x h, since the alpha insertion pairs this mask with the crop pixel by pixel.
        soft->SetRegion(2, 2, w, h);
        return soft;
    }

    // Moves the object's colours toward those of the background window that will lie behind it.
    void AdaptTo(SP<IDataVideo>& result, const IDataVideo& background, int percent)
    {
        const Conf::FrameInfo objectInfo = *result->GetFrameInfo();
        const double wo = objectInfo.width;
        const double ho = objectInfo.height;
        const double wb = background.GetFrameInfo()->width;
        const double hb = background.GetFrameInfo()->height;
        const double sx = m_placement.ScaleX;
        const double sy = m_placement.ScaleY;
        // Written as a negated comparison so that a NaN scale is caught as well as zero and
        // negative ones. The object then keeps its colours and the run goes on.
        if (!(sx > 0.0) || !(sy > 0.0) || wb <= 0.0 || hb <= 0.0) {
            LOG(WARNING) << GetEffectId() << ": no adaptation for the scale " << sx << " x " << sy;
            return;
        }
        // Shrinks the window evenly until it fits the background, and never enlarges it. An object
        // of 400 x 200 at scale 3 would cover 1200 x 600; on a background of 600 x 800 the factor
        // is min(1, 0.5, 1.33) = 0.5, which gives a window of 600 x 300.
        const double s = std::min({1.0, wb / (wo * sx), hb / (ho * sy)});
        const auto windowWidth = static_cast<std::int64_t>(wo * sx * s + 0.5);
        const auto windowHeight = static_cast<std::int64_t>(ho * sy * s + 0.5);
        const auto backgroundWidth = static_cast<std::int64_t>(wb);
        const auto backgroundHeight = static_cast<std::int64_t>(hb);
        std::int64_t left =
            static_cast<std::int64_t>(std::max(0.0, wb * m_placement.PositionX - (windowWidth / 2)));
        // Pushes the window back inside when it would pass the far edge; max(0.0, ...) did the
        // same for the near one. In the vertical direction, a height of 300 on a background of 800
        // at position 0.9 gives 720 - 150 = 570, which is cut to 500.
        left = std::min(left, std::max<std::int64_t>(0, backgroundWidth - windowWidth));
        std::int64_t top =
            static_cast<std::int64_t>(std::max(0.0, hb * m_placement.PositionY - (windowHeight / 2)));
        top = std::min(top, std::max<std::int64_t>(0, backgroundHeight - windowHeight));
        const std::int64_t width = std::min(backgroundWidth - left, windowWidth);
        const std::int64_t height = std::min(backgroundHeight - top, windowHeight);
        // Rounding can leave no window at all: an object one pixel wide at scale 0.3 gives 0.3 +
        // 0.5, which is cut to 0.
        if (width <= 0 || height <= 0)
            return;

        // The region is set on a clone, so the caller's background keeps its full extent, and no
        // pixels are copied for it.
        SP<IDataVideo> window = background.Clone(IDataVideo::ShareData);
        window->SetRegion(static_cast<std::uint32_t>(left), static_cast<std::uint32_t>(top),
                          static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height));
        SettingsResizer resize;
        resize.Mode = SettingsResizer::MODE_SIZE;
        resize.Fit = SettingsResizer::FIT_EXACT;
        resize.Width = static_cast<int>(wo * WINDOW_MARGIN + 0.5);
        resize.Height = static_cast<int>(ho * WINDOW_MARGIN + 0.5);
        resize.AspectNum = objectInfo.aspectNum;
        resize.AspectDen = objectInfo.aspectDen;
        resize.Method = SettingsResizer::METHOD_FAST_BILINEAR;
        resize.ExactWidth = true;
        resize.ExactHeight = true;
        m_resizer->SetSettings(resize);
        m_resizer->Process(window);

        SP<IDataVideo> equalized = result->Clone(IDataVideo::ShareData);
        m_midEqualizer->Process(equalized, window);
        // Both inputs of the blend get one pixel format, that of the crop, whatever the equalizer
        // returned.
        m_converter->SetSettings(RemovalConverter(result->GetPixelFormat()));
        m_converter->Process(equalized);
        // Turns the percentage into an opacity of 0 to 255: 50 gives 12750 / 100 = 127 and 100
        // gives 255. The caller skips this method for 0.
        m_blender->SetSettings(SettingsEffectImageBlender(0, 0, percent * 255 / 100,
                                                          SettingsEffectImageBlender::BLEND_ALPHA_OVER));
        m_blender->Process(result, equalized);
    }

    RefCountImpl m_refCount;
    // Shared by AdaptTo and the final BGRA conversion with different targets, so it needs
    // SetSettings before each use.
    SP<IOneInputEffectVideo> m_converter;
    SP<IOneInputEffectVideo> m_resizer;
    SP<IOneInputEffectVideo> m_blur;
    SP<IOneInputEffectVideo> m_blurStep;
    SP<IOneInputEffectVideo> m_shift;
    SP<IOneInputEffectVideo> m_alphaExtractor;
    SP<ITwoInputEffectVideo> m_alphaInserter;
    SP<ITwoInputEffectVideo> m_blender;
    SP<ITwoInputEffectVideo> m_midEqualizer;
    // Where the background window is placed: the last settings given, never the centre a run reports.
    SettingsEffectRemoveBackground m_placement;
};

}  // namespace

// The way in for callers: the class sits in an unnamed namespace, so they see only the interface.
SP<IVarInputEffectVideo> CreateRemoveBackground(const SP<const IEffectFactory>& effectFactory,
                                                const SP<const IFactoryDataVideo>& frameFactory)
{
    return SP<IVarInputEffectVideo>(new RemoveBackground(effectFactory, frameFactory));
}

}  // namespace Proc
}  // namespace Zelbor
