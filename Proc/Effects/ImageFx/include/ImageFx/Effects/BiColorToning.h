#pragma once

#include <ImageFx/ImageFxExport.h>

#include <MediaCore/Effects/IEffectFactory.h>
#include <MediaCore/Effects/IOneInputEffectVideo.h>
#include <MediaCore/Frames/IFactoryDataVideo.h>

#include <BaseRuntime/RefCount/SP.h>

namespace Zelbor {
namespace Proc {

// The two-colour toning: split toning with the two colours, blended half-way with the frame, then a
// vibrance boost and a slight brightening.
IMAGEFX_EXPORT SP<IOneInputEffectVideo> CreateBiColorToning(const SP<const IEffectFactory>& effectFactory,
                                                            const SP<const IFactoryDataVideo>& frameFactory);

}  // namespace Proc
}  // namespace Zelbor
