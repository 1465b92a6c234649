/*
 * Builds the super-resolution effect as a chain of a single three-channel model with size bounds
 * of 4096 x 4096. MakeProcessorChain supplies the handling of settings, progress and an empty
 * model folder.
 */
#include <ImageFx/Effects/DeepSuperResolutor.h>

#include "Neural/ProcessorChainEffect.h"

#include <PictureParams/SettingsEffectDeepSuperResolutor.h>

namespace Zelbor {
namespace Proc {

// The super-resolution model, on colour.
SP<IOneInputEffectVideo> CreateDeepSuperResolutor(const SP<const IEffectFactory>& effectFactory,
                                                  const SP<const IFactoryDataVideo>& frameFactory)
{
    return NeuralWrappers::MakeProcessorChain<SettingsEffectDeepSuperResolutor>(
        effectFactory, frameFactory, {{DownloadableResourse::DeepSuperResolutor, 3, 4096, 4096}});
}

}  // namespace Proc
}  // namespace Zelbor
