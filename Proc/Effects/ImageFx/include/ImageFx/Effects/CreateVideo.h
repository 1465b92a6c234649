#pragma once

#include <ImageFx/ImageFxExport.h>

#include <MediaCore/Effects/IEffectFactory.h>
#include <MediaCore/Effects/IOneInputEffectVideo.h>
#include <MediaCore/Frames/IFactoryDataVideo.h>

#include <BaseRuntime/RefCount/SP.h>

namespace Zelbor {
namespace Proc {

// The frame source: puts a new frame of the settings' size filled with their colour in place of the input.
IMAGEFX_EXPORT SP<IOneInputEffectVideo> CreateCreateVideo(const SP<const IEffectFactory>& effectFactory,
                                                          const SP<const IFactoryDataVideo>& frameFactory);

}  // namespace Proc
}  // namespace Zelbor
