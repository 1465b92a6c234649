#include <ImageFx/Effects/OilPaint.h>

#include "Composite/SubEffects.h"

#include <ImageFx/Framework/EffectBaseOneInput.h>

#include <PictureParams/ImplRudidNames.h>

#include <MediaCore/Settings/SettingsEffectOilPaint.h>
#include <MediaCore/Settings/SettingsResizer.h>

#include <BaseRuntime/RefCount/RefCountImpl.h>

#include <algorithm>

namespace Zelbor {
namespace Proc {
namespace {

// Runs the runtime's painter on frames whose shorter side is at most 2048 pixels: a larger frame is
// halved (both sides rounded up to even first) until it fits, painted and scaled back. The painter gets
// the settings as they are, so on a halved frame they cover a larger share of the picture.
class OilPaint : public EffectBaseOneInput<SettingsEffectOilPaint>
{
public:
    static constexpr std::uint32_t LARGEST_SHORTER_SIDE = 2048;

    OilPaint(SP<const IEffectFactory> effectFactory, SP<const IFactoryDataVideo> frameFactory)
        : EffectBaseOneInput(std::move(effectFactory), std::move(frameFactory)),
          m_painter(GetEffectFactory()->CreateOneInputEffect(SettingsEffectOilPaint::CLASS_ID,
                                                             ImplRudidNames::IMAGEMAGICK, nullptr)),
          m_downscaler(SubEffects::MakeOne(*GetEffectFactory(), SettingsResizer::CLASS_ID)),
          m_upscaler(SubEffects::MakeOne(*GetEffectFactory(), SettingsResizer::CLASS_ID))
    {
    }

    ZELBOR_REFCOUNT_FORWARD(m_refCount)

    // Only forgets the configured description, so that the next frame configures the sub-effects again.
    void Reset() override { m_configured = Conf::FrameInfo{0, 0, 0, 0}; }

protected:
    void ProcessInternalImpl(SP<IDataVideo>& frame) override
    {
        const Conf::FrameInfo info = *frame->GetFrameInfo();
        Conf::FrameInfo even = info;
        even.width += info.width % 2;
        even.height += info.height % 2;
        if (even != m_configured) {
            m_painter->SetSettings(GetCurrentSettings());
            m_configured = even;
            SettingsResizer resizer;
            resizer.Mode = SettingsResizer::MODE_SIZE;
            resizer.Fit = SettingsResizer::FIT_EXACT;
            resizer.SetTarget(even);
            resizer.Method = SettingsResizer::METHOD_BICUBIC;
            m_upscaler->SetSettings(resizer);

            m_downscale = false;
            std::uint32_t w = even.width;
            std::uint32_t h = even.height;
            while (std::min(w, h) > LARGEST_SHORTER_SIDE) {
                w >>= 1;
                h >>= 1;
                m_downscale = true;
            }
            resizer.Width = static_cast<int>(w);
            resizer.Height = static_cast<int>(h);
            resizer.Fit = SettingsResizer::FIT_INSIDE_SHRINK;
            resizer.Method = SettingsResizer::METHOD_FAST_BILINEAR;
            m_downscaler->SetSettings(resizer);
        }
        if (m_downscale)
            m_downscaler->Process(frame);
        m_painter->Process(frame);
        if (m_downscale) {
            m_upscaler->Process(frame);
            frame->SetRegion(0, 0, info.width, info.height);
        }
    }

private:
    RefCountImpl m_refCount;
    SP<IOneInputEffectVideo> m_painter;
    SP<IOneInputEffectVideo> m_downscaler;
    SP<IOneInputEffectVideo> m_upscaler;
    Conf::FrameInfo m_configured{0, 0, 0, 0};
    bool m_downscale = false;
};

}  // namespace

SP<IOneInputEffectVideo> CreateOilPaint(const SP<const IEffectFactory>& effectFactory,
                                        const SP<const IFactoryDataVideo>& frameFactory)
{
    return SP<IOneInputEffectVideo>(new OilPaint(effectFactory, frameFactory));
}

}  // namespace Proc
}  // namespace Zelbor
