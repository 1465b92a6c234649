#pragma once

#include <ImageFx/ImageFxExport.h>

#include <MediaCore/Effects/IEffectFactory.h>
#include <MediaCore/Effects/IOneInputEffectVideo.h>
#include <MediaCore/Frames/IFactoryDataVideo.h>

#include <BaseRuntime/RefCount/SP.h>

namespace Zelbor {
namespace Proc {

// The neural colouriser ("DeepChromatron"): the model sees the frame as 256 x 256 grey and answers two
// chroma planes (Cr, then Cb, as bytes with 128 for no colour); they are scaled to the frame and joined
// with the frame's own luma (full-range BT.601). The result is a BGR24 frame of the frame's size.
IMAGEFX_EXPORT SP<IOneInputEffectVideo> CreateDeepColorizer(const SP<const IEffectFactory>& effectFactory,
                                                            const SP<const IFactoryDataVideo>& frameFactory);

}  // namespace Proc
}  // namespace Zelbor
