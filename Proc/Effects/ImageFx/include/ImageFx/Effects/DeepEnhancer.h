#pragma once

#include <ImageFx/ImageFxExport.h>

#include <MediaCore/Effects/IEffectFactory.h>
#include <MediaCore/Effects/IOneInputEffectVideo.h>
#include <MediaCore/Frames/IFactoryDataVideo.h>

#include <BaseRuntime/RefCount/SP.h>

namespace Zelbor {
namespace Proc {

// Neural enhancement: dark pictures through the general model, hazy ones through the haze model, others
// blended with the general model's result by their brightness (BGR24).
IMAGEFX_EXPORT SP<IOneInputEffectVideo> CreateDeepEnhancer(const SP<const IEffectFactory>& effectFactory,
                                                           const SP<const IFactoryDataVideo>& frameFactory);

}  // namespace Proc
}  // namespace Zelbor
