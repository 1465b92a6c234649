#pragma once

#include <ImageFx/ImageFxExport.h>

#include <MediaCore/Effects/IEffectFactory.h>
#include <MediaCore/Effects/IOneInputEffectVideo.h>
#include <MediaCore/Frames/IFactoryDataVideo.h>

#include <BaseRuntime/RefCount/SP.h>

namespace Zelbor {
namespace Proc {

// Neural noise reduction: the denoising model, then the deblurring model, over the whole frame (BGR24).
IMAGEFX_EXPORT SP<IOneInputEffectVideo> CreateDeepDenoiser(const SP<const IEffectFactory>& effectFactory,
                                                           const SP<const IFactoryDataVideo>& frameFactory);

}  // namespace Proc
}  // namespace Zelbor
