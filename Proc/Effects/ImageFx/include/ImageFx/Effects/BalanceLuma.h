#pragma once

#include <ImageFx/ImageFxExport.h>

#include <MediaCore/Effects/IEffectFactory.h>
#include <MediaCore/Effects/IOneInputEffectVideo.h>
#include <MediaCore/Frames/IFactoryDataVideo.h>

#include <BaseRuntime/RefCount/SP.h>

namespace Zelbor {
namespace Proc {

// The luma balance: shadows, highlights, exposure and automatic contrast on the luma of the frame.
IMAGEFX_EXPORT SP<IOneInputEffectVideo> CreateBalanceLuma(const SP<const IEffectFactory>& effectFactory,
                                                          const SP<const IFactoryDataVideo>& frameFactory);

}  // namespace Proc
}  // namespace Zelbor
