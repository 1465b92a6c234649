#pragma once

#include <ImageFx/ImageFxExport.h>

#include <MediaCore/Effects/IEffectFactory.h>
#include <MediaCore/Effects/IOneInputEffectVideo.h>
#include <MediaCore/Frames/IFactoryDataVideo.h>

#include <BaseRuntime/RefCount/SP.h>

namespace Zelbor {
namespace Proc {

// The face mask: replaces the frame by an 8-bit mask of chosen parts of one face (eyes, lips, the inside
// of the mouth, the face region found by segmentation from the landmarks). Without complete landmarks it
// detects the face first; no face raises EffectException "Faces not found!".
IMAGEFX_EXPORT SP<IOneInputEffectVideo> CreateFaceMask(const SP<const IEffectFactory>& effectFactory,
                                                       const SP<const IFactoryDataVideo>& frameFactory);

}  // namespace Proc
}  // namespace Zelbor
