#pragma once

#include <ImageFx/ImageFxExport.h>

#include <MediaCore/Effects/IEffectFactory.h>
#include <MediaCore/Effects/IVarInputEffectVideo.h>
#include <MediaCore/Frames/IFactoryDataVideo.h>

#include <BaseRuntime/RefCount/SP.h>

namespace Zelbor {
namespace Proc {

// The tile stitcher: lays the tiles of a cut (the cutter's grid and order) back on one frame, each without
// its margins, blending every tile into the ones placed before it through a smooth mask over their
// overlap, and gives the frame narrowed to the settings' width and height.
IMAGEFX_EXPORT SP<IVarInputEffectVideo> CreateStitcher(const SP<const IEffectFactory>& effectFactory,
                                                       const SP<const IFactoryDataVideo>& frameFactory);

}  // namespace Proc
}  // namespace Zelbor
