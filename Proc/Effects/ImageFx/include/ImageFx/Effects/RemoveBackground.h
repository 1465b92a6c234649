#pragma once

#include <ImageFx/ImageFxExport.h>

#include <MediaCore/Effects/IEffectFactory.h>
#include <MediaCore/Effects/IVarInputEffectVideo.h>
#include <MediaCore/Frames/IFactoryDataVideo.h>

#include <BaseRuntime/RefCount/SP.h>

namespace Zelbor {
namespace Proc {

// The background removal: the frames are the photo, its object mask (grey, the photo's size, non-zero on
// the object) and the new background or an empty handle. The result is the object's bounding box cut out
// of the photo as BGRA, its alpha the mask with the settings' edge shift (Value2 pixels, grown when
// positive) and soft edge (Value1 steps, 0..256) and limited by the photo's own alpha; with a background
// and an adaptation (Value3 percent) its colours move toward the background window that will lie behind
// it (PositionX/Y the object's centre on the background, ScaleX/Y its scale). After a run the stored
// settings' PositionX/Y hold the object's centre as a fraction of the photo's size; the window of the
// next run is still placed by the last SetSettings. A mask without object gives a transparent frame of
// the photo's size and leaves the centre as it was. SettingsException for an edge blur outside 0..256;
// EffectException for a missing photo or mask, or a mask of another size.
IMAGEFX_EXPORT SP<IVarInputEffectVideo> CreateRemoveBackground(
    const SP<const IEffectFactory>& effectFactory, const SP<const IFactoryDataVideo>& frameFactory);

}  // namespace Proc
}  // namespace Zelbor
