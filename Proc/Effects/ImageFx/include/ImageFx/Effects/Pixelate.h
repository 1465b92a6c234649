#pragma once

#include <ImageFx/ImageFxExport.h>

#include <MediaCore/Effects/IEffectFactory.h>
#include <MediaCore/Effects/IOneInputEffectVideo.h>
#include <MediaCore/Frames/IFactoryDataVideo.h>

#include <BaseRuntime/RefCount/SP.h>

namespace Zelbor {
namespace Proc {

// Pixelate: shrinks the picture by a factor that follows the strength and enlarges it back to its size.
IMAGEFX_EXPORT SP<IOneInputEffectVideo> CreatePixelate(const SP<const IEffectFactory>& effectFactory,
                                                       const SP<const IFactoryDataVideo>& frameFactory);

}  // namespace Proc
}  // namespace Zelbor
