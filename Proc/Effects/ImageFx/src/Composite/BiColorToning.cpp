#include <ImageFx/Effects/BiColorToning.h>

#include "Composite/SubEffects.h"

#include <ImageFx/Framework/EffectBaseOneInput.h>

#include <PictureParams/SettingsEffectBiColorToning.h>
#include <PictureParams/SettingsEffectSplitToning.h>
#include <PictureParams/SettingsEffectVibrance.h>

#include <MediaCore/PixelFormats/PixFmtDescription.h>
#include <MediaCore/Settings/SettingsEffectImageBlender.h>

#include <BaseRuntime/RefCount/RefCountImpl.h>

namespace Zelbor {
namespace Proc {
namespace {

// A fixed chain of runtime effects: split toning, back to the frame's format, a half-strength blend with
// the frame as it came, vibrance, brightness.
class BiColorToning : public EffectBaseOneInput<SettingsEffectBiColorToning>
{
public:
    BiColorToning(SP<const IEffectFactory> effectFactory, SP<const IFactoryDataVideo> frameFactory)
        : EffectBaseOneInput(std::move(effectFactory), std::move(frameFactory)),
          m_blender(SubEffects::MakeTwo(*GetEffectFactory(), SettingsEffectImageBlender::CLASS_ID)),
          m_balance(SubEffects::MakeOne(*GetEffectFactory(), SettingsEffectColorBalance::CLASS_ID)),
          m_splitToning(SubEffects::MakeOne(*GetEffectFactory(), SettingsEffectSplitToning::CLASS_ID)),
          m_vibrance(SubEffects::MakeOne(*GetEffectFactory(), SettingsEffectVibrance::CLASS_ID)),
          m_converter(SubEffects::MakeOne(*GetEffectFactory(), SettingsColorspaceConverter::CLASS_ID))
    {
        SettingsEffectImageBlender blend;
        blend.Opacity = 127;
        m_blender->SetSettings(blend);
        SettingsEffectColorBalance balance;
        balance.Brightness = 10;
        balance.GammaWeight = 100;
        m_balance->SetSettings(balance);
        SettingsEffectVibrance vibrance;
        vibrance.Strength = 50;
        m_vibrance->SetSettings(vibrance);
    }

    ZELBOR_REFCOUNT_FORWARD(m_refCount)

    // The split toning gets the colours every time, also when they did not change.
    void SetSettings(const SettingsEffectBiColorToning& settings) override
    {
        EffectBaseOneInput::SetSettings(settings);
        SettingsEffectSplitToning toning;
        toning.ColorFirst = GetCurrentSettings().ColorFirst;
        toning.ColorSecond = GetCurrentSettings().ColorSecond;
        m_splitToning->SetSettings(toning);
    }
    using EffectBaseOneInput::SetSettings;

protected:
    void ProcessInternalImpl(SP<IDataVideo>& frame) override
    {
        const int format = frame->GetPixelFormat();
        if (format != m_format) {
            m_converter->SetSettings(SubEffects::ConverterTo({format}));
            m_format = format;
        }
        // The split toning and the converter hand back new frames, so the frame as it came stays for the
        // blend; a converter that finds nothing to do hands back the frame itself, which is then copied.
        SP<IDataVideo> work = frame;
        m_splitToning->Process(work);
        m_converter->Process(work);
        if (work == frame)
            work = frame->Clone(IDataVideo::CopyDataCompact);
        m_blender->Process(work, frame);
        m_vibrance->Process(work);
        m_balance->Process(work);
        frame = work;
    }

private:
    RefCountImpl m_refCount;
    SP<ITwoInputEffectVideo> m_blender;
    SP<IOneInputEffectVideo> m_balance;
    SP<IOneInputEffectVideo> m_splitToning;
    SP<IOneInputEffectVideo> m_vibrance;
    SP<IOneInputEffectVideo> m_converter;
    int m_format = PIX_FMT_NONE;
};

}  // namespace

SP<IOneInputEffectVideo> CreateBiColorToning(const SP<const IEffectFactory>& effectFactory,
                                             const SP<const IFactoryDataVideo>& frameFactory)
{
    return SP<IOneInputEffectVideo>(new BiColorToning(effectFactory, frameFactory));
}

}  // namespace Proc
}  // namespace Zelbor
