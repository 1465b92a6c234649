#include <ImageFx/Effects/ColoredGlass.h>

#include <ImageFx/Framework/EffectBaseCSCOneInput.h>
#include <ImageFx/Kernels/AlphaBlend.h>

#include <PictureParams/SettingsEffectColoredGlass.h>

#include <MediaCore/Frames/ForStripes.h>
#include <MediaCore/PixelFormats/PixFmtDescription.h>

#include <BaseRuntime/Exceptions/AddStack.h>
#include <BaseRuntime/Exceptions/FilterException.h>
#include <BaseRuntime/RefCount/RefCountImpl.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace Zelbor {
namespace Proc {
namespace {

// Blends every row of a copy of the frame with a row of the colour, the strength as opacity. The frame
// keeps the packed RGB format the base brought it to.
class ColoredGlass : public EffectBaseCSCOneInput<SettingsEffectColoredGlass>
{
public:
    using EffectBaseCSCOneInput::EffectBaseCSCOneInput;

    ZELBOR_REFCOUNT_FORWARD(m_refCount)

protected:
    bool IsSettingsEmpty() const override { return GetCurrentSettings().Strength == 0; }

    bool CheckForConvertColorspaceToSource() const override { return false; }

    std::vector<int> GetAllowedPixelFormats() const override
    {
        return {PIX_FMT_ARGB, PIX_FMT_ABGR, PIX_FMT_RGBA, PIX_FMT_BGRA, PIX_FMT_RGB24, PIX_FMT_BGR24};
    }

    void ProcessInternalCSC(SP<IDataVideo>& frame, const SP<const IDataVideo>&) override
    {
        frame = frame->Clone(IDataVideo::CopyDataCompact);
        const SettingsEffectColoredGlass& s = GetCurrentSettings();
        const Color& c = s.Color;
        std::vector<std::uint8_t> pixel;
        switch (frame->GetPixelFormat()) {
            case PIX_FMT_RGB24:
                pixel = {c.r, c.g, c.b};
                break;
            case PIX_FMT_BGR24:
                pixel = {c.b, c.g, c.r};
                break;
            case PIX_FMT_RGBA:
                pixel = {c.r, c.g, c.b, c.a};
                break;
            case PIX_FMT_BGRA:
                pixel = {c.b, c.g, c.r, c.a};
                break;
            case PIX_FMT_ARGB:
                pixel = {c.a, c.r, c.g, c.b};
                break;
            case PIX_FMT_ABGR:
                pixel = {c.a, c.b, c.g, c.r};
                break;
            default:
                BOOST_THROW_EXCEPTION(AddStack(FilterException("Pixel format is not supported")));
        }

        const Plane plane = frame->GetPlane(0);
        // The colour over the whole row stride; the bytes past the last pixel stay zero.
        std::vector<std::uint8_t> row(static_cast<std::size_t>(std::abs(plane.stride)), 0);
        const std::uint32_t width = frame->GetFrameInfo()->width;
        for (std::size_t x = 0; x < width && (x + 1) * pixel.size() <= row.size(); ++x)
            std::copy(pixel.begin(), pixel.end(),
                      row.begin() + static_cast<std::ptrdiff_t>(x * pixel.size()));

        // Strengths outside 0..100 are held to a full or no tint.
        const std::uint32_t alpha = static_cast<std::uint32_t>(std::clamp(s.Strength * 255 / 100, 0, 255));
        const std::uint32_t length = static_cast<std::uint32_t>(row.size());
        ForStripes(cv::Range(0, static_cast<int>(plane.rows)), width, [&](const cv::Range& rows) {
            BlendPlane(plane.GetOffsetPtr(0, static_cast<std::uint32_t>(rows.start)), plane.stride,
                       row.data(), 0, length, static_cast<std::uint32_t>(rows.size()), alpha);
        });
    }

private:
    RefCountImpl m_refCount;
};

}  // namespace

SP<IOneInputEffectVideo> CreateColoredGlass(const SP<const IEffectFactory>& effectFactory,
                                            const SP<const IFactoryDataVideo>& frameFactory)
{
    return SP<IOneInputEffectVideo>(new ColoredGlass(effectFactory, frameFactory));
}

}  // namespace Proc
}  // namespace Zelbor
