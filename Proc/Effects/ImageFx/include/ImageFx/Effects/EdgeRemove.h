#pragma once

#include <ImageFx/ImageFxExport.h>

#include <MediaCore/Effects/IEffectFactory.h>
#include <MediaCore/Effects/IVarInputEffectVideo.h>
#include <MediaCore/Frames/IFactoryDataVideo.h>

#include <BaseRuntime/RefCount/SP.h>

namespace Zelbor {
namespace Proc {

// The edge removal: repairs a dark line along the settings' segment. It takes the source photograph, an
// 8-bit mask of its size (0 ends a band across the segment, the values weight the repair) and the
// destination, which it edits in place and returns. Sources of fewer than three bytes per pixel and a
// full level outside 1 to 255 raise EffectException.
IMAGEFX_EXPORT SP<IVarInputEffectVideo> CreateEdgeRemove(const SP<const IEffectFactory>& effectFactory,
                                                         const SP<const IFactoryDataVideo>& frameFactory);

}  // namespace Proc
}  // namespace Zelbor
