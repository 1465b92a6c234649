#pragma once

#include <ImageFx/ImageFxExport.h>

#include <MediaCore/Effects/IEffectFactory.h>
#include <MediaCore/Effects/ITwoInputEffectVideo.h>
#include <MediaCore/Frames/IFactoryDataVideo.h>

#include <BaseRuntime/RefCount/SP.h>

namespace Zelbor {
namespace Proc {

// The palette blend ("EFFECT_BLEND_PALETTE"): the second input is a plane of palette indices laid on
// the frame at the settings' offset, and every pixel under it is blended with its index's colour.
IMAGEFX_EXPORT SP<ITwoInputEffectVideo> CreateBlendPalette(const SP<const IEffectFactory>& effectFactory,
                                                           const SP<const IFactoryDataVideo>& frameFactory);

}  // namespace Proc
}  // namespace Zelbor
