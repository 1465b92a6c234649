#pragma once

#include <ImageFx/ImageFxExport.h>

#include <MediaCore/Effects/IEffectFactory.h>
#include <MediaCore/Effects/IVarInputEffectVideo.h>
#include <MediaCore/Frames/IFactoryDataVideo.h>

#include <BaseRuntime/RefCount/SP.h>

namespace Zelbor {
namespace Proc {

// The matting: the frames are a grey mask, a grey trimap (0 background, 128 uncertain, 255 foreground) and
// the colour image, all of one size. The uncertain pixels of the mask get a fractional opacity found by
// global sampling of known colours in patches around the uncertain band, smoothed by a guided filter that
// follows the image; the other pixels keep their bytes. The work is done at most 1920 pixels on the longer
// side and the mask is brought back to its size. The result is a new mask; the input frames are left as
// they came. An empty pointer when the trimap lacks background or foreground (no progress then), or when a
// patch cannot be sampled or a stop is requested (the controller gets NotifyFailed). EffectException for
// another count of frames, unequal sizes or a mask or trimap that is not grey.
IMAGEFX_EXPORT SP<IVarInputEffectVideo> CreateMatting(const SP<const IEffectFactory>& effectFactory,
                                                      const SP<const IFactoryDataVideo>& frameFactory);

}  // namespace Proc
}  // namespace Zelbor
