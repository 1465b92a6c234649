#pragma once

#include <ImageFx/ImageFxExport.h>

#include <MediaCore/Effects/IEffectFactory.h>
#include <MediaCore/Effects/IOneInputEffectVideo.h>
#include <MediaCore/Frames/IFactoryDataVideo.h>

#include <BaseRuntime/RefCount/SP.h>

namespace Zelbor {
namespace Proc {

// The callback effect: hands each frame to the settings' function, which may change or replace it.
IMAGEFX_EXPORT SP<IOneInputEffectVideo> CreateCustom(const SP<const IEffectFactory>& effectFactory,
                                                     const SP<const IFactoryDataVideo>& frameFactory);

}  // namespace Proc
}  // namespace Zelbor
