#pragma once

#include <ImageFx/ImageFxExport.h>

#include <MediaCore/Effects/IEffectFactory.h>
#include <MediaCore/Effects/IOneInputEffectVideo.h>
#include <MediaCore/Frames/IFactoryDataVideo.h>

#include <BaseRuntime/RefCount/SP.h>

namespace Zelbor {
namespace Proc {

// The gradient map: each pixel takes the hue of a colour gradient picked by its grey level and keeps its
// own brightness.
IMAGEFX_EXPORT SP<IOneInputEffectVideo> CreateGradient(const SP<const IEffectFactory>& effectFactory,
                                                       const SP<const IFactoryDataVideo>& frameFactory);

}  // namespace Proc
}  // namespace Zelbor
