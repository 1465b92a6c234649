#pragma once

#include <ImageFx/ImageFxExport.h>

#include <MediaCore/Effects/IEffectFactory.h>
#include <MediaCore/Effects/IOneInputEffectVideo.h>
#include <MediaCore/Frames/IFactoryDataVideo.h>

#include <BaseRuntime/RefCount/SP.h>

namespace Zelbor {
namespace Proc {

// Levels a frame that has a horizon by the tilt the alignment model predicts; the flag and the angle are
// answered in its settings.
IMAGEFX_EXPORT SP<IOneInputEffectVideo> CreateDeepAligner(const SP<const IEffectFactory>& effectFactory,
                                                          const SP<const IFactoryDataVideo>& frameFactory);

}  // namespace Proc
}  // namespace Zelbor
