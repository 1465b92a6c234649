#pragma once

#include <ImageFx/ImageFxExport.h>

#include <MediaCore/Effects/IEffectFactory.h>
#include <MediaCore/Effects/IOneInputEffectVideo.h>
#include <MediaCore/Frames/IFactoryDataVideo.h>

#include <BaseRuntime/RefCount/SP.h>

namespace Zelbor {
namespace Proc {

// The radial blur: smears every pixel towards a centre (zoom), along a spiral around it, or along a
// straight line (motion), on a copy reduced to fit 512 x 512 that is scaled back. A mode other than 0, 1
// and 2 throws std::logic_error "Unknown mode".
IMAGEFX_EXPORT SP<IOneInputEffectVideo> CreateBlurRadial(const SP<const IEffectFactory>& effectFactory,
                                                         const SP<const IFactoryDataVideo>& frameFactory);

}  // namespace Proc
}  // namespace Zelbor
