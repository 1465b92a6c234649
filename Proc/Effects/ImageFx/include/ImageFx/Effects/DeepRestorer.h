#pragma once

#include <ImageFx/ImageFxExport.h>

#include <MediaCore/Effects/IEffectFactory.h>
#include <MediaCore/Effects/IOneInputEffectVideo.h>
#include <MediaCore/Frames/IFactoryDataVideo.h>

#include <BaseRuntime/RefCount/SP.h>

namespace Zelbor {
namespace Proc {

// The whole-picture restoration model over the frame (GRAY8).
IMAGEFX_EXPORT SP<IOneInputEffectVideo> CreateDeepRestorer(const SP<const IEffectFactory>& effectFactory,
                                                           const SP<const IFactoryDataVideo>& frameFactory);

}  // namespace Proc
}  // namespace Zelbor
