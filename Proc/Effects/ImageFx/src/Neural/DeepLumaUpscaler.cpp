/*
 * Runs a one-channel neural model over the brightness of a frame only. The frame is converted to
 * planar YUV 4:4:4, its first plane is copied into a grey frame, the model works on that, and the
 * outcome is copied back over the plane, while the chroma planes stay as the conversion left them.
 * Both sub-effects get their settings in SetSettings, so that has to come before the first frame.
 */
#include <ImageFx/Effects/DeepLumaUpscaler.h>

#include "Composite/SubEffects.h"
#include "Neural/NeuralWrapperSupport.h"

#include <ImageFx/Framework/EffectBaseOneInput.h>

#include <PictureParams/SettingsEffectDeepLumaUpscaler.h>

#include <MediaCore/Frames/FrameOps.h>
#include <MediaCore/PixelFormats/PixFmtDescription.h>

#include <BaseRuntime/RefCount/RefCountImpl.h>

namespace Zelbor {
namespace Proc {
namespace {

class DeepLumaUpscaler : public EffectBaseOneInput<SettingsEffectDeepLumaUpscaler>
{
public:
    DeepLumaUpscaler(SP<const IEffectFactory> effectFactory, SP<const IFactoryDataVideo> frameFactory)
        : EffectBaseOneInput(std::move(effectFactory), std::move(frameFactory)),
          m_converter(SubEffects::MakeOne(*GetEffectFactory(), SettingsColorspaceConverter::CLASS_ID)),
          m_processor(SubEffects::MakeOne(*GetEffectFactory(), SettingsEffectDeepNeuralProcessor::CLASS_ID))
    {
    }

    ZELBOR_REFCOUNT_FORWARD(m_refCount)

    using EffectBaseOneInput::SetSettings;
    void SetSettings(const SettingsEffectDeepLumaUpscaler& settings) override
    {
        EffectBaseOneInput::SetSettings(settings);
        // Read back after the base call, so that the processor is set up from what the base now
        // holds.
        const SettingsEffectDeepLumaUpscaler& current = GetCurrentSettings();
        m_converter->SetSettings(NeuralWrappers::ConvertTo(PIX_FMT_YUV444P));
        m_processor->SetSettings(
            NeuralWrappers::Processor(current, DownloadableResourse::DeepLumaUpscaler, 1, 5168, 5168));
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
        // Taken by value, since the converter gets the frame pointer by reference and can put
        // another frame behind it.
        const Conf::FrameInfo info = *frame->GetFrameInfo();
        // Has to come before the plane is read: plane 0 is pure luma in YUV444P, while in a packed
        // colour format it would hold all the channels.
        m_converter->Process(frame);
        SP<IDataVideo> luma = GetFrameFactory()->CreateDataVideo(PIX_FMT_GRAY8, &info);
        CopyPlane(static_cast<const IDataVideo&>(*frame).GetPlane(0), luma->GetPlane(0));
        m_processor->Process(luma);
        CopyPlane(static_cast<const IDataVideo&>(*luma).GetPlane(0), frame->GetPlane(0));
    }

private:
    RefCountImpl m_refCount;
    SP<IOneInputEffectVideo> m_converter;
    SP<IOneInputEffectVideo> m_processor;
    SP<Core::IProgressController> m_progress;
};

}  // namespace

SP<IOneInputEffectVideo> CreateDeepLumaUpscaler(const SP<const IEffectFactory>& effectFactory,
                                                const SP<const IFactoryDataVideo>& frameFactory)
{
    return SP<IOneInputEffectVideo>(new DeepLumaUpscaler(effectFactory, frameFactory));
}

}  // namespace Proc
}  // namespace Zelbor
