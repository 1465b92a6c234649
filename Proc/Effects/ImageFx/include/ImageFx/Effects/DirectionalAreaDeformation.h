#pragma once

#include <ImageFx/ImageFxExport.h>

#include <MediaCore/Effects/IEffectFactory.h>
#include <MediaCore/Effects/IOneInputEffectVideo.h>
#include <MediaCore/Frames/IFactoryDataVideo.h>

#include <BaseRuntime/RefCount/SP.h>

namespace Zelbor {
namespace Proc {

// The directional area deformation: pushes the picture along a stroke segment with a round brush.
// Successive calls add their segments to one displacement field kept for the picture, as when dragging
// the picture with the brush.
IMAGEFX_EXPORT SP<IOneInputEffectVideo> CreateDirectionalAreaDeformation(
    const SP<const IEffectFactory>& effectFactory, const SP<const IFactoryDataVideo>& frameFactory);

}  // namespace Proc
}  // namespace Zelbor
