#pragma once

#include <ImageFx/ImageFxExport.h>

#include <MediaCore/Effects/IEffectFactory.h>
#include <MediaCore/Effects/IOneInputEffectVideo.h>
#include <MediaCore/Frames/IFactoryDataVideo.h>

#include <BaseRuntime/RefCount/SP.h>

namespace Zelbor {
namespace Proc {

// Predicts brightness, contrast, vibrance, exposure, shadows and highlights for the frame, tones them down
// when a trial makes the picture's quality worse, and answers them in its settings; the frame stays.
IMAGEFX_EXPORT SP<IOneInputEffectVideo> CreateDeepAdjuster(const SP<const IEffectFactory>& effectFactory,
                                                           const SP<const IFactoryDataVideo>& frameFactory);

}  // namespace Proc
}  // namespace Zelbor
