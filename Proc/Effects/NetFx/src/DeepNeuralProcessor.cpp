/*
 * Runs a picture-to-picture model over whole frames and replaces each frame with the model's
 * result at the original width and height. ProcessImpl derives a working size from the frame and
 * the limits, lets Configure choose how to bridge the two sizes, and hands a converted copy to an
 * inner predictor effect. The first output tensor becomes a new frame, which is then cropped or
 * resized back. The chosen mode is kept between frames and worked out again only when the frame
 * description or working size changes.
 */
#include <NetFx/DeepNeuralProcessor.h>

#include <NetFx/DeepNeuralBase.h>
#include <NetFx/OutputConversion.h>

#include <PictureParams/SettingsEffectDeepNeuralPredictor.h>
#include <PictureParams/SettingsEffectDeepNeuralProcessor.h>

#include <MediaCore/Frames/FrameInfo.h>
#include <MediaCore/Settings/SettingsEffectPad.h>
#include <MediaCore/Settings/SettingsResizer.h>

#include <BaseRuntime/RefCount/RefCountImpl.h>

#include <string>

namespace Zelbor {
namespace Proc {
namespace NN {
namespace {

// Pad needs a working size larger in both directions and Resize takes every other difference, so
// growth in one direction alone is resized.
enum class ProcessorAdjustment
{
    None,
    Pad,
    Resize,
};

class DeepNeuralProcessor : public DeepNeuralBase<SettingsEffectDeepNeuralProcessor>
{
public:
    DeepNeuralProcessor(const SP<const IEffectFactory>& effectFactory,
                        const SP<const IFactoryDataVideo>& frameFactory)
        : DeepNeuralBase(effectFactory, frameFactory),
          m_predictor(effectFactory->CreateOneInputEffect(SettingsEffectDeepNeuralPredictor::CLASS_ID,
                                                          ImplNames::DEFAULT, nullptr))
    {
    }

    ZELBOR_REFCOUNT_FORWARD(m_refCount)

    using DeepNeuralBase::SetSettings;

    // The converter follows the channel count; a new path, channel count or limit is taken over. No model
    // is loaded here. EffectException for channel counts other than 1 and 3, nothing changed.
    void SetSettings(const SettingsEffectDeepNeuralProcessor& settings) override
    {
        if (settings.channels != 1 && settings.channels != 3)
            BOOST_THROW_EXCEPTION(AddStack(
                EffectException("Models take 1 or 3 channels, not " + std::to_string(settings.channels))));
        // Done before m_settings is touched, so an exception from the converter leaves the held
        // settings alone.
        m_converter->SetSettings(ConverterSettings(settings.channels));
        if (settings.modelPath == m_settings.modelPath && settings.channels == m_settings.channels &&
            settings.maxWidth == m_settings.maxWidth && settings.maxHeight == m_settings.maxHeight)
            return;
        // Nothing else needs updating: ProcessImpl reads these values for each frame, so a new
        // limit reaches Configure through the working size and a new path reaches the predictor.
        m_settings.modelPath = settings.modelPath;
        m_settings.channels = settings.channels;
        m_settings.maxWidth = settings.maxWidth;
        m_settings.maxHeight = settings.maxHeight;
    }

protected:
    bool IsSettingsValid() const override { return m_settings.IsValid(); }

    bool ProcessImpl(SP<IDataVideo>& frame) override
    {
        const Conf::FrameInfo info = *frame->GetFrameInfo();
        const int w = static_cast<int>(info.width);
        const int h = static_cast<int>(info.height);
        const int tw = WorkingSize(w, m_settings.maxWidth);
        const int th = WorkingSize(h, m_settings.maxHeight);
        // The cached values start at zero, so the first real frame gets configured too.
        if (info != m_cached || tw != m_cachedWidth || th != m_cachedHeight)
            Configure(info, tw, th);

        // Conversion and padding work on a copy; the caller's frame is replaced only at the end,
        // so an exception on the way leaves it as it was.
        SP<IDataVideo> work = frame->Clone(IDataVideo::CopyData);
        m_converter->Process(work);
        if (m_adjustment == ProcessorAdjustment::Pad)
            m_pad->Process(work);

        // Built anew for each frame, but DeepNeuralPredictor returns early on equal settings, so
        // the model is loaded again only when path, working size or channel count changes.
        SettingsEffectDeepNeuralPredictor predictor(GetModelPath(m_settings.modelPath), tw, th,
                                                    m_settings.channels);
        m_predictor->SetSettings(predictor);
        m_predictor->Process(work);
        // The outputs land in the settings held by the predictor effect, not in the local object
        // passed to it, so they have to be read back from there.
        const auto& predicted =
            dynamic_cast<const SettingsEffectDeepNeuralPredictor&>(m_predictor->GetSettingsBase());
        if (predicted.predictions.empty())
            BOOST_THROW_EXCEPTION(AddStack(EffectException("The model gave no output")));

        Conf::FrameInfo target;
        target.width = static_cast<std::uint32_t>(tw);
        target.height = static_cast<std::uint32_t>(th);
        SP<IDataVideo> result = m_frameFactory->CreateDataVideo(
            m_settings.channels == 3 ? PIX_FMT_BGR24 : PIX_FMT_GRAY8, &target);
        // Only the first output is used. The cast comes before the multiplication so that the
        // product is computed in std::size_t rather than int.
        ConvertOutput(predicted.predictions.front(), *result, static_cast<std::size_t>(tw) * th,
                      m_settings.channels);

        // Padding was added at the right and bottom only, so the original picture is the region
        // starting at 0, 0. In Resize mode the predictor has already stretched the input to the
        // model's size, and the result is stretched back here.
        if (m_adjustment == ProcessorAdjustment::Resize)
            m_resizer->Process(result);
        else if (m_adjustment == ProcessorAdjustment::Pad)
            result->SetRegion(0, 0, info.width, info.height);
        frame = result;
        return true;
    }

private:
    // The mode for frames of the description and working size, and the sub-effect it needs.
    void Configure(const Conf::FrameInfo& info, int tw, int th)
    {
        m_cached = info;
        m_cachedWidth = tw;
        m_cachedHeight = th;
        const int w = static_cast<int>(info.width);
        const int h = static_cast<int>(info.height);
        const int dx = tw - w;
        const int dy = th - h;
        // With limits out of the way, 96 x 160 stays as it is (None), 70 x 50 becomes 96 x 64
        // (Pad), and 100 x 70 becomes 96 x 96, where dx is -4 and dy is 26 (Resize).
        if (dx == 0 && dy == 0) {
            m_adjustment = ProcessorAdjustment::None;
        } else if (dx > 0 && dy > 0) {
            m_adjustment = ProcessorAdjustment::Pad;
            if (!m_pad)
                m_pad = m_effectFactory->CreateOneInputEffect(SettingsEffectPad::CLASS_ID, ImplNames::DEFAULT,
                                                              nullptr);
            SettingsEffectPad pad(SettingsEffectPad::PAD_COLOR);
            pad.PadMode = SettingsEffectPad::PAD_MIRROR;
            // For 70 x 50 this adds 26 mirrored columns and 14 mirrored rows.
            pad.Crop = CropInfo(0, static_cast<std::uint32_t>(dx), 0, static_cast<std::uint32_t>(dy));
            m_pad->SetSettings(pad);
        } else {
            m_adjustment = ProcessorAdjustment::Resize;
            if (!m_resizer)
                m_resizer = m_effectFactory->CreateOneInputEffect(SettingsResizer::CLASS_ID,
                                                                  ImplNames::DEFAULT, nullptr);
            SettingsResizer resizer;
            resizer.Mode = SettingsResizer::MODE_SIZE;
            resizer.Fit = SettingsResizer::FIT_EXACT;
            // The target is the frame's original size, because this resizer runs on the result,
            // after the model.
            resizer.Width = w;
            resizer.Height = h;
            resizer.AspectNum = info.aspectNum;
            resizer.AspectDen = info.aspectDen;
            resizer.ExactWidth = (w % 2) != 0;
            resizer.ExactHeight = (h % 2) != 0;
            resizer.Method = SettingsResizer::METHOD_BICUBIC;
            m_resizer->SetSettings(resizer);
        }
    }

    RefCountImpl m_refCount;
    SP<IOneInputEffectVideo> m_predictor;
    // m_pad and m_resizer stay null until Configure first needs them; m_adjustment says which one
    // ProcessImpl may use.
    SP<IOneInputEffectVideo> m_pad;
    SP<IOneInputEffectVideo> m_resizer;
    Conf::FrameInfo m_cached{0, 0, 0, 0};
    int m_cachedWidth = 0;
    int m_cachedHeight = 0;
    ProcessorAdjustment m_adjustment = ProcessorAdjustment::None;
};

}  // namespace

// A size above the limit becomes the limit itself, without rounding. Otherwise the size is cut
// down to a multiple of 64 and 32 is added, or 64 is used when nothing remains: 50 gives 64, 70
// gives 96, and 1000 gives 960 + 32 = 992. The result can therefore be smaller than the frame,
// which leads Configure to Resize.
int WorkingSize(int size, int limit)
{
    if (size > limit)
        return limit;
    const int rounded = size & ~63;
    return rounded != 0 ? rounded + 32 : 64;
}

SP<IOneInputEffectVideo> CreateDeepNeuralProcessor(const SP<const IEffectFactory>& effectFactory,
                                                   const SP<const IFactoryDataVideo>& frameFactory)
{
    return SP<IOneInputEffectVideo>(new DeepNeuralProcessor(effectFactory, frameFactory));
}

}  // namespace NN
}  // namespace Proc
}  // namespace Zelbor
