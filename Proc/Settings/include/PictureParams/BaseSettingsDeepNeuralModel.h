#pragma once

#include <PictureParams/BaseSettingsNeural.h>
#include <PictureParams/PictureParamsExport.h>

namespace Zelbor {
namespace Proc {

// The input shape of an inference model, on the model path of the shared (virtual) BaseSettingsNeural,
// so that a class combining it with BaseSettingsEffectDeepNeuralProcessor holds one path. The most
// derived class sets the path. It has no identifier, Clone or IsEqualTo of its own: through the base
// interface it answers as BaseSettingsNeural ("BASE_NEURAL", a clone with the path alone, comparison of
// the paths alone); the classes derived from it override all three.
class PICTUREPARAMS_EXPORT BaseSettingsDeepNeuralModel : public virtual BaseSettingsNeural
{
public:
    // Stores width, height and channels in this order and sets modelFlag.
    BaseSettingsDeepNeuralModel(int inputWidth, int inputHeight, int inputChannels)
        : width(inputWidth), height(inputHeight), channels(inputChannels), modelFlag(true)
    {
    }
    BaseSettingsDeepNeuralModel(const BaseSettingsDeepNeuralModel&) = default;
    BaseSettingsDeepNeuralModel(BaseSettingsDeepNeuralModel&&) = default;
    // Assignment copies, also from a temporary: a moving assignment could move the shared virtual base
    // twice in a class that reaches it along two paths.
    BaseSettingsDeepNeuralModel& operator=(const BaseSettingsDeepNeuralModel&) = default;

    // The three sizes are non-zero and a path is set.
    bool IsValid() const { return width != 0 && height != 0 && channels != 0 && !modelPath.empty(); }

    // width, height, channels exact, then the paths, then modelFlag.
    bool operator==(const BaseSettingsDeepNeuralModel& other) const
    {
        return width == other.width && height == other.height && channels == other.channels &&
               modelPath == other.modelPath && modelFlag == other.modelFlag;
    }
    bool operator!=(const BaseSettingsDeepNeuralModel& other) const { return !(*this == other); }

    int width;       // model input width in pixels
    int height;      // model input height in pixels
    int channels;    // model input channel count (1 or 3)
    bool modelFlag;  // handed to the inference model with the sizes; true after construction
};

}  // namespace Proc
}  // namespace Zelbor
