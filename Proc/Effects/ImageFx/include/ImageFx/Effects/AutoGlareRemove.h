#pragma once

#include <ImageFx/ImageFxExport.h>

#include <MediaCore/Effects/IEffectFactory.h>
#include <MediaCore/Effects/IOneInputEffectVideo.h>
#include <MediaCore/Frames/IFactoryDataVideo.h>

#include <BaseRuntime/RefCount/SP.h>

namespace Zelbor {
namespace Proc {

// The automatic glare removal: takes the shine off the skin of one face, inside its face region, and
// blends the repair half into the frame. Frames of fewer than three bytes per pixel are refused.
IMAGEFX_EXPORT SP<IOneInputEffectVideo> CreateAutoGlareRemove(
    const SP<const IEffectFactory>& effectFactory, const SP<const IFactoryDataVideo>& frameFactory);

}  // namespace Proc
}  // namespace Zelbor
