#pragma once

#include <PictureParams/BaseSettingsDeepNeuralModel.h>
#include <PictureParams/PictureParamsExport.h>

#include <string>
#include <vector>

namespace Zelbor {
namespace Proc {

// Settings of the neural predictor, which runs a model once on a resized frame: the model file and input
// shape in, the raw output tensors out. Equality: the model part only (sizes, modelPath, modelFlag);
// predictions and inputShape take no part.
class PICTUREPARAMS_EXPORT SettingsEffectDeepNeuralPredictor : public BaseSettingsDeepNeuralModel
{
public:
    static const std::string CLASS_ID;

    // Sizes 0, flag true, empty path, both lists empty.
    SettingsEffectDeepNeuralPredictor() : BaseSettingsDeepNeuralModel(0, 0, 0) {}
    SettingsEffectDeepNeuralPredictor(const std::string& path, int inputWidth, int inputHeight,
                                      int inputChannels)
        : BaseSettingsNeural(path), BaseSettingsDeepNeuralModel(inputWidth, inputHeight, inputChannels)
    {
    }
    SettingsEffectDeepNeuralPredictor(const SettingsEffectDeepNeuralPredictor& other);
    SettingsEffectDeepNeuralPredictor& operator=(const SettingsEffectDeepNeuralPredictor& other);
    ~SettingsEffectDeepNeuralPredictor() override;

    const std::string& GetClassId() const override;
    Settings* Clone() const override;
    bool IsEqualTo(const Settings& other) const override;

    bool operator==(const SettingsEffectDeepNeuralPredictor& other) const
    {
        return BaseSettingsDeepNeuralModel::operator==(other);
    }
    bool operator!=(const SettingsEffectDeepNeuralPredictor& other) const { return !(*this == other); }

    std::vector<std::vector<float>> predictions;  // output tensors of the last run
    std::vector<unsigned long> inputShape;        // shape list handed to the model with every input
};

}  // namespace Proc
}  // namespace Zelbor
