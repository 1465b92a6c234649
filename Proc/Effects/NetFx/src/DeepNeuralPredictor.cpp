/*
 * Feeds a frame to a neural model and leaves the model's outputs in the effect's own settings,
 * where the caller reads them as predictions; the frame itself is not replaced. SetSettings loads
 * the model and sets up the resizer and converter to match it, so it has to come before the first
 * frame. ProcessImpl then passes the picture through resizer, converter and model, in that order,
 * and scales the outputs to the width and height in the settings.
 */
#include <NetFx/DeepNeuralPredictor.h>

#include <NetFx/DeepNeuralBase.h>

#include <NetInference/ScaleOutputPlanes.h>

#include <PictureParams/SettingsEffectDeepNeuralPredictor.h>

#include <MediaCore/Settings/SettingsResizer.h>

#include <BaseRuntime/RefCount/RefCountImpl.h>

#include <utility>

namespace Zelbor {
namespace Proc {
namespace NN {
namespace {

// Exactly width x height, pixel aspect 1:1.
SettingsResizer PredictorResizerSettings(int width, int height)
{
    SettingsResizer settings;
    settings.Mode = SettingsResizer::MODE_SIZE;
    settings.Fit = SettingsResizer::FIT_EXACT;
    settings.Width = width;
    settings.Height = height;
    settings.AspectNum = 1;
    settings.AspectDen = 1;
    settings.ExactWidth = true;
    settings.ExactHeight = true;
    settings.Method = SettingsResizer::METHOD_BICUBIC;
    return settings;
}

class DeepNeuralPredictor : public DeepNeuralBase<SettingsEffectDeepNeuralPredictor>
{
public:
    DeepNeuralPredictor(const SP<const IEffectFactory>& effectFactory,
                        const SP<const IFactoryDataVideo>& frameFactory)
        : DeepNeuralBase(effectFactory, frameFactory),
          m_resizer(
              effectFactory->CreateOneInputEffect(SettingsResizer::CLASS_ID, ImplNames::DEFAULT, nullptr))
    {
    }

    ZELBOR_REFCOUNT_FORWARD(m_refCount)

    using DeepNeuralBase::SetSettings;

    // A new model part (sizes, flag, path) loads its model; the held settings change only once it is
    // built, so that equal settings after a failure try again.
    void SetSettings(const SettingsEffectDeepNeuralPredictor& settings) override
    {
        // Equality leaves inputShape out, so settings that differ only there are ignored here.
        if (settings == m_settings)
            return;
        std::unique_ptr<Neural::DeepNeuralModel> model = LoadModel(settings);
        if (&settings != &m_settings)
            m_settings = settings;
        m_model = std::move(model);
        // The picture is resized to the model's own input size, which can differ from the
        // settings: a model fixed at 64 x 64 gets 64 x 64 even when the settings say 32 x 32.
        m_resizer->SetSettings(PredictorResizerSettings(m_model->GetInputWidth(), m_model->GetInputHeight()));
        m_converter->SetSettings(ConverterSettings(m_settings.channels));
    }

protected:
    bool IsSettingsValid() const override { return m_settings.IsValid(); }

    bool ProcessImpl(SP<IDataVideo>& frame) override
    {
        if (!m_model)
            BOOST_THROW_EXCEPTION(AddStack(EffectException("No model is loaded")));
        // A second reference: the sub-effects put their results into input, and the caller's
        // pointer keeps its frame.
        SP<IDataVideo> input = frame;
        m_resizer->Process(input);
        m_converter->Process(input);
        const ConstPlane plane = static_cast<const IDataVideo&>(*input).GetPlane(0);
        // Assigned only after prediction and scaling succeed, so an exception leaves the earlier
        // predictions in place.
        m_settings.predictions = Neural::ScaleOutputPlanes(
            m_model->Predict(plane.data, plane.stride, m_settings.inputShape), m_model->GetInputWidth(),
            m_model->GetInputHeight(), m_settings.width, m_settings.height);
        return true;
    }

private:
    RefCountImpl m_refCount;
    SP<IOneInputEffectVideo> m_resizer;
};

}  // namespace

SP<IOneInputEffectVideo> CreateDeepNeuralPredictor(const SP<const IEffectFactory>& effectFactory,
                                                   const SP<const IFactoryDataVideo>& frameFactory)
{
    return SP<IOneInputEffectVideo>(new DeepNeuralPredictor(effectFactory, frameFactory));
}

}  // namespace NN
}  // namespace Proc
}  // namespace Zelbor
