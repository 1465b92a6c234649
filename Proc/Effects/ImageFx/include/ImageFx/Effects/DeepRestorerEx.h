#pragma once

#include <ImageFx/ImageFxExport.h>

#include <MediaCore/Effects/IEffectFactory.h>
#include <MediaCore/Effects/IOneInputEffectVideo.h>
#include <MediaCore/Frames/IFactoryDataVideo.h>

#include <BaseRuntime/RefCount/SP.h>

namespace Zelbor {
namespace Proc {

// The restoration model over 256 x 256 tiles of the frame (GRAY8), tiled as the settings say.
IMAGEFX_EXPORT SP<IOneInputEffectVideo> CreateDeepRestorerEx(const SP<const IEffectFactory>& effectFactory,
                                                             const SP<const IFactoryDataVideo>& frameFactory);

}  // namespace Proc
}  // namespace Zelbor
