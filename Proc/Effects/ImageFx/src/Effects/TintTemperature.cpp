#include <ImageFx/Effects/TintTemperature.h>

#include "Effects/PackedYuv.h"
#include "Effects/PixelTables.h"

#include <ImageFx/Framework/EffectBaseCSCLuma.h>

#include <PictureParams/SettingsEffectTintTemperature.h>

#include <MediaCore/PixelFormats/PixFmtDescription.h>

#include <BaseRuntime/RefCount/RefCountImpl.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

namespace Zelbor {
namespace Proc {
namespace {

using PixelTables::Table;

// Warms or cools the picture (red up, blue down) and shifts it towards green by offsets on packed RGB
// samples; the layer below puts the unprocessed luma back. Frames in the packed formats the YUV pass
// takes go through one pass instead: the luma of each pixel with the chroma of its shifted colour.
class TintTemperature : public EffectBaseCSCLuma<SettingsEffectTintTemperature>
{
public:
    using EffectBaseCSCLuma::EffectBaseCSCLuma;

    using EffectBaseCSCLuma::SetSettings;

    // The tables follow every call, also one with the settings already held.
    void SetSettings(const SettingsEffectTintTemperature& settings) override
    {
        EffectBaseCSCLuma::SetSettings(settings);
        const SettingsEffectTintTemperature& s = GetCurrentSettings();
        for (int i = 0; i < 256; ++i) {
            const auto entry = static_cast<std::size_t>(i);
            m_tables[0][entry] = PixelTables::Limit(static_cast<long long>(i) + s.Temperature);
            m_tables[1][entry] = PixelTables::Limit(static_cast<long long>(i) + s.Tint);
            m_tables[2][entry] = PixelTables::Limit(static_cast<long long>(i) - s.Temperature);
        }
    }

    std::vector<int> GetAllowedPixelFormats() const override { return PixelTables::PackedRgbFormatList(); }

    // Frames of the packed formats of the one pass go into a new frame, band by band over the pool.
    int GetCapabilities(int pixelFormat) const override
    {
#if CV_SIMD
        if (PackedYuv::WithLayout(pixelFormat, [](auto) {}))
            return CAPABILITY_SPREADS_WORK | CAPABILITY_KEEPS_INPUT;
#endif
        return 0;
    }

    ZELBOR_REFCOUNT_FORWARD(m_refCount)

protected:
    bool IsSettingsEmpty() const override
    {
        const SettingsEffectTintTemperature& s = GetCurrentSettings();
        return s.Tint == 0 && s.Temperature == 0;
    }

    void ProcessInternalImpl(SP<IDataVideo>& frame) override
    {
#if CV_SIMD
        SP<IDataVideo> result;
        if (PackedYuv::WithLayout(frame->GetPixelFormat(),
                                  [&](auto layout) { result = ShiftInOnePass<decltype(layout)>(*frame); })) {
            frame = result;
            return;
        }
#endif
        EffectBaseCSCLuma::ProcessInternalImpl(frame);
    }

    void ProcessInternalCSCLuma(SP<IDataVideo>& frame) override
    {
        const PixelTables::PackedRgb& property = PixelTables::PackedRgbFormats().at(frame->GetPixelFormat());
        SP<IDataVideo> result = CreateFrameLike(*frame);
        const bool blueFirst = property.blueFirst;
        const std::array<const Table*, 3> tables{&m_tables[blueFirst ? 2 : 0], &m_tables[1],
                                                 &m_tables[blueFirst ? 0 : 2]};
        PixelTables::MapPackedPixels(static_cast<const IDataVideo&>(*frame).GetPlane(0), result->GetPlane(0),
                                     property.bytesPerPixel, tables);
        frame = result;
    }

private:
#if CV_SIMD
    // Per pixel: the luma of its colour, the chroma of its colour shifted, back to RGB (alpha as a round
    // trip through YUV leaves it).
    template <class L>
    SP<IDataVideo> ShiftInOnePass(const IDataVideo& frame) const
    {
        const SettingsEffectTintTemperature& s = GetCurrentSettings();
        const auto offset = [](long long value) {
            return static_cast<int>(std::clamp(value, -255LL, 255LL));
        };
        const int shifts[3] = {offset(s.Temperature), offset(s.Tint),
                               offset(-static_cast<long long>(s.Temperature))};
        const int positions[3] = {L::r, L::g, L::b};
        cv::v_uint8 up[3], down[3];
        for (int k = 0; k < 3; ++k) {
            up[k] = cv::vx_setall_u8(static_cast<std::uint8_t>(std::max(shifts[k], 0)));
            down[k] = cv::vx_setall_u8(static_cast<std::uint8_t>(std::max(-shifts[k], 0)));
        }

        SP<IDataVideo> result =
            GetFrameFactory()->CreateDataVideo(frame.GetPixelFormat(), frame.GetFrameInfo());
        const Conf::FrameInfo& info = *frame.GetFrameInfo();
        PackedYuv::MapPixels<L>(
            frame.GetPlane(0), result->GetPlane(0), info.width, info.height,
            [&](cv::v_uint8* c) {
                const cv::v_uint8 y = PackedYuv::LumaSimd(PackedYuv::RgbPairs(c[L::r], c[L::g], c[L::b]));
                cv::v_uint8 shifted[3];
                for (int k = 0; k < 3; ++k)
                    shifted[k] = (c[positions[k]] + up[k]) - down[k];
                const PackedYuv::RgbPairs moved(shifted[0], shifted[1], shifted[2]);
                const cv::v_uint8 u = PackedYuv::ChromaUSimd(moved);
                const cv::v_uint8 v = PackedYuv::ChromaVSimd(moved);
                PackedYuv::ToRgbSimd<L>(y, u, v, c);
                if (L::a >= 0)
                    c[L::a >= 0 ? L::a : 0] = PackedYuv::AlphaRoundTripSimd(c[L::a >= 0 ? L::a : 0]);
            },
            [&](const std::uint8_t* in, std::uint8_t* out) {
                int shifted[3];
                for (int k = 0; k < 3; ++k)
                    shifted[k] = std::clamp(in[positions[k]] + shifts[k], 0, 255);
                PackedYuv::ToRgb<L>(PackedYuv::Luma(in[L::r], in[L::g], in[L::b]),
                                    PackedYuv::ChromaU(shifted[0], shifted[1], shifted[2]),
                                    PackedYuv::ChromaV(shifted[0], shifted[1], shifted[2]), out);
                if (L::a >= 0)
                    out[L::a >= 0 ? L::a : 0] = PackedYuv::AlphaRoundTrip(in[L::a >= 0 ? L::a : 0]);
            });
        return result;
    }
#endif

    // Red, green and blue offsets.
    std::array<Table, 3> m_tables{};
    RefCountImpl m_refCount;
};

}  // namespace

SP<IOneInputEffectVideo> CreateTintTemperature(const SP<const IEffectFactory>& effectFactory,
                                               const SP<const IFactoryDataVideo>& frameFactory)
{
    return SP<IOneInputEffectVideo>(new TintTemperature(effectFactory, frameFactory));
}

}  // namespace Proc
}  // namespace Zelbor
