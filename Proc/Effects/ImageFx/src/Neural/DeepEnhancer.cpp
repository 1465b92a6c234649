/*
 * Improves a picture with a neural model chosen by how the picture looks. The mean grey level is
 * taken first: a dark picture goes straight through one model, a brighter but hazy one through
 * another, and any other is blended with a processed copy of itself, more weakly the brighter it
 * is. The sub-effects are made once, in the constructor, and take the frame pointer by reference,
 * so each step sees the result of the step before.
 */
#include <ImageFx/Effects/DeepEnhancer.h>

#include "Composite/SubEffects.h"
#include "Neural/NeuralWrapperSupport.h"

#include <ImageFx/Framework/EffectBaseOneInput.h>

#include <Neural/CreateNeural.h>

#include <PictureParams/SettingsEffectDeepEnhancer.h>

#include <MediaCore/PixelFormats/PixFmtDescription.h>
#include <MediaCore/Settings/SettingsEffectImageBlender.h>

#include <BaseRuntime/RefCount/RefCountImpl.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <variant>

namespace Zelbor {
namespace Proc {
namespace {

// Mean grey levels up to this one count as dark.
constexpr std::uint64_t DARK_MEAN = 77;

// Every call sets the converter and the processor as its own path needs, so no call depends on the
// path the one before took.
class DeepEnhancer : public EffectBaseOneInput<SettingsEffectDeepEnhancer>
{
public:
    DeepEnhancer(SP<const IEffectFactory> effectFactory, SP<const IFactoryDataVideo> frameFactory)
        : EffectBaseOneInput(std::move(effectFactory), std::move(frameFactory)),
          m_converter(SubEffects::MakeOne(*GetEffectFactory(), SettingsColorspaceConverter::CLASS_ID)),
          m_processor(SubEffects::MakeOne(*GetEffectFactory(), SettingsEffectDeepNeuralProcessor::CLASS_ID)),
          m_blender(SubEffects::MakeTwo(*GetEffectFactory(), SettingsEffectImageBlender::CLASS_ID))
    {
    }

    ZELBOR_REFCOUNT_FORWARD(m_refCount)

    using EffectBaseOneInput::SetSettings;
    void SetSettings(const SettingsEffectDeepEnhancer& settings) override
    {
        // The base takes the settings first, because UseModel reads them back through
        // GetCurrentSettings() to find the model folder.
        EffectBaseOneInput::SetSettings(settings);
        m_converter->SetSettings(NeuralWrappers::ConvertTo(PIX_FMT_GRAY8));
        UseModel(DownloadableResourse::DeepEnhancerJedi);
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
        const Conf::FrameInfo& info = *frame->GetFrameInfo();
        // An empty frame leaves here, as MeanGrey would otherwise divide by a pixel count of zero.
        if (info.width == 0 || info.height == 0)
            return;
        const std::uint64_t mean = MeanGrey(*frame);
        if (mean <= DARK_MEAN) {
            UseModel(DownloadableResourse::DeepEnhancerJedi);
            m_processor->Process(frame);
            return;
        }
        if (IsHazy(frame)) {
            UseModel(DownloadableResourse::DeepEnhancerSyth);
            m_processor->Process(frame);
            return;
        }
        m_converter->SetSettings(NeuralWrappers::ConvertTo(PIX_FMT_BGR24));
        m_converter->Process(frame);
        // The processor works on the frame it is given, so it gets a copy and the frame itself
        // remains as the base of the blend. Converting before cloning lets both start from the
        // same BGR24 picture.
        SP<IDataVideo> enhanced = frame->Clone(IDataVideo::CopyDataCompact);
        UseModel(DownloadableResourse::DeepEnhancerJedi);
        m_processor->Process(enhanced);
        // Mean 78, the lowest that gets here, gives 177 and mean 100 gives 155. From 128 up the
        // floor of 127 holds, so the enhanced copy keeps its weight even in a very bright picture.
        const int opacity = std::max(255 - static_cast<int>(mean), 127);
        m_blender->SetSettings(
            SettingsEffectImageBlender(0, 0, opacity, SettingsEffectImageBlender::BLEND_ALPHA_OVER));
        m_blender->Process(frame, enhanced);
    }

private:
    void UseModel(DownloadableResourse::Item item)
    {
        m_processor->SetSettings(NeuralWrappers::Processor(GetCurrentSettings(), item, 3, 3072, 3072));
    }

    // The mean of the frame's grey levels, on a grey copy.
    std::uint64_t MeanGrey(const IDataVideo& frame)
    {
        SP<IDataVideo> grey = frame.Clone(IDataVideo::CopyData);
        m_converter->SetSettings(NeuralWrappers::ConvertTo(PIX_FMT_GRAY8));
        m_converter->Process(grey);
        const ConstPlane plane = static_cast<const IDataVideo&>(*grey).GetPlane(0);
        const Conf::FrameInfo& info = *grey->GetFrameInfo();
        std::uint64_t sum = 0;
        for (std::uint32_t y = 0; y < info.height; ++y) {
            const std::uint8_t* row = plane.data + static_cast<std::ptrdiff_t>(y) * plane.stride;
            for (std::uint32_t x = 0; x < info.width; ++x)
                sum += row[x];
        }
        // Widening the width before the multiplication keeps the product from wrapping at 32 bits.
        // The division rounds down, so a true mean of 77.9 still counts as dark.
        return sum / (static_cast<std::uint64_t>(info.width) * info.height);
    }

    static bool IsHazy(SP<IDataVideo>& frame)
    {
        SP<Neural::NeuralBase> detector(Neural::CreateNeural(Neural::HazeDetector));
        std::unique_ptr<Neural::NeuralResult> result(detector->Process(frame));
        // The payload is a variant: if it holds something other than a bool, std::get throws
        // std::bad_variant_access.
        return std::get<bool>(result->payload);
    }

    RefCountImpl m_refCount;
    SP<IOneInputEffectVideo> m_converter;
    SP<IOneInputEffectVideo> m_processor;
    SP<ITwoInputEffectVideo> m_blender;
    SP<Core::IProgressController> m_progress;
};

}  // namespace

SP<IOneInputEffectVideo> CreateDeepEnhancer(const SP<const IEffectFactory>& effectFactory,
                                            const SP<const IFactoryDataVideo>& frameFactory)
{
    return SP<IOneInputEffectVideo>(new DeepEnhancer(effectFactory, frameFactory));
}

}  // namespace Proc
}  // namespace Zelbor
