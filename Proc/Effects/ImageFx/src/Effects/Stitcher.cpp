/*
 * Joins a list of equally sized tiles, given row by row, into one picture whose overlapping seams
 * fade into each other. Each tile loses its margins, the first is copied, and the later ones are
 * blended over what the output already holds, weighted by a mask chosen from the tile's place in
 * the grid. The masks assume that the neighbours above and to the left are drawn already, so the
 * order of the tiles matters. The output is built at the size of the whole grid and narrowed to
 * the wanted size at the end.
 */
#include <ImageFx/Effects/Stitcher.h>

#include <ImageFx/Effects/Cutter.h>
#include <ImageFx/Framework/EffectBaseVarInput.h>

#include <PictureParams/SettingsEffectStitcher.h>

#include <MediaCore/Effects/ITwoInputEffectVideo.h>
#include <MediaCore/Frames/FrameOps.h>
#include <MediaCore/PixelFormats/PixFmtDescription.h>
#include <MediaCore/Settings/Color.h>
#include <MediaCore/Settings/SettingsEffectAlphaInserter.h>
#include <MediaCore/Settings/SettingsEffectExtraAlphaExtractor.h>
#include <MediaCore/Settings/SettingsEffectImageBlender.h>

#include <BaseRuntime/Exceptions/AddStack.h>
#include <BaseRuntime/Exceptions/EffectException.h>
#include <BaseRuntime/RefCount/RefCountImpl.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace Zelbor {
namespace Proc {
namespace {

// a at t = 0 easing into b at t = 1 (a cubic with flat ends).
double HermiteBlend(double t, double a, double b)
{
    const double t2 = t * t;
    const double t3 = t2 * t;
    return a * (2.0 * t3 - 3.0 * t2 + 1.0) + b * (3.0 * t2 - 2.0 * t3);
}

// Cuts off the fraction instead of rounding: halfway between 63 and 255 gives 159, halfway between
// 93 and 0 gives 46. For t from 0 to 1 the result lies between a and b, so ends within 0 to 255
// fit the byte.
std::uint8_t HermiteBlendByte(double t, double a, double b)
{
    return static_cast<std::uint8_t>(static_cast<int>(HermiteBlend(t, a, b)));
}

// The blend masks of one stitch, one per position class of a tile (first, middle or last row, times the
// same for columns), built when first needed: 255 where the new tile replaces what is there, 0 where the
// output keeps it, eased in between over the overlaps.
class StitchMasks
{
public:
    // Width and height are those of a tile without its margins. The factory is kept by reference
    // and has to outlive this object. A null extractor means that the tiles carry alpha and no
    // chroma-sized mask is needed.
    StitchMasks(const IFactoryDataVideo& frames, const SP<IOneInputEffectVideo>& extractor, int innerWidth,
                int innerHeight, const Conf::FrameInfo& aspect, int overlapX, int overlapY)
        : m_frames(frames),
          m_extractor(extractor),
          m_width(innerWidth),
          m_height(innerHeight),
          m_aspect(aspect),
          m_c(overlapX),
          m_d(overlapY)
    {
    }

    struct Mask
    {
        SP<IDataVideo> mask;
        SP<IDataVideo> extracted;  // the mask at the chroma size of the tiles, when they carry no alpha
    };

    const Mask& Get(int rowClass, int columnClass)
    {
        // Rows count in threes: a middle row (1) with the last column (2) is entry 5.
        Mask& entry = m_masks[static_cast<std::size_t>(rowClass * 3 + columnClass)];
        if (!entry.mask) {
            entry.mask = Build(rowClass, columnClass);
            if (m_extractor) {
                // Starts as a second pointer to the full-size mask, so that entry.mask keeps its
                // own frame while the extractor works on this one.
                entry.extracted = entry.mask;
                m_extractor->Process(entry.extracted);
            }
        }
        return entry;
    }

private:
    // Needs both overlaps above zero once a class is not 0, because the ramps divide by them. The
    // two edge bands are written first and the corner last, so the corner wins wherever a band's
    // fading end reaches into it on a small tile.
    SP<IDataVideo> Build(int rowClass, int columnClass) const
    {
        // Takes over the other frame properties of the tiles; only the size differs.
        Conf::FrameInfo info = m_aspect;
        info.width = static_cast<std::uint32_t>(m_width);
        info.height = static_cast<std::uint32_t>(m_height);
        SP<IDataVideo> mask = m_frames.CreateDataVideo(PIX_FMT_GRAY8, &info);
        // The whole mask starts at full weight for the new tile, and the loops below lower it only
        // in the overlaps.
        mask->Fill(Color::White(0));
        const Plane plane = mask->GetPlane(0);
        const auto at = [&plane](int x, int y) -> std::uint8_t& {
            return *plane.GetOffsetPtr(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y));
        };
        const int iw = m_width;
        const int ih = m_height;
        const int c = m_c;
        const int d = m_d;

        // Top band, over the row above. Row i eases from 255 / d up towards 255: with d = 4 the
        // start is 63, row 1 gets 93 and row 2 gets 159.
        if (rowClass != 0) {
            const double start = static_cast<double>(255 / d);
            // With a neighbour on the left, the first c columns belong to the corner block. With
            // one on the right, the end of the band fades out.
            const int s = columnClass == 0 ? 0 : c;
            const int t = columnClass == 2 ? 0 : d;
            for (int i = 0; i < d; ++i) {
                const std::uint8_t v = HermiteBlendByte(static_cast<double>(i) / d, start, 255.0);
                // Skipped when corner and fade fill the whole width; the fade below is still
                // written. The flat run grows by one pixel per row, which makes the fade a
                // triangle.
                if (s + t < iw) {
                    const int end = t == d ? iw - d + i : iw;
                    for (int x = s; x < end; ++x)
                        at(x, i) = v;
                }
                if (t > 0) {
                    // Fades the row's value over its last d - i pixels without reaching either end
                    // value. With d = 4 and i = 1, v is 93 and the last three pixels become 78, 46
                    // and 14.
                    for (int j = 0; j < d - i; ++j)
                        at(iw - d + i + j, i) =
                            HermiteBlendByte(static_cast<double>(j + 1) / (d - i + 1), v, 0.0);
                }
            }
        }
        // Left band, the same scheme turned by a quarter: column j eases up over c columns, leaves
        // the top d rows to the corner if there is a row above, and fades out at the bottom unless
        // this is the last row.
        if (columnClass != 0) {
            const double start = static_cast<double>(255 / c);
            const int r = rowClass == 0 ? 0 : d;
            const int t = rowClass == 2 ? 0 : c;
            for (int j = 0; j < c; ++j) {
                const std::uint8_t w = HermiteBlendByte(static_cast<double>(j) / c, start, 255.0);
                if (r + t < ih) {
                    const int end = t == c ? ih - c + j : ih;
                    for (int y = r; y < end; ++y)
                        at(j, y) = w;
                }
                if (t > 0) {
                    for (int k = 0; k < c - j; ++k)
                        at(j, ih - c + j + k) =
                            HermiteBlendByte(static_cast<double>(k + 1) / (c - j + 1), w, 0.0);
                }
            }
        }
        // Where both bands meet, the weight follows the distance from the inner end of the corner,
        // in units of the overlaps. Beyond distance 1 the output stays as it is. With c = d = 4
        // the pixel at j = i = 2 has s = 0.5, distance about 0.71, and gets 102, between 255 and
        // the corner value 63.
        if (rowClass != 0 && columnClass != 0 && d > 0) {
            const double corner = static_cast<double>((255 / d + 255 / c) / 2);
            for (int i = 0; i < d; ++i) {
                for (int j = 0; j < c; ++j) {
                    const double dx = 1.0 - static_cast<double>(j) / c;
                    const double dy = 1.0 - static_cast<double>(i) / d;
                    const double s = dx * dx + dy * dy;
                    at(j, i) = s > 1.0 ? 0 : HermiteBlendByte(std::sqrt(s), 255.0, corner);
                }
            }
        }
        return mask;
    }

    const IFactoryDataVideo& m_frames;
    SP<IOneInputEffectVideo> m_extractor;
    int m_width;
    int m_height;
    Conf::FrameInfo m_aspect;
    int m_c;
    int m_d;
    std::array<Mask, 9> m_masks;
};

// 0 for the first position, 2 for the last, 1 between.
int TilePositionClass(std::uint32_t at, std::uint32_t last)
{
    // The test for 0 comes first, so the only row or column of a grid counts as first and gets no
    // band towards a neighbour it does not have.
    return at == 0 ? 0 : at == last ? 2 : 1;
}

class Stitcher : public EffectBaseVarInput<SettingsEffectStitcher>
{
public:
    // The blender and the alpha inserter get their settings once here; each later call hands them
    // only frames.
    Stitcher(const SP<const IEffectFactory>& effectFactory, const SP<const IFactoryDataVideo>& frameFactory)
        : EffectBaseVarInput(effectFactory, frameFactory, SettingsEffectStitcher(0, 0, 0, 0)),
          m_blender(effectFactory->CreateTwoInputEffect(SettingsEffectImageBlender::CLASS_ID,
                                                        ImplNames::DEFAULT, nullptr)),
          m_alphaInserter(effectFactory->CreateTwoInputEffect(SettingsEffectAlphaInserter::CLASS_ID,
                                                              ImplNames::DEFAULT, nullptr))
    {
        m_blender->SetSettings(
            SettingsEffectImageBlender(0, 0, 255, SettingsEffectImageBlender::BLEND_ALPHA_KEEP));
        m_alphaInserter->SetSettings(SettingsEffectAlphaInserter());
    }

    ZELBOR_REFCOUNT_FORWARD(m_refCount)

protected:
    // A target without width or height counts as no settings.
    bool IsSettingsEmpty() const override
    {
        return GetCurrentSettings().Geometry[0] == 0 || GetCurrentSettings().Geometry[1] == 0;
    }

    SP<IDataVideo> ProcessInternalImpl(std::vector<SP<IDataVideo>>& tiles) override
    {
        if (tiles.empty() || !tiles.front())
            BOOST_THROW_EXCEPTION(AddStack(std::logic_error("invalid data count")));
        const SettingsEffectStitcher& settings = GetCurrentSettings();
        const int targetWidth = settings.Geometry[0];
        const int targetHeight = settings.Geometry[1];
        const int c = settings.Geometry[2];
        const int d = settings.Geometry[3];
        const int e = settings.Extra[0];
        const int f = settings.Extra[1];
        const int g = settings.Extra[2];
        const int h = settings.Extra[3];

        const IDataVideo& first = *tiles.front();
        const Conf::FrameInfo tileInfo = *first.GetFrameInfo();
        const int format = first.GetPixelFormat();
        const int tw = static_cast<int>(tileInfo.width);
        const int th = static_cast<int>(tileInfo.height);
        const int iw = tw - e - f;
        const int ih = th - g - h;
        // Guards everything below: the steps between tiles must be above zero or the loops would
        // not advance, and the overlaps must fit both sides of the inner tile, since the fades run
        // d pixels along the width and c along the height. Overlaps are either both zero or both
        // set, because the masks divide by both.
        if (targetWidth < 0 || targetHeight < 0 || c < 0 || d < 0 || e < 0 || f < 0 || g < 0 || h < 0 ||
            c + e + f >= tw || d + g + h >= th || (c == 0) != (d == 0) || c > iw || c > ih || d > iw ||
            d > ih)
            BOOST_THROW_EXCEPTION(
                AddStack(EffectException(GetEffectId() + ": the overlaps and margins do not fit the tiles")));

        // Neighbouring tiles share the overlap and both margins. With tiles 100 wide, c = 10 and e
        // = f = 5, the step is 80: the first inner part covers 5 to 94, the second 85 to 174, and
        // they share 10 columns.
        const std::uint32_t pw =
            GetMultiSize(static_cast<std::uint32_t>(targetWidth), tileInfo.width, c + e + f);
        const std::uint32_t ph =
            GetMultiSize(static_cast<std::uint32_t>(targetHeight), tileInfo.height, d + g + h);
        Conf::FrameInfo outputInfo = tileInfo;
        outputInfo.width = pw;
        outputInfo.height = ph;
        SP<IDataVideo> output = GetFrameFactory()->CreateDataVideo(format, &outputInfo);
        output->SetTime(first.GetTime());
        output->SetPts(first.GetPts());
        output->Fill(Color::Black(0));

        const PixFmtDescription* description = PixFmtDescription::Find(format);
        // A format without a description is handled like one without alpha.
        const bool hasAlpha = description && (description->flags & PixFmtDescription::FLAG_ALPHA) != 0;
        SP<IOneInputEffectVideo> extractor;
        if (!hasAlpha) {
            extractor = GetEffectFactory()->CreateOneInputEffect(SettingsEffectExtraAlphaExtractor::CLASS_ID,
                                                                 ImplNames::DEFAULT, nullptr);
            extractor->SetSettings(SettingsEffectExtraAlphaExtractor(format));
        }
        StitchMasks masks(*GetFrameFactory(), extractor, iw, ih, tileInfo, c, d);

        const std::uint32_t stepX = static_cast<std::uint32_t>(tw - (c + e + f));
        const std::uint32_t stepY = static_cast<std::uint32_t>(th - (d + g + h));
        const std::uint32_t lastX = pw - tileInfo.width;
        const std::uint32_t lastY = ph - tileInfo.height;
        std::size_t index = 0;
        for (std::uint32_t y = 0; y <= lastY; y += stepY) {
            for (std::uint32_t x = 0; x <= lastX; x += stepX) {
                // Tiles are checked as they are reached: a missing, null or differing one stops
                // the stitch, while tiles beyond the grid are not looked at.
                if (index >= tiles.size() || !tiles[index] || tiles[index]->GetPixelFormat() != format ||
                    *tiles[index]->GetFrameInfo() != tileInfo)
                    BOOST_THROW_EXCEPTION(
                        AddStack(EffectException(GetEffectId() + ": the tiles do not make up the grid")));
                SP<IDataVideo> inner = tiles[index++]->Clone(IDataVideo::ShareData);
                inner->SetRegion(static_cast<std::uint32_t>(e), static_cast<std::uint32_t>(g),
                                 static_cast<std::uint32_t>(iw), static_cast<std::uint32_t>(ih));
                const std::uint32_t ox = x + static_cast<std::uint32_t>(e);
                const std::uint32_t oy = y + static_cast<std::uint32_t>(g);
                // The first tile has nothing under it to blend with, and without overlaps no tile
                // has. Leaving here also keeps zero overlaps away from the divisions in the masks.
                if ((x == 0 && y == 0) || (c == 0 && d == 0)) {
                    CopyDataVideo(output, inner, static_cast<int>(ox), static_cast<int>(oy));
                    continue;
                }
                // Shares its pixels with the output. The blended region is not copied back, so the
                // result reaches the output through this sharing alone.
                SP<IDataVideo> region = output->Clone(IDataVideo::ShareData);
                region->SetRegion(ox, oy, static_cast<std::uint32_t>(iw), static_cast<std::uint32_t>(ih));
                const StitchMasks::Mask& mask =
                    masks.Get(TilePositionClass(y, lastY), TilePositionClass(x, lastX));
                // Tiles with alpha take the mask into their own alpha. The others carry it beside
                // the picture as extra planes, plane 0 at full size and plane 1 at chroma size.
                if (hasAlpha) {
                    m_alphaInserter->Process(inner, mask.mask);
                } else {
                    inner->SetExtraPlane(0, static_cast<const IDataVideo&>(*mask.mask).GetPlane(0));
                    inner->SetExtraPlane(1, static_cast<const IDataVideo&>(*mask.extracted).GetPlane(0));
                }
                m_blender->Process(region, inner);
            }
        }
        // Cuts off what the grid has beyond the target on the right and at the bottom.
        output->SetRegion(0, 0, static_cast<std::uint32_t>(targetWidth),
                          static_cast<std::uint32_t>(targetHeight));
        return output;
    }

private:
    RefCountImpl m_refCount;
    SP<ITwoInputEffectVideo> m_blender;
    SP<ITwoInputEffectVideo> m_alphaInserter;
};

}  // namespace

SP<IVarInputEffectVideo> CreateStitcher(const SP<const IEffectFactory>& effectFactory,
                                        const SP<const IFactoryDataVideo>& frameFactory)
{
    return SP<IVarInputEffectVideo>(new Stitcher(effectFactory, frameFactory));
}

}  // namespace Proc
}  // namespace Zelbor
