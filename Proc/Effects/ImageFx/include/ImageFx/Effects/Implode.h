#pragma once

#include <ImageFx/ImageFxExport.h>

#include <MediaCore/Effects/IEffectFactory.h>
#include <MediaCore/Effects/IOneInputEffectVideo.h>
#include <MediaCore/Frames/IFactoryDataVideo.h>

#include <BaseRuntime/RefCount/SP.h>

namespace Zelbor {
namespace Proc {

// The implode warp: pinches the picture towards its centre (mode 0) or bulges it (any other mode)
// inside the ellipse inscribed in the frame.
IMAGEFX_EXPORT SP<IOneInputEffectVideo> CreateImplode(const SP<const IEffectFactory>& effectFactory,
                                                      const SP<const IFactoryDataVideo>& frameFactory);

}  // namespace Proc
}  // namespace Zelbor
