#pragma once

#include <ImageFx/ImageFxExport.h>

#include <MediaCore/Effects/IEffectFactory.h>
#include <MediaCore/Effects/IOneInputEffectVideo.h>
#include <MediaCore/Frames/IFactoryDataVideo.h>

#include <BaseRuntime/RefCount/SP.h>

#include <array>
#include <cstdint>

namespace Zelbor {
namespace Proc {

// The details enhancement: equalises the luma of a copy of the frame and lifts its gamma, then lays it
// over the frame through a mask that is strongest in the mid-tones and vanishes at black and white.
IMAGEFX_EXPORT SP<IOneInputEffectVideo> CreateDetailsEnhance(const SP<const IEffectFactory>& effectFactory,
                                                             const SP<const IFactoryDataVideo>& frameFactory);

// The mask level of each luma level: 0 at black, rising to 255 at 128, falling back to 0 at white.
IMAGEFX_EXPORT std::array<std::uint8_t, 256> DetailsMidToneTable();

// The full-range BT.601 luma bytes (16-bit fixed point, rounded) of a row of width packed blue-green-red
// pixels of bytes (3 or 4) bytes each, into luma; with overBlack, four-byte pixels are laid over black
// through their fourth byte first, as the conversion of a frame with alpha to YUV does.
IMAGEFX_EXPORT void DetailsLumaRow(const std::uint8_t* pixels, std::uint32_t bytes, bool overBlack,
                                   std::uint32_t width, std::uint8_t* luma);

}  // namespace Proc
}  // namespace Zelbor
