/*
 * Splits one picture into equally sized tiles that may overlap. The first input frame is enlarged
 * where needed to a size that whole tiles cover exactly: GetMultiSize works out that size for each
 * axis and a pad sub-effect adds the pixels. The tiles then replace the inputs in the caller's
 * vector, row by row from the top left, and the returned pointer is null.
 */
#include <ImageFx/Effects/Cutter.h>

#include <ImageFx/Framework/EffectBaseVarInput.h>

#include <PictureParams/SettingsEffectCutter.h>

#include <MediaCore/Settings/SettingsEffectPad.h>

#include <BaseRuntime/Exceptions/AddStack.h>
#include <BaseRuntime/Exceptions/EffectException.h>
#include <BaseRuntime/RefCount/RefCountImpl.h>

#include <stdexcept>
#include <vector>

namespace Zelbor {
namespace Proc {
namespace {

class Cutter : public EffectBaseVarInput<SettingsEffectCutter>
{
public:
    Cutter(const SP<const IEffectFactory>& effectFactory, const SP<const IFactoryDataVideo>& frameFactory)
        : EffectBaseVarInput(effectFactory, frameFactory, SettingsEffectCutter(0, 0, 0, 0)),
          m_pad(effectFactory->CreateOneInputEffect(SettingsEffectPad::CLASS_ID, ImplNames::DEFAULT, nullptr))
    {
    }

    ZELBOR_REFCOUNT_FORWARD(m_refCount)

protected:
    bool IsSettingsEmpty() const override
    {
        return GetCurrentSettings().TileWidth == 0 || GetCurrentSettings().TileHeight == 0;
    }

    SP<IDataVideo> ProcessInternalImpl(std::vector<SP<IDataVideo>>& frames) override
    {
        if (frames.empty() || !frames.front())
            BOOST_THROW_EXCEPTION(AddStack(std::logic_error("invalid data count")));
        const SettingsEffectCutter& settings = GetCurrentSettings();
        const int overlapX = settings.PaddedWidth;
        const int overlapY = settings.PaddedHeight;
        // An overlap equal to the tile, such as 64 of 64, would make the step 0: GetMultiSize
        // could divide by zero and the loops below would not advance. Negative values must be
        // refused before the casts to unsigned.
        if (settings.TileWidth < 0 || settings.TileHeight < 0 || overlapX < 0 || overlapY < 0 ||
            overlapX >= settings.TileWidth || overlapY >= settings.TileHeight)
            BOOST_THROW_EXCEPTION(
                AddStack(EffectException(GetEffectId() + ": the overlaps leave no step between tiles")));
        const std::uint32_t tileWidth = static_cast<std::uint32_t>(settings.TileWidth);
        const std::uint32_t tileHeight = static_cast<std::uint32_t>(settings.TileHeight);

        SP<IDataVideo> source = frames.front()->Clone(IDataVideo::ShareData);
        std::uint32_t width = source->GetFrameInfo()->width;
        std::uint32_t height = source->GetFrameInfo()->height;
        const std::uint32_t paddedWidth = GetMultiSize(width, tileWidth, overlapX);
        const std::uint32_t paddedHeight = GetMultiSize(height, tileHeight, overlapY);
        if (paddedWidth != width || paddedHeight != height) {
            m_pad->SetSettings(SettingsEffectPad(
                CropInfo(0, paddedWidth - width, 0, paddedHeight - height),
                settings.Option == 1 ? SettingsEffectPad::PAD_COLOR : SettingsEffectPad::PAD_MIRROR,
                settings.PadColor));
            m_pad->Process(source);
            width = source->GetFrameInfo()->width;
            height = source->GetFrameInfo()->height;
        }

        // The vector is both input and output; source is a clone of its own, so the input frames
        // can be dropped here.
        frames.clear();
        const std::uint32_t stepX = tileWidth - static_cast<std::uint32_t>(overlapX);
        const std::uint32_t stepY = tileHeight - static_cast<std::uint32_t>(overlapY);
        // The last overlap starts no new tile, so it is taken off the end: at width 260, tile 100
        // and overlap 20, x runs 0, 80, 160 and stops at 240, where a tile would pass the edge.
        for (std::uint32_t y = 0; y < height - static_cast<std::uint32_t>(overlapY); y += stepY) {
            for (std::uint32_t x = 0; x < width - static_cast<std::uint32_t>(overlapX); x += stepX) {
                SP<IDataVideo> tile = source->Clone(IDataVideo::ShareData);
                tile->SetRegion(x, y, tileWidth, tileHeight);
                frames.push_back(tile);
            }
        }
        return SP<IDataVideo>();
    }

private:
    RefCountImpl m_refCount;
    // Kept between calls and given new settings before each use.
    SP<IOneInputEffectVideo> m_pad;
};

}  // namespace

// Rounds size up to one tile plus whole steps. For size 250, tile 100 and overlap 20 the step is
// 80, and the 150 past the first tile take two steps, giving 260. Callers must keep overlap below
// tile, as ProcessInternalImpl does.
std::uint32_t GetMultiSize(std::uint32_t size, std::uint32_t tile, std::int32_t overlap)
{
    if (size < tile)
        return tile;
    const std::uint32_t step = tile - static_cast<std::uint32_t>(overlap);
    if ((size - tile) % step != 0)
        return tile + step * ((size - tile) / step + 1);
    return size;
}

SP<IVarInputEffectVideo> CreateCutter(const SP<const IEffectFactory>& effectFactory,
                                      const SP<const IFactoryDataVideo>& frameFactory)
{
    return SP<IVarInputEffectVideo>(new Cutter(effectFactory, frameFactory));
}

}  // namespace Proc
}  // namespace Zelbor
