#pragma once

#include <ImageFx/ImageFxExport.h>

#include <MediaCore/Effects/IEffectFactory.h>
#include <MediaCore/Effects/IOneInputEffectVideo.h>
#include <MediaCore/Frames/IFactoryDataVideo.h>

#include <BaseRuntime/RefCount/SP.h>

namespace Zelbor {
namespace Proc {

// The vignette: lays a plain colour over the picture through the shape mask (by default black outside an
// ellipse). The picture is first brought to GRAY8 or a packed RGB format and stays in it.
IMAGEFX_EXPORT SP<IOneInputEffectVideo> CreateVignette(const SP<const IEffectFactory>& effectFactory,
                                                       const SP<const IFactoryDataVideo>& frameFactory);

}  // namespace Proc
}  // namespace Zelbor
