#include <ImageFx/Effects/BlackWhite.h>

#include "Effects/PackedYuv.h"
#include "Effects/RowBands.h"

#include <ImageFx/Framework/EffectBaseCSCOneInput.h>

#include <PictureParams/SettingsEffectBlackWhite.h>

#include <MediaCore/PixelFormats/PixFmtDescription.h>

#include <BaseRuntime/RefCount/RefCountImpl.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace Zelbor {
namespace Proc {
namespace {

const std::vector<int> g_allowedPixelFormatsBlackWhite = {PIX_FMT_GRAY8};

// The grey level of a BGRA pixel as the runtime's converter makes it: the colour laid over black
// ((c * a + 127) / 255 rounded), then BT.601 luma in 256ths.
inline unsigned OverBlack(unsigned c, unsigned a)
{
    const unsigned t = c * a + 128u;
    return (t + (t >> 8)) >> 8;
}

inline int GreyOfBgra(const std::uint8_t* pixel)
{
    const unsigned a = pixel[3];
    return static_cast<int>((77u * OverBlack(pixel[2], a) + 150u * OverBlack(pixel[1], a) +
                             29u * OverBlack(pixel[0], a) + 128u) >>
                            8);
}

#if CV_SIMD
// The 16-bit lanes of c laid over black with alpha a (both halves).
inline void OverBlackSimd(const cv::v_uint8& c, const cv::v_uint16 (&a)[2], cv::v_uint16 (&out)[2])
{
    cv::v_uint16 c16[2];
    cv::v_expand(c, c16[0], c16[1]);
    const cv::v_uint16 half = cv::vx_setall_u16(128);
    for (int h = 0; h < 2; ++h) {
        const cv::v_uint16 t = cv::v_mul_wrap(c16[h], a[h]) + half;
        out[h] = (t + (t >> 8)) >> 8;
    }
}

inline cv::v_uint8 GreyOfBgraSimd(const cv::v_uint8* c)
{
    cv::v_uint16 a[2], r[2], g[2], b[2];
    cv::v_expand(c[3], a[0], a[1]);
    OverBlackSimd(c[2], a, r);
    OverBlackSimd(c[1], a, g);
    OverBlackSimd(c[0], a, b);
    cv::v_uint16 grey[2];
    for (int h = 0; h < 2; ++h)
        grey[h] =
            (cv::v_mul_wrap(r[h], cv::vx_setall_u16(77)) + cv::v_mul_wrap(g[h], cv::vx_setall_u16(150)) +
             cv::v_mul_wrap(b[h], cv::vx_setall_u16(29)) + cv::vx_setall_u16(128)) >>
            8;
    return cv::v_pack(grey[0], grey[1]);
}
#endif

// Turns a grey frame into a two-colour palette frame: grey levels below the threshold take the dark
// colour, the others the light one. A BGRA frame goes through one pass instead, from each pixel's grey
// level straight to the colour.
class BlackWhite : public EffectBaseCSCOneInput<SettingsEffectBlackWhite>
{
public:
    BlackWhite(SP<const IEffectFactory> effectFactory, SP<const IFactoryDataVideo> frameFactory)
        : EffectBaseCSCOneInput(std::move(effectFactory), std::move(frameFactory))
    {
        BuildLevels();
    }

    using EffectBaseCSCOneInput::SetSettings;

    // The level table follows every call, also one with the settings already held.
    void SetSettings(const SettingsEffectBlackWhite& settings) override
    {
        EffectBaseCSCOneInput::SetSettings(settings);
        BuildLevels();
    }

    std::vector<int> GetAllowedPixelFormats() const override { return g_allowedPixelFormatsBlackWhite; }

    // A BGRA frame goes through the one pass into a new frame, band by band over the pool.
    int GetCapabilities(int pixelFormat) const override
    {
#if CV_SIMD
        if (pixelFormat == PIX_FMT_BGRA)
            return CAPABILITY_SPREADS_WORK | CAPABILITY_KEEPS_INPUT;
#endif
        return 0;
    }

    ZELBOR_REFCOUNT_FORWARD(m_refCount)

protected:
    void ProcessInternalImpl(SP<IDataVideo>& frame) override
    {
#if CV_SIMD
        if (frame->GetPixelFormat() == PIX_FMT_BGRA) {
            frame = ToColoursInOnePass(*frame);
            return;
        }
#endif
        EffectBaseCSCOneInput::ProcessInternalImpl(frame);
    }

    void ProcessInternalCSC(SP<IDataVideo>& frame, const SP<const IDataVideo>&) override
    {
        const SettingsEffectBlackWhite& s = GetCurrentSettings();
        SP<IDataVideo> result = GetFrameFactory()->CreateDataVideo(PIX_FMT_PAL8, frame->GetFrameInfo());
        // Palette entries are 32-bit words 0xAARRGGBB, as the converters read them.
        const std::uint32_t colours[2] = {s.ColorDark.bgra(), s.ColorLight.bgra()};
        std::memcpy(result->GetPlane(1).data, colours, sizeof(colours));

        const ConstPlane in = static_cast<const IDataVideo&>(*frame).GetPlane(0);
        const Plane out = result->GetPlane(0);
        const std::uint8_t* levels = m_levels.data();
        RowBands::ForEach(in.rows, in.widthBytes, [&](std::uint32_t, std::uint32_t first, std::uint32_t end) {
            for (std::uint32_t y = first; y < end; ++y) {
                const std::uint8_t* from = in.GetOffsetPtr(0, y);
                std::uint8_t* to = out.GetOffsetPtr(0, y);
                for (std::uint32_t x = 0; x < in.widthBytes; ++x)
                    to[x] = levels[from[x]];
            }
        });
        frame = result;
    }

private:
#if CV_SIMD
    SP<IDataVideo> ToColoursInOnePass(const IDataVideo& frame) const
    {
        using Bgra = PackedYuv::Layout<4, 2, 1, 0, 3>;
        const SettingsEffectBlackWhite& s = GetCurrentSettings();
        // The bytes of the colours as a BGRA frame holds them.
        const std::uint32_t words[2] = {s.ColorDark.bgra(), s.ColorLight.bgra()};
        std::uint8_t bytes[2][4];
        std::memcpy(bytes, words, sizeof(bytes));
        cv::v_uint8 dark[4], light[4];
        for (int k = 0; k < 4; ++k) {
            dark[k] = cv::vx_setall_u8(bytes[0][k]);
            light[k] = cv::vx_setall_u8(bytes[1][k]);
        }
        const int start = m_start;
        const cv::v_uint8 threshold = cv::vx_setall_u8(static_cast<std::uint8_t>(std::min(start, 255)));
        const cv::v_uint8 none = cv::vx_setzero_u8();

        SP<IDataVideo> result = GetFrameFactory()->CreateDataVideo(PIX_FMT_BGRA, frame.GetFrameInfo());
        const Conf::FrameInfo& info = *frame.GetFrameInfo();
        PackedYuv::MapPixels<Bgra>(
            frame.GetPlane(0), result->GetPlane(0), info.width, info.height,
            [&](cv::v_uint8* c) {
                const cv::v_uint8 grey = GreyOfBgraSimd(c);
                const cv::v_uint8 isLight = start > 255 ? none : grey >= threshold;
                for (int k = 0; k < 4; ++k)
                    c[k] = cv::v_select(isLight, light[k], dark[k]);
            },
            [&](const std::uint8_t* in, std::uint8_t* out) {
                std::memcpy(out, bytes[GreyOfBgra(in) >= start ? 1 : 0], 4);
            });
        return result;
    }
#endif

    // Grey levels from the threshold's share of 256 (rounded half away from zero) up are light. A
    // threshold below 0 makes every level light, one of 1 or more every level dark.
    void BuildLevels()
    {
        double x = GetCurrentSettings().Threshold * 256.0;
        x = x >= 0 ? x + 0.5 : x - 0.5;
        const double start = std::clamp(x, 0.0, 256.0);
        m_start = static_cast<int>(start);
        m_levels.assign(256, 0);
        for (int level = m_start; level < 256; ++level)
            m_levels[static_cast<std::size_t>(level)] = 1;
    }

    RefCountImpl m_refCount;
    std::vector<std::uint8_t> m_levels;
    // The first light level, 256 when none is.
    int m_start = 256;
};

}  // namespace

SP<IOneInputEffectVideo> CreateBlackWhite(const SP<const IEffectFactory>& effectFactory,
                                          const SP<const IFactoryDataVideo>& frameFactory)
{
    return SP<IOneInputEffectVideo>(new BlackWhite(effectFactory, frameFactory));
}

}  // namespace Proc
}  // namespace Zelbor
