#include <ImageFx/Effects/ReplaceChroma.h>

#include "Composite/AreaDownscaler.h"
#include "Composite/CubicMaskScaler.h"
#include "Composite/ReplaceChromaRows.h"
#include "Composite/SubEffects.h"
#include "Effects/ByteCurve.h"
#include "Effects/RowBands.h"

#include <ImageFx/Framework/EffectBaseCSCOneInput.h>

#include <MediaCore/Frames/FrameOps.h>
#include <MediaCore/PixelFormats/PixFmtDescription.h>
#include <MediaCore/PixelFormats/StudioYuv.h>
#include <MediaCore/Settings/SettingsResizer.h>

#include <BaseRuntime/Exceptions/AddStack.h>
#include <BaseRuntime/Exceptions/EffectException.h>
#include <BaseRuntime/RefCount/RefCountImpl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace Zelbor {
namespace Proc {

namespace ReplaceChromaDetail {

using Decoder = Color (*)(std::uint32_t);

// The packed formats the effect works in, each with the decoder of a pixel read as a little-endian word.
const std::map<int, Decoder>& Decoders()
{
    static const std::map<int, Decoder> decoders{{PIX_FMT_RGBA, &Color::FromRGBA},
                                                 {PIX_FMT_BGRA, &Color::FromBGRA},
                                                 {PIX_FMT_ARGB, &Color::FromARGB},
                                                 {PIX_FMT_ABGR, &Color::FromABGR}};
    return decoders;
}

Decoder DecoderOf(int format)
{
    const auto found = Decoders().find(format);
    if (found == Decoders().end())
        BOOST_THROW_EXCEPTION(AddStack(EffectException("EFFECT_REPLACE_CHROMA: no packed pixel format")));
    return found->second;
}

std::uint32_t ReadPixel(const std::uint8_t* p)
{
    return std::uint32_t{p[0]} | (std::uint32_t{p[1]} << 8) | (std::uint32_t{p[2]} << 16) |
           (std::uint32_t{p[3]} << 24);
}

double Distance(const Color& a, const Color& b)
{
    const double dr = a.r - b.r;
    const double dg = a.g - b.g;
    const double db = a.b - b.b;
    return std::sqrt(dr * dr + dg * dg + db * db);
}

// Calls f with the byte order of one of the effect's packed formats.
template <class F>
void WithPackedOrder(int format, F&& f)
{
    switch (format) {
        case PIX_FMT_RGBA:
            f(ReplaceChromaRows::PackedOrder<0, 1, 2, 3>());
            return;
        case PIX_FMT_BGRA:
            f(ReplaceChromaRows::PackedOrder<2, 1, 0, 3>());
            return;
        case PIX_FMT_ARGB:
            f(ReplaceChromaRows::PackedOrder<1, 2, 3, 0>());
            return;
        case PIX_FMT_ABGR:
            f(ReplaceChromaRows::PackedOrder<3, 2, 1, 0>());
            return;
        default:
            BOOST_THROW_EXCEPTION(AddStack(EffectException("EFFECT_REPLACE_CHROMA: no packed pixel format")));
    }
}

}  // namespace ReplaceChromaDetail

ChromaKeyMask::ChromaKeyMask(const SettingsEffectReplaceChroma& settings) : m_key(settings.KeyColor)
{
    double sum = 0.0;
    for (const int k : {m_key.r, m_key.g, m_key.b}) {
        const int far = std::max(k, 255 - k);
        sum += static_cast<double>(far) * far;
    }
    m_largest = std::sqrt(sum);

    const int high = Falloff(settings.InnerRadius * m_largest);
    const int low = Falloff(settings.OuterRadius * m_largest);
    const int maskHigh = settings.MaskHigh;
    const int maskLow = settings.MaskLow;
    const int least = std::min(maskLow, maskHigh);
    const int most = std::max(maskLow, maskHigh);
    for (int i = 0; i < 256; ++i) {
        int level;
        if (high == low)
            level = i >= high ? maskHigh : maskLow;  // both radii at one falloff: a step there
        else
            level = std::clamp(maskLow + (i - low) * (maskHigh - maskLow) / (high - low), least, most);
        m_levels[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(level);
    }
}

int ChromaKeyMask::Falloff(double distance) const
{
    if (distance < 0.0)
        return 255;
    if (distance > m_largest)
        return 0;
    const double t = distance / m_largest;
    return static_cast<int>(255.0 * (2.0 * t * t * t - 3.0 * t * t + 1.0));
}

std::uint8_t ChromaKeyMask::MaskOf(const Color& color) const
{
    return m_levels[static_cast<std::size_t>(Falloff(ReplaceChromaDetail::Distance(m_key, color)))];
}

namespace {

// Works on 32-bit packed frames with alpha. With the colour distance the mask is computed on a copy of at
// most 512 pixels a side and scaled back; without it the whole frame takes the replacement colour. The
// layer, blend, upscale and luma steps are done in one per-row pass without frames in between; the
// upscaler sub-effect keeps the settings of the runtime's counterpart of that pass.
class ReplaceChroma : public EffectBaseCSCOneInput<SettingsEffectReplaceChroma>
{
public:
    ReplaceChroma(SP<const IEffectFactory> effectFactory, SP<const IFactoryDataVideo> frameFactory)
        : EffectBaseCSCOneInput(std::move(effectFactory), std::move(frameFactory), Defaults()),
          m_balance(SubEffects::MakeOne(*GetEffectFactory(), SettingsEffectColorBalance::CLASS_ID)),
          m_downscaler(SubEffects::MakeOne(*GetEffectFactory(), SettingsResizer::CLASS_ID)),
          m_upscaler(SubEffects::MakeOne(*GetEffectFactory(), SettingsResizer::CLASS_ID))
    {
    }

    ZELBOR_REFCOUNT_FORWARD(m_refCount)

    std::vector<int> GetAllowedPixelFormats() const override
    {
        return {PIX_FMT_RGBA, PIX_FMT_BGRA, PIX_FMT_ARGB, PIX_FMT_ABGR};
    }

    // Every call picks the processing by UseColorDistance, so that switching it off recolours the whole
    // frame again; with the colour distance the mask and the blend opacity are rebuilt every time.
    void SetSettings(const SettingsEffectReplaceChroma& settings) override
    {
        EffectBaseCSCOneInput::SetSettings(settings);
        const SettingsEffectReplaceChroma& s = GetCurrentSettings();
        m_useColorDistance = s.UseColorDistance;
        if (!m_useColorDistance)
            return;
        m_mask = std::make_unique<ChromaKeyMask>(s);
    }
    using EffectBaseCSCOneInput::SetSettings;

    static SettingsEffectReplaceChroma Defaults()
    {
        return SettingsEffectReplaceChroma(Color::White(0), Color::Black(0));
    }

protected:
    bool IsSettingsEmpty() const override { return GetCurrentSettings().BlendOpacity == 0; }

    void ProcessInternalCSC(SP<IDataVideo>& frame, const SP<const IDataVideo>&) override
    {
        if (m_useColorDistance && m_mask)
            BaseColorImpl(frame);
        else
            SimpleImpl(frame);
    }

private:
    // Makes the buffer at least size elements long; what it holds is overwritten by its user.
    template <class T>
    static void Grow(std::vector<T>& buffer, std::size_t size)
    {
        if (buffer.size() < size)
            buffer.resize(size);
    }

    SP<IDataVideo> Filled(const IDataVideo& like) const
    {
        SP<IDataVideo> layer = GetFrameFactory()->CreateDataVideo(like.GetPixelFormat(), like.GetFrameInfo());
        layer->Fill(GetCurrentSettings().ReplacementColor);
        return layer;
    }

    SP<IDataVideo> NewFrameLike(const IDataVideo& frame, int format) const
    {
        SP<IDataVideo> result = GetFrameFactory()->CreateDataVideo(format, frame.GetFrameInfo());
        result->SetPts(frame.GetPts());
        result->SetTime(frame.GetTime());
        return result;
    }

    // The whole frame takes the replacement colour; keeping luma, each pixel's luma picks the result
    // from a table of the 256 lumas over the colour's chroma.
    void SimpleImpl(SP<IDataVideo>& frame)
    {
        if (!GetCurrentSettings().KeepLuma) {
            frame = Filled(*frame);
            return;
        }
        const int format = frame->GetPixelFormat();
        const Color& fill = GetCurrentSettings().ReplacementColor;
        SP<IDataVideo> result = NewFrameLike(*frame, format);
        ReplaceChromaDetail::WithPackedOrder(format, [&](auto order) {
            using O = decltype(order);
            const int u = StudioYuv::ChromaU(fill.r, fill.g, fill.b);
            const int v = StudioYuv::ChromaV(fill.r, fill.g, fill.b);
            std::array<std::uint32_t, 256> byLuma{};
            for (int y = 0; y < 256; ++y) {
                std::uint8_t pixel[4];
                StudioYuv::ToRgb(y, u, v, pixel[O::r], pixel[O::g], pixel[O::b]);
                pixel[O::a] = static_cast<std::uint8_t>(StudioYuv::AlphaThroughYuv(fill.a));
                std::memcpy(&byLuma[static_cast<std::size_t>(y)], pixel, 4);
            }
            const ConstPlane in = static_cast<const IDataVideo&>(*frame).GetPlane(0);
            const Plane out = result->GetPlane(0);
            const std::uint32_t width = frame->GetFrameInfo()->width;
            RowBands::ForEach(frame->GetFrameInfo()->height, width,
                              [&](std::uint32_t, std::uint32_t first, std::uint32_t end) {
                                  for (std::uint32_t row = first; row < end; ++row) {
                                      const std::uint8_t* p = in.GetOffsetPtr(0, row);
                                      std::uint8_t* q = out.GetOffsetPtr(0, row);
                                      for (std::uint32_t x = 0; x < width; ++x, p += 4) {
                                          const int y = StudioYuv::Luma(p[O::r], p[O::g], p[O::b]);
                                          std::memcpy(q + 4 * x, &byLuma[static_cast<std::size_t>(y)], 4);
                                      }
                                  }
                              });
        });
        frame = result;
    }

    // The mask is measured on a copy of at most 512 pixels a side; each band of rows then enlarges its
    // rows of the mask, lays the replacement colour over the frame through them and, keeping luma, gives
    // the result the frame's luma, in one pass. Matching the brightness, the result at the sample point is
    // worked out first, and the brightness curve it asks for goes into the same pass.
    void BaseColorImpl(SP<IDataVideo>& frame)
    {
        const SettingsEffectReplaceChroma& s = GetCurrentSettings();
        const Conf::FrameInfo info = *frame->GetFrameInfo();
        if (info != m_frameInfo) {
            SettingsResizer resize;
            resize.Mode = SettingsResizer::MODE_SIZE;
            resize.Fit = SettingsResizer::FIT_EXACT;
            resize.Width = static_cast<int>(std::min<std::uint32_t>(info.width, 512));
            resize.Height = static_cast<int>(std::min<std::uint32_t>(info.height, 512));
            resize.AspectNum = info.aspectNum;
            resize.AspectDen = info.aspectDen;
            resize.ExactWidth = true;
            resize.ExactHeight = true;
            resize.Method = SettingsResizer::METHOD_BICUBIC;
            m_downscaler->SetSettings(resize);
            m_shrink = resize;
            resize.Width = static_cast<int>(info.width);
            resize.Height = static_cast<int>(info.height);
            m_upscaler->SetSettings(resize);
            m_frameInfo = info;
        }
        const int format = frame->GetPixelFormat();
        const ReplaceChromaDetail::Decoder decode = ReplaceChromaDetail::DecoderOf(format);

        // The copy the mask is measured on: shrunk here where the resizer would average areas, with the
        // same bytes, otherwise by the resizer.
        const std::uint8_t* smallPixels = nullptr;
        std::int64_t smallStride = 0;
        std::uint32_t smallWidth = 0;
        std::uint32_t smallHeight = 0;
        SP<IDataVideo> small = frame;
        const Conf::FrameInfo smallInfo = m_shrink.GetOutputFrameSize(info);
        if (AreaDownscaler::IsGeneralArea(info.width, info.height, smallInfo.width, smallInfo.height)) {
            smallWidth = smallInfo.width;
            smallHeight = smallInfo.height;
            smallStride = std::int64_t{smallWidth} * 4;
            Grow(m_shrunk, std::size_t{smallHeight} * static_cast<std::size_t>(smallStride));
            const ConstPlane whole = static_cast<const IDataVideo&>(*frame).GetPlane(0);
            AreaDownscaler(info.width, info.height, smallWidth, smallHeight)
                .Shrink(whole.data, whole.stride, m_shrunk.data(), smallStride);
            smallPixels = m_shrunk.data();
        } else {
            m_downscaler->Process(small);
            const ConstPlane in = static_cast<const IDataVideo&>(*small).GetPlane(0);
            smallPixels = in.data;
            smallStride = in.stride;
            smallWidth = small->GetFrameInfo()->width;
            smallHeight = small->GetFrameInfo()->height;
        }
        Grow(m_smallMask, std::size_t{smallWidth} * smallHeight);
        std::uint8_t* const mask = m_smallMask.data();
        const ChromaKeyMask& keyMask = *m_mask;
        RowBands::ForEach(
            smallHeight, smallWidth, [&](std::uint32_t, std::uint32_t first, std::uint32_t end) {
                for (std::uint32_t y = first; y < end; ++y) {
                    const std::uint8_t* p = smallPixels + static_cast<std::int64_t>(y) * smallStride;
                    std::uint8_t* m = mask + std::size_t{y} * smallWidth;
                    for (std::uint32_t x = 0; x < smallWidth; ++x)
                        m[x] = keyMask.MaskOf(decode(ReplaceChromaDetail::ReadPixel(p + 4 * x)));
                }
            });
        const CubicMaskScaler scaler(mask, static_cast<std::int32_t>(smallWidth), smallWidth, smallHeight,
                                     info.width, info.height, m_passed);

        const Color& fill = GetCurrentSettings().ReplacementColor;
        SP<IDataVideo> result = NewFrameLike(*frame, format);
        const ConstPlane source = static_cast<const IDataVideo&>(*frame).GetPlane(0);
        const Plane target = result->GetPlane(0);
        ReplaceChromaDetail::WithPackedOrder(format, [&](auto order) {
            using O = decltype(order);
            ReplaceChromaRows::Layer layer;
            layer.red = fill.r;
            layer.green = fill.g;
            layer.blue = fill.b;
            layer.opacity = s.BlendOpacity;
            layer.keepLuma = s.KeepLuma;
            std::optional<ByteCurve> brightness;
            if (s.KeepLuma && s.MatchBrightness)
                brightness = BrightnessAtSample<O>(layer, scaler, source, decode);
            const ByteCurve* curve = brightness ? &*brightness : nullptr;
            const ReplaceChromaRows::Kernel lay = ReplaceChromaRows::KernelFor<O>();
            RowBands::ForEach(info.height, info.width,
                              [&](std::uint32_t, std::uint32_t first, std::uint32_t end) {
                                  std::vector<std::uint8_t> maskRow(info.width);
                                  for (std::uint32_t row = first; row < end; ++row) {
                                      scaler.Row(row, maskRow.data());
                                      lay(layer, curve, source.GetOffsetPtr(0, row), maskRow.data(),
                                          info.width, target.GetOffsetPtr(0, row));
                                  }
                              });
        });
        frame = result;
    }

    // The brightness correction by the difference between the replacement colour's luma and the result's
    // at the sample point (kept inside the frame), as the runtime's colour balance makes it.
    template <class O>
    ByteCurve BrightnessAtSample(const ReplaceChromaRows::Layer& layer, const CubicMaskScaler& scaler,
                                 const ConstPlane& source, ReplaceChromaDetail::Decoder decode)
    {
        const SettingsEffectReplaceChroma& s = GetCurrentSettings();
        const Conf::FrameInfo& info = m_frameInfo;
        const auto x = static_cast<std::uint32_t>(std::clamp<long long>(s.SampleX, 0, info.width - 1LL));
        const auto y = static_cast<std::uint32_t>(std::clamp<long long>(s.SampleY, 0, info.height - 1LL));
        std::vector<std::uint8_t> maskRow(info.width);
        scaler.Row(y, maskRow.data());
        std::uint8_t pixel[4];
        ReplaceChromaRows::LayPixels<O>(layer, source.GetOffsetPtr(4 * x, y), maskRow.data() + x, 1, pixel);
        const Color sample = decode(ReplaceChromaDetail::ReadPixel(pixel));
        m_balance->SetSettings(BrightnessFor(s.ReplacementColor.y() - sample.y()));
        return ByteCurve::Of(*m_balance, *GetFrameFactory());
    }

public:
    // ΔY from -255 to 255 gives Brightness -100 to 100.
    static SettingsEffectColorBalance BrightnessFor(int deltaY)
    {
        SettingsEffectColorBalance settings;
        settings.GammaWeight = 100;
        settings.Brightness = (deltaY * 200 + 51000) / 510 - 100;
        return settings;
    }

private:
    RefCountImpl m_refCount;
    SP<IOneInputEffectVideo> m_balance;
    SP<IOneInputEffectVideo> m_downscaler;
    SP<IOneInputEffectVideo> m_upscaler;
    std::unique_ptr<ChromaKeyMask> m_mask;
    SettingsResizer m_shrink;  // the downscaler's settings
    // Work buffers kept from one frame to the next, so that their pages (the upscaler's horizontal passes
    // take megabytes) are not handed out and cleared afresh for every frame: the shrunk copy, its mask and
    // the upscaler's passes.
    std::vector<std::uint8_t> m_shrunk;
    std::vector<std::uint8_t> m_smallMask;
    std::vector<float> m_passed;
    bool m_useColorDistance = false;
    Conf::FrameInfo m_frameInfo{0, 0, 0, 0};
};

}  // namespace

SP<IOneInputEffectVideo> CreateReplaceChroma(const SP<const IEffectFactory>& effectFactory,
                                             const SP<const IFactoryDataVideo>& frameFactory)
{
    return SP<IOneInputEffectVideo>(new ReplaceChroma(effectFactory, frameFactory));
}

}  // namespace Proc
}  // namespace Zelbor
