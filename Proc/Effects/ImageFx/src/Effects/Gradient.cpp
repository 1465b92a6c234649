#include <ImageFx/Effects/Gradient.h>

#include <ImageFx/Framework/EffectBaseCSCLuma.h>

#include <PictureParams/SettingsEffectGradient.h>

#include <MediaCore/Frames/ForStripes.h>
#include <MediaCore/Frames/FrameOps.h>
#include <MediaCore/Frames/IFactoryDataVideo.h>
#include <MediaCore/PixelFormats/PixFmtDescription.h>

#include <BaseRuntime/RefCount/RefCountImpl.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <map>
#include <vector>

namespace Zelbor {
namespace Proc {
namespace {

// Works on the grey picture: the grey levels become the indices of a palette frame whose 256 colours run
// through the gradient's stops; the base brings that frame to YUV and puts the grey picture's luma back.
//
// Every step after the grey conversion works pixel by pixel, so for frames whose every conversion does
// too (grey and packed RGB) a result pixel depends on its grey level alone: those frames are brought to
// grey and then take their pixels from a table of the 256 results, made by running the steps on a
// frame of the 256 grey levels once per palette and format.
class Gradient : public EffectBaseCSCLuma<SettingsEffectGradient>
{
public:
    using EffectBaseCSCLuma::EffectBaseCSCLuma;

    ZELBOR_REFCOUNT_FORWARD(m_refCount)

    void SetSettings(const SettingsEffectGradient& settings) override
    {
        if (GetCurrentSettings() == settings)
            return;
        EffectBaseCSCLuma::SetSettings(settings);
        if (!settings.GRADIENTS.empty()) {
            BuildPalette(settings.GRADIENTS);
            m_tableFormat = PIX_FMT_NONE;
        }
    }
    using EffectBaseCSCLuma::SetSettings;

protected:
    bool IsSettingsEmpty() const override { return GetCurrentSettings().GRADIENTS.empty(); }

    // Every colour is taken from grey: the palette holds the gradient's colours by grey level.
    std::vector<int> GetAllowedPixelFormats() const override { return {PIX_FMT_GRAY8}; }

    void ProcessInternalImpl(SP<IDataVideo>& frame) override
    {
        const int format = frame->GetPixelFormat();
        if (!IsPixelWise(format)) {
            EffectBaseCSCLuma::ProcessInternalImpl(frame);
            return;
        }
        ConvertToAllowed(frame);
        if (m_tableFormat != format)
            BuildTable(format);
        SP<IDataVideo> result = GetFrameFactory()->CreateDataVideo(format, frame->GetFrameInfo());
        const ConstPlane grey = static_cast<const IDataVideo&>(*frame).GetPlane(0);
        const Plane out = result->GetPlane(0);
        const std::uint32_t width = frame->GetFrameInfo()->width;
        ForStripes(cv::Range(0, static_cast<int>(grey.rows)), width, [&](const cv::Range& rows) {
            for (int y = rows.start; y < rows.end; ++y)
                LookUpRow(grey.GetOffsetPtr(0, static_cast<std::uint32_t>(y)),
                          out.GetOffsetPtr(0, static_cast<std::uint32_t>(y)), width);
        });
        frame = result;
    }

    void ProcessInternalCSCLuma(SP<IDataVideo>& frame) override
    {
        SP<IDataVideo> indexed = GetFrameFactory()->CreateDataVideo(PIX_FMT_PAL8, frame->GetFrameInfo());
        CopyPlane(static_cast<const IDataVideo&>(*frame).GetPlane(0), indexed->GetPlane(0));
        ConstPlane palette;
        palette.data = m_palette.data();
        palette.stride = static_cast<std::int32_t>(m_palette.size());
        palette.widthBytes = static_cast<std::uint32_t>(m_palette.size());
        palette.rows = 1;
        CopyPlane(palette, indexed->GetPlane(1));
        frame = indexed;
    }

private:
    // Grey and the packed RGB formats: their conversions to grey and back work pixel by pixel.
    static bool IsPixelWise(int format)
    {
        switch (format) {
            case PIX_FMT_GRAY8:
            case PIX_FMT_RGB24:
            case PIX_FMT_BGR24:
            case PIX_FMT_RGBA:
            case PIX_FMT_BGRA:
            case PIX_FMT_ARGB:
            case PIX_FMT_ABGR:
                return true;
            default:
                return false;
        }
    }

    // The results of the 256 grey levels in the format: a row of them in grey through the palette frame,
    // the luma put back and the conversion to the format, as every frame goes.
    void BuildTable(int format)
    {
        Conf::FrameInfo info{};
        info.width = 256;
        info.height = 1;
        SP<IDataVideo> levels = GetFrameFactory()->CreateDataVideo(PIX_FMT_GRAY8, &info);
        std::uint8_t* row = levels->GetPlane(0).GetOffsetPtr(0, 0);
        for (int level = 0; level < 256; ++level)
            row[level] = static_cast<std::uint8_t>(level);
        ProcessInternalCSC(levels, levels);
        ConvertToSource(levels);
        const ConstPlane results = static_cast<const IDataVideo&>(*levels).GetPlane(0);
        m_tableBytes = static_cast<int>(results.widthBytes / 256);
        m_table.fill(0);
        for (int level = 0; level < 256; ++level)
            std::memcpy(&m_table[static_cast<std::size_t>(level)],
                        results.GetOffsetPtr(static_cast<std::uint32_t>(level * m_tableBytes), 0),
                        static_cast<std::size_t>(m_tableBytes));
        m_tableFormat = format;
    }

    void LookUpRow(const std::uint8_t* grey, std::uint8_t* out, std::uint32_t width) const
    {
        switch (m_tableBytes) {
            case 4:
                for (std::uint32_t x = 0; x < width; ++x)
                    std::memcpy(out + 4 * x, &m_table[grey[x]], 4);
                break;
            case 3:
                for (std::uint32_t x = 0; x < width; ++x)
                    std::memcpy(out + 3 * x, &m_table[grey[x]], 3);
                break;
            default:
                for (std::uint32_t x = 0; x < width; ++x)
                    std::memcpy(out + x, &m_table[grey[x]], 1);
                break;
        }
    }

    // Entry k of the palette (blue, green, red, alpha) runs linearly, truncating, from the stop at or
    // before k to the next; below the first stop and from the last stop on the entries hold their colour.
    void BuildPalette(const SettingsEffectGradient::GradientMap& stops)
    {
        std::map<int, Color> points(stops.begin(), stops.end());
        points.emplace(0, stops.begin()->second);
        points.emplace(256, stops.rbegin()->second);
        auto next = points.begin();
        for (auto at = next++; next != points.end(); at = next++) {
            const int p = at->first;
            const int q = next->first;
            const int from[4] = {at->second.r, at->second.g, at->second.b, at->second.a};
            const int to[4] = {next->second.r, next->second.g, next->second.b, next->second.a};
            for (int k = p; k < q; ++k) {
                std::uint8_t c[4];
                for (int i = 0; i < 4; ++i)
                    c[i] = static_cast<std::uint8_t>(from[i] + (to[i] - from[i]) * (k - p) / (q - p));
                std::uint8_t* entry = &m_palette[static_cast<std::size_t>(k) * 4];
                entry[0] = c[2];
                entry[1] = c[1];
                entry[2] = c[0];
                entry[3] = c[3];
            }
        }
    }

    RefCountImpl m_refCount;
    std::array<std::uint8_t, 1024> m_palette{};
    // The result pixel of each grey level in m_tableFormat, m_tableBytes bytes of each entry used.
    std::array<std::uint32_t, 256> m_table{};
    int m_tableBytes = 0;
    int m_tableFormat = PIX_FMT_NONE;
};

}  // namespace

SP<IOneInputEffectVideo> CreateGradient(const SP<const IEffectFactory>& effectFactory,
                                        const SP<const IFactoryDataVideo>& frameFactory)
{
    return SP<IOneInputEffectVideo>(new Gradient(effectFactory, frameFactory));
}

}  // namespace Proc
}  // namespace Zelbor
