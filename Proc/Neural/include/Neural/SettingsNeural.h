#pragma once

#include <Neural/NeuralExport.h>

#include <PictureParams/BaseSettingsDeepNeuralModel.h>

#include <string>
#include <vector>

namespace Zelbor {
namespace Proc {
namespace Neural {

// What a detector gives its runner: the model file, its input size and channel count, and the shape list
// handed to the model with every picture (empty for most detectors).
class NEURAL_EXPORT SettingsNeural : public BaseSettingsDeepNeuralModel
{
public:
    SettingsNeural() : BaseSettingsDeepNeuralModel(0, 0, 0) {}
    SettingsNeural(const std::string& path, int inputWidth, int inputHeight, int inputChannels)
        : BaseSettingsNeural(path), BaseSettingsDeepNeuralModel(inputWidth, inputHeight, inputChannels)
    {
    }
    ~SettingsNeural() override;

    std::vector<unsigned long> inputShape;
};

}  // namespace Neural
}  // namespace Proc
}  // namespace Zelbor
