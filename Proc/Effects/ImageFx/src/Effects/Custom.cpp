#include <ImageFx/Effects/Custom.h>

#include <ImageFx/Framework/EffectBaseOneInput.h>

#include <PictureParams/SettingsEffectCustom.h>

#include <BaseRuntime/RefCount/RefCountImpl.h>

namespace Zelbor {
namespace Proc {
namespace {

// Calls the settings' function with the frame. Every SetSettings takes the new function, since two
// functions never compare equal.
class Custom : public EffectBaseOneInput<SettingsEffectCustom>
{
public:
    using EffectBaseOneInput::EffectBaseOneInput;

    ZELBOR_REFCOUNT_FORWARD(m_refCount)

protected:
    bool IsSettingsEmpty() const override { return !GetCurrentSettings().Function; }

    void ProcessInternalImpl(SP<IDataVideo>& frame) override
    {
        // A copy: the function may give the effect new settings while it runs.
        const SettingsEffectCustom::FunctionType function = GetCurrentSettings().Function;
        function(frame);
    }

private:
    RefCountImpl m_refCount;
};

}  // namespace

SP<IOneInputEffectVideo> CreateCustom(const SP<const IEffectFactory>& effectFactory,
                                      const SP<const IFactoryDataVideo>& frameFactory)
{
    return SP<IOneInputEffectVideo>(new Custom(effectFactory, frameFactory));
}

}  // namespace Proc
}  // namespace Zelbor
