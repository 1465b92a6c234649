#pragma once

#include <ImageFx/ImageFxExport.h>

#include <MediaCore/Effects/IEffectFactory.h>
#include <MediaCore/Effects/IOneInputEffectVideo.h>
#include <MediaCore/Frames/IFactoryDataVideo.h>

#include <BaseRuntime/RefCount/SP.h>

namespace Zelbor {
namespace Proc {

// Coloured glass: lays the settings' colour over the whole frame with the strength as opacity. The frame
// leaves in the packed RGB format it was brought to.
IMAGEFX_EXPORT SP<IOneInputEffectVideo> CreateColoredGlass(const SP<const IEffectFactory>& effectFactory,
                                                           const SP<const IFactoryDataVideo>& frameFactory);

}  // namespace Proc
}  // namespace Zelbor
