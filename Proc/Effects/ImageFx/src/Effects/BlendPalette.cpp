/*
 * Draws a paletted picture over a video frame: each byte of the index map picks a palette colour,
 * which is blended into the frame at the settings' opacity. Settings carry either a palette or
 * just a new position, and processing works on the rectangle where the shifted map and the frame
 * overlap. Colour and alpha lookup tables are built from the palette on first use and stay until
 * Reset empties them. Tables and scratch rows belong to the object, so calls on one object must
 * not overlap.
 */
#include <ImageFx/Effects/BlendPalette.h>

#include <ImageFx/Framework/EffectBaseTwoInput.h>
#include <ImageFx/Kernels/AlphaBlend.h>

#include <PictureParams/SettingsEffectBlendPalette.h>

#include <MediaCore/PixelFormats/PixFmtDescription.h>

#include <BaseRuntime/Exceptions/AddStack.h>
#include <BaseRuntime/Exceptions/EffectException.h>
#include <BaseRuntime/RefCount/RefCountImpl.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace Zelbor {
namespace Proc {
namespace {

class BlendPalette : public EffectBaseTwoInput<SettingsEffectBlendPalette>
{
    using Base = EffectBaseTwoInput<SettingsEffectBlendPalette>;

public:
    using Base::Base;
    using Base::SetSettings;

    // A palette replaces everything; settings without one only move the index map.
    void SetSettings(const SettingsEffectBlendPalette& settings) override
    {
        if (GetCurrentSettings() == settings)
            return;
        // The table builders fill only empty tables, so the old palette's tables must be cleared
        // by Reset before the new colours can show. m_keepTables is false on this path and lets
        // that happen.
        if (!settings.Palette.empty()) {
            Base::SetSettings(settings);
            return;
        }
        // Starting from the current settings keeps the palette and the opacity; an opacity that
        // arrives without a palette is ignored.
        SettingsEffectBlendPalette moved = GetCurrentSettings();
        moved.OffsetX = settings.OffsetX;
        moved.OffsetY = settings.OffsetY;
        // While this is set, Reset returns at once, so a Reset made during Base::SetSettings does
        // not discard tables that still match the unchanged palette.
        m_keepTables = true;
        Base::SetSettings(moved);
        m_keepTables = false;
    }

    // Clears the colour tables; the settings stay.
    void Reset() override
    {
        if (m_keepTables)
            return;
        m_rgbaTable.clear();
        m_bgraTable.clear();
        m_alphaTable.clear();
    }

    ZELBOR_REFCOUNT_FORWARD(m_refCount)

protected:
    // Stays true until a palette arrives, since settings with offsets alone copy the empty one.
    bool IsSettingsEmpty() const override { return GetCurrentSettings().Palette.empty(); }

    void ProcessInternalImpl(SP<IDataVideo>& frame, const SP<const IDataVideo>& indices) override
    {
        const SettingsEffectBlendPalette& settings = GetCurrentSettings();
        if (settings.Opacity == 0)
            return;
        // Worked in signed 64 bits so that negating an offset or subtracting it from a size cannot
        // wrap. A positive offset skips frame pixels, a negative one skips map pixels.
        const std::int64_t dx = settings.OffsetX;
        const std::int64_t dy = settings.OffsetY;
        const std::int64_t dstX = std::max<std::int64_t>(dx, 0);
        const std::int64_t dstY = std::max<std::int64_t>(dy, 0);
        const std::int64_t srcX = std::max<std::int64_t>(-dx, 0);
        const std::int64_t srcY = std::max<std::int64_t>(-dy, 0);
        const Conf::FrameInfo& frameInfo = *frame->GetFrameInfo();
        const Conf::FrameInfo& mapInfo = *indices->GetFrameInfo();
        // With a frame 100 wide and a map 50 wide, an offset of 80 leaves min(20, 50) = 20
        // columns, and -10 leaves min(100, 40) = 40. A map wholly outside the frame gives 0.
        const std::int64_t width = std::min(std::max<std::int64_t>(frameInfo.width - dstX, 0),
                                            std::max<std::int64_t>(mapInfo.width - srcX, 0));
        const std::int64_t height = std::min(std::max<std::int64_t>(frameInfo.height - dstY, 0),
                                             std::max<std::int64_t>(mapInfo.height - srcY, 0));
        if (width == 0 || height == 0)
            return;

        const int format = frame->GetPixelFormat();
        const bool rgbOrder = format == PIX_FMT_RGBA || format == PIX_FMT_RGB0 || format == PIX_FMT_RGB24;
        const bool packed32 = format == PIX_FMT_RGBA || format == PIX_FMT_RGB0 || format == PIX_FMT_BGRA ||
                              format == PIX_FMT_BGR0;
        const bool packed24 = format == PIX_FMT_RGB24 || format == PIX_FMT_BGR24;
        // Reached only when there is something to draw: at opacity 0 or without overlap, a frame
        // of another format passes unchanged.
        if (!packed32 && !packed24)
            BOOST_THROW_EXCEPTION(AddStack(EffectException("Pixel format is not supported!")));

        const std::uint32_t bytesPerPixel = packed32 ? 4 : 3;
        const auto w = static_cast<std::uint32_t>(width);
        const auto h = static_cast<std::uint32_t>(height);
        const Plane dst =
            frame->GetPlane(0).MakeSubplane(static_cast<std::uint32_t>(dstX) * bytesPerPixel,
                                            static_cast<std::uint32_t>(dstY), w * bytesPerPixel, h);
        // The map has one byte per pixel, so its x offset and width are not multiplied.
        const ConstPlane src = indices->GetPlane(0).MakeSubplane(static_cast<std::uint32_t>(srcX),
                                                                 static_cast<std::uint32_t>(srcY), w, h);
        // One spare pixel, because the three-byte path writes four bytes at a time. At w = 2 the
        // last write covers bytes 3 to 6, one past the 6 in use.
        const std::size_t rowBytes = static_cast<std::size_t>(bytesPerPixel) * (w + 1);
        if (m_colourRow.size() < rowBytes) {
            m_colourRow.resize(rowBytes);
            m_alphaRow.resize(rowBytes);
        }

        const std::vector<std::uint32_t>& colours = ColourTable(rgbOrder);
        const auto opacity = static_cast<std::uint32_t>(settings.Opacity);
        for (std::uint32_t y = 0; y < h; ++y) {
            const std::uint8_t* index = src.GetOffsetPtr(0, y);
            std::uint8_t* row = dst.GetOffsetPtr(0, y);
            if (packed32) {
                for (std::uint32_t x = 0; x < w; ++x)
                    std::memcpy(&m_colourRow[4 * x], &colours[index[x]], 4);
                BlendRGB0_A_32(row, 0, m_colourRow.data(), 0, w, 1, opacity);
            } else {
                const std::vector<std::uint32_t>& alphas = AlphaTable();
                // Each 4-byte write's last byte is overwritten by the next pixel.
                for (std::uint32_t x = 0; x < w; ++x) {
                    std::memcpy(&m_colourRow[3 * x], &colours[index[x]], 4);
                    std::memcpy(&m_alphaRow[3 * x], &alphas[index[x]], 4);
                }
                // Every byte counts as a sample of its own, hence 3 * w of them and an alpha
                // repeated for each colour byte.
                BlendPlaneAlpha(row, 0, m_colourRow.data(), 0, m_alphaRow.data(), 0, 3 * w, 1, opacity);
            }
        }
    }

private:
    // Per index the palette colour as a 32-bit pixel in red-first (or blue-first) byte order, 0 for
    // indices the palette does not name.
    const std::vector<std::uint32_t>& ColourTable(bool redFirst)
    {
        // Each byte order has its own table, so frames of alternating formats do not force a
        // rebuild.
        std::vector<std::uint32_t>& table = redFirst ? m_rgbaTable : m_bgraTable;
        if (table.empty()) {
            table.assign(256, 0);
            for (const auto& entry : GetCurrentSettings().Palette)
                table[entry.first] = redFirst ? entry.second.rgba() : entry.second.bgra();
        }
        return table;
    }

    // Per index the colour's alpha in the three low bytes.
    const std::vector<std::uint32_t>& AlphaTable()
    {
        if (m_alphaTable.empty()) {
            m_alphaTable.assign(256, 0);
            // An alpha of 0x80 becomes 0x808080; indices not in the palette keep alpha 0.
            for (const auto& entry : GetCurrentSettings().Palette)
                m_alphaTable[entry.first] = entry.second.a * 0x010101u;
        }
        return m_alphaTable;
    }

    RefCountImpl m_refCount;
    std::vector<std::uint32_t> m_rgbaTable;
    std::vector<std::uint32_t> m_bgraTable;
    std::vector<std::uint32_t> m_alphaTable;
    // Scratch for one row, grown together and never shrunk.
    std::vector<std::uint8_t> m_colourRow;
    std::vector<std::uint8_t> m_alphaRow;
    bool m_keepTables = false;
};

}  // namespace

SP<ITwoInputEffectVideo> CreateBlendPalette(const SP<const IEffectFactory>& effectFactory,
                                            const SP<const IFactoryDataVideo>& frameFactory)
{
    return SP<ITwoInputEffectVideo>(new BlendPalette(effectFactory, frameFactory));
}

}  // namespace Proc
}  // namespace Zelbor
