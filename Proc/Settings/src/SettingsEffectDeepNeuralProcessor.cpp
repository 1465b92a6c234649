/*
 * Gives the neural processor settings their identifier and the copy and comparison that work
 * through a Settings reference.
 */
#include <PictureParams/SettingsEffectDeepNeuralProcessor.h>

namespace Zelbor {
namespace Proc {

const std::string SettingsEffectDeepNeuralProcessor::CLASS_ID = "EFFECT_DEEP_NEURAL_PROCESSOR";

const std::string& SettingsEffectDeepNeuralProcessor::GetClassId() const
{
    return CLASS_ID;
}

Settings* SettingsEffectDeepNeuralProcessor::Clone() const
{
    return new SettingsEffectDeepNeuralProcessor(*this);
}

bool SettingsEffectDeepNeuralProcessor::IsEqualTo(const Settings& other) const
{
    // The argument must be of this class or derived from it, or std::bad_cast is thrown.
    return *this == dynamic_cast<const SettingsEffectDeepNeuralProcessor&>(other);
}

}  // namespace Proc
}  // namespace Zelbor
