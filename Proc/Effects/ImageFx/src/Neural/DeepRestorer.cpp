/*
 * Builds the grey restorer as a chain of a single one-channel model. Settings, progress and the
 * empty model folder are dealt with by ProcessorChainEffect, so only the model row is chosen here.
 */
#include <ImageFx/Effects/DeepRestorer.h>

#include "Neural/ProcessorChainEffect.h"

#include <PictureParams/SettingsEffectDeepRestorer.h>

namespace Zelbor {
namespace Proc {

// The whole-picture restoration model, on grey.
SP<IOneInputEffectVideo> CreateDeepRestorer(const SP<const IEffectFactory>& effectFactory,
                                            const SP<const IFactoryDataVideo>& frameFactory)
{
    return NeuralWrappers::MakeProcessorChain<SettingsEffectDeepRestorer>(
        effectFactory, frameFactory, {{DownloadableResourse::DeepRestorerEntire, 1, 3072, 3072}});
}

}  // namespace Proc
}  // namespace Zelbor
