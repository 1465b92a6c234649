/*
 * Builds the two-stage denoiser by handing MakeProcessorChain a list of two models. The list order
 * is the running order, so the second model works on what the first one left in the frame.
 */
#include <ImageFx/Effects/DeepDenoiser.h>

#include "Neural/ProcessorChainEffect.h"

#include <PictureParams/SettingsEffectDeepDenoiser.h>

namespace Zelbor {
namespace Proc {

// Denoising, then deblurring, each by its model.
SP<IOneInputEffectVideo> CreateDeepDenoiser(const SP<const IEffectFactory>& effectFactory,
                                            const SP<const IFactoryDataVideo>& frameFactory)
{
    return NeuralWrappers::MakeProcessorChain<SettingsEffectDeepDenoiser>(
        effectFactory, frameFactory,
        {{DownloadableResourse::DeepDenoiser, 3, 3072, 3072},
         {DownloadableResourse::DeepDeblurer, 3, 3072, 3072}});
}

}  // namespace Proc
}  // namespace Zelbor
