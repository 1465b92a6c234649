#pragma once

#include <PictureParams/BaseSettingsDeepNeuralModel.h>
#include <PictureParams/BaseSettingsEffectDeepNeuralProcessor.h>
#include <PictureParams/PictureParamsExport.h>

#include <string>

namespace Zelbor {
namespace Proc {

// Settings of the neural fragmentor, which runs a fixed-size model over overlapping tiles of a frame: the
// model file and input shape, and the tiling, over one shared model path. Equality: the model part only
// (sizes, modelPath, modelFlag); the tiling takes no part.
class PICTUREPARAMS_EXPORT SettingsEffectDeepNeuralFragmentor : public BaseSettingsDeepNeuralModel,
                                                                public BaseSettingsEffectDeepNeuralProcessor
{
public:
    static const std::string CLASS_ID;

    // Sizes 0, flag true, empty path, no tiling.
    SettingsEffectDeepNeuralFragmentor() : BaseSettingsDeepNeuralModel(0, 0, 0) {}
    SettingsEffectDeepNeuralFragmentor(const std::string& path, int inputWidth, int inputHeight,
                                       int inputChannels)
        : BaseSettingsNeural(path), BaseSettingsDeepNeuralModel(inputWidth, inputHeight, inputChannels)
    {
    }

    const std::string& GetClassId() const override;
    Settings* Clone() const override;
    bool IsEqualTo(const Settings& other) const override;

    bool operator==(const SettingsEffectDeepNeuralFragmentor& other) const
    {
        return BaseSettingsDeepNeuralModel::operator==(other);
    }
    bool operator!=(const SettingsEffectDeepNeuralFragmentor& other) const { return !(*this == other); }
};

}  // namespace Proc
}  // namespace Zelbor
