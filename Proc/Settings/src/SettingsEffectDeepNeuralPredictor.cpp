/*
 * Implements identity, copying and comparison for the neural predictor settings. Clone goes
 * through the defaulted copy constructor, while assignment copies a hand-written list of fields,
 * so the two have to be kept in step.
 */
#include <PictureParams/SettingsEffectDeepNeuralPredictor.h>

namespace Zelbor {
namespace Proc {

const std::string SettingsEffectDeepNeuralPredictor::CLASS_ID = "EFFECT_DEEP_NEURAL_PREDICTOR";

const std::string& SettingsEffectDeepNeuralPredictor::GetClassId() const
{
    return CLASS_ID;
}

Settings* SettingsEffectDeepNeuralPredictor::Clone() const
{
    return new SettingsEffectDeepNeuralPredictor(*this);
}

bool SettingsEffectDeepNeuralPredictor::IsEqualTo(const Settings& other) const
{
    return *this == dynamic_cast<const SettingsEffectDeepNeuralPredictor&>(other);
}

SettingsEffectDeepNeuralPredictor::SettingsEffectDeepNeuralPredictor(
    const SettingsEffectDeepNeuralPredictor& other) = default;
// A field added to the class must be added to this list by hand; the copy constructor, and so
// Clone, picks it up without a change.
SettingsEffectDeepNeuralPredictor& SettingsEffectDeepNeuralPredictor::operator=(
    const SettingsEffectDeepNeuralPredictor& other)
{
    // Assigning an object to itself skips the copying.
    if (this != &other) {
        modelPath = other.modelPath;
        width = other.width;
        height = other.height;
        channels = other.channels;
        modelFlag = other.modelFlag;
        predictions = other.predictions;
        inputShape = other.inputShape;
    }
    return *this;
}
SettingsEffectDeepNeuralPredictor::~SettingsEffectDeepNeuralPredictor() = default;

}  // namespace Proc
}  // namespace Zelbor
