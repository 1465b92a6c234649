#pragma once

#include <ImageFx/ImageFxExport.h>

#include <MediaCore/Effects/IEffectFactory.h>
#include <MediaCore/Effects/IOneInputEffectVideo.h>
#include <MediaCore/Frames/IFactoryDataVideo.h>

#include <BaseRuntime/RefCount/SP.h>

namespace Zelbor {
namespace Proc {

// The black and white: the two colours of the settings on either side of a grey threshold.
IMAGEFX_EXPORT SP<IOneInputEffectVideo> CreateBlackWhite(const SP<const IEffectFactory>& effectFactory,
                                                         const SP<const IFactoryDataVideo>& frameFactory);

}  // namespace Proc
}  // namespace Zelbor
