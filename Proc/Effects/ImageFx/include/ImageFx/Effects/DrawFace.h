#pragma once

#include <ImageFx/ImageFxExport.h>

#include <MediaCore/Effects/IEffectFactory.h>
#include <MediaCore/Effects/IOneInputEffectVideo.h>
#include <MediaCore/Frames/IFactoryDataVideo.h>

#include <BaseRuntime/RefCount/SP.h>

namespace Zelbor {
namespace Proc {

// The face drawing: draws the landmark contours of every face onto the frame, one colour per group of
// landmarks. Without faces it detects them; none raises EffectException "Faces not found!".
IMAGEFX_EXPORT SP<IOneInputEffectVideo> CreateDrawFace(const SP<const IEffectFactory>& effectFactory,
                                                       const SP<const IFactoryDataVideo>& frameFactory);

}  // namespace Proc
}  // namespace Zelbor
