/*
 * Carries the type-specific part of the neural fragmentor settings: its identifier, and the copy
 * and comparison made through the base class.
 */
#include <PictureParams/SettingsEffectDeepNeuralFragmentor.h>

namespace Zelbor {
namespace Proc {

const std::string SettingsEffectDeepNeuralFragmentor::CLASS_ID = "EFFECT_DEEP_NEURAL_FRAGMENTOR";

const std::string& SettingsEffectDeepNeuralFragmentor::GetClassId() const
{
    return CLASS_ID;
}

Settings* SettingsEffectDeepNeuralFragmentor::Clone() const
{
    // Ownership of the new object passes to the caller as a raw pointer.
    return new SettingsEffectDeepNeuralFragmentor(*this);
}

bool SettingsEffectDeepNeuralFragmentor::IsEqualTo(const Settings& other) const
{
    return *this == dynamic_cast<const SettingsEffectDeepNeuralFragmentor&>(other);
}

}  // namespace Proc
}  // namespace Zelbor
