#include <ImageFx/Effects/WhiteBalance.h>

#include "Effects/PixelTables.h"

#include <ImageFx/Framework/EffectBaseCSCOneInput.h>

#include <PictureParams/SettingsEffectWhiteBalance.h>

#include <MediaCore/PixelFormats/PixFmtDescription.h>

#include <BaseRuntime/RefCount/RefCountImpl.h>

#include <algorithm>
#include <vector>

namespace Zelbor {
namespace Proc {
namespace {

using PixelTables::Table;

const std::vector<int> g_colorSpaceList = {PIX_FMT_BGR24, PIX_FMT_RGB24, PIX_FMT_BGRA,
                                           PIX_FMT_RGBA,  PIX_FMT_RGB0,  PIX_FMT_BGR0};

// Bends each colour channel with a two-piece line that takes the picked colour's component to the grey
// level of that colour, black staying 0 and white 255.
class WhiteBalance : public EffectBaseCSCOneInput<SettingsEffectWhiteBalance>
{
public:
    using EffectBaseCSCOneInput::EffectBaseCSCOneInput;

    std::vector<int> GetAllowedPixelFormats() const override { return g_colorSpaceList; }

    // A frame already in a format the effect works in is read band by band over the pool into a new frame.
    int GetCapabilities(int pixelFormat) const override
    {
        const std::vector<int> allowed = GetAllowedPixelFormats();
        if (std::find(allowed.begin(), allowed.end(), pixelFormat) != allowed.end())
            return CAPABILITY_SPREADS_WORK | CAPABILITY_KEEPS_INPUT;
        return 0;
    }

    ZELBOR_REFCOUNT_FORWARD(m_refCount)

protected:
    bool IsSettingsEmpty() const override
    {
        const Color& c = GetCurrentSettings().Color;
        return c.r == c.g && c.g == c.b;
    }

    void ProcessInternalCSC(SP<IDataVideo>& frame, const SP<const IDataVideo>& source) override
    {
        // A frame the layer did not convert is the caller's: the result goes into a new frame.
        SP<IDataVideo> work = frame.get() == source.get() ? CreateFrameLike(*frame) : frame;
        const Color& c = GetCurrentSettings().Color;
        const int grey = (c.r + c.g + c.b) / 3;
        const Table red = Curve(c.r, grey);
        const Table green = Curve(c.g, grey);
        const Table blue = Curve(c.b, grey);
        // Each curve goes to the byte of its own colour, whichever comes first in the format.
        const bool blueFirst = PixelTables::PackedRgbFormats().at(work->GetPixelFormat()).blueFirst;
        const PixFmtDescription* description = PixFmtDescription::Find(work->GetPixelFormat());
        const int bytesPerPixel = static_cast<int>(description->GetPlanWidthSize(1, 0));
        PixelTables::MapPackedPixels(static_cast<const IDataVideo&>(*frame).GetPlane(0), work->GetPlane(0),
                                     bytesPerPixel,
                                     {blueFirst ? &blue : &red, &green, blueFirst ? &red : &blue});
        frame = work;
    }

private:
    // The curve of one channel whose component of the picked colour is v, with grey level m.
    static Table Curve(int v, int m)
    {
        Table table{};
        const bool steep = v != 255 && (255 - m) / (255 - v) >= 5;
        for (int i = 0; i < 256; ++i) {
            int out;
            if (v == 0 && !steep)
                out = m + i * (255 - m) / 255;
            else if (i <= v)
                out = i * m / v;
            else if (steep)
                out = m + 2 * (i - v);
            else
                out = m + (i - v) * (255 - m) / (255 - v);
            table[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(std::clamp(out, 0, 255));
        }
        return table;
    }

    RefCountImpl m_refCount;
};

}  // namespace

SP<IOneInputEffectVideo> CreateWhiteBalance(const SP<const IEffectFactory>& effectFactory,
                                            const SP<const IFactoryDataVideo>& frameFactory)
{
    return SP<IOneInputEffectVideo>(new WhiteBalance(effectFactory, frameFactory));
}

}  // namespace Proc
}  // namespace Zelbor
