#pragma once

#include <ImageFx/ImageFxExport.h>

#include <MediaCore/Effects/IEffectFactory.h>
#include <MediaCore/Effects/IOneInputEffectVideo.h>
#include <MediaCore/Frames/IFactoryDataVideo.h>

#include <BaseRuntime/RefCount/SP.h>

namespace Zelbor {
namespace Proc {

// The face recognition: computes the descriptor of the face inside the settings' rectangle and leaves it
// in the settings' result (empty when no face is found there); the frame is not changed.
IMAGEFX_EXPORT SP<IOneInputEffectVideo> CreateFaceRecognition(
    const SP<const IEffectFactory>& effectFactory, const SP<const IFactoryDataVideo>& frameFactory);

}  // namespace Proc
}  // namespace Zelbor
