#pragma once

#include <NetFx/NetFxExport.h>

#include <MediaCore/Effects/IEffectFactory.h>
#include <MediaCore/Effects/IOneInputEffectVideo.h>
#include <MediaCore/Frames/IFactoryDataVideo.h>

#include <BaseRuntime/RefCount/SP.h>

namespace Zelbor {
namespace Proc {
namespace NN {

// The predictor ("EFFECT_DEEP_NEURAL_PREDICTOR"): runs its model once on the frame scaled to the model's
// input size and keeps every output tensor in the predictions of its settings (GetSettingsBase). The
// frame stays as it is.
NETFX_EXPORT SP<IOneInputEffectVideo> CreateDeepNeuralPredictor(
    const SP<const IEffectFactory>& effectFactory, const SP<const IFactoryDataVideo>& frameFactory);

}  // namespace NN
}  // namespace Proc
}  // namespace Zelbor
