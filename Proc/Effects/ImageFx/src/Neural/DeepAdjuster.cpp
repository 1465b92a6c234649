/*
 * Finds six picture corrections for a frame with neural models and leaves them in the effect's own
 * settings. ProcessInternalImpl scores the frame, turns the adjuster's predictions into
 * corrections and stores them, then applies them to a copy through four sub-effects and scores
 * that copy. If the score has dropped too far, the stored values are replaced by ones computed
 * from scaled predictions. The corrections are tried on the copy and not on the frame, so a caller
 * gets the outcome from the settings.
 */
#include <ImageFx/Effects/DeepAdjuster.h>

#include "Composite/SubEffects.h"
#include "Neural/AdjusterValues.h"

#include <ImageFx/Framework/EffectBaseOneInput.h>

#include <Neural/CreateNeural.h>

#include <PictureParams/SettingsEffectBalanceLuma.h>
#include <PictureParams/SettingsEffectColorBalanceAuto.h>
#include <PictureParams/SettingsEffectDeepAdjuster.h>
#include <PictureParams/SettingsEffectVibrance.h>

#include <MediaCore/Settings/SettingsEffectColorBalance.h>

#include <BaseRuntime/Exceptions/AddStack.h>
#include <BaseRuntime/Exceptions/EffectException.h>
#include <BaseRuntime/RefCount/RefCountImpl.h>

#include <array>
#include <memory>
#include <variant>
#include <vector>

namespace Zelbor {
namespace Proc {
namespace {

// A detector's answer for the frame, made and dropped on each use.
std::unique_ptr<Neural::NeuralResult> Detect(Neural::NeuralType type, SP<IDataVideo>& frame)
{
    // The detector is held for this call only, and the unique_ptr takes over the raw result that
    // Process returns.
    SP<Neural::NeuralBase> detector(Neural::CreateNeural(type));
    return std::unique_ptr<Neural::NeuralResult>(detector->Process(frame));
}

class DeepAdjuster : public EffectBaseOneInput<SettingsEffectDeepAdjuster>
{
public:
    // The factory argument has been moved into the base by the time the members are built, so they
    // fetch it back through GetEffectFactory().
    DeepAdjuster(SP<const IEffectFactory> effectFactory, SP<const IFactoryDataVideo> frameFactory)
        : EffectBaseOneInput(std::move(effectFactory), std::move(frameFactory)),
          m_balance(SubEffects::MakeOne(*GetEffectFactory(), SettingsEffectColorBalance::CLASS_ID)),
          m_autoBalance(SubEffects::MakeOne(*GetEffectFactory(), SettingsEffectColorBalanceAuto::CLASS_ID)),
          m_lumaBalance(SubEffects::MakeOne(*GetEffectFactory(), SettingsEffectBalanceLuma::CLASS_ID)),
          m_vibrance(SubEffects::MakeOne(*GetEffectFactory(), SettingsEffectVibrance::CLASS_ID))
    {
    }

    ZELBOR_REFCOUNT_FORWARD(m_refCount)

protected:
    // Without a model folder there is nothing to run: frames pass untouched.
    bool IsSettingsEmpty() const override { return GetCurrentSettings().modelPath.empty(); }

    void ProcessInternalImpl(SP<IDataVideo>& frame) override
    {
        const double before = std::get<double>(Detect(Neural::ImageQualityAssessment, frame)->payload);
        // The vector is copied because the result that owns it is destroyed at the end of this
        // statement. A payload of another type makes std::get throw.
        const std::vector<float> p = std::get<std::vector<float>>(Detect(Neural::Adjuster, frame)->payload);
        // Compute reads p[0] to p[5] without a check of its own, so a short answer has to stop
        // here.
        if (p.size() < 6) {
            BOOST_THROW_EXCEPTION(AddStack(EffectException(GetEffectId() + ": the adjustment model gave " +
                                                           std::to_string(p.size()) + " values, not 6")));
        }
        const std::array<std::int32_t, 6> values = AdjusterValues::Compute(p, 1.0f);
        // Stored before the trial, so these values stand unless the ratio test below replaces
        // them.
        Store(values);

        // The sub-effects work one after another on this copy, so their order affects the score.
        // The indices follow the order in Store: a prediction of 0.25 for vibrance, for instance,
        // gives values[2] = 40 - 80 * 0.25 = 20.
        SP<IDataVideo> trial = frame->Clone(IDataVideo::CopyData);
        SettingsEffectVibrance vibrance;
        vibrance.SetStrength(values[2]);
        m_vibrance->SetSettings(vibrance);
        m_vibrance->Process(trial);
        SettingsEffectBalanceLuma luma;
        luma.SetShadows(values[4]);
        luma.SetHighlights(values[5]);
        m_lumaBalance->SetSettings(luma);
        m_lumaBalance->Process(trial);
        SettingsEffectColorBalanceAuto autoBalance;
        autoBalance.SetExposure(values[3]);
        m_autoBalance->SetSettings(autoBalance);
        m_autoBalance->Process(trial);
        SettingsEffectColorBalance balance;
        balance.SetBrightness(values[0]);
        balance.SetContrast(values[1]);
        m_balance->SetSettings(balance);
        m_balance->Process(trial);

        const double after = std::get<double>(Detect(Neural::ImageQualityAssessment, trial)->payload);
        const float ratio = AdjusterValues::Ratio(before, after);
        // Scores of 50 before and 45 after give 0.9, which is below 0.95, so the values are
        // computed again from predictions times 0.9 and are not tried again. A score of 0 before
        // gives no finite ratio and keeps the first values.
        if (AdjusterValues::TonesDown(ratio))
            Store(AdjusterValues::Compute(p, ratio));
    }

private:
    void Store(const std::array<std::int32_t, 6>& values)
    {
        SettingsEffectDeepAdjuster& settings = GetMutableSettings();
        settings.Brightness = values[0];
        settings.Contrast = values[1];
        settings.Vibrance = values[2];
        settings.Exposure = values[3];
        settings.Shadows = values[4];
        settings.Highlights = values[5];
    }

    RefCountImpl m_refCount;
    SP<IOneInputEffectVideo> m_balance;
    SP<IOneInputEffectVideo> m_autoBalance;
    SP<IOneInputEffectVideo> m_lumaBalance;
    SP<IOneInputEffectVideo> m_vibrance;
};

}  // namespace

SP<IOneInputEffectVideo> CreateDeepAdjuster(const SP<const IEffectFactory>& effectFactory,
                                            const SP<const IFactoryDataVideo>& frameFactory)
{
    return SP<IOneInputEffectVideo>(new DeepAdjuster(effectFactory, frameFactory));
}

}  // namespace Proc
}  // namespace Zelbor
