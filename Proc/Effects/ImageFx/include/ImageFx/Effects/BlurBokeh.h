#pragma once

#include <ImageFx/ImageFxExport.h>

#include <MediaCore/Effects/IEffectFactory.h>
#include <MediaCore/Effects/IOneInputEffectVideo.h>
#include <MediaCore/Frames/IFactoryDataVideo.h>

#include <BaseRuntime/RefCount/SP.h>

namespace Zelbor {
namespace Proc {

// The bokeh blur: a copy reduced to fit 512 x 512 is convolved with a bokeh shape picture, highlights of
// both amplified, and laid back over the frame through a mask of the blurred brightness. A frame not
// larger than the scaled shape throws EffectException with TagTranscodingErrorCode SourceFrameTooSmall;
// an all-black shape leaves frames unchanged.
IMAGEFX_EXPORT SP<IOneInputEffectVideo> CreateBlurBokeh(const SP<const IEffectFactory>& effectFactory,
                                                        const SP<const IFactoryDataVideo>& frameFactory);

}  // namespace Proc
}  // namespace Zelbor
