#pragma once

// A neural wrapper that runs the frame through one neural processor per model, in order: the restorer,
// the super-resolutor and the denoiser (denoising, then deblurring) are this effect with their models.

#include "Composite/SubEffects.h"
#include "Neural/NeuralWrapperSupport.h"

#include <ImageFx/Framework/EffectBaseOneInput.h>

#include <BaseRuntime/RefCount/RefCountImpl.h>

#include <utility>
#include <vector>

namespace Zelbor {
namespace Proc {
namespace NeuralWrappers {

// One model of the chain: its catalogue item, channel count and size bounds.
struct ChainModel
{
    DownloadableResourse::Item item;
    int channels;
    int maxWidth;
    int maxHeight;
};

template <typename Settings>
class ProcessorChainEffect : public EffectBaseOneInput<Settings>
{
    using Base = EffectBaseOneInput<Settings>;

public:
    ProcessorChainEffect(SP<const IEffectFactory> effectFactory, SP<const IFactoryDataVideo> frameFactory,
                         std::vector<ChainModel> models)
        : Base(std::move(effectFactory), std::move(frameFactory)), m_models(std::move(models))
    {
        for (std::size_t i = 0; i < m_models.size(); ++i)
            m_processors.push_back(
                SubEffects::MakeOne(*this->GetEffectFactory(), SettingsEffectDeepNeuralProcessor::CLASS_ID));
    }

    ZELBOR_REFCOUNT_FORWARD(m_refCount)

    using Base::SetSettings;
    void SetSettings(const Settings& settings) override
    {
        Base::SetSettings(settings);
        const Settings& current = this->GetCurrentSettings();
        for (std::size_t i = 0; i < m_models.size(); ++i) {
            const ChainModel& model = m_models[i];
            m_processors[i]->SetSettings(
                Processor(current, model.item, model.channels, model.maxWidth, model.maxHeight));
        }
    }

    void SetProgressController(const SP<Core::IProgressController>& controller) override
    {
        m_progress = controller;
    }

protected:
    // Without a model folder there is nothing to run: frames pass untouched.
    bool IsSettingsEmpty() const override { return this->GetCurrentSettings().modelPath.empty(); }

    void ProcessInternalImpl(SP<IDataVideo>& frame) override
    {
        ShowWorking(m_progress);
        for (const SP<IOneInputEffectVideo>& processor : m_processors)
            processor->Process(frame);
    }

private:
    RefCountImpl m_refCount;
    std::vector<ChainModel> m_models;
    std::vector<SP<IOneInputEffectVideo>> m_processors;
    SP<Core::IProgressController> m_progress;
};

template <typename Settings>
SP<IOneInputEffectVideo> MakeProcessorChain(const SP<const IEffectFactory>& effectFactory,
                                            const SP<const IFactoryDataVideo>& frameFactory,
                                            std::vector<ChainModel> models)
{
    return SP<IOneInputEffectVideo>(
        new ProcessorChainEffect<Settings>(effectFactory, frameFactory, std::move(models)));
}

}  // namespace NeuralWrappers
}  // namespace Proc
}  // namespace Zelbor
