#include <ImageFx/Effects/Pixelate.h>

#include "Composite/SubEffects.h"

#include <ImageFx/Framework/EffectBaseOneInput.h>

#include <PictureParams/SettingsEffectPixelate.h>

#include <MediaCore/Settings/SettingsResizer.h>

#include <BaseRuntime/Exceptions/AddStack.h>
#include <BaseRuntime/Exceptions/EffectException.h>
#include <BaseRuntime/RefCount/RefCountImpl.h>

#include <glog/logging.h>

#include <algorithm>

namespace Zelbor {
namespace Proc {
namespace {

// Shrinks the picture and enlarges it back with two of the runtime's resizers. The shrinking factor is
// 32 / (shorter side) at strength 100 and above and rises along a cubic towards 1 as the strength
// approaches 0. The resizers are configured once per frame description and settings.
class Pixelate : public EffectBaseOneInput<SettingsEffectPixelate>
{
public:
    Pixelate(SP<const IEffectFactory> effectFactory, SP<const IFactoryDataVideo> frameFactory)
        : EffectBaseOneInput(std::move(effectFactory), std::move(frameFactory)),
          m_downscaler(SubEffects::MakeOne(*GetEffectFactory(), SettingsResizer::CLASS_ID)),
          m_upscaler(SubEffects::MakeOne(*GetEffectFactory(), SettingsResizer::CLASS_ID))
    {
    }

    ZELBOR_REFCOUNT_FORWARD(m_refCount)

    // Only forgets the configured description, so that the next frame configures the resizers again.
    void Reset() override { m_configured = Conf::FrameInfo{0, 0, 0, 0}; }

    // The factor by which a frame whose shorter side is shorter is shrunk at the strength.
    static double Scale(double strength, std::uint32_t shorter)
    {
        const double a = 32.0 / shorter;
        const double b = 100.0 / (strength + 1.0);
        if (b < 0.9900990099009901)
            return a;
        const double t = (b - 0.9900990099009901) / 99.00990099009901;
        return a * (2 * t * t * t - 3 * t * t + 1) + (3 * t * t - 2 * t * t * t);
    }

protected:
    bool IsSettingsEmpty() const override { return GetCurrentSettings().Strength < 1e-5; }

    void ProcessInternalImpl(SP<IDataVideo>& frame) override
    {
        const Conf::FrameInfo info = *frame->GetFrameInfo();
        if (info.width == 0 || info.height == 0)
            BOOST_THROW_EXCEPTION(AddStack(EffectException(GetEffectId() + ": the frame has no pixels")));
        if (info != m_configured) {
            m_configured = info;
            const SettingsEffectPixelate& s = GetCurrentSettings();
            const double scale = Scale(s.Strength, std::min(info.width, info.height));
            LOG(INFO) << "Pixelate scale: " << scale;
            SettingsResizer resizer;
            resizer.Mode = SettingsResizer::MODE_SCALE;
            resizer.Scale = scale;
            resizer.ExactWidth = true;
            resizer.ExactHeight = true;
            resizer.Method = s.MethodDownscale;
            m_downscaler->SetSettings(resizer);
            resizer.Mode = SettingsResizer::MODE_SIZE;
            resizer.Fit = SettingsResizer::FIT_EXACT;
            resizer.SetTarget(info);
            resizer.Method = s.MethodUpscale;
            m_upscaler->SetSettings(resizer);
        }
        m_downscaler->Process(frame);
        m_upscaler->Process(frame);
        frame->SetRegion(0, 0, info.width, info.height);
    }

private:
    RefCountImpl m_refCount;
    SP<IOneInputEffectVideo> m_downscaler;
    SP<IOneInputEffectVideo> m_upscaler;
    Conf::FrameInfo m_configured{0, 0, 0, 0};
};

}  // namespace

SP<IOneInputEffectVideo> CreatePixelate(const SP<const IEffectFactory>& effectFactory,
                                        const SP<const IFactoryDataVideo>& frameFactory)
{
    return SP<IOneInputEffectVideo>(new Pixelate(effectFactory, frameFactory));
}

}  // namespace Proc
}  // namespace Zelbor
