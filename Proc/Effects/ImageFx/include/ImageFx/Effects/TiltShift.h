#pragma once

#include <ImageFx/ImageFxExport.h>

#include <MediaCore/Effects/IEffectFactory.h>
#include <MediaCore/Effects/IOneInputEffectVideo.h>
#include <MediaCore/Frames/IFactoryDataVideo.h>

#include <BaseRuntime/RefCount/SP.h>

namespace Zelbor {
namespace Proc {

// The tilt-shift: keeps a shaped area of the picture sharp and lays a smoothed (blurred or sharpened)
// copy over the rest, through the shape mask. The output keeps the input's format and size.
IMAGEFX_EXPORT SP<IOneInputEffectVideo> CreateTiltShift(const SP<const IEffectFactory>& effectFactory,
                                                        const SP<const IFactoryDataVideo>& frameFactory);

}  // namespace Proc
}  // namespace Zelbor
