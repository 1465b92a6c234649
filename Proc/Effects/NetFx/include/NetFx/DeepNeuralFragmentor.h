#pragma once

#include <NetFx/NetFxExport.h>

#include <MediaCore/Effects/IEffectFactory.h>
#include <MediaCore/Effects/IOneInputEffectVideo.h>
#include <MediaCore/Frames/IFactoryDataVideo.h>

#include <BaseRuntime/RefCount/SP.h>

namespace Zelbor {
namespace Proc {
namespace NN {

// The fragmentor ("EFFECT_DEEP_NEURAL_FRAGMENTOR"): runs a model of fixed input size over a frame of any
// size. The frame, converted to the model's pixel format and padded by the tile margins, is cut into
// overlapping tiles of the model's size (the runtime's tile cutter), each tile is predicted, and the
// predictions are stitched with blended seams (the tile stitcher) and cropped back to the frame's size.
// Progress goes per tile to the controller given to SetProgressController, which can stop a run between
// tiles: the caller's frame then stays as it was and the run is not counted.
NETFX_EXPORT SP<IOneInputEffectVideo> CreateDeepNeuralFragmentor(
    const SP<const IEffectFactory>& effectFactory, const SP<const IFactoryDataVideo>& frameFactory);

}  // namespace NN
}  // namespace Proc
}  // namespace Zelbor
