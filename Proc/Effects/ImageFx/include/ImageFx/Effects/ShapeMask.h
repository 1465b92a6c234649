#pragma once

#include <ImageFx/ImageFxExport.h>

#include <MediaCore/Effects/IEffectFactory.h>
#include <MediaCore/Effects/IOneInputEffectVideo.h>
#include <MediaCore/Frames/IFactoryDataVideo.h>

#include <BaseRuntime/RefCount/SP.h>

namespace Zelbor {
namespace Proc {

// The shape mask: a GRAY8 frame of the input's size holding Foreground inside a circle, ellipse, square or
// rectangle, Background beyond its falloff band and a smooth cubic transition in between. Only the input's
// size is read. A Shape outside 0 to 3 is refused with EffectException and the settings stay as they were.
IMAGEFX_EXPORT SP<IOneInputEffectVideo> CreateShapeMask(const SP<const IEffectFactory>& effectFactory,
                                                        const SP<const IFactoryDataVideo>& frameFactory);

}  // namespace Proc
}  // namespace Zelbor
