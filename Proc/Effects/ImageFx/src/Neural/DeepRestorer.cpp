#include <ImageFx/Effects/DeepRestorer.h>

#include "Composite/SubEffects.h"
#include "Neural/NeuralWrapperSupport.h"

#include <ImageFx/Framework/EffectBaseOneInput.h>

#include <PictureParams/SettingsEffectDeepRestorer.h>

#include <BaseRuntime/RefCount/RefCountImpl.h>

namespace Zelbor {
namespace Proc {
namespace {

class DeepRestorer : public EffectBaseOneInput<SettingsEffectDeepRestorer>
{
public:
    DeepRestorer(SP<const IEffectFactory> effectFactory, SP<const IFactoryDataVideo> frameFactory)
        : EffectBaseOneInput(std::move(effectFactory), std::move(frameFactory)),
          m_processor(SubEffects::MakeOne(*GetEffectFactory(), SettingsEffectDeepNeuralProcessor::CLASS_ID))
    {
    }

    ZELBOR_REFCOUNT_FORWARD(m_refCount)

    using EffectBaseOneInput::SetSettings;
    void SetSettings(const SettingsEffectDeepRestorer& settings) override
    {
        EffectBaseOneInput::SetSettings(settings);
        const SettingsEffectDeepRestorer& current = GetCurrentSettings();
        m_processor->SetSettings(
            NeuralWrappers::Processor(current, DownloadableResourse::DeepRestorerEntire, 1, 3072, 3072));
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
        m_processor->Process(frame);
    }

private:
    RefCountImpl m_refCount;
    SP<IOneInputEffectVideo> m_processor;
    SP<Core::IProgressController> m_progress;
};

}  // namespace

SP<IOneInputEffectVideo> CreateDeepRestorer(const SP<const IEffectFactory>& effectFactory,
                                            const SP<const IFactoryDataVideo>& frameFactory)
{
    return SP<IOneInputEffectVideo>(new DeepRestorer(effectFactory, frameFactory));
}

}  // namespace Proc
}  // namespace Zelbor
