#pragma once

// What the detectors share: their creation from a catalogue item and a model size, and the checks of
// the tensors they read.

#include <Neural/NeuralBase.h>
#include <Neural/SettingsNeural.h>

#include <BaseRuntime/Exceptions/AddStack.h>

#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace Zelbor {
namespace Proc {
namespace Neural {
namespace Detectors {

// Builds the detector, resolves the item's model file and loads it at width x height x channels (as
// 0..1 samples). A failing step destroys the detector and rethrows.
template <class Detector, class... Arguments>
NeuralBase* Create(const SP<const IEffectFactory>& effectFactory, DownloadableResourse::Item item, int width,
                   int height, int channels, Arguments&&... arguments)
{
    std::unique_ptr<Detector> detector(new Detector(effectFactory, std::forward<Arguments>(arguments)...));
    SettingsNeural settings(NeuralBase::GetModelPath(item), width, height, channels);
    settings.modelFlag = true;
    detector->SetSettings(settings);
    return detector.release();
}

// The first output tensor, which must hold at least count values.
inline const std::vector<float>& FirstTensor(const std::vector<std::vector<float>>& outputs,
                                             std::size_t count = 1)
{
    if (outputs.empty() || outputs.front().size() < count) {
        BOOST_THROW_EXCEPTION(AddStack(std::runtime_error(
            "The model answered with " + std::to_string(outputs.empty() ? 0 : outputs.front().size()) +
            " values where at least " + std::to_string(count) + " are needed")));
    }
    return outputs.front();
}

// A detector whose result is the model's first output as it is (the adjuster's six values, the
// segmentation's label planes).
class FirstTensorDetector : public NeuralBase
{
public:
    using NeuralBase::NeuralBase;

    NeuralResult* Process(SP<IDataVideo>& frame) override
    {
        return new NeuralResult{FirstTensor(ProcessImpl(frame))};
    }
};

}  // namespace Detectors
}  // namespace Neural
}  // namespace Proc
}  // namespace Zelbor
