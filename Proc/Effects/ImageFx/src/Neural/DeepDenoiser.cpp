#include <ImageFx/Effects/DeepDenoiser.h>

#include "Composite/SubEffects.h"
#include "Neural/NeuralWrapperSupport.h"

#include <ImageFx/Framework/EffectBaseOneInput.h>

#include <PictureParams/SettingsEffectDeepDenoiser.h>

#include <BaseRuntime/RefCount/RefCountImpl.h>

namespace Zelbor {
namespace Proc {
namespace {

class DeepDenoiser : public EffectBaseOneInput<SettingsEffectDeepDenoiser>
{
public:
    DeepDenoiser(SP<const IEffectFactory> effectFactory, SP<const IFactoryDataVideo> frameFactory)
        : EffectBaseOneInput(std::move(effectFactory), std::move(frameFactory)),
          m_denoiser(SubEffects::MakeOne(*GetEffectFactory(), SettingsEffectDeepNeuralProcessor::CLASS_ID)),
          m_deblurer(SubEffects::MakeOne(*GetEffectFactory(), SettingsEffectDeepNeuralProcessor::CLASS_ID))
    {
    }

    ZELBOR_REFCOUNT_FORWARD(m_refCount)

    using EffectBaseOneInput::SetSettings;
    void SetSettings(const SettingsEffectDeepDenoiser& settings) override
    {
        EffectBaseOneInput::SetSettings(settings);
        const SettingsEffectDeepDenoiser& current = GetCurrentSettings();
        m_denoiser->SetSettings(
            NeuralWrappers::Processor(current, DownloadableResourse::DeepDenoiser, 3, 3072, 3072));
        m_deblurer->SetSettings(
            NeuralWrappers::Processor(current, DownloadableResourse::DeepDeblurer, 3, 3072, 3072));
    }

    void SetProgressController(const SP<Core::IProgressController>& controller) override
    {
        m_progress = controller;
    }

protected:
    // Without a model folder there is nothing to run: frames pass untouched.
    bool IsSettingsEmpty() const override { return GetCurrentSettings().modelPath.empty(); }

    void ProcessInternalImpl(SP<IDataVideo>& frame) override
    {
        NeuralWrappers::ShowWorking(m_progress);
        m_denoiser->Process(frame);
        m_deblurer->Process(frame);
    }

private:
    RefCountImpl m_refCount;
    SP<IOneInputEffectVideo> m_denoiser;
    SP<IOneInputEffectVideo> m_deblurer;
    SP<Core::IProgressController> m_progress;
};

}  // namespace

SP<IOneInputEffectVideo> CreateDeepDenoiser(const SP<const IEffectFactory>& effectFactory,
                                            const SP<const IFactoryDataVideo>& frameFactory)
{
    return SP<IOneInputEffectVideo>(new DeepDenoiser(effectFactory, frameFactory));
}

}  // namespace Proc
}  // namespace Zelbor
