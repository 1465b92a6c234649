/*
 * Reduces glare inside a rectangle of a frame, weighted by a mask with one byte per pixel. Frames
 * in gray or planar YUV are copied and corrected directly; for other formats the rectangle alone
 * is cut out, converted, corrected, converted back and merged into a copy of the frame. Both paths
 * meet in Reduce, which darkens the brightest luma, pulls the chroma towards its mean and then
 * blends in a blurred luma. The three sub-effects are created once and reused, and the caller's
 * frame pointer is replaced only after all steps have succeeded.
 */
#include <ImageFx/Effects/ReduceLocalLuma.h>

#include "Composite/SubEffects.h"

#include <ImageFx/Framework/EffectBaseTwoInput.h>
#include <ImageFx/Kernels/AlphaBlend.h>

#include <PictureParams/SettingsEffectReduceLocalLuma.h>

#include <MediaCore/Frames/FrameOps.h>
#include <MediaCore/PixelFormats/PixFmtDescription.h>
#include <MediaCore/Settings/SettingsColorspaceConverter.h>
#include <MediaCore/Settings/SettingsEffectBlur.h>

#include <BaseRuntime/Exceptions/AddStack.h>
#include <BaseRuntime/Exceptions/EffectException.h>
#include <BaseRuntime/RefCount/RefCountImpl.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace Zelbor {
namespace Proc {
namespace {

// Tones down a shiny spot inside a rectangle where the mask says so: darkens the brightest samples,
// pulls the colour towards the rectangle's mean and softens the luma with a blurred copy of itself.
class ReduceLocalLuma : public EffectBaseTwoInput<SettingsEffectReduceLocalLuma>
{
public:
    ReduceLocalLuma(SP<const IEffectFactory> effectFactory, SP<const IFactoryDataVideo> frameFactory)
        : EffectBaseTwoInput(std::move(effectFactory), std::move(frameFactory),
                             SettingsEffectReduceLocalLuma(0, 0, 0, 0, 1.0)),
          m_converter(SubEffects::MakeOne(*GetEffectFactory(), SettingsColorspaceConverter::CLASS_ID)),
          m_blur(SubEffects::MakeOne(*GetEffectFactory(), SettingsEffectBlur::CLASS_ID)),
          m_back(SubEffects::MakeOne(*GetEffectFactory(), SettingsColorspaceConverter::CLASS_ID))
    {
        // The formats Reduce can work on: luma alone in plane 0, with chroma, if there is any, in
        // planes 1 and 2. The requirement of three components is what lets PullChroma use both
        // chroma planes. The list serves as the converter's targets and as the test for the direct
        // path.
        m_allowed.push_back(PIX_FMT_GRAY8);
        for (const PixFmtDescription& description : PixFmtDescription::s_pixelFormatRecords) {
            if ((description.flags & PixFmtDescription::FLAG_PLANAR_YUV) != 0 && description.components >= 3)
                m_allowed.push_back(description.format);
        }
        m_converter->SetSettings(SubEffects::ConverterTo(m_allowed));
        SettingsEffectBlur blur(SettingsEffectBlur::ALGORITHM_GAUSSIAN);
        blur.SigmaX = 1.0;
        blur.Steps = 1;
        m_blur->SetSettings(blur);
    }

    // Releases the sub-effects in the reverse order of their creation.
    ~ReduceLocalLuma() override
    {
        m_back.reset();
        m_blur.reset();
        m_converter.reset();
    }

    ZELBOR_REFCOUNT_FORWARD(m_refCount)

protected:
    bool IsSettingsEmpty() const override { return Settings::IsNear(GetCurrentSettings().Amount, 0.0); }

    void ProcessInternalImpl(SP<IDataVideo>& frame, const SP<const IDataVideo>& mask) override
    {
        const SettingsEffectReduceLocalLuma& s = GetCurrentSettings();
        // Signed 64-bit values let the rectangle start left of or above the frame and keep the
        // sums with its size from wrapping.
        const auto width = static_cast<long long>(frame->GetFrameInfo()->width);
        const auto height = static_cast<long long>(frame->GetFrameInfo()->height);
        const long long x = s.X;
        const long long y = s.Y;
        // A rectangle wholly outside leaves the frame as it came. One that only touches the left
        // or top edge, such as X -50 with Width 50, passes this test and is caught later by the
        // check for an empty size.
        if (x >= width || y >= height || x + s.Width < 0 || y + s.Height < 0)
            return;

        const int format = frame->GetPixelFormat();
        if (std::find(m_allowed.begin(), m_allowed.end(), format) != m_allowed.end()) {
            // The correction runs on the clone, and frame is reassigned only after Reduce returns,
            // so an exception leaves it pointing to the original picture.
            SP<IDataVideo> work = frame->Clone(IDataVideo::CopyDataCompact);
            Reduce(work, *mask, x, y, s.Width, s.Height);
            frame = work;
            return;
        }

        // Other formats (the editor's packed BGRA and BGR photos): only the rectangle is worked on in an
        // allowed format and written back, in the frame's own format, where the mask lets it change. The
        // frame keeps its size, its format, its alpha and every pixel outside.
        const long long x0 = std::max(x, 0LL);
        const long long y0 = std::max(y, 0LL);
        // With X -10 and Width 50 in a frame 100 wide, x0 is 0 and cw is 40; with X 80 it is
        // min(130, 100) - 80 = 20.
        const long long cw = std::min(x + s.Width, width) - x0;
        const long long ch = std::min(y + s.Height, height) - y0;
        if (cw <= 0 || ch <= 0)
            return;
        const auto rx = static_cast<std::uint32_t>(x0);
        const auto ry = static_cast<std::uint32_t>(y0);
        const auto rw = static_cast<std::uint32_t>(cw);
        const auto rh = static_cast<std::uint32_t>(ch);
        // The region is set on a sharing clone, so the frame itself keeps its full extent; the
        // compact clone then holds just the rectangle.
        SP<IDataVideo> part = frame->Clone(IDataVideo::ShareData);
        part->SetRegion(rx, ry, rw, rh);
        SP<IDataVideo> work = part->Clone(IDataVideo::CopyDataCompact);
        m_converter->Process(work);
        // The mask gets the same cut as the picture, so that both start at 0, 0 in the call of
        // Reduce.
        SP<IDataVideo> partMask = mask->Clone(IDataVideo::ShareData);
        partMask->SetRegion(rx, ry, rw, rh);
        Reduce(work, *partMask, 0, 0, cw, ch);
        // The back converter is configured again only when the format differs from that of the
        // last frame it served.
        if (m_backFormat != format) {
            m_back->SetSettings(SubEffects::ConverterTo({format}));
            m_backFormat = format;
        }
        m_back->Process(work);
        // WriteBack copies raw bytes using the target's pixel layout, so a different format or
        // size has to be stopped here.
        if (work->GetPixelFormat() != format || work->GetFrameInfo()->width != rw ||
            work->GetFrameInfo()->height != rh)
            BOOST_THROW_EXCEPTION(AddStack(
                EffectException(GetEffectId() + ": the area could not be brought back to its format")));

        // target is a view into result: what WriteBack stores through it appears in result, which
        // then becomes the frame.
        SP<IDataVideo> result = frame->Clone(IDataVideo::CopyDataCompact);
        SP<IDataVideo> target = result->Clone(IDataVideo::ShareData);
        target->SetRegion(rx, ry, rw, rh);
        WriteBack(*target, *work, static_cast<const IDataVideo&>(*partMask).GetPlane(0));
        frame = result;
    }

private:
    // The glare reduction of the rectangle (clipped to the frame and to its chroma grid) of a frame of an
    // allowed format, in place.
    void Reduce(SP<IDataVideo>& work, const IDataVideo& mask, long long x, long long y, long long w,
                long long h)
    {
        const auto width = static_cast<long long>(work->GetFrameInfo()->width);
        const auto height = static_cast<long long>(work->GetFrameInfo()->height);
        // A negative start shortens the size by the part cut off: x -10 and w 50 give x0 0 and cw
        // 40. The end is then limited to the frame.
        long long x0 = std::max(x, 0LL);
        long long cw = std::min(x, 0LL) + w;
        if (x0 + cw > width)
            cw = width - x0;
        long long y0 = std::max(y, 0LL);
        long long ch = std::min(y, 0LL) + h;
        if (y0 + ch > height)
            ch = height - y0;
        const PixFmtDescription& description = *PixFmtDescription::Find(work->GetPixelFormat());
        const int sx = description.log2ChromaW;
        const int sy = description.log2ChromaH;
        // For chroma halved in width sx is 1 and the mask clears the lowest bit: x0 13 and cw 41
        // become 12 and 40. Start and size are both rounded down, so the rectangle cannot grow
        // past the frame, but a size of 1 becomes 0.
        const long long gridX = ~((1LL << sx) - 1);
        const long long gridY = ~((1LL << sy) - 1);
        x0 &= gridX;
        cw &= gridX;
        y0 &= gridY;
        ch &= gridY;
        // Nothing left of the rectangle: the frame stays as it was.
        if (cw <= 0 || ch <= 0)
            return;

        const auto rx = static_cast<std::uint32_t>(x0);
        const auto ry = static_cast<std::uint32_t>(y0);
        const auto rw = static_cast<std::uint32_t>(cw);
        const auto rh = static_cast<std::uint32_t>(ch);
        // The region shares the pixels of work, so every change made through it lands in work.
        SP<IDataVideo> region = work->Clone(IDataVideo::ShareData);
        region->SetRegion(rx, ry, rw, rh);
        SP<IDataVideo> regionMask = mask.Clone(IDataVideo::ShareData);
        regionMask->SetRegion(rx, ry, rw, rh);
        const ConstPlane weights = static_cast<const IDataVideo&>(*regionMask).GetPlane(0);
        // The blend below is given rw and rh without a further limit and would read past a smaller
        // mask.
        if (weights.widthBytes < rw || weights.rows < rh)
            BOOST_THROW_EXCEPTION(
                AddStack(EffectException(GetEffectId() + ": the mask does not cover the area")));

        // Luma is darkened before the blurred copy is taken, so the blend softens the darkened
        // samples and does not bring the old highlights back.
        ReduceLuma(region->GetPlane(0), weights);
        if (description.components >= 2)
            PullChroma(*region, weights, sx, sy, rw, rh);

        // The blur needs a copy of its own, because the blend reads the blurred samples together
        // with the unblurred ones in region.
        SP<IDataVideo> blurred = SubEffects::LumaCopy(*GetFrameFactory(), *region);
        m_blur->Process(blurred);
        // Each sample moves towards the blurred one by its weight, rounded down.
        const Plane dst = region->GetPlane(0);
        const ConstPlane src = static_cast<const IDataVideo&>(*blurred).GetPlane(0);
        BlendPlaneAlpha(dst.GetOffsetPtr(0, 0), dst.stride, src.GetOffsetPtr(0, 0), src.stride,
                        weights.GetOffsetPtr(0, 0), weights.stride, rw, rh, 255);
    }

    // The worked area back into the frame's rectangle (both of the frame's format and the area's size):
    // packed pixels where the mask is not 0, their alpha kept; the planes of other formats whole.
    static void WriteBack(IDataVideo& target, const IDataVideo& area, const ConstPlane& weights)
    {
        const PixFmtDescription& description = *PixFmtDescription::Find(target.GetPixelFormat());
        // Bytes can be picked pixel by pixel only when one plane holds whole pixels; with several
        // planes or a palette the mask is not consulted.
        if (description.planes != 1 || (description.flags & PixFmtDescription::FLAG_PALETTE) != 0) {
            for (int p = 0; p < description.planes; ++p)
                CopyPlane(area.GetPlane(p), target.GetPlane(p));
            return;
        }
        const int bytes = description.bytesPerPixel[0];
        const int format = description.format;
        // The offset of the alpha byte within a pixel: 0 for ARGB and ABGR, 3 for BGRA, and -1,
        // which matches no byte, for formats without alpha.
        const int alpha = !description.HasAlpha()                            ? -1
                          : format == PIX_FMT_ARGB || format == PIX_FMT_ABGR ? 0
                                                                             : bytes - 1;
        const Plane to = target.GetPlane(0);
        const ConstPlane from = area.GetPlane(0);
        const std::uint32_t rows = std::min({to.rows, from.rows, weights.rows});
        // Plane widths are in bytes and are divided down to pixels; the mask already has one byte
        // per pixel.
        const std::uint32_t columns =
            std::min({to.widthBytes / bytes, from.widthBytes / bytes, weights.widthBytes});
        for (std::uint32_t row = 0; row < rows; ++row) {
            std::uint8_t* out = to.GetOffsetPtr(0, row);
            const std::uint8_t* in = from.GetOffsetPtr(0, row);
            const std::uint8_t* weight = weights.GetOffsetPtr(0, row);
            for (std::uint32_t column = 0; column < columns; ++column) {
                // Skipping these pixels keeps their original bytes, free of any rounding from the
                // two conversions.
                if (weight[column] == 0)
                    continue;
                for (int b = 0; b < bytes; ++b) {
                    if (b != alpha)
                        out[column * bytes + b] = in[column * bytes + b];
                }
            }
        }
    }

    // Samples within 20 levels of the brightest go down by up to 20 levels, as far as the mask says.
    static void ReduceLuma(const Plane& luma, const ConstPlane& weights)
    {
        // The peak is taken over the whole rectangle, including samples where the mask is 0. The
        // plane must not be empty, since max_element would then return the end pointer; Reduce
        // returns earlier for an empty rectangle.
        int peak = 0;
        for (std::uint32_t row = 0; row < luma.rows; ++row) {
            const std::uint8_t* p = luma.GetOffsetPtr(0, row);
            peak = std::max(peak, static_cast<int>(*std::max_element(p, p + luma.widthBytes)));
        }
        const std::uint32_t rows = std::min(luma.rows, weights.rows);
        const std::uint32_t columns = std::min(luma.widthBytes, weights.widthBytes);
        for (std::uint32_t row = 0; row < rows; ++row) {
            std::uint8_t* p = luma.GetOffsetPtr(0, row);
            const std::uint8_t* a = weights.GetOffsetPtr(0, row);
            for (std::uint32_t column = 0; column < columns; ++column) {
                // With a peak of 240, samples above 220 change. At 230 a weight of 128 takes off
                // 128 * 20 / 255 = 10 and leaves 220; a weight of 255 takes off 20. The limit at 0
                // matters for dark rectangles, where the threshold can be negative.
                if (p[column] > peak - 20)
                    p[column] = static_cast<std::uint8_t>(std::max(p[column] - a[column] * 20 / 255, 0));
            }
        }
    }

    // Chroma moves towards the rectangle's mean chroma, at twice the mask's strength.
    static void PullChroma(IDataVideo& region, const ConstPlane& weights, int sx, int sy, std::uint32_t width,
                           std::uint32_t height)
    {
        // Rounded up to whole chroma samples. Reduce passes a size that is positive and on the
        // chroma grid, so count is never 0 in the division below.
        const std::uint32_t columns = (width + (1u << sx) - 1) >> sx;
        const std::uint32_t rows = (height + (1u << sy) - 1) >> sy;
        const auto count = static_cast<long long>(columns) * rows;
        for (int p = 1; p <= 2; ++p) {
            const Plane chroma = region.GetPlane(p);
            long long sum = 0;
            for (std::uint32_t r = 0; r < rows; ++r) {
                const std::uint8_t* c = chroma.GetOffsetPtr(0, r);
                for (std::uint32_t x = 0; x < columns; ++x)
                    sum += c[x];
            }
            // The mean is unweighted, rounded down, and fixed before the first sample of the plane
            // changes.
            const long long mean = sum / count;
            for (std::uint32_t r = 0; r < rows; ++r) {
                std::uint8_t* c = chroma.GetOffsetPtr(0, r);
                // Each chroma sample uses the mask byte at the top left of the luma block it
                // covers: with sx 1, chroma column 3 reads mask column 6.
                const std::uint8_t* a = weights.GetOffsetPtr(0, r << sy);
                for (std::uint32_t x = 0; x < columns; ++x) {
                    const int weight = a[x << sx];
                    if (weight == 0)
                        continue;
                    const long long w = std::min(2 * weight, 255);
                    // A chroma of 200 with a mean of 120 and a mask of 64 gets w 128 and moves by
                    // -80 * 128 / 255 = -40 to 160. From a mask of 128 on, w is 255 and the sample
                    // becomes the mean.
                    c[x] = static_cast<std::uint8_t>(std::clamp(c[x] + (mean - c[x]) * w / 255, 0LL, 255LL));
                }
            }
        }
    }

    RefCountImpl m_refCount;
    SP<IOneInputEffectVideo> m_converter;
    SP<IOneInputEffectVideo> m_blur;
    // Brings a worked area back to the format of the frame it came from (m_backFormat, once set).
    SP<IOneInputEffectVideo> m_back;
    // The initial value differs from the format of a real frame, so the first use configures
    // m_back.
    int m_backFormat = PIX_FMT_NONE;
    std::vector<int> m_allowed;
};

}  // namespace

SP<ITwoInputEffectVideo> CreateReduceLocalLuma(const SP<const IEffectFactory>& effectFactory,
                                               const SP<const IFactoryDataVideo>& frameFactory)
{
    return SP<ITwoInputEffectVideo>(new ReduceLocalLuma(effectFactory, frameFactory));
}

}  // namespace Proc
}  // namespace Zelbor
