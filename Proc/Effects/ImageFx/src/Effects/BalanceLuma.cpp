#include <ImageFx/Effects/BalanceLuma.h>

#include "Effects/PackedPasses.h"
#include "Effects/PackedYuv.h"
#include "Effects/PixelTables.h"
#include "Effects/RowBands.h"

#include <ImageFx/Framework/EffectBaseCSCOneInput.h>

#include <PictureParams/SettingsEffectBalanceLuma.h>

#include <MediaCore/Frames/FrameOps.h>
#include <MediaCore/PixelFormats/PixFmtDescription.h>

#include <BaseRuntime/RefCount/RefCountImpl.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <vector>

namespace Zelbor {
namespace Proc {
namespace {

using PixelTables::Table;

// Changes the luma plane of a planar YUV frame through one table built per frame; chroma and alpha are
// copied as they are. Frames in the packed formats the YUV pass takes go through it instead: each pixel
// to YUV, its luma through the table and back, without YUV frames in between.
class BalanceLuma : public EffectBaseCSCOneInput<SettingsEffectBalanceLuma>
{
public:
    using EffectBaseCSCOneInput::EffectBaseCSCOneInput;

    static const std::vector<int> s_colorSpaceList;

    std::vector<int> GetAllowedPixelFormats() const override { return s_colorSpaceList; }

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
        const SettingsEffectBalanceLuma& s = GetCurrentSettings();
        return s.Shadows == 0 && s.Highlights == 0 && s.Exposure == 0 && !s.AutoContrast;
    }

    void ProcessInternalImpl(SP<IDataVideo>& frame) override
    {
#if CV_SIMD
        SP<IDataVideo> result;
        if (PackedYuv::WithLayout(frame->GetPixelFormat(), [&](auto layout) {
                result = MapLumaInOnePass<decltype(layout)>(*frame);
            })) {
            frame = result;
            return;
        }
#endif
        EffectBaseCSCOneInput::ProcessInternalImpl(frame);
    }

    void ProcessInternalCSC(SP<IDataVideo>& frame, const SP<const IDataVideo>& source) override
    {
        const IDataVideo& in = *frame;
        const Table lookup = Lookup([&in] { return LumaHistogram(in.GetPlane(0)); });

        // A frame the layer converted is the effect's own and changes in place; the caller's frame is
        // never written.
        if (frame.get() != source.get()) {
            PixelTables::MapPlane(in.GetPlane(0), frame->GetPlane(0), lookup);
            return;
        }
        SP<IDataVideo> result = GetFrameFactory()->CreateDataVideo(in.GetPixelFormat(), in.GetFrameInfo());
        PixelTables::MapPlane(in.GetPlane(0), result->GetPlane(0), lookup);
        const int planes = GetPlanesCount(in);
        for (int p = 1; p < planes; ++p)
            CopyPlane(in.GetPlane(p), result->GetPlane(p));
        frame = result;
    }

private:
    // Shadows lift or lower the dark end most, highlights the bright end.
    static Table ToneTable(int shadows, int highlights)
    {
        Table table = PixelTables::Identity();
        const auto lift = [&table](int amount, bool dark) {
            const double strength = amount * std::sqrt(std::abs(amount)) / 7.0 * 0.29;
            for (int i = 0; i < 256; ++i) {
                const double weight = dark ? (256.0 - i) / 256.0 : i / 256.0;
                const double w = weight * strength + 0.5;
                std::uint8_t& entry = table[static_cast<std::size_t>(i)];
                entry = PixelTables::Limit(static_cast<long long>(entry + w));
            }
        };
        if (shadows != 0)
            lift(shadows, true);
        if (highlights != 0)
            lift(highlights, false);
        return table;
    }

    // The table of the settings; histogram() gives the frame's luma histogram when it is needed.
    template <class Histogram>
    Table Lookup(const Histogram& histogram) const
    {
        const SettingsEffectBalanceLuma& s = GetCurrentSettings();
        Table lookup = PixelTables::Identity();
        if (s.Shadows != 0 || s.Highlights != 0)
            lookup = PixelTables::Compose(ToneTable(s.Shadows, s.Highlights), lookup);
        if (s.Exposure != 0)
            lookup = PixelTables::Compose(PixelTables::Exposure(s.Exposure, 0.04), lookup);
        if (s.AutoContrast)
            lookup = PixelTables::Compose(StretchTable(histogram()), lookup);
        return lookup;
    }

    // Counts of the values of width x height samples, value(row pointer, x) each, band by band.
    template <class Value>
    static std::vector<std::uint64_t> CountLevels(
        std::uint32_t width, std::uint32_t height,
        const std::function<const std::uint8_t*(std::uint32_t)>& row, const Value& value)
    {
        // Each band of rows counts into its own histogram, added up under the lock.
        std::vector<std::uint64_t> histogram(256, 0);
        std::mutex sum;
        RowBands::ForEach(height, width, [&](std::uint32_t, std::uint32_t first, std::uint32_t end) {
            std::array<std::uint32_t, 256> counts{};
            for (std::uint32_t y = first; y < end; ++y) {
                const std::uint8_t* samples = row(y);
                for (std::uint32_t x = 0; x < width; ++x)
                    ++counts[value(samples, x)];
            }
            std::lock_guard<std::mutex> lock(sum);
            for (std::size_t v = 0; v < 256; ++v)
                histogram[v] += counts[v];
        });
        return histogram;
    }

    static std::vector<std::uint64_t> LumaHistogram(const ConstPlane& luma)
    {
        return CountLevels(
            luma.widthBytes, luma.rows, [&luma](std::uint32_t y) { return luma.GetOffsetPtr(0, y); },
            [](const std::uint8_t* row, std::uint32_t x) { return row[x]; });
    }

    // Stretches the range of the luma to 0..255, leaving out its darkest 0.1 % and brightest 0.01 % of
    // samples.
    static Table StretchTable(const std::vector<std::uint64_t>& histogram)
    {
        std::uint64_t samples = 0;
        for (std::uint64_t count : histogram)
            samples += count;
        const auto dark = static_cast<std::uint64_t>(10.0 * static_cast<double>(samples) / 10000.0);
        const auto bright = static_cast<std::uint64_t>(static_cast<double>(samples) / 10000.0);
        const PixelTables::Bounds bounds = PixelTables::FindBounds(histogram, dark, bright);
        return PixelTables::Stretch(bounds.low, bounds.high);
    }

#if CV_SIMD
    template <class L>
    SP<IDataVideo> MapLumaInOnePass(const IDataVideo& frame) const
    {
        const Conf::FrameInfo& info = *frame.GetFrameInfo();
        const ConstPlane in = frame.GetPlane(0);
        const Table lookup = Lookup([&] {
            return CountLevels(
                info.width, info.height, [&in](std::uint32_t y) { return in.GetOffsetPtr(0, y); },
                [](const std::uint8_t* row, std::uint32_t x) {
                    const std::uint8_t* pixel = row + x * L::bytes;
                    return PackedYuv::Luma(pixel[L::r], pixel[L::g], pixel[L::b]);
                });
        });

        SP<IDataVideo> result = GetFrameFactory()->CreateDataVideo(frame.GetPixelFormat(), &info);
        PackedPasses::MapLuma<L>(lookup, in, result->GetPlane(0), info.width, info.height);
        return result;
    }
#endif

    RefCountImpl m_refCount;
};

const std::vector<int> BalanceLuma::s_colorSpaceList = {PIX_FMT_YUV444P, PIX_FMT_YUV420P,  PIX_FMT_YUV422P,
                                                        PIX_FMT_YUV440P, PIX_FMT_YUVA444P, PIX_FMT_YUVA420P};

}  // namespace

SP<IOneInputEffectVideo> CreateBalanceLuma(const SP<const IEffectFactory>& effectFactory,
                                           const SP<const IFactoryDataVideo>& frameFactory)
{
    return SP<IOneInputEffectVideo>(new BalanceLuma(effectFactory, frameFactory));
}

}  // namespace Proc
}  // namespace Zelbor
