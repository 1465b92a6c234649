#pragma once

#include <ImageFx/ImageFxExport.h>

#include <MediaCore/Effects/IEffectFactory.h>
#include <MediaCore/Effects/ITwoInputEffectVideo.h>
#include <MediaCore/Frames/IFactoryDataVideo.h>

#include <BaseRuntime/RefCount/SP.h>

namespace Zelbor {
namespace Proc {

// The segmentation: an image and an optional hint mask (second input) become a GRAY8 mask of the object,
// the result value on object pixels and 0 elsewhere. The settings' mode picks how: 0 the neural model
// (hints unused), 2 the graph cut, 1 and 3 the runtime's GrabCut. Hints without both a foreground and a
// background pixel give a copy of the hints. A GRAY8 frame with a colour second input is taken the other
// way round (hints first, the image second); the mask is then also written into the hint frame's pixels.
IMAGEFX_EXPORT SP<ITwoInputEffectVideo> CreateSegmentation(const SP<const IEffectFactory>& effectFactory,
                                                           const SP<const IFactoryDataVideo>& frameFactory);

}  // namespace Proc
}  // namespace Zelbor
