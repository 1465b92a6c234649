#pragma once

#include <ImageFx/ImageFxExport.h>

#include <MediaCore/Effects/IEffectFactory.h>
#include <MediaCore/Effects/IOneInputEffectVideo.h>
#include <MediaCore/Frames/IFactoryDataVideo.h>

#include <BaseRuntime/RefCount/SP.h>

namespace Zelbor {
namespace Proc {

// The colour reduction: pixels where one channel dominates take a neutral level tinted like the darkest
// pixel.
IMAGEFX_EXPORT SP<IOneInputEffectVideo> CreateColorReduce(const SP<const IEffectFactory>& effectFactory,
                                                          const SP<const IFactoryDataVideo>& frameFactory);

}  // namespace Proc
}  // namespace Zelbor
