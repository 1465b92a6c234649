#include <ImageFx/Effects/ReplaceChroma.h>

#include "Composite/AreaDownscaler.h"
#include "Composite/CubicMaskScaler.h"
#include "Composite/SubEffects.h"
#include "Effects/ByteCurve.h"
#include "Effects/PackedYuv.h"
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

// Byte positions of red, green, blue and alpha in a packed pixel.
template <int R, int G, int B, int A>
struct PackedOrder
{
    static constexpr int r = R;
    static constexpr int g = G;
    static constexpr int b = B;
    static constexpr int a = A;
};

// Calls f with the byte order of one of the effect's packed formats.
template <class F>
void WithPackedOrder(int format, F&& f)
{
    switch (format) {
        case PIX_FMT_RGBA:
            f(PackedOrder<0, 1, 2, 3>());
            return;
        case PIX_FMT_BGRA:
            f(PackedOrder<2, 1, 0, 3>());
            return;
        case PIX_FMT_ARGB:
            f(PackedOrder<1, 2, 3, 0>());
            return;
        case PIX_FMT_ABGR:
            f(PackedOrder<3, 2, 1, 0>());
            return;
        default:
            BOOST_THROW_EXCEPTION(AddStack(EffectException("EFFECT_REPLACE_CHROMA: no packed pixel format")));
    }
}

// Weights of the layer are opacity times mask, 0 to 255 * 255.
constexpr unsigned FULL_WEIGHT = 255u * 255u;

inline std::uint8_t RoundedByte(double value)
{
    return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0, 255.0)));
}

// The replacement colour laid over a row through the mask: the layer composited over the frame with
// weight opacity * mask (the frame's alpha as backdrop), then, keeping luma, the frame's own luma with
// the chroma of the composite.
struct LayerOver
{
    unsigned red = 0, green = 0, blue = 0;  // the layer's colour bytes
    unsigned opacity = 0;
    bool keepLuma = false;

    template <class O>
    void Row(const std::uint8_t* in, const std::uint8_t* mask, std::uint32_t width, std::uint8_t* out) const
    {
        for (std::uint32_t x = 0; x < width; ++x) {
            const std::uint8_t* p = in + 4 * x;
            const unsigned r = p[O::r], g = p[O::g], b = p[O::b], a = p[O::a];
            unsigned r2 = r, g2 = g, b2 = b, a2 = a;
            const unsigned weight = opacity * mask[x];
            if (weight != 0) {
                if (a == 255) {
                    const unsigned rest = FULL_WEIGHT - weight;
                    r2 = (red * weight + r * rest + FULL_WEIGHT / 2) / FULL_WEIGHT;
                    g2 = (green * weight + g * rest + FULL_WEIGHT / 2) / FULL_WEIGHT;
                    b2 = (blue * weight + b * rest + FULL_WEIGHT / 2) / FULL_WEIGHT;
                } else {
                    const double w = static_cast<double>(weight) / FULL_WEIGHT;
                    const double below = a / 255.0 * (1.0 - w);
                    const double alpha = w + below;
                    r2 = RoundedByte((red * w + r * below) / alpha);
                    g2 = RoundedByte((green * w + g * below) / alpha);
                    b2 = RoundedByte((blue * w + b * below) / alpha);
                    a2 = RoundedByte(alpha * 255.0);
                }
            }
            std::uint8_t* q = out + 4 * x;
            if (!keepLuma) {
                q[O::r] = static_cast<std::uint8_t>(r2);
                q[O::g] = static_cast<std::uint8_t>(g2);
                q[O::b] = static_cast<std::uint8_t>(b2);
                q[O::a] = static_cast<std::uint8_t>(a2);
                continue;
            }
            const int y = StudioYuv::Luma(static_cast<int>(r), static_cast<int>(g), static_cast<int>(b));
            const int u =
                StudioYuv::ChromaU(static_cast<int>(r2), static_cast<int>(g2), static_cast<int>(b2));
            const int v =
                StudioYuv::ChromaV(static_cast<int>(r2), static_cast<int>(g2), static_cast<int>(b2));
            StudioYuv::ToRgb(y, u, v, q[O::r], q[O::g], q[O::b]);
            q[O::a] = static_cast<std::uint8_t>(StudioYuv::AlphaThroughYuv(static_cast<int>(a2)));
        }
    }

#if CV_SIMD
    // The same for a vector of pixels given as byte planes c (at the layout's positions) and their mask
    // bytes, then the brightness curve when there is one; false, leaving c, when a pixel is not opaque or
    // the curve is no shift.
    template <class O>
    bool Vector(cv::v_uint8* c, const cv::v_uint8& mask, const ByteCurve* brightness) const
    {
        const cv::v_uint8 opaque = cv::vx_setall_u8(255);
        if (!cv::v_check_all(c[O::a] == opaque) || (brightness != nullptr && !brightness->IsShift()))
            return false;
        cv::v_uint8 blended[3] = {c[O::r], c[O::g], c[O::b]};
        if (opacity != 0 && !cv::v_check_all(mask == cv::vx_setzero_u8())) {
            // Each channel moves toward the layer's by floor((d * weight + FULL_WEIGHT / 2) / FULL_WEIGHT)
            // with d the difference, that is d * weight / FULL_WEIGHT rounded to nearest (never a tie, the
            // divisor being odd). In single precision d times the pixel's share weight / FULL_WEIGHT,
            // rounded to nearest, gives the same for every opacity, mask byte and difference there are
            // (all 256 x 256 x 511 of them).
            cv::v_uint16 mask16[2];
            cv::v_expand(mask, mask16[0], mask16[1]);
            const cv::v_float32 share = cv::vx_setall_f32(1.f / FULL_WEIGHT);
            cv::v_float32 weights[4];
            for (int h = 0; h < 2; ++h) {
                cv::v_uint32 low, high;
                cv::v_expand(cv::v_mul_wrap(mask16[h], cv::vx_setall_u16(static_cast<ushort>(opacity))), low,
                             high);
                weights[2 * h] = cv::v_cvt_f32(cv::v_reinterpret_as_s32(low)) * share;
                weights[2 * h + 1] = cv::v_cvt_f32(cv::v_reinterpret_as_s32(high)) * share;
            }
            const unsigned colour[3] = {red, green, blue};
            for (int k = 0; k < 3; ++k) {
                cv::v_uint16 own[2];
                cv::v_expand(blended[k], own[0], own[1]);
                const cv::v_int16 layer = cv::vx_setall_s16(static_cast<short>(colour[k]));
                cv::v_int16 moved[2];
                for (int h = 0; h < 2; ++h) {
                    const cv::v_int16 difference = layer - cv::v_reinterpret_as_s16(own[h]);
                    cv::v_int32 d[2];
                    cv::v_expand(difference, d[0], d[1]);
                    cv::v_int32 steps[2];
                    for (int q = 0; q < 2; ++q)
                        steps[q] = cv::v_round(cv::v_cvt_f32(d[q]) * weights[2 * h + q]);
                    moved[h] = cv::v_reinterpret_as_s16(own[h]) + cv::v_pack(steps[0], steps[1]);
                }
                blended[k] = cv::v_pack_u(moved[0], moved[1]);
            }
        }
        if (!keepLuma) {
            c[O::r] = blended[0];
            c[O::g] = blended[1];
            c[O::b] = blended[2];
        } else {
            const cv::v_uint8 y = PackedYuv::LumaSimd(PackedYuv::RgbPairs(c[O::r], c[O::g], c[O::b]));
            const PackedYuv::RgbPairs composite(blended[0], blended[1], blended[2]);
            PackedYuv::ToRgbSimd<O>(y, PackedYuv::ChromaUSimd(composite), PackedYuv::ChromaVSimd(composite),
                                    c);
        }
        if (brightness != nullptr) {
            c[O::r] = brightness->Shifted(c[O::r]);
            c[O::g] = brightness->Shifted(c[O::g]);
            c[O::b] = brightness->Shifted(c[O::b]);
        }
        return true;
    }
#endif
};

// The brightness curve on the colour bytes of a row of pixels in place.
template <class O>
void BrightenRow(const ByteCurve& curve, std::uint8_t* row, std::uint32_t width)
{
    for (std::uint32_t x = 0; x < width; ++x, row += 4) {
        row[O::r] = curve.Red(row[O::r]);
        row[O::g] = curve.Green(row[O::g]);
        row[O::b] = curve.Blue(row[O::b]);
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
        std::vector<std::uint8_t> shrunk;
        SP<IDataVideo> small = frame;
        const Conf::FrameInfo smallInfo = m_shrink.GetOutputFrameSize(info);
        if (AreaDownscaler::IsGeneralArea(info.width, info.height, smallInfo.width, smallInfo.height)) {
            smallWidth = smallInfo.width;
            smallHeight = smallInfo.height;
            smallStride = std::int64_t{smallWidth} * 4;
            shrunk.resize(std::size_t{smallHeight} * static_cast<std::size_t>(smallStride));
            const ConstPlane whole = static_cast<const IDataVideo&>(*frame).GetPlane(0);
            AreaDownscaler(info.width, info.height, smallWidth, smallHeight)
                .Shrink(whole.data, whole.stride, shrunk.data(), smallStride);
            smallPixels = shrunk.data();
        } else {
            m_downscaler->Process(small);
            const ConstPlane in = static_cast<const IDataVideo&>(*small).GetPlane(0);
            smallPixels = in.data;
            smallStride = in.stride;
            smallWidth = small->GetFrameInfo()->width;
            smallHeight = small->GetFrameInfo()->height;
        }
        std::vector<std::uint8_t> mask(std::size_t{smallWidth} * smallHeight);
        const ChromaKeyMask& keyMask = *m_mask;
        RowBands::ForEach(
            smallHeight, smallWidth, [&](std::uint32_t, std::uint32_t first, std::uint32_t end) {
                for (std::uint32_t y = first; y < end; ++y) {
                    const std::uint8_t* p = smallPixels + static_cast<std::int64_t>(y) * smallStride;
                    std::uint8_t* m = mask.data() + std::size_t{y} * smallWidth;
                    for (std::uint32_t x = 0; x < smallWidth; ++x)
                        m[x] = keyMask.MaskOf(decode(ReplaceChromaDetail::ReadPixel(p + 4 * x)));
                }
            });
        const CubicMaskScaler scaler(mask.data(), static_cast<std::int32_t>(smallWidth), smallWidth,
                                     smallHeight, info.width, info.height);

        const Color& fill = GetCurrentSettings().ReplacementColor;
        SP<IDataVideo> result = NewFrameLike(*frame, format);
        const ConstPlane source = static_cast<const IDataVideo&>(*frame).GetPlane(0);
        const Plane target = result->GetPlane(0);
        ReplaceChromaDetail::WithPackedOrder(format, [&](auto order) {
            using O = decltype(order);
            ReplaceChromaDetail::LayerOver layer;
            layer.red = fill.r;
            layer.green = fill.g;
            layer.blue = fill.b;
            layer.opacity = s.BlendOpacity;
            layer.keepLuma = s.KeepLuma;
            std::optional<ByteCurve> brightness;
            if (s.KeepLuma && s.MatchBrightness)
                brightness = BrightnessAtSample<O>(layer, scaler, source, decode);
            const ByteCurve* curve = brightness ? &*brightness : nullptr;
            RowBands::ForEach(info.height, info.width,
                              [&](std::uint32_t, std::uint32_t first, std::uint32_t end) {
                                  std::vector<std::uint8_t> maskRow(info.width);
                                  for (std::uint32_t row = first; row < end; ++row) {
                                      scaler.Row(row, maskRow.data());
                                      LayRow<O>(layer, curve, source.GetOffsetPtr(0, row), maskRow.data(),
                                                info.width, target.GetOffsetPtr(0, row));
                                  }
                              });
        });
        frame = result;
    }

    // One row of the pass: vectors of pixels where they are opaque, the rest one by one.
    template <class O>
    static void LayRow(const ReplaceChromaDetail::LayerOver& layer, const ByteCurve* curve,
                       const std::uint8_t* in, const std::uint8_t* mask, std::uint32_t width,
                       std::uint8_t* out)
    {
        std::uint32_t x = 0;
#if CV_SIMD
        constexpr std::uint32_t step = cv::v_uint8::nlanes;
        for (; x + step <= width; x += step) {
            cv::v_uint8 c[4];
            cv::v_load_deinterleave(in + 4 * x, c[0], c[1], c[2], c[3]);
            if (layer.Vector<O>(c, cv::vx_load(mask + x), curve)) {
                cv::v_store_interleave(out + 4 * x, c[0], c[1], c[2], c[3]);
                continue;
            }
            layer.Row<O>(in + 4 * x, mask + x, step, out + 4 * x);
            if (curve != nullptr)
                ReplaceChromaDetail::BrightenRow<O>(*curve, out + 4 * x, step);
        }
#endif
        layer.Row<O>(in + 4 * x, mask + x, width - x, out + 4 * x);
        if (curve != nullptr)
            ReplaceChromaDetail::BrightenRow<O>(*curve, out + 4 * x, width - x);
    }

    // The brightness correction by the difference between the replacement colour's luma and the result's
    // at the sample point (kept inside the frame), as the runtime's colour balance makes it.
    template <class O>
    ByteCurve BrightnessAtSample(const ReplaceChromaDetail::LayerOver& layer, const CubicMaskScaler& scaler,
                                 const ConstPlane& source, ReplaceChromaDetail::Decoder decode)
    {
        const SettingsEffectReplaceChroma& s = GetCurrentSettings();
        const Conf::FrameInfo& info = m_frameInfo;
        const auto x = static_cast<std::uint32_t>(std::clamp<long long>(s.SampleX, 0, info.width - 1LL));
        const auto y = static_cast<std::uint32_t>(std::clamp<long long>(s.SampleY, 0, info.height - 1LL));
        std::vector<std::uint8_t> maskRow(info.width);
        scaler.Row(y, maskRow.data());
        std::uint8_t pixel[4];
        layer.Row<O>(source.GetOffsetPtr(4 * x, y), maskRow.data() + x, 1, pixel);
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
