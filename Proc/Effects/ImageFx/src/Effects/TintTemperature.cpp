#include <ImageFx/Effects/TintTemperature.h>

#include "Effects/PackedPasses.h"
#include "Effects/PackedYuv.h"
#include "Effects/PixelTables.h"

#include <ImageFx/Framework/EffectBaseCSCLuma.h>

#include <PictureParams/SettingsEffectTintTemperature.h>

#include <MediaCore/PixelFormats/PixFmtDescription.h>

#include <BaseRuntime/RefCount/RefCountImpl.h>

#include <algorithm>
#include <array>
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
    // trip through YUV leaves it), in one pass.
    template <class L>
    SP<IDataVideo> ShiftInOnePass(const IDataVideo& frame) const
    {
        const SettingsEffectTintTemperature& s = GetCurrentSettings();
        const auto offset = [](long long value) {
            return static_cast<int>(std::clamp(value, -255LL, 255LL));
        };
        const std::array<int, 3> shifts = {offset(s.Temperature), offset(s.Tint),
                                           offset(-static_cast<long long>(s.Temperature))};
        SP<IDataVideo> result =
            GetFrameFactory()->CreateDataVideo(frame.GetPixelFormat(), frame.GetFrameInfo());
        const Conf::FrameInfo& info = *frame.GetFrameInfo();
        PackedPasses::ShiftChroma<L>(shifts, frame.GetPlane(0), result->GetPlane(0), info.width, info.height);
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
