#pragma once

#include <ImageFx/ImageFxExport.h>

#include <MediaCore/Effects/IEffectFactory.h>
#include <MediaCore/Effects/IOneInputEffectVideo.h>
#include <MediaCore/Frames/IFactoryDataVideo.h>

#include <BaseRuntime/RefCount/SP.h>

namespace Zelbor {
namespace Proc {

// The gradient posterize ("EFFECT_GRADIENT_POSTERIZE"): the runtime's posterize sorts the pixels into
// luma levels and each pixel's chroma becomes the mean chroma of its level. The result stays in the
// planar YUV format the frame was converted to.
IMAGEFX_EXPORT SP<IOneInputEffectVideo> CreateGradientPosterize(
    const SP<const IEffectFactory>& effectFactory, const SP<const IFactoryDataVideo>& frameFactory);

}  // namespace Proc
}  // namespace Zelbor
