#include <ImageFx/Effects/ReplaceChroma.h>

#include "Composite/SubEffects.h"

#include <ImageFx/Framework/EffectBaseCSCOneInput.h>

#include <MediaCore/Frames/FrameOps.h>
#include <MediaCore/PixelFormats/PixFmtDescription.h>
#include <MediaCore/Settings/SettingsEffectAlphaInserter.h>
#include <MediaCore/Settings/SettingsEffectImageBlender.h>
#include <MediaCore/Settings/SettingsResizer.h>

#include <BaseRuntime/Exceptions/AddStack.h>
#include <BaseRuntime/Exceptions/EffectException.h>
#include <BaseRuntime/RefCount/RefCountImpl.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <memory>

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
// most 512 pixels a side and scaled back; without it the whole frame takes the replacement colour.
class ReplaceChroma : public EffectBaseCSCOneInput<SettingsEffectReplaceChroma>
{
public:
    ReplaceChroma(SP<const IEffectFactory> effectFactory, SP<const IFactoryDataVideo> frameFactory)
        : EffectBaseCSCOneInput(std::move(effectFactory), std::move(frameFactory), Defaults()),
          m_alphaInserter(SubEffects::MakeTwo(*GetEffectFactory(), SettingsEffectAlphaInserter::CLASS_ID)),
          m_blender(SubEffects::MakeTwo(*GetEffectFactory(), SettingsEffectImageBlender::CLASS_ID)),
          m_lumaConverter(SubEffects::MakeOne(*GetEffectFactory(), SettingsColorspaceConverter::CLASS_ID)),
          m_balance(SubEffects::MakeOne(*GetEffectFactory(), SettingsEffectColorBalance::CLASS_ID)),
          m_downscaler(SubEffects::MakeOne(*GetEffectFactory(), SettingsResizer::CLASS_ID)),
          m_upscaler(SubEffects::MakeOne(*GetEffectFactory(), SettingsResizer::CLASS_ID))
    {
        m_alphaInserter->SetSettings(SettingsEffectAlphaInserter());
        m_lumaConverter->SetSettings(
            SubEffects::ConverterTo({PIX_FMT_YUV420P, PIX_FMT_YUV422P, PIX_FMT_YUV444P, PIX_FMT_YUV410P,
                                     PIX_FMT_YUV411P, PIX_FMT_YUV440P, PIX_FMT_YUVA444P, PIX_FMT_YUVA422P}));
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
        m_blender->SetSettings(SettingsEffectImageBlender(0, 0, s.BlendOpacity));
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
    SP<IDataVideo> Filled(const IDataVideo& like) const
    {
        SP<IDataVideo> layer = GetFrameFactory()->CreateDataVideo(like.GetPixelFormat(), like.GetFrameInfo());
        layer->Fill(GetCurrentSettings().ReplacementColor);
        return layer;
    }

    void SimpleImpl(SP<IDataVideo>& frame)
    {
        SP<IDataVideo> result = Filled(*frame);
        if (GetCurrentSettings().KeepLuma)
            RestoreLuma(result, *frame);
        frame = result;
    }

    // Gives the result the luma of the input: both in one planar YUV format, the input's luma plane copied.
    void RestoreLuma(SP<IDataVideo>& result, const IDataVideo& input)
    {
        SP<IDataVideo> copy = input.Clone(IDataVideo::CopyData);
        m_lumaConverter->Process(copy);
        m_lumaConverter->Process(result);
        CopyPlane(static_cast<const IDataVideo&>(*copy).GetPlane(0), result->GetPlane(0));
    }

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
            resize.Width = static_cast<int>(info.width);
            resize.Height = static_cast<int>(info.height);
            m_upscaler->SetSettings(resize);
            m_frameInfo = info;
        }
        const ReplaceChromaDetail::Decoder decode = ReplaceChromaDetail::DecoderOf(frame->GetPixelFormat());

        SP<IDataVideo> small = frame;
        m_downscaler->Process(small);
        SP<IDataVideo> mask = GetFrameFactory()->CreateDataVideo(PIX_FMT_GRAY8, small->GetFrameInfo());
        const ConstPlane in = static_cast<const IDataVideo&>(*small).GetPlane(0);
        const Plane out = mask->GetPlane(0);
        const std::uint32_t pixels = std::min(in.widthBytes / 4, out.widthBytes);
        for (std::uint32_t y = 0; y < std::min(in.rows, out.rows); ++y) {
            const std::uint8_t* p = in.GetOffsetPtr(0, y);
            std::uint8_t* m = out.GetOffsetPtr(0, y);
            for (std::uint32_t x = 0; x < pixels; ++x)
                m[x] = m_mask->MaskOf(decode(ReplaceChromaDetail::ReadPixel(p + 4 * x)));
        }
        m_upscaler->Process(mask);

        SP<IDataVideo> layer = Filled(*frame);
        m_alphaInserter->Process(layer, mask);
        SP<IDataVideo> result = frame->Clone(IDataVideo::CopyDataCompact);
        m_blender->Process(result, layer);

        if (s.KeepLuma) {
            RestoreLuma(result, *frame);
            if (s.MatchBrightness)
                MatchBrightness(result);
        }
        frame = result;
    }

    // Corrects the brightness by the difference between the replacement colour's luma and the result's at
    // the sample point (kept inside the frame).
    void MatchBrightness(SP<IDataVideo>& result)
    {
        const SettingsEffectReplaceChroma& s = GetCurrentSettings();
        ConvertWithForward(result);
        const ReplaceChromaDetail::Decoder decode = ReplaceChromaDetail::DecoderOf(result->GetPixelFormat());
        const ConstPlane plane = static_cast<const IDataVideo&>(*result).GetPlane(0);
        const Conf::FrameInfo& info = *result->GetFrameInfo();
        const auto x = static_cast<std::uint32_t>(std::clamp<long long>(s.SampleX, 0, info.width - 1LL));
        const auto y = static_cast<std::uint32_t>(std::clamp<long long>(s.SampleY, 0, info.height - 1LL));
        const Color sample = decode(ReplaceChromaDetail::ReadPixel(plane.GetOffsetPtr(4 * x, y)));
        m_balance->SetSettings(BrightnessFor(s.ReplacementColor.y() - sample.y()));
        m_balance->Process(result);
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
    SP<ITwoInputEffectVideo> m_alphaInserter;
    SP<ITwoInputEffectVideo> m_blender;
    SP<IOneInputEffectVideo> m_lumaConverter;
    SP<IOneInputEffectVideo> m_balance;
    SP<IOneInputEffectVideo> m_downscaler;
    SP<IOneInputEffectVideo> m_upscaler;
    std::unique_ptr<ChromaKeyMask> m_mask;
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
