#include <ImageFx/Effects/ColoredGlass.h>

#include <ImageFx/Framework/EffectBaseCSCOneInput.h>
#include <ImageFx/Kernels/AlphaBlend.h>

#include <PictureParams/SettingsEffectColoredGlass.h>

#include <MediaCore/Frames/ForStripes.h>
#include <MediaCore/Frames/IFactoryDataVideo.h>
#include <MediaCore/PixelFormats/PixFmtDescription.h>

#include <BaseRuntime/Exceptions/AddStack.h>
#include <BaseRuntime/Exceptions/FilterException.h>
#include <BaseRuntime/RefCount/RefCountImpl.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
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

    // The copy that is tinted is made row by row just before each row is blended, while the row is in the
    // processor's cache: the frame is read once and the result written once.
    void ProcessInternalCSC(SP<IDataVideo>& frame, const SP<const IDataVideo>&) override
    {
        const SP<const IDataVideo> input = frame;
        frame = GetFrameFactory()->CreateDataVideo(input->GetPixelFormat(), input->GetFrameInfo());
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
        const ConstPlane from = input->GetPlane(0);
        // The colour over the whole row stride; the bytes past the last pixel stay zero.
        std::vector<std::uint8_t> row(static_cast<std::size_t>(std::abs(plane.stride)), 0);
        const std::uint32_t width = frame->GetFrameInfo()->width;
        for (std::size_t x = 0; x < width && (x + 1) * pixel.size() <= row.size(); ++x)
            std::copy(pixel.begin(), pixel.end(),
                      row.begin() + static_cast<std::ptrdiff_t>(x * pixel.size()));

        // Strengths outside 0..100 are held to a full or no tint.
        const std::uint32_t alpha = static_cast<std::uint32_t>(std::clamp(s.Strength * 255 / 100, 0, 255));
        const std::uint32_t length = static_cast<std::uint32_t>(row.size());
        const std::uint32_t copied = std::min(from.widthBytes, length);
        ForStripes(cv::Range(0, static_cast<int>(plane.rows)), width, [&](const cv::Range& rows) {
            for (int y = rows.start; y < rows.end; ++y) {
                std::uint8_t* to = plane.GetOffsetPtr(0, static_cast<std::uint32_t>(y));
                // The copy's bytes past the last pixel are zero, as the colour row's are.
                std::memcpy(to, from.GetOffsetPtr(0, static_cast<std::uint32_t>(y)), copied);
                std::memset(to + copied, 0, length - copied);
                BlendPlane(to, plane.stride, row.data(), 0, length, 1, alpha);
            }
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
