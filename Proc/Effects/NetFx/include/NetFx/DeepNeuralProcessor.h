#pragma once

#include <NetFx/NetFxExport.h>

#include <MediaCore/Effects/IEffectFactory.h>
#include <MediaCore/Effects/IOneInputEffectVideo.h>
#include <MediaCore/Frames/IFactoryDataVideo.h>

#include <BaseRuntime/RefCount/SP.h>

namespace Zelbor {
namespace Proc {
namespace NN {

// The processor ("EFFECT_DEEP_NEURAL_PROCESSOR"): turns a frame of any size into its model's picture of
// the same size. The model runs at a working size near the frame's (WorkingSize), reached by padding the
// frame on the right and at the bottom when it grows both ways, by resizing otherwise; the result is
// cropped or resized back. An inner predictor of the runtime runs the model.
NETFX_EXPORT SP<IOneInputEffectVideo> CreateDeepNeuralProcessor(
    const SP<const IEffectFactory>& effectFactory, const SP<const IFactoryDataVideo>& frameFactory);

// The size the processor runs a side of size at, for the limit: the limit above it, else the side
// rounded down to a multiple of 64 plus 32 (64 below 64).
NETFX_EXPORT int WorkingSize(int size, int limit);

}  // namespace NN
}  // namespace Proc
}  // namespace Zelbor
