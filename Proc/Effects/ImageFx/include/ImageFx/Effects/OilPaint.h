#pragma once

#include <ImageFx/ImageFxExport.h>

#include <MediaCore/Effects/IEffectFactory.h>
#include <MediaCore/Effects/IOneInputEffectVideo.h>
#include <MediaCore/Frames/IFactoryDataVideo.h>

#include <BaseRuntime/RefCount/SP.h>

namespace Zelbor {
namespace Proc {

// Oil paint: the runtime's painter, run on the picture halved until its shorter side is at most 2048
// pixels, and scaled back.
IMAGEFX_EXPORT SP<IOneInputEffectVideo> CreateOilPaint(const SP<const IEffectFactory>& effectFactory,
                                                       const SP<const IFactoryDataVideo>& frameFactory);

}  // namespace Proc
}  // namespace Zelbor
