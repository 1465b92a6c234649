#pragma once

#include <ImageFx/ImageFxExport.h>

#include <MediaCore/Effects/IEffectFactory.h>
#include <MediaCore/Effects/IOneInputEffectVideo.h>
#include <MediaCore/Frames/IFactoryDataVideo.h>

#include <BaseRuntime/RefCount/SP.h>

namespace Zelbor {
namespace Proc {

// The histogram picture ("EFFECT_HISTOGRAM"): the frame is replaced by an RGBA picture of the
// histograms of its three channels (Y, U, V or R, G, B), drawn as overlapping red, green and blue
// curves over black, with a grey ramp under the graph.
IMAGEFX_EXPORT SP<IOneInputEffectVideo> CreateHistogram(const SP<const IEffectFactory>& effectFactory,
                                                        const SP<const IFactoryDataVideo>& frameFactory);

}  // namespace Proc
}  // namespace Zelbor
