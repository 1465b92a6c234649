/*
 * Restores a frame by handing it whole to one fragmentor sub-effect, which this class only sets
 * up. SetSettings turns the wrapper's own settings into the fragmentor's, so a new field that
 * should reach the fragmentor has to be copied there. Frames and the progress controller are
 * passed straight on.
 */
#include <ImageFx/Effects/DeepRestorerEx.h>

#include "Composite/SubEffects.h"
#include "Neural/NeuralWrapperSupport.h"

#include <ImageFx/Framework/EffectBaseOneInput.h>

#include <PictureParams/SettingsEffectDeepNeuralFragmentor.h>
#include <PictureParams/SettingsEffectDeepRestorerEx.h>

#include <BaseRuntime/RefCount/RefCountImpl.h>

namespace Zelbor {
namespace Proc {
namespace {

// Progress, tiling and stopping are the fragmentor's.
class DeepRestorerEx : public EffectBaseOneInput<SettingsEffectDeepRestorerEx>
{
public:
    DeepRestorerEx(SP<const IEffectFactory> effectFactory, SP<const IFactoryDataVideo> frameFactory)
        : EffectBaseOneInput(std::move(effectFactory), std::move(frameFactory)),
          m_fragmentor(SubEffects::MakeOne(*GetEffectFactory(), SettingsEffectDeepNeuralFragmentor::CLASS_ID))
    {
    }

    ZELBOR_REFCOUNT_FORWARD(m_refCount)

    using EffectBaseOneInput::SetSettings;
    void SetSettings(const SettingsEffectDeepRestorerEx& settings) override
    {
        EffectBaseOneInput::SetSettings(settings);
        const SettingsEffectDeepRestorerEx& current = GetCurrentSettings();
        // ModelFile puts the downloaded-libraries folder in place of a model folder outside it, so
        // the path given to the fragmentor can differ from current.modelPath.
        SettingsEffectDeepNeuralFragmentor fragmentor(
            NeuralWrappers::ModelFile(current, DownloadableResourse::DeepRestorer), 256, 256, 1);
        fragmentor.modelFlag = true;
        // Overlap and crop follow the caller's settings, while the numbers and the flag above are
        // fixed.
        fragmentor.overlapX = current.overlapX;
        fragmentor.overlapY = current.overlapY;
        fragmentor.crop = current.crop;
        m_fragmentor->SetSettings(fragmentor);
    }

    void SetProgressController(const SP<Core::IProgressController>& controller) override
    {
        // Not stored, unlike in the other wrappers: the controller goes to the fragmentor at once,
        // and a null one is passed on as well.
        m_fragmentor->SetProgressController(controller);
    }

protected:
    // Without a model folder there is nothing to run: frames pass untouched.
    bool IsSettingsEmpty() const override { return GetCurrentSettings().modelPath.empty(); }

    void ProcessInternalImpl(SP<IDataVideo>& frame) override { m_fragmentor->Process(frame); }

private:
    RefCountImpl m_refCount;
    SP<IOneInputEffectVideo> m_fragmentor;
};

}  // namespace

SP<IOneInputEffectVideo> CreateDeepRestorerEx(const SP<const IEffectFactory>& effectFactory,
                                              const SP<const IFactoryDataVideo>& frameFactory)
{
    return SP<IOneInputEffectVideo>(new DeepRestorerEx(effectFactory, frameFactory));
}

}  // namespace Proc
}  // namespace Zelbor
