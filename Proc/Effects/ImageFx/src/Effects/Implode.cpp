#include <ImageFx/Effects/Implode.h>

#include "Composite/SubEffects.h"

#include <ImageFx/Framework/EffectBaseOneInput.h>

#include <PictureParams/SettingsEffectImplode.h>
#include <PictureParams/SettingsEffectRemapping.h>

#include <BaseRuntime/RefCount/RefCountImpl.h>

#include <cmath>
#include <utility>

namespace Zelbor {
namespace Proc {
namespace {

// Moves pixels inside the ellipse inscribed in the frame along the rays from its centre by the runtime's
// remapping: the source of a pixel at normalised distance rho is scaled by 1 + f(2rho^3 - 3rho^2 + 1),
// so the centre is shrunk (f > 0) or magnified (f < 0) and the ellipse and everything outside stay.
class Implode : public EffectBaseOneInput<SettingsEffectImplode>
{
public:
    Implode(SP<const IEffectFactory> effectFactory, SP<const IFactoryDataVideo> frameFactory)
        : EffectBaseOneInput(std::move(effectFactory), std::move(frameFactory),
                             SettingsEffectImplode(0.0, SettingsEffectImplode::MODE_PINCH)),
          m_remapping(SubEffects::MakeOne(*GetEffectFactory(), SettingsEffectRemapping::CLASS_ID))
    {
    }

    ZELBOR_REFCOUNT_FORWARD(m_refCount)

protected:
    bool IsSettingsEmpty() const override { return std::abs(GetCurrentSettings().Amount) <= 1e-5; }

    void ProcessInternalImpl(SP<IDataVideo>& frame) override
    {
        const SettingsEffectImplode& s = GetCurrentSettings();
        const float cx = 0.5f * static_cast<float>(frame->GetFrameInfo()->width);
        const float cy = 0.5f * static_cast<float>(frame->GetFrameInfo()->height);
        const double k = s.Mode == SettingsEffectImplode::MODE_PINCH ? 1.0 : -0.5;
        const float f = static_cast<float>(s.Amount * k / 100.0);
        m_remapping->SetSettings(SettingsEffectRemapping([cx, cy, f](int x, int y) {
            const float hx = static_cast<float>(x) / cx - 1.0f;
            const float hy = static_cast<float>(y) / cy - 1.0f;
            const float rho = std::sqrt(hx * hx + hy * hy);
            if (!(rho < 1.0f))
                return std::make_pair(static_cast<float>(x), static_cast<float>(y));
            const double r = rho;
            const float scale = static_cast<float>(1.0 + f * (2.0 * r * r * r - 3.0 * r * r + 1.0));
            return std::make_pair(cx * (hx * scale + 1.0f), cy * (hy * scale + 1.0f));
        }));
        m_remapping->Process(frame);
    }

private:
    RefCountImpl m_refCount;
    SP<IOneInputEffectVideo> m_remapping;
};

}  // namespace

SP<IOneInputEffectVideo> CreateImplode(const SP<const IEffectFactory>& effectFactory,
                                       const SP<const IFactoryDataVideo>& frameFactory)
{
    return SP<IOneInputEffectVideo>(new Implode(effectFactory, frameFactory));
}

}  // namespace Proc
}  // namespace Zelbor
