#include <ImageFx/Effects/ReduceLocalLuma.h>

#include "Composite/SubEffects.h"

#include <ImageFx/Framework/EffectBaseTwoInput.h>
#include <ImageFx/Kernels/AlphaBlend.h>

#include <PictureParams/SettingsEffectReduceLocalLuma.h>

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
          m_blur(SubEffects::MakeOne(*GetEffectFactory(), SettingsEffectBlur::CLASS_ID))
    {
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

    ~ReduceLocalLuma() override
    {
        m_blur.reset();
        m_converter.reset();
    }

    ZELBOR_REFCOUNT_FORWARD(m_refCount)

protected:
    bool IsSettingsEmpty() const override { return Settings::IsNear(GetCurrentSettings().Amount, 0.0); }

    void ProcessInternalImpl(SP<IDataVideo>& frame, const SP<const IDataVideo>& mask) override
    {
        const SettingsEffectReduceLocalLuma& s = GetCurrentSettings();
        const auto width = static_cast<long long>(frame->GetFrameInfo()->width);
        const auto height = static_cast<long long>(frame->GetFrameInfo()->height);
        const long long x = s.X;
        const long long y = s.Y;
        if (x >= width || y >= height || x + s.Width < 0 || y + s.Height < 0)
            return;

        SP<IDataVideo> work;
        if (std::find(m_allowed.begin(), m_allowed.end(), frame->GetPixelFormat()) != m_allowed.end()) {
            work = frame->Clone(IDataVideo::CopyDataCompact);
        } else {
            work = frame;
            m_converter->Process(work);
        }

        long long x0 = std::max(x, 0LL);
        long long cw = std::min(x, 0LL) + s.Width;
        if (x0 + cw > width)
            cw = width - x0;
        long long y0 = std::max(y, 0LL);
        long long ch = std::min(y, 0LL) + s.Height;
        if (y0 + ch > height)
            ch = height - y0;
        const PixFmtDescription& description = *PixFmtDescription::Find(work->GetPixelFormat());
        const int sx = description.log2ChromaW;
        const int sy = description.log2ChromaH;
        const long long gridX = ~((1LL << sx) - 1);
        const long long gridY = ~((1LL << sy) - 1);
        x0 &= gridX;
        cw &= gridX;
        y0 &= gridY;
        ch &= gridY;
        // Nothing left of the rectangle: the frame stays as it was.
        if (cw <= 0 || ch <= 0) {
            frame = work;
            return;
        }

        const auto rx = static_cast<std::uint32_t>(x0);
        const auto ry = static_cast<std::uint32_t>(y0);
        const auto rw = static_cast<std::uint32_t>(cw);
        const auto rh = static_cast<std::uint32_t>(ch);
        SP<IDataVideo> region = work->Clone(IDataVideo::ShareData);
        region->SetRegion(rx, ry, rw, rh);
        SP<IDataVideo> regionMask = mask->Clone(IDataVideo::ShareData);
        regionMask->SetRegion(rx, ry, rw, rh);
        const ConstPlane weights = static_cast<const IDataVideo&>(*regionMask).GetPlane(0);
        if (weights.widthBytes < rw || weights.rows < rh)
            BOOST_THROW_EXCEPTION(
                AddStack(EffectException(GetEffectId() + ": the mask does not cover the area")));

        ReduceLuma(region->GetPlane(0), weights);
        if (description.components >= 2)
            PullChroma(*region, weights, sx, sy, rw, rh);

        SP<IDataVideo> blurred = SubEffects::LumaCopy(*GetFrameFactory(), *region);
        m_blur->Process(blurred);
        // Each sample moves towards the blurred one by its weight, rounded down.
        const Plane dst = region->GetPlane(0);
        const ConstPlane src = static_cast<const IDataVideo&>(*blurred).GetPlane(0);
        BlendPlaneAlpha(dst.GetOffsetPtr(0, 0), dst.stride, src.GetOffsetPtr(0, 0), src.stride,
                        weights.GetOffsetPtr(0, 0), weights.stride, rw, rh, 255);
        frame = work;
    }

private:
    // Samples within 20 levels of the brightest go down by up to 20 levels, as far as the mask says.
    static void ReduceLuma(const Plane& luma, const ConstPlane& weights)
    {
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
                if (p[column] > peak - 20)
                    p[column] = static_cast<std::uint8_t>(std::max(p[column] - a[column] * 20 / 255, 0));
            }
        }
    }

    // Chroma moves towards the rectangle's mean chroma, at twice the mask's strength.
    static void PullChroma(IDataVideo& region, const ConstPlane& weights, int sx, int sy, std::uint32_t width,
                           std::uint32_t height)
    {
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
            const long long mean = sum / count;
            for (std::uint32_t r = 0; r < rows; ++r) {
                std::uint8_t* c = chroma.GetOffsetPtr(0, r);
                const std::uint8_t* a = weights.GetOffsetPtr(0, r << sy);
                for (std::uint32_t x = 0; x < columns; ++x) {
                    const int weight = a[x << sx];
                    if (weight == 0)
                        continue;
                    const long long w = std::min(2 * weight, 255);
                    c[x] = static_cast<std::uint8_t>(std::clamp(c[x] + (mean - c[x]) * w / 255, 0LL, 255LL));
                }
            }
        }
    }

    RefCountImpl m_refCount;
    SP<IOneInputEffectVideo> m_converter;
    SP<IOneInputEffectVideo> m_blur;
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
