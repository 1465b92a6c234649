#pragma once

#include <ImageFx/ImageFxExport.h>

#include <MediaCore/Effects/IEffectFactory.h>
#include <MediaCore/Effects/IOneInputEffectVideo.h>
#include <MediaCore/Frames/IFactoryDataVideo.h>

#include <BaseRuntime/RefCount/SP.h>

namespace Zelbor {
namespace Proc {

// The one-step enhancement: local contrast of the luma, colour shifts blended under a mask of the
// brighter areas and an automatic colour balance, mixed with the frame by the strength.
IMAGEFX_EXPORT SP<IOneInputEffectVideo> CreateAutoEnhance(const SP<const IEffectFactory>& effectFactory,
                                                          const SP<const IFactoryDataVideo>& frameFactory);

}  // namespace Proc
}  // namespace Zelbor
