#pragma once

#include <ImageFx/ImageFxExport.h>

#include <MediaCore/Effects/IEffectFactory.h>
#include <MediaCore/Effects/IOneInputEffectVideo.h>
#include <MediaCore/Frames/IFactoryDataVideo.h>

#include <BaseRuntime/RefCount/SP.h>

namespace Zelbor {
namespace Proc {

// The luma model over the Y plane of the frame converted to YUV444P; the chroma stays as converted.
IMAGEFX_EXPORT SP<IOneInputEffectVideo> CreateDeepLumaUpscaler(
    const SP<const IEffectFactory>& effectFactory, const SP<const IFactoryDataVideo>& frameFactory);

}  // namespace Proc
}  // namespace Zelbor
