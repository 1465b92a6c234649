#pragma once

#include <ImageFx/ImageFxExport.h>

#include <MediaCore/Effects/IEffectFactory.h>
#include <MediaCore/Effects/IVarInputEffectVideo.h>
#include <MediaCore/Frames/IFactoryDataVideo.h>

#include <BaseRuntime/RefCount/SP.h>

#include <cstdint>

namespace Zelbor {
namespace Proc {

// The tile cutter: pads the first frame of the list on the right and at the bottom to the smallest size a
// grid of equal tiles overlapping by the settings' overlaps covers, and replaces the list by the tiles,
// row by row from the top, left to right. The tiles share the padded frame's pixels; Process gives no
// frame. Overlaps must be at least 0 and below the tile size (EffectException otherwise).
IMAGEFX_EXPORT SP<IVarInputEffectVideo> CreateCutter(const SP<const IEffectFactory>& effectFactory,
                                                     const SP<const IFactoryDataVideo>& frameFactory);

// The grid length for a side: the least tile + k * (tile - overlap), k >= 0, not below size.
IMAGEFX_EXPORT std::uint32_t GetMultiSize(std::uint32_t size, std::uint32_t tile, std::int32_t overlap);

}  // namespace Proc
}  // namespace Zelbor
