/*
 * Builds a sketch look from a generated gray texture composed with a gray rendering of the frame.
 * The texture starts black and passes through noise, motion blur and charcoal, at no more than 512
 * pixels a side, then is tiled out to the frame's size. The sub-effects are made once and kept;
 * settings reach them through ConfigureParts, while the pad follows the frame size and the
 * converter is set before each use.
 */
#include <ImageFx/Effects/Sketch.h>

#include "Composite/SubEffects.h"

#include <ImageFx/Framework/EffectBaseOneInput.h>

#include <PictureParams/SettingsEffectSketch.h>

#include <MediaCore/PixelFormats/PixFmtDescription.h>
#include <MediaCore/Settings/Color.h>
#include <MediaCore/Settings/CropInfo.h>
#include <MediaCore/Settings/SettingsEffectPad.h>

#include <BaseRuntime/RefCount/RefCountImpl.h>

namespace Zelbor {
namespace Proc {
namespace {

// The texture's largest side; bigger pictures get it tiled out by the pad.
constexpr std::uint32_t SKETCH_TEXTURE_SIDE = 512;

class Sketch : public EffectBaseOneInput<SettingsEffectSketch>
{
public:
    // The parameters have been moved into the base by the time the members are built, so the
    // sub-effects come from GetEffectFactory().
    Sketch(SP<const IEffectFactory> effectFactory, SP<const IFactoryDataVideo> frameFactory)
        : EffectBaseOneInput(std::move(effectFactory), std::move(frameFactory)),
          m_converter(SubEffects::MakeOne(*GetEffectFactory(), SettingsColorspaceConverter::CLASS_ID)),
          m_noise(SubEffects::MakeOne(*GetEffectFactory(), SettingsEffectNoiseVideo::CLASS_ID)),
          m_motion(SubEffects::MakeOne(*GetEffectFactory(), SettingsEffectBlurRadial::CLASS_ID)),
          m_charcoal(SubEffects::MakeOne(*GetEffectFactory(), SettingsEffectCharcoal::CLASS_ID)),
          m_pad(SubEffects::MakeOne(*GetEffectFactory(), SettingsEffectPad::CLASS_ID)),
          m_compose(SubEffects::MakeTwo(*GetEffectFactory(), SettingsEffectCompose::CLASS_ID))
    {
        // Needed here because SetSettings returns early when given settings equal to the initial
        // ones, which would leave the parts unconfigured.
        ConfigureParts();
    }

    ZELBOR_REFCOUNT_FORWARD(m_refCount)

    void SetSettings(const SettingsEffectSketch& settings) override
    {
        if (GetCurrentSettings() == settings)
            return;
        // The base stores the settings first, since ConfigureParts reads them back through
        // GetCurrentSettings().
        EffectBaseOneInput::SetSettings(settings);
        ConfigureParts();
    }
    using EffectBaseOneInput::SetSettings;

protected:
    void ProcessInternalImpl(SP<IDataVideo>& frame) override
    {
        const Conf::FrameInfo info = *frame->GetFrameInfo();
        // The comparison keeps the unsigned subtraction from wrapping on small frames. A 1920x1080
        // frame gives excesses of 1408 and 568, so a 512x512 texture; a 400x300 frame gives none
        // and skips the pad.
        const std::uint32_t excessX = info.width > SKETCH_TEXTURE_SIDE ? info.width - SKETCH_TEXTURE_SIDE : 0;
        const std::uint32_t excessY =
            info.height > SKETCH_TEXTURE_SIDE ? info.height - SKETCH_TEXTURE_SIDE : 0;
        // The pad's settings depend on the frame info alone, so they are renewed only when it
        // changes. With no excess the old ones stay, unused.
        if (info != m_info) {
            m_info = info;
            if (excessX != 0 || excessY != 0)
                m_pad->SetSettings(
                    SettingsEffectPad(CropInfo(0, excessX, 0, excessY), SettingsEffectPad::PAD_TILE));
        }

        Conf::FrameInfo textureInfo = info;
        textureInfo.width = info.width - excessX;
        textureInfo.height = info.height - excessY;
        SP<IDataVideo> texture = GetFrameFactory()->CreateDataVideo(PIX_FMT_GRAY8, &textureInfo);
        texture->Fill(Color::Black(0));
        m_noise->Process(texture);
        m_motion->Process(texture);
        m_charcoal->Process(texture);
        // The texture is brought back to gray after charcoal, so both inputs of the compose step
        // are PIX_FMT_GRAY8.
        m_converter->SetSettings(SubEffects::ConverterTo({PIX_FMT_GRAY8}));
        m_converter->Process(texture);
        if (excessX != 0 || excessY != 0)
            m_pad->Process(texture);

        // Work goes on through a second pointer; the caller's is replaced only at the end, once
        // composing is done.
        SP<IDataVideo> gray = frame;
        m_converter->SetSettings(SubEffects::ConverterTo({PIX_FMT_GRAY8}));
        m_converter->Process(gray);
        // A frame already gray would be composed in place: the caller's frame is never written.
        if (gray == frame)
            gray = frame->Clone(IDataVideo::CopyDataCompact);
        m_compose->Process(gray, texture);
        frame = gray;
    }

private:
    // Hands the noise, motion, charcoal and compose sub-effects their parts of the settings.
    void ConfigureParts()
    {
        const SettingsEffectSketch& s = GetCurrentSettings();
        m_noise->SetSettings(s.NOISE);
        m_motion->SetSettings(s.MOTION);
        m_charcoal->SetSettings(s.CHARCOAL);
        m_compose->SetSettings(s.Compose);
    }

    RefCountImpl m_refCount;
    SP<IOneInputEffectVideo> m_converter;
    SP<IOneInputEffectVideo> m_noise;
    SP<IOneInputEffectVideo> m_motion;
    SP<IOneInputEffectVideo> m_charcoal;
    SP<IOneInputEffectVideo> m_pad;
    SP<ITwoInputEffectVideo> m_compose;
    // Info of the last frame processed, zeros before the first, so the first real frame sets up
    // the pad if it needs one.
    Conf::FrameInfo m_info{0, 0, 0, 0};
};

}  // namespace

SP<IOneInputEffectVideo> CreateSketch(const SP<const IEffectFactory>& effectFactory,
                                      const SP<const IFactoryDataVideo>& frameFactory)
{
    return SP<IOneInputEffectVideo>(new Sketch(effectFactory, frameFactory));
}

}  // namespace Proc
}  // namespace Zelbor
