#include <ImageFx/Effects/DetailsEnhance.h>

#include "Composite/DetailsOverlayRows.h"
#include "Composite/SubEffects.h"
#include "Effects/RowBands.h"

#include <ImageFx/Framework/EffectBaseOneInput.h>

#include <PictureParams/SettingsEffectCLAHE.h>
#include <PictureParams/SettingsEffectDetailsEnhance.h>

#include <MediaCore/Frames/FrameOps.h>
#include <MediaCore/PixelFormats/PixFmtDescription.h>
#include <MediaCore/Settings/SettingsEffectAlphaInserter.h>
#include <MediaCore/Settings/SettingsEffectExtraAlphaExtractor.h>
#include <MediaCore/Settings/SettingsEffectImageBlender.h>

#include <BaseRuntime/RefCount/RefCountImpl.h>

#include <opencv2/core/hal/intrin.hpp>

#include <algorithm>
#include <cstring>

namespace Zelbor {
namespace Proc {
namespace {

// Work frames are kept between runs on frames of up to this many pixels (slider previews) and freed
// after larger ones, so that a full-size apply leaves no memory held.
constexpr std::uint64_t KEPT_WORK_PIXELS = std::uint64_t{1} << 22;

// Packed blue-green-red formats, which the colour balance works on in place.
bool IsPackedBgr(int format)
{
    return format == PIX_FMT_BGR24 || format == PIX_FMT_BGRA || format == PIX_FMT_BGR0;
}

// The full-range BT.601 luma of a blue, green and red byte, in 16-bit fixed point.
inline std::uint8_t LumaOf(unsigned blue, unsigned green, unsigned red)
{
    return static_cast<std::uint8_t>((7471u * blue + 38470u * green + 19595u * red + 32768u) >> 16);
}

inline std::uint8_t ShiftedByte(int value, int shift)
{
    return static_cast<std::uint8_t>(std::clamp(value + shift, 0, 255));
}

inline int LaidOverBlack(unsigned colour, unsigned alpha)
{
    return static_cast<int>((colour * alpha + 127) / 255);
}

// The luma byte of one pixel; with overBlack, laid over black first.
inline std::uint8_t DetailsPixelLuma(const std::uint8_t* p, bool overBlack)
{
    if (!overBlack || p[3] == 255)
        return LumaOf(p[0], p[1], p[2]);
    return LumaOf(LaidOverBlack(p[0], p[3]), LaidOverBlack(p[1], p[3]), LaidOverBlack(p[2], p[3]));
}

// Works on a YUV 4:4:4 copy: equalised luma, lifted gamma, then blended over the untouched frame through
// the mid-tone mask, as the frame's alpha (formats with alpha) or as its extra alpha planes.
class DetailsEnhance : public EffectBaseOneInput<SettingsEffectDetailsEnhance>
{
public:
    DetailsEnhance(SP<const IEffectFactory> effectFactory, SP<const IFactoryDataVideo> frameFactory)
        : EffectBaseOneInput(std::move(effectFactory), std::move(frameFactory)),
          m_blender(SubEffects::MakeTwo(*GetEffectFactory(), SettingsEffectImageBlender::CLASS_ID)),
          m_equalizer(SubEffects::MakeOne(*GetEffectFactory(), SettingsEffectCLAHE::CLASS_ID)),
          m_balance(SubEffects::MakeOne(*GetEffectFactory(), SettingsEffectColorBalance::CLASS_ID)),
          m_backConverter(SubEffects::MakeOne(*GetEffectFactory(), SettingsColorspaceConverter::CLASS_ID)),
          m_workConverter(SubEffects::MakeOne(*GetEffectFactory(), SettingsColorspaceConverter::CLASS_ID)),
          m_midTones(DetailsMidToneTable())
    {
        m_blender->SetSettings(
            SettingsEffectImageBlender(0, 0, 255, SettingsEffectImageBlender::BLEND_ALPHA_OVER));
        m_workConverter->SetSettings(SubEffects::ConverterTo({PIX_FMT_YUVJ444P}));
    }

    ZELBOR_REFCOUNT_FORWARD(m_refCount)

    void SetSettings(const SettingsEffectDetailsEnhance& settings) override
    {
        EffectBaseOneInput::SetSettings(settings);
        const int strength = GetCurrentSettings().Strength;
        SettingsEffectCLAHE clahe;
        clahe.ClipLimit = strength * 2.5 / 100;
        m_equalizer->SetSettings(clahe);
        m_balance->SetSettings(SubEffects::GammaBalance(-15 * strength / 100));
        m_curveReady = false;
    }
    using EffectBaseOneInput::SetSettings;

protected:
    bool IsSettingsEmpty() const override { return GetCurrentSettings().Strength == 0; }

    void ProcessInternalImpl(SP<IDataVideo>& frame) override
    {
        FollowFormat(frame->GetPixelFormat());
        if (IsPackedBgr(frame->GetPixelFormat())) {
            ProcessPackedBgr(frame);
            return;
        }
        const IFactoryDataVideo& frames = *GetFrameFactory();

        // A converting converter hands back a new frame; a frame already in YUVJ444P is copied instead, so
        // that the caller's frame is never written.
        SP<IDataVideo> work = frame;
        if (frame->GetPixelFormat() == PIX_FMT_YUVJ444P)
            work = frame->Clone(IDataVideo::CopyDataCompact);
        m_workConverter->Process(work);
        if (work == frame)
            work = frame->Clone(IDataVideo::CopyDataCompact);

        SP<IDataVideo> mask = SubEffects::LumaCopy(frames, *work);
        SP<IDataVideo> equalized = mask;
        m_equalizer->Process(equalized);
        CopyPlane(static_cast<const IDataVideo&>(*equalized).GetPlane(0), work->GetPlane(0));
        m_balance->Process(work);

        const Plane maskPlane = mask->GetPlane(0);
        for (std::uint32_t y = 0; y < maskPlane.rows; ++y) {
            std::uint8_t* p = maskPlane.GetOffsetPtr(0, y);
            for (std::uint32_t x = 0; x < maskPlane.widthBytes; ++x)
                p[x] = m_midTones[p[x]];
        }
        m_backConverter->Process(work);
        BlendOver(frame, work, mask);
    }

private:
    // Packed blue-green-red frames without the YUV copy: a luma change moves the three colour bytes of
    // a full-range YUV pixel alike, so the equalised pixel is the frame's pixel shifted by the change of
    // its luma, and the colour balance's gamma curve (one table, read off the balance) lifts it directly.
    // Formats with alpha are worked on laid over black, as the conversion to YUV does, and come out
    // opaque. The unprocessed pixel is laid over the worked one through the mid-tone mask, with the
    // bytes the image blender gives.
    void ProcessPackedBgr(SP<IDataVideo>& frame)
    {
        const IDataVideo& input = *frame;
        const int format = input.GetPixelFormat();
        const ConstPlane in = input.GetPlane(0);
        const std::uint32_t bytes = format == PIX_FMT_BGR24 ? 3 : 4;
        const std::uint32_t width = in.widthBytes / bytes;
        const bool overBlack = format == PIX_FMT_BGRA;
        // Four-byte pixels are laid over in the pass that works them; three-byte ones through the
        // blender, with the mask in place of the luma once read.
        const bool laidOver = bytes == 4;

        const SP<IDataVideo> mask = KeptFrame(m_keptMask, PIX_FMT_GRAY8, input);
        const Plane luma = mask->GetPlane(0);
        RowBands::ForEach(in.rows, width, [&](std::uint32_t, std::uint32_t first, std::uint32_t end) {
            for (std::uint32_t y = first; y < end; ++y)
                DetailsLumaRow(in.GetOffsetPtr(0, y), bytes, overBlack, width, luma.GetOffsetPtr(0, y));
        });

        SP<IDataVideo> equalized = mask;
        m_equalizer->Process(equalized);
        const ConstPlane levels = static_cast<const IDataVideo&>(*equalized).GetPlane(0);

        const std::array<std::uint8_t, 256>& curve = GammaCurve();
        DetailsOverlayRows::Pass pass;
        pass.curve = curve.data();
        pass.midTones = m_midTones.data();
        pass.overBlack = overBlack;
        const DetailsOverlayRows::Kernel layOver = DetailsOverlayRows::Pick();
        SP<IDataVideo> work = GetFrameFactory()->CreateDataVideo(format, input.GetFrameInfo());
        const Plane out = work->GetPlane(0);
        RowBands::ForEach(in.rows, width, [&](std::uint32_t, std::uint32_t first, std::uint32_t end) {
            for (std::uint32_t y = first; y < end; ++y) {
                const std::uint8_t* p = in.GetOffsetPtr(0, y);
                const std::uint8_t* e = levels.GetOffsetPtr(0, y);
                std::uint8_t* l = luma.GetOffsetPtr(0, y);
                std::uint8_t* o = out.GetOffsetPtr(0, y);
                if (!laidOver) {
                    for (std::uint32_t x = 0; x < width; ++x, p += bytes, o += bytes) {
                        const std::uint8_t level = l[x];
                        const int shift = int{e[x]} - int{level};
                        l[x] = m_midTones[level];
                        o[0] = curve[ShiftedByte(p[0], shift)];
                        o[1] = curve[ShiftedByte(p[1], shift)];
                        o[2] = curve[ShiftedByte(p[2], shift)];
                    }
                    continue;
                }
                layOver(pass, p, l, e, width, o);
            }
        });
        equalized.reset();
        if (laidOver)
            frame = work;
        else
            BlendOver(frame, work, mask);
        if (std::uint64_t{width} * in.rows > KEPT_WORK_PIXELS)
            m_keptMask.reset();
    }

    // The colour balance's curve, the same for the three colour bytes: the balance run once on a ramp of
    // all levels for each setting.
    const std::array<std::uint8_t, 256>& GammaCurve()
    {
        if (m_curveReady)
            return m_curve;
        Conf::FrameInfo info;
        info.width = 256;
        info.height = 1;
        SP<IDataVideo> ramp = GetFrameFactory()->CreateDataVideo(PIX_FMT_GRAY8, &info);
        std::uint8_t* levels = ramp->GetPlane(0).GetOffsetPtr(0, 0);
        for (int level = 0; level < 256; ++level)
            levels[level] = static_cast<std::uint8_t>(level);
        m_balance->Process(ramp);
        const std::uint8_t* curved = static_cast<const IDataVideo&>(*ramp).GetPlane(0).GetOffsetPtr(0, 0);
        std::copy(curved, curved + 256, m_curve.begin());
        m_curveReady = true;
        return m_curve;
    }

    // A work frame of the format and the size of like: the one kept from the last run when it fits and
    // nothing else holds it, else a new one that is kept.
    SP<IDataVideo> KeptFrame(SP<IDataVideo>& kept, int format, const IDataVideo& like) const
    {
        const Conf::FrameInfo* info = like.GetFrameInfo();
        if (!kept || kept->GetPixelFormat() != format || kept->GetFrameInfo()->width != info->width ||
            kept->GetFrameInfo()->height != info->height || kept->GetRefCount() != 1)
            kept = GetFrameFactory()->CreateDataVideo(format, info);
        return kept;
    }

    // Lays the unprocessed frame over the worked one through the mask: as its alpha in a copy, or as
    // extra planes of a frame that shares its pixels (the extra planes belong to that frame alone, the
    // caller's frame stays as it is). The result replaces frame.
    void BlendOver(SP<IDataVideo>& frame, SP<IDataVideo>& work, const SP<IDataVideo>& mask)
    {
        SP<IDataVideo> original;
        SP<IDataVideo> extra;
        if (m_inputHasAlpha) {
            original = frame->Clone(IDataVideo::CopyDataCompact);
            m_alphaInserter->Process(original, mask);
        } else {
            original = frame->Clone(IDataVideo::ShareData);
            extra = mask;
            m_alphaExtractor->Process(extra);
            original->SetExtraPlane(0, static_cast<const IDataVideo&>(*mask).GetPlane(0));
            original->SetExtraPlane(1, static_cast<const IDataVideo&>(*extra).GetPlane(0));
        }
        m_blender->Process(work, original);
        frame = work;
    }

    // Reconfigures the back conversion and the alpha path when the incoming format changes.
    void FollowFormat(int format)
    {
        if (format == m_inputFormat)
            return;
        m_backConverter->SetSettings(SubEffects::ConverterTo({format}));
        const PixFmtDescription* description = PixFmtDescription::Find(format);
        const bool hasAlpha = description != nullptr && description->HasAlpha();
        if (hasAlpha) {
            if (!m_alphaInserter) {
                m_alphaInserter =
                    SubEffects::MakeTwo(*GetEffectFactory(), SettingsEffectAlphaInserter::CLASS_ID);
                m_alphaInserter->SetSettings(SettingsEffectAlphaInserter());
            }
        } else {
            if (!m_alphaExtractor)
                m_alphaExtractor =
                    SubEffects::MakeOne(*GetEffectFactory(), SettingsEffectExtraAlphaExtractor::CLASS_ID);
            m_alphaExtractor->SetSettings(SettingsEffectExtraAlphaExtractor(format));
        }
        // Kept only once the sub-effects took their settings, so that a failure is retried.
        m_inputFormat = format;
        m_inputHasAlpha = hasAlpha;
    }

    RefCountImpl m_refCount;
    SP<ITwoInputEffectVideo> m_blender;
    SP<IOneInputEffectVideo> m_equalizer;
    SP<IOneInputEffectVideo> m_balance;
    SP<IOneInputEffectVideo> m_alphaExtractor;
    SP<ITwoInputEffectVideo> m_alphaInserter;
    SP<IOneInputEffectVideo> m_backConverter;
    SP<IOneInputEffectVideo> m_workConverter;
    int m_inputFormat = PIX_FMT_NONE;
    bool m_inputHasAlpha = false;
    std::array<std::uint8_t, 256> m_midTones;
    std::array<std::uint8_t, 256> m_curve{};
    bool m_curveReady = false;
    SP<IDataVideo> m_keptMask;
};

}  // namespace

std::array<std::uint8_t, 256> DetailsMidToneTable()
{
    std::array<std::uint8_t, 256> table{};
    for (int i = 1; i <= 127; ++i)
        table[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(2 * i - 1);
    for (int k = 0; k <= 127; ++k)
        table[static_cast<std::size_t>(128 + k)] = static_cast<std::uint8_t>(255 - 255 * k / 127);
    return table;
}

// Sixteen pixels at a time; those with a translucent one among them, and the row's tail, one at a time.
void DetailsLumaRow(const std::uint8_t* p, std::uint32_t bytes, bool overBlack, std::uint32_t width,
                    std::uint8_t* l)
{
    std::uint32_t x = 0;
#if CV_SIMD128
    const cv::v_uint16x8 weightBlue = cv::v_setall_u16(7471);
    const cv::v_uint16x8 weightGreen = cv::v_setall_u16(38470);
    const cv::v_uint16x8 weightRed = cv::v_setall_u16(19595);
    const cv::v_uint32x4 half = cv::v_setall_u32(32768);
    const cv::v_uint8x16 opaque = cv::v_setall_u8(255);
    // The luma of eight pixels' 16-bit colours, in 16 bits.
    auto luma8 = [&](const cv::v_uint16x8& b, const cv::v_uint16x8& g, const cv::v_uint16x8& r) {
        cv::v_uint32x4 b0, b1, g0, g1, r0, r1;
        cv::v_mul_expand(b, weightBlue, b0, b1);
        cv::v_mul_expand(g, weightGreen, g0, g1);
        cv::v_mul_expand(r, weightRed, r0, r1);
        return cv::v_pack((b0 + g0 + r0 + half) >> 16, (b1 + g1 + r1 + half) >> 16);
    };
    for (; x + 16 <= width; x += 16) {
        const std::uint8_t* pixels = p + std::size_t{x} * bytes;
        cv::v_uint8x16 b, g, r, a;
        if (bytes == 4) {
            cv::v_load_deinterleave(pixels, b, g, r, a);
            if (overBlack && !cv::v_check_all(a == opaque)) {
                for (std::uint32_t i = x; i < x + 16; ++i)
                    l[i] = DetailsPixelLuma(p + std::size_t{i} * 4, overBlack);
                continue;
            }
        } else {
            cv::v_load_deinterleave(pixels, b, g, r);
        }
        cv::v_uint16x8 b0, b1, g0, g1, r0, r1;
        cv::v_expand(b, b0, b1);
        cv::v_expand(g, g0, g1);
        cv::v_expand(r, r0, r1);
        cv::v_store(l + x, cv::v_pack(luma8(b0, g0, r0), luma8(b1, g1, r1)));
    }
#endif
    for (; x < width; ++x)
        l[x] = DetailsPixelLuma(p + std::size_t{x} * bytes, overBlack);
}

SP<IOneInputEffectVideo> CreateDetailsEnhance(const SP<const IEffectFactory>& effectFactory,
                                              const SP<const IFactoryDataVideo>& frameFactory)
{
    return SP<IOneInputEffectVideo>(new DetailsEnhance(effectFactory, frameFactory));
}

}  // namespace Proc
}  // namespace Zelbor
