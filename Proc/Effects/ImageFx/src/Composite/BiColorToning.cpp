#include <ImageFx/Effects/BiColorToning.h>

#include "Composite/BiColorToningRows.h"
#include "Composite/SubEffects.h"
#include "Effects/ByteCurve.h"
#include "Effects/RowBands.h"

#include <ImageFx/Framework/EffectBaseOneInput.h>

#include <PictureParams/SettingsEffectBiColorToning.h>
#include <PictureParams/SettingsEffectSplitToning.h>
#include <PictureParams/SettingsEffectVibrance.h>

#include <MediaCore/PixelFormats/PixFmtDescription.h>
#include <MediaCore/Settings/SettingsEffectImageBlender.h>

#include <BaseRuntime/RefCount/RefCountImpl.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

namespace Zelbor {
namespace Proc {

namespace {

// A fixed chain of runtime effects: split toning, back to the frame's format, a half-strength blend with
// the frame as it came, vibrance, brightness. Frames of BGRA large enough to be cut into bands for the
// pool go through all of it in one pass per band instead, from each pixel straight to its result.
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
        blend.Opacity = BiColorToningDetail::BLEND_OPACITY;
        m_blender->SetSettings(blend);
        SettingsEffectColorBalance balance;
        balance.Brightness = BiColorToningDetail::BRIGHTNESS;
        balance.GammaWeight = 100;
        m_balance->SetSettings(balance);
        SettingsEffectVibrance vibrance;
        vibrance.Strength = BiColorToningDetail::VIBRANCE_STRENGTH;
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
#if CV_SIMD
        const Conf::FrameInfo& info = *frame->GetFrameInfo();
        if (frame->GetPixelFormat() == PIX_FMT_BGRA &&
            std::uint64_t{info.width} * info.height >= RowBands::PARALLEL_PIXELS) {
            frame = InOnePass(*frame);
            return;
        }
#endif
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
#if CV_SIMD
    SP<IDataVideo> InOnePass(const IDataVideo& frame)
    {
        // The brightness is the runtime's colour balance as set once, read off the first time.
        if (!m_brightness)
            m_brightness = ByteCurve::Of(*m_balance, *GetFrameFactory());
        const SettingsEffectBiColorToning& s = GetCurrentSettings();
        SP<IDataVideo> result = GetFrameFactory()->CreateDataVideo(PIX_FMT_BGRA, frame.GetFrameInfo());
        const Conf::FrameInfo& info = *frame.GetFrameInfo();
        BiColorToningDetail::Tone(s.ColorFirst, s.ColorSecond, *m_brightness, frame.GetPlane(0),
                                  result->GetPlane(0), info.width, info.height);
        return result;
    }
#endif

    RefCountImpl m_refCount;
    SP<ITwoInputEffectVideo> m_blender;
    SP<IOneInputEffectVideo> m_balance;
    SP<IOneInputEffectVideo> m_splitToning;
    SP<IOneInputEffectVideo> m_vibrance;
    SP<IOneInputEffectVideo> m_converter;
    std::optional<ByteCurve> m_brightness;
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
