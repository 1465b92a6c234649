#pragma once

#include <ImageFx/ImageFxExport.h>

#include <MediaCore/Effects/IEffectFactory.h>
#include <MediaCore/Effects/IOneInputEffectVideo.h>
#include <MediaCore/Frames/IFactoryDataVideo.h>

#include <BaseRuntime/RefCount/SP.h>

namespace Zelbor {
namespace Proc {

// The eye enlarging: warps the picture around both eyes of a face so that they look larger (a negative
// amount makes them smaller), fading to the untouched picture at three eye sizes from each centre.
IMAGEFX_EXPORT SP<IOneInputEffectVideo> CreateEyeExtending(const SP<const IEffectFactory>& effectFactory,
                                                           const SP<const IFactoryDataVideo>& frameFactory);

}  // namespace Proc
}  // namespace Zelbor
