/*
 * Implements identification, copying and comparison for the neural processor settings.
 */
#include <PictureParams/BaseSettingsEffectDeepNeuralProcessor.h>

namespace Zelbor {
namespace Proc {

const std::string BaseSettingsEffectDeepNeuralProcessor::CLASS_ID = "EFFECT_NEURAL_PROCESSOR";

const std::string& BaseSettingsEffectDeepNeuralProcessor::GetClassId() const
{
    return CLASS_ID;
}

Settings* BaseSettingsEffectDeepNeuralProcessor::Clone() const
{
    // A new heap copy, which the caller must delete.
    return new BaseSettingsEffectDeepNeuralProcessor(*this);
}

bool BaseSettingsEffectDeepNeuralProcessor::IsEqualTo(const Settings& other) const
{
    // The reference cast throws std::bad_cast when other is of an unrelated class.
    return *this == dynamic_cast<const BaseSettingsEffectDeepNeuralProcessor&>(other);
}

}  // namespace Proc
}  // namespace Zelbor
