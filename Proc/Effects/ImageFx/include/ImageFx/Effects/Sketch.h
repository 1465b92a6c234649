#pragma once

#include <ImageFx/ImageFxExport.h>

#include <MediaCore/Effects/IEffectFactory.h>
#include <MediaCore/Effects/IOneInputEffectVideo.h>
#include <MediaCore/Frames/IFactoryDataVideo.h>

#include <BaseRuntime/RefCount/SP.h>

namespace Zelbor {
namespace Proc {

// The pencil sketch: a stroke texture (noise smeared by a motion blur and treated by a charcoal filter)
// drawn at no more than 512 x 512, padded out to the picture's size and composed with the gray picture.
// The output is GRAY8 at the input's size.
IMAGEFX_EXPORT SP<IOneInputEffectVideo> CreateSketch(const SP<const IEffectFactory>& effectFactory,
                                                     const SP<const IFactoryDataVideo>& frameFactory);

}  // namespace Proc
}  // namespace Zelbor
