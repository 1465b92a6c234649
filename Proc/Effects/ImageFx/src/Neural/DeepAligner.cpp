/*
 * Levels a frame whose horizon is tilted. One neural model first decides whether there is a
 * horizon; only then does a second one measure the angle, and a rotate sub-effect turns the frame
 * back by it. Both answers are left in the effect's settings, and a frame without a horizon
 * returns before any rotation.
 */
#include <ImageFx/Effects/DeepAligner.h>

#include "Composite/SubEffects.h"

#include <ImageFx/Framework/EffectBaseOneInput.h>

#include <Neural/CreateNeural.h>

#include <PictureParams/SettingsEffectDeepAligner.h>

#include <MediaCore/Settings/SettingsEffectRotate.h>

#include <BaseRuntime/RefCount/RefCountImpl.h>

#include <memory>
#include <variant>

namespace Zelbor {
namespace Proc {
namespace {

class DeepAligner : public EffectBaseOneInput<SettingsEffectDeepAligner>
{
public:
    // Reads the factory back from the base, because the argument has already been moved there.
    DeepAligner(SP<const IEffectFactory> effectFactory, SP<const IFactoryDataVideo> frameFactory)
        : EffectBaseOneInput(std::move(effectFactory), std::move(frameFactory)),
          m_rotate(SubEffects::MakeOne(*GetEffectFactory(), SettingsEffectRotate::CLASS_ID))
    {
    }

    ZELBOR_REFCOUNT_FORWARD(m_refCount)

protected:
    // Without a model folder there is nothing to run: frames pass untouched.
    bool IsSettingsEmpty() const override { return GetCurrentSettings().modelPath.empty(); }

    void ProcessInternalImpl(SP<IDataVideo>& frame) override
    {
        SettingsEffectDeepAligner& settings = GetMutableSettings();
        settings.Horizon = std::get<bool>(Answer(Neural::HorizonDetector, frame));
        if (!settings.Horizon)
            return;
        settings.Angle = std::get<double>(Answer(Neural::Aligner, frame));
        // The sign is flipped to undo the tilt: a measured angle of 3 rotates by -3, while the
        // settings keep 3.
        SettingsEffectRotate rotate(-settings.Angle);
        rotate.Method = 2;
        rotate.Border = 0;
        rotate.AutoCrop = true;
        rotate.FillColor = Color(0, 0, 0, 255);
        m_rotate->SetSettings(rotate);
        m_rotate->Process(frame);
    }

private:
    // Returns the payload by value, since the result and its detector are both gone when the call
    // ends.
    static Neural::NeuralResult::Payload Answer(Neural::NeuralType type, SP<IDataVideo>& frame)
    {
        SP<Neural::NeuralBase> detector(Neural::CreateNeural(type));
        return std::unique_ptr<Neural::NeuralResult>(detector->Process(frame))->payload;
    }

    RefCountImpl m_refCount;
    SP<IOneInputEffectVideo> m_rotate;
};

}  // namespace

SP<IOneInputEffectVideo> CreateDeepAligner(const SP<const IEffectFactory>& effectFactory,
                                           const SP<const IFactoryDataVideo>& frameFactory)
{
    return SP<IOneInputEffectVideo>(new DeepAligner(effectFactory, frameFactory));
}

}  // namespace Proc
}  // namespace Zelbor
