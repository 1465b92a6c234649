#include <ImageFx/Effects/Empty.h>

#include <ImageFx/Framework/EffectBaseOneInput.h>

#include <PictureParams/SettingsEffectEmpty.h>

#include <BaseRuntime/RefCount/RefCountImpl.h>

namespace Zelbor {
namespace Proc {
namespace {

// Its settings are always empty, so Process hands every frame back untouched and never counts it.
class EmptyEffect : public EffectBaseOneInput<SettingsEffectEmpty>
{
public:
    using EffectBaseOneInput::EffectBaseOneInput;

    ZELBOR_REFCOUNT_FORWARD(m_refCount)

protected:
    void ProcessInternalImpl(SP<IDataVideo>&) override {}

private:
    RefCountImpl m_refCount;
};

}  // namespace

SP<IOneInputEffectVideo> CreateEmpty(const SP<const IEffectFactory>& effectFactory,
                                     const SP<const IFactoryDataVideo>& frameFactory)
{
    return SP<IOneInputEffectVideo>(new EmptyEffect(effectFactory, frameFactory));
}

}  // namespace Proc
}  // namespace Zelbor
